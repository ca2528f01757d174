#include "platform/Format.h"

#include <gtest/gtest.h>

TEST(Format, g) { EXPECT_EQ(corvane::platform::format::g(2.5), QStringLiteral("2.5")); }
