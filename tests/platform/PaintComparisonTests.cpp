// Pens and brushes told apart: as the very same, for what a painter holds, and by the
// pixels they give, for finding a prepared shape again.
#include <gtest/gtest.h>

#include <ostream>

#include "PaintComparison.h"

namespace {

struct TPenPair {
    const char* Name;
    TPen A;
    TPen B;
    bool Same;
    bool DrawAlike;
};

void PrintTo(const TPenPair& Pair, std::ostream* Out) { *Out << Pair.Name; }

class PenPairs : public testing::TestWithParam<TPenPair> {};

TEST_P(PenPairs, AreTheSameOrDrawAlikeAsTheirFieldsSay)
{
    const TPenPair& Pair = GetParam();
    EXPECT_EQ(SamePen(Pair.A, Pair.B), Pair.Same);
    EXPECT_EQ(SamePen(Pair.B, Pair.A), Pair.Same);
    EXPECT_EQ(PensDrawAlike(Pair.A, Pair.B), Pair.DrawAlike);
    EXPECT_EQ(PensDrawAlike(Pair.B, Pair.A), Pair.DrawAlike);
}

INSTANTIATE_TEST_SUITE_P(
    Pens, PenPairs,
    testing::Values(TPenPair{"Equal", {clRed, 2, psSolid}, {clRed, 2, psSolid}, true, true},
                    TPenPair{"OtherColour", {clRed, 2, psSolid}, {clBlue, 2, psSolid}, false, false},
                    TPenPair{"OtherWidth", {clRed, 2, psSolid}, {clRed, 3, psSolid}, false, false},
                    TPenPair{"SolidAndClear", {clRed, 2, psSolid}, {clRed, 2, psClear}, false, false},
                    TPenPair{"ClearOfOtherColourAndWidth", {clRed, 2, psClear}, {clBlue, 5, psClear}, false, true}),
    [](const testing::TestParamInfo<TPenPair>& Info) { return Info.param.Name; });

struct TBrushPair {
    const char* Name;
    TBrush A;
    TBrush B;
    bool Same;
    bool DrawAlike;
};

void PrintTo(const TBrushPair& Pair, std::ostream* Out) { *Out << Pair.Name; }

class BrushPairs : public testing::TestWithParam<TBrushPair> {};

TEST_P(BrushPairs, AreTheSameOrDrawAlikeAsTheirFieldsSay)
{
    const TBrushPair& Pair = GetParam();
    EXPECT_EQ(SameBrush(Pair.A, Pair.B), Pair.Same);
    EXPECT_EQ(SameBrush(Pair.B, Pair.A), Pair.Same);
    EXPECT_EQ(BrushesDrawAlike(Pair.A, Pair.B), Pair.DrawAlike);
    EXPECT_EQ(BrushesDrawAlike(Pair.B, Pair.A), Pair.DrawAlike);
}

INSTANTIATE_TEST_SUITE_P(Brushes, BrushPairs,
                         testing::Values(TBrushPair{"Equal", {clLime, bsSolid}, {clLime, bsSolid}, true, true},
                                         TBrushPair{"OtherColour", {clLime, bsSolid}, {clNavy, bsSolid}, false, false},
                                         TBrushPair{"SolidAndClear", {clLime, bsSolid}, {clLime, bsClear}, false,
                                                    false},
                                         TBrushPair{"ClearOfOtherColour", {clLime, bsClear}, {clNavy, bsClear}, false,
                                                    true}),
                         [](const testing::TestParamInfo<TBrushPair>& Info) { return Info.param.Name; });

TEST(AppliedPaint, AsksForAPenOrBrushOnlyWhenItDiffersFromTheOneHeld)
{
    TAppliedPaint Applied;
    const TPen Red{clRed, 2, psSolid};
    const TPen Thicker{clRed, 3, psSolid};
    const TBrush White;
    EXPECT_TRUE(Applied.PenChanges(Red));
    EXPECT_FALSE(Applied.PenChanges(Red));
    EXPECT_TRUE(Applied.PenChanges(Thicker));
    EXPECT_TRUE(Applied.PenChanges(Red));
    EXPECT_TRUE(Applied.BrushChanges(White)); // the pen held says nothing of the brush
    EXPECT_FALSE(Applied.BrushChanges(White));
    Applied.Forget(); // a new painter
    EXPECT_TRUE(Applied.PenChanges(Red));
    EXPECT_TRUE(Applied.BrushChanges(White));
}

} // namespace
