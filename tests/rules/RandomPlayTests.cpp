// Long seeded runs: random key presses that must never break the game's invariants, and
// the statistics of random fills.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "BoardPicture.h"
#include "RecordingRules.h"

namespace {

class RandomPlay : public testing::TestWithParam<std::uint64_t> {};

TEST_P(RandomPlay, KeepsTheCursorValidAndEveryResolvedBoardFullAndLineFree)
{
    const std::uint64_t Seed = GetParam();
    SCOPED_TRACE("seed " + std::to_string(Seed));
    TRecordingRules Rules;
    Rules.KeepDrawnBoards = false;
    Rules.UseSeededColors(Seed);
    Rules.MINewClick(nullptr);
    ASSERT_TRUE(IsFull(Rules.Board) && !HasLine(Rules.Board)) << ColorPicture(Rules.Board);

    // Keys as the key handler sees them: four moves, the two turns (each followed by a
    // resolution) and any other key, which only resolves.
    std::mt19937_64 Keys(Seed);
    std::uniform_int_distribution<int> Key(0, 6);
    for (int Press = 0; Press < 6000; ++Press) {
        const int Pressed = Key(Keys);
        const TCursorPosition Before{Rules.CursorX, Rules.CursorY, Rules.CursorUp};
        bool Resolved = true;
        switch (Pressed) {
        case 0:
            Rules.MoveCursorLeft();
            Resolved = false;
            break;
        case 1:
            Rules.MoveCursorRight();
            Resolved = false;
            break;
        case 2:
            Rules.MoveCursorUp();
            Resolved = false;
            break;
        case 3:
            Rules.MoveCursorDown();
            Resolved = false;
            break;
        case 4:
            Rules.RotateLeft();
            Rules.ResolveBoard();
            break;
        case 5:
            Rules.RotateRight();
            Rules.ResolveBoard();
            break;
        default:
            Rules.ResolveBoard();
            break;
        }
        const TCursorPosition After{Rules.CursorX, Rules.CursorY, Rules.CursorUp};
        ASSERT_TRUE(IsValidPosition(After)) << "key " << Pressed << " at press " << Press << " from " << Before
                                            << " gave " << After;
        if (Resolved) {
            ASSERT_EQ(After, Before) << "turns and resolutions leave the cursor, press " << Press;
            ASSERT_TRUE(IsFull(Rules.Board) && !HasLine(Rules.Board) && !HasMarks(Rules.Board))
                << "key " << Pressed << " at press " << Press << " left\n"
                << ColorPicture(Rules.Board) << MarkPicture(Rules.Board);
        }
        Rules.ClearLog();
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomPlay, testing::Values(1u, 7u, 2024u, 987654321u),
                         [](const testing::TestParamInfo<std::uint64_t>& Info) {
                             return "Seed" + std::to_string(Info.param);
                         });

TEST(RandomFills, HoldOnAverageAsManySingleColourTriplesAsSevenEquallyLikelyColoursGive)
{
    // Each of the 129 straight triples has all three codes equal with chance 1/49 when the
    // codes are independent and uniform over seven colours; any bias raises that chance.
    constexpr int Fills = 100000;
    constexpr double Expected = 129.0 / 49.0;
    TRecordingRules Rules;
    Rules.UseSeededColors(31337);
    ASSERT_EQ(StraightTriples().size(), 129u);

    double Sum = 0, SumOfSquares = 0;
    for (int Fill = 0; Fill < Fills; ++Fill) {
        for (auto& Column : Rules.Board)
            for (TCell& Cell : Column)
                Cell.Color = TRecordingRules::RandomColor();
        ASSERT_TRUE(IsFull(Rules.Board)) << "a colour out of 1..7 in fill " << Fill << "\n"
                                         << ColorPicture(Rules.Board);
        const double Count = CountSingleColourTriples(Rules.Board);
        Sum += Count;
        SumOfSquares += Count * Count;
    }
    const double Mean = Sum / Fills;
    const double Variance = (SumOfSquares - Sum * Mean) / (Fills - 1);
    const double StandardError = std::sqrt(Variance / Fills);
    // About 0.0055 for this sample size; five standard errors leave a correct generator a
    // chance below one in a million of failing, while six colours or a loaded one miss by far more.
    EXPECT_NEAR(Mean, Expected, 5 * StandardError)
        << "mean " << Mean << ", standard error " << StandardError;
}

} // namespace
