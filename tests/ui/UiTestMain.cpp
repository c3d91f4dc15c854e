// Entry of the window tests: the one application object, on Qt's offscreen platform.
#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "Application.h"

int main(int argc, char** argv)
{
    // Headless unless whoever runs the tests asked for a real platform to watch them on.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    // Exit and a failed start end the application for good, so those tests run in a child
    // process; a freshly started one, as forking a running Qt is not safe.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Application->Initialize();
    if (!qApp) {
        std::fprintf(stderr, "ui_tests: Qt did not start\n");
        return 1;
    }
    const int Result = RUN_ALL_TESTS();
    Application->DestroyForms();
    return Result;
}
