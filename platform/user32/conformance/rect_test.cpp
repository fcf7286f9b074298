// Rectangle arithmetic: intersections and unions with empty and touching rectangles, points on
// the edges, offsets and insets, and what each call does with a null pointer.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Joins the edges as left,top,right,bottom, so one comparison covers all four and a failure prints
// both rectangles whole: {1, 2, 3, 4} becomes "1,2,3,4".
std::string Text(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

// No result that a call is expected to write below equals this, so an output still holding it was
// left untouched.
constexpr RECT kMarker = {9, 9, 9, 9};

TEST(Rect, IntersectAndUnion)
{
    // An intersection takes the larger left and top and the smaller right and bottom: {0,0,4,4}
    // with {2,1,6,3} gives {2,1,4,3}. Touching edges give left 3 and right 3, which has no width,
    // so the call answers FALSE and writes zeros. An empty or inverted rectangle adds nothing to a
    // union.
    const struct {
        const char* what;
        RECT a, b;
        BOOL meets;
        RECT intersection;
        BOOL any;
        RECT bounds;
    } cases[] = {
        {"overlapping", {0, 0, 4, 4}, {2, 1, 6, 3}, TRUE, {2, 1, 4, 3}, TRUE, {0, 0, 6, 4}},
        {"one inside the other",
         {0, 0, 8, 8},
         {2, 2, 3, 3},
         TRUE,
         {2, 2, 3, 3},
         TRUE,
         {0, 0, 8, 8}},
        {"touching edges", {1, 2, 3, 4}, {3, 2, 5, 4}, FALSE, {0, 0, 0, 0}, TRUE, {1, 2, 5, 4}},
        {"apart", {0, 0, 1, 1}, {5, 5, 6, 6}, FALSE, {0, 0, 0, 0}, TRUE, {0, 0, 6, 6}},
        {"one empty", {5, 5, 5, 9}, {1, 2, 3, 4}, FALSE, {0, 0, 0, 0}, TRUE, {1, 2, 3, 4}},
        {"both empty", {5, 5, 5, 9}, {3, 3, 1, 8}, FALSE, {0, 0, 0, 0}, FALSE, {0, 0, 0, 0}},
        {"inverted", {3, 3, 1, 8}, {0, 0, 9, 9}, FALSE, {0, 0, 0, 0}, TRUE, {0, 0, 9, 9}},
    };
    for (const auto& c : cases) {
        // Set again before each call, so that a result left by the call before cannot pass for
        // this one's.
        RECT out = kMarker;
        EXPECT_EQ(IntersectRect(&out, &c.a, &c.b), c.meets) << c.what;
        EXPECT_EQ(Text(out), Text(c.intersection)) << c.what;
        out = kMarker;
        EXPECT_EQ(UnionRect(&out, &c.a, &c.b), c.any) << c.what;
        EXPECT_EQ(Text(out), Text(c.bounds)) << c.what;
        out = kMarker;
        EXPECT_EQ(UnionRect(&out, &c.b, &c.a), c.any) << c.what << ", the other way round";
        EXPECT_EQ(Text(out), Text(c.bounds)) << c.what << ", the other way round";
    }
}

TEST(Rect, PointsOnTheRightAndBottomEdgesAreOutside)
{
    const RECT rect = {1, 2, 4, 6};
    // With right 4 and bottom 6, the last point inside is {3, 5}; the left and top edges
    // themselves belong to the rectangle.
    const struct {
        POINT point;
        BOOL inside;
    } cases[] = {
        {{1, 2}, TRUE},  {{3, 5}, TRUE},  {{4, 2}, FALSE}, {{1, 6}, FALSE},
        {{0, 3}, FALSE}, {{2, 1}, FALSE}, {{2, 4}, TRUE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PtInRect(&rect, c.point), c.inside) << c.point.x << "," << c.point.y;
}

TEST(Rect, EmptinessAndEquality)
{
    // Empty means right <= left or bottom <= top. The sign of the coordinates plays no part: {-3,
    // -3, -1, -1} is two wide and two high.
    const struct {
        RECT rect;
        BOOL empty;
    } cases[] = {
        {{0, 0, 1, 1}, FALSE}, {{0, 0, 0, 5}, TRUE},      {{0, 0, 5, 0}, TRUE},
        {{4, 0, 2, 5}, TRUE},  {{-3, -3, -1, -1}, FALSE},
    };
    for (const auto& c : cases) EXPECT_EQ(IsRectEmpty(&c.rect), c.empty) << Text(c.rect);
    const RECT a = {5, 5, 5, 9}, same = {5, 5, 5, 9}, zero = {0, 0, 0, 0};
    EXPECT_TRUE(EqualRect(&a, &same));
    EXPECT_FALSE(EqualRect(&a, &zero)) << "two empty rectangles are equal only field by field";
}

TEST(Rect, OffsetInflateCopyAndEmpty)
{
    // One rectangle goes through all the steps below, so each expected value depends on the step
    // before it.
    RECT rect = {1, 2, 3, 4};
    EXPECT_TRUE(OffsetRect(&rect, 10, -5));
    EXPECT_EQ(Text(rect), "11,-3,13,-1");
    // Each side moves outwards, so the width grows by twice the argument: 11-2=9 and 13+2=15
    // across, -3-1=-4 and -1+1=0 down.
    EXPECT_TRUE(InflateRect(&rect, 2, 1));
    EXPECT_EQ(Text(rect), "9,-4,15,0");
    // The width is 6 and each side moves in by 5, so left becomes 14 and right 10.
    EXPECT_TRUE(InflateRect(&rect, -5, -1));
    EXPECT_EQ(Text(rect), "14,-3,10,-1") << "an inset past the middle inverts the rectangle";
    RECT copy = kMarker;
    EXPECT_TRUE(CopyRect(&copy, &rect));
    EXPECT_EQ(Text(copy), "14,-3,10,-1");
    EXPECT_TRUE(SetRectEmpty(&copy));
    EXPECT_EQ(Text(copy), "0,0,0,0");
    // SetRect stores the edges as given and does not sort them.
    EXPECT_TRUE(SetRect(&copy, 4, 3, 2, 1));
    EXPECT_EQ(Text(copy), "4,3,2,1");
}

TEST(Rect, NullPointers)
{
    const RECT a = {1, 2, 3, 4};
    // Must stay the marker until the IntersectRect check reads it, which also shows that CopyRect
    // without a source wrote nothing. The UnionRect call that does write comes last for that
    // reason.
    RECT out = kMarker;
    EXPECT_FALSE(OffsetRect(nullptr, 1, 1));
    EXPECT_FALSE(InflateRect(nullptr, 1, 1));
    EXPECT_FALSE(SetRectEmpty(nullptr));
    EXPECT_FALSE(CopyRect(nullptr, &a));
    EXPECT_FALSE(CopyRect(&out, nullptr));
    EXPECT_FALSE(EqualRect(nullptr, &a));
    EXPECT_FALSE(PtInRect(nullptr, POINT{1, 2}));
    EXPECT_TRUE(IsRectEmpty(nullptr));
    EXPECT_FALSE(UnionRect(nullptr, &a, &a));
    EXPECT_FALSE(IntersectRect(nullptr, &a, &a));
    EXPECT_FALSE(IntersectRect(&out, nullptr, &a));
    EXPECT_EQ(Text(out), Text(kMarker)) << "IntersectRect without a source leaves its result";
    EXPECT_TRUE(UnionRect(&out, nullptr, &a)) << "a missing source counts as empty";
    EXPECT_EQ(Text(out), Text(a));
}

}  // namespace
