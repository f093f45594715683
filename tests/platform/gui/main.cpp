#include <QApplication>

#include <cstdio>

#include <gtest/gtest.h>

#include "platform/gui/application.h"

namespace {

// The offscreen platform reports every window operation it cannot do.
void QuietHandler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (message.startsWith("This plugin does not support")) return;
    if (type != QtDebugMsg) fprintf(stderr, "%s\n", qPrintable(message));
}

}  // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(QuietHandler);
    vorn::PrepareWindowSystem();
    QApplication app(argc, argv);
    vorn::InstallWindowLayer();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
