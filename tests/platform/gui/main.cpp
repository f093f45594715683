#include <QApplication>

#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#include <cstring>

#include "platform/file_status.h"
#include "platform/gui/application.h"
#include "platform/gui/single_instance.h"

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
    // Run as the second instance of the single-instance test.
    if (argc == 3 && std::strcmp(argv[1], "--hand-over") == 0) {
        vorn::CSingleInstance instance;
        if (instance.Acquire()) return 1;
        std::string path = vorn::AbsoluteHandOverPath(argv[2], vorn::CurrentFolder());
        return instance.SendToFirst(path) == vorn::THandOverResult::kDelivered ? 0 : 2;
    }
    // Run as a started program that writes and reads back a number.
    if (argc == 2 && std::strcmp(argv[1], "--number-text") == 0) {
        std::printf("%.2f %g\n", 0.5, std::strtod("0.25", nullptr));
        return 0;
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
