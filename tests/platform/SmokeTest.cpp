/*
 * Checks that Decimal adds and compares: 1 + 2 equals 3.
 */
#include "platform/Decimal.h"
#include <gtest/gtest.h>
TEST(Smoke, Decimal) { EXPECT_EQ(platform::Decimal(1) + platform::Decimal(2), platform::Decimal(3)); }
