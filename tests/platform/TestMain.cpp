/*
 * Runs the tests, unless the arguments ask for a worker, whose result of zero or more becomes the
 * exit code.
 */
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int w = testsupport::runWorkerIfAsked(argc, argv);
    if (w >= 0)
        return w;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
