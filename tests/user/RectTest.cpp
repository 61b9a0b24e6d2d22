/*
 * Checks that rectangles exclude their right edge: two that share only x = 10 do not intersect,
 * and (10, 5) is outside.
 */
#include "user/user.h"

#include <gtest/gtest.h>

TEST(Rect, IntersectionOfDisjointRectanglesIsEmpty)
{
    RECT a { 0, 0, 10, 10 }, b { 10, 0, 20, 10 }, out { 1, 1, 1, 1 };
    EXPECT_FALSE(IntersectRect(&out, &a, &b));
    EXPECT_TRUE(IsRectEmpty(&out));
}

TEST(Rect, PointOnRightEdgeIsOutside)
{
    RECT r { 0, 0, 10, 10 };
    EXPECT_TRUE(PtInRect(&r, POINT { 9, 9 }));
    EXPECT_FALSE(PtInRect(&r, POINT { 10, 5 }));
}
