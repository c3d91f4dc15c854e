// Where a frame differs from the one before: the steps of two frames that differ (each
// frame written as a row of letters, one a step, the same letter the same step), the run
// of two pixel rows that differs (written as dots, with x where the rows differ), and what
// a repaint is told of it.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "FrameDifference.h"

// Where gtest and the standard library look for them: beside TRect.
bool operator==(const TRect& A, const TRect& B)
{
    return A.Left == B.Left && A.Top == B.Top && A.Right == B.Right && A.Bottom == B.Bottom;
}

void PrintTo(const TRect& Rect, std::ostream* Out)
{
    *Out << Rect.Left << "," << Rect.Top << " - " << Rect.Right << "," << Rect.Bottom;
}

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

struct TToldCase {
    const char* Name;
    std::vector<TRect> RealDiffering;
    std::vector<TRect> Told;
};

void PrintTo(const TToldCase& Case, std::ostream* Out) { *Out << Case.Name; }

class ToldDifference : public testing::TestWithParam<TToldCase> {};

// At two real pixels a logical one, on a frame 40 x 30 logical pixels.
TEST_P(ToldDifference, IsEachDifferingRectangleWidenedByOneOrElseTheWholeFrame)
{
    const TToldCase& Case = GetParam();
    const auto Halved = [](const TRect& Real) {
        return TRect{Real.Left / 2, Real.Top / 2, (Real.Right + 1) / 2, (Real.Bottom + 1) / 2};
    };
    std::vector<TRect> Told;
    TellDifference(Case.RealDiffering, TRect{0, 0, 40, 30}, Halved,
                   [&Told](const TRect& Rect) { Told.push_back(Rect); });
    EXPECT_EQ(Told, Case.Told);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, ToldDifference,
    testing::Values(TToldCase{"NowhereDiffering", {}, {{0, 0, 40, 30}}},
                    TToldCase{"OneCursorsPlace", {{20, 10, 31, 21}}, {{9, 4, 17, 12}}},
                    TToldCase{"TwoPlacesApart", {{0, 0, 4, 4}, {60, 40, 80, 60}}, {{-1, -1, 3, 3}, {29, 19, 41, 31}}}),
    [](const testing::TestParamInfo<TToldCase>& Info) { return Info.param.Name; });

} // namespace
