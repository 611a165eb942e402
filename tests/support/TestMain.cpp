#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace testsupport {
// Each test program's own folder registers the form sets of the layers it links,
// in layer order (Registration.cpp).
void registerLayers();
} // namespace testsupport

// Widgets, fonts and preview windows need a QApplication; without a screen the tests
// run on the offscreen platform. "--worker NAME" runs a worker process instead.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int w = testsupport::runWorkerIfAsked(argc, argv);
    if (w >= 0)
        return w;
    testsupport::registerLayers();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
