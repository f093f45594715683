// The main of every window test program that needs no start of its own: the
// window layer is set up before the tests run.
#include <QApplication>

#include <gtest/gtest.h>

#include "platform/gui/application.h"

int main(int argc, char** argv)
{
    vorn::PrepareWindowSystem();
    QApplication app(argc, argv);
    vorn::InstallWindowLayer();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
