#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <gtest/gtest.h>

// Widgets need a QApplication; without a screen they run on the offscreen platform.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int w = testsupport::runWorkerIfAsked(argc, argv);
    if (w >= 0)
        return w;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
