// Where a frame differs from the one before: the steps of two frames that differ (each
// frame written as a row of letters, one a step, the same letter the same step), and the
// run of two pixel rows that differs (written as dots, with x where the rows differ).
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "FrameDifference.h"

namespace {

struct TStepsCase {
    const char* Name;
    std::string Before;
    std::string After;
    std::string BeforeDiffers; // the steps of Before that are visited, in order
    std::string AfterDiffers;
};

void PrintTo(const TStepsCase& Case, std::ostream* Out) { *Out << Case.Name; }

class DifferingSteps : public testing::TestWithParam<TStepsCase> {};

TEST_P(DifferingSteps, AreThoseNotDrawnAlikeInTheOtherFrame)
{
    const TStepsCase& Case = GetParam();
    const std::span<const char> Before(Case.Before), After(Case.After);
    std::string BeforeVisited, AfterVisited;
    ForEachDifferingStep(
        Before, After, [](char A, char B) { return A == B; },
        [&](const char& Step) {
            const bool OfBefore = &Step >= Before.data() && &Step < Before.data() + Before.size();
            (OfBefore ? BeforeVisited : AfterVisited) += Step;
        });
    EXPECT_EQ(BeforeVisited, Case.BeforeDiffers);
    EXPECT_EQ(AfterVisited, Case.AfterDiffers);
}

// F is the fill that starts a frame, lower case letters bubbles, C a cursor drawn last.
INSTANTIATE_TEST_SUITE_P(
    Frames, DifferingSteps,
    testing::Values(TStepsCase{"TheSameFrame", "FabcC", "FabcC", "", ""},
                    TStepsCase{"OneBubbleChanges", "FabcC", "FaxcC", "b", "x"},
                    TStepsCase{"TwoBubblesChangeApart", "FabcdC", "FxbcyC", "ad", "xy"},
                    TStepsCase{"TheCursorMoves", "FabcC", "FabcD", "C", "D"},
                    TStepsCase{"ABubbleGoes", "FabcC", "FacC", "b", ""},
                    TStepsCase{"ABubbleComes", "FacC", "FabcC", "", "b"},
                    TStepsCase{"ARunOfLikeBubblesShortens", "Faaa", "Faa", "a", ""},
                    TStepsCase{"EveryStepDiffersAndTheCountToo", "ab", "cde", "ab", "cde"},
                    TStepsCase{"TheFrameBeforeIsEmpty", "", "Fa", "", "Fa"}),
    [](const testing::TestParamInfo<TStepsCase>& Info) { return Info.param.Name; });

struct TRowsCase {
    const char* Name;
    std::string Picture; // . where the rows are alike, x where they differ
    std::size_t First;
    std::size_t End;
};

void PrintTo(const TRowsCase& Case, std::ostream* Out) { *Out << Case.Name; }

class DifferingRunOfRows : public testing::TestWithParam<TRowsCase> {};

TEST_P(DifferingRunOfRows, SpansTheFirstToTheLastPixelThatDiffers)
{
    const TRowsCase& Case = GetParam();
    const std::vector<std::uint32_t> A(Case.Picture.size(), 0x00ffffffu);
    std::vector<std::uint32_t> B = A;
    for (std::size_t Index = 0; Index < Case.Picture.size(); ++Index)
        if (Case.Picture[Index] == 'x')
            B[Index] = 0x00ff0000u;
    const TDifferingRun Run = DifferingRun(A.data(), B.data(), A.size());
    EXPECT_EQ(Run.First, Case.First);
    EXPECT_EQ(Run.End, Case.End);
}

// Forty pixels are two whole blocks of the comparison and a part one; five are less than one.
INSTANTIATE_TEST_SUITE_P(
    Rows, DifferingRunOfRows,
    testing::Values(TRowsCase{"Alike", "........................................", 40, 40},
                    TRowsCase{"FirstPixel", "x.......................................", 0, 1},
                    TRowsCase{"LastPixel", ".......................................x", 39, 40},
                    TRowsCase{"TwoApart", "...x...............................x....", 3, 36},
                    TRowsCase{"InsideTheSecondBlock", ".................xxxx...................", 17, 21},
                    TRowsCase{"ShorterThanABlock", "..x..", 2, 3},
                    TRowsCase{"Empty", "", 0, 0}),
    [](const testing::TestParamInfo<TRowsCase>& Info) { return Info.param.Name; });

} // namespace
