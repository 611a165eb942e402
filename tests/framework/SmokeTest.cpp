/*
 * A single test that passes once the program links and starts.
 */
#include <gtest/gtest.h>
TEST(Smoke, Framework) { SUCCEED(); }
