#pragma once
// Component-wise closeness of vectors, with the failing lane named by gtest.

#include "platform/core/Math.h"

#include <gtest/gtest.h>

namespace Support {

inline void ExpectNear(Platform::Vec3 actual, Platform::Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void ExpectNear(Platform::Vec2 actual, Platform::Vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

} // namespace Support
