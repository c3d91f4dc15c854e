// Falling, refilling and resolving the board, and New game, checked pass by pass through
// the recorded frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>

#include "BoardPicture.h"
#include "RecordingRules.h"

namespace {

using TFrameKind = TRecordingRules::TFrameKind;

// A column read top to bottom, '.' for an empty cell.
std::string ColumnText(const TCells& Cells, int Column)
{
    std::string Text;
    for (int Row = 0; Row < BoardRows; ++Row)
        Text += Cells[Column][Row].Color == 0 ? '.' : static_cast<char>('0' + Cells[Column][Row].Color);
    return Text;
}

std::string ColumnText(const TBoard& Board, int Column)
{
    return ColumnText(Board.Cells, Column);
}

// The text FrameText gives for that many settling passes and nothing else. The separator comes
// before each pass but the first, and zero passes give an empty text.
std::string RepeatedPasses(int Passes)
{
    std::string Text;
    for (int Pass = 0; Pass < Passes; ++Pass)
        Text += std::string(Pass == 0 ? "" : ", ") + "draw, update, pause 100";
    return Text;
}

// Filler in all 63 cells, so a search finds no line here. Tests use it both as a quiet starting
// board and as the result expected once scripted refills put the filler's own codes back.
const char* const LineFreeBoard = R"(
    -------
     -------
    -------
     -------
    -------
     -------
    -------
     -------
    -------)";

// Uses EXPECT rather than ASSERT, so one call reports each of the three conditions that fails,
// with the picture that shows why.
void ExpectSettledAndLineFree(const TRecordingRules& Rules)
{
    EXPECT_TRUE(IsFull(Rules.Board)) << ColorPicture(Rules.Board);
    EXPECT_FALSE(HasLine(Rules.Board)) << ColorPicture(Rules.Board);
    EXPECT_FALSE(HasMarks(Rules.Board)) << MarkPicture(Rules.Board);
}

// --- Settling ---

TEST(SettleBoard, LetsATwoCellGapRiseOneRowPerPassAndRefillsFromTheTop)
{
    TRecordingRules Rules;
    Rules.LoadBoard(R"(
        ---1---
         ---2---
        ---3---
         ---4---
        ---5---
         ---.---
        ---.---
         ---6---
        ---7---)");
    const TBoard Before = Rules.Snapshot();
    // One code for each of the two empty cells, in order of entry: the 4 ends in row 1, the 6
    // follows and stays in row 0.
    Rules.ScriptColors("4 6");

    Rules.SettleBoard();

    // A bubble falls the whole way through the gap below it within one pass, while the gap moves
    // up by one row: column 3 starts as "12345..67", and in pass 1 the 5 goes from row 4 to row 6.
    // After pass 5 row 0 is still empty, because a pass refills row 0 before it lets bubbles fall;
    // the other way round, the 4 would already show there.
    const char* const AfterPass[] = {
        "1234..567", "123..4567", "12..34567", "1..234567", "..1234567",
        ".41234567", // row 0 is refilled and that bubble drops at once
        "641234567", // refilled again; nothing moves, so settling ends
    };
    // Has to stop the test on a mismatch, since the loop below indexes DrawnBoards once for each
    // entry of AfterPass.
    ASSERT_EQ(Rules.DrawnBoards().size(), std::size(AfterPass));
    for (std::size_t Pass = 0; Pass < std::size(AfterPass); ++Pass) {
        SCOPED_TRACE("after pass " + std::to_string(Pass + 1));
        const TBoard& Drawn = Rules.DrawnBoards()[Pass];
        EXPECT_EQ(ColumnText(Drawn, 3), AfterPass[Pass]);
        // These six columns start full, so nothing may move in them after any pass, not just at
        // the end.
        for (int Column : {0, 1, 2, 4, 5, 6})
            EXPECT_EQ(ColumnText(Drawn, Column), ColumnText(Before, Column)) << "column " << Column;
    }
    EXPECT_EQ(Rules.FrameText(), RepeatedPasses(7));
    EXPECT_EQ(Rules.ScriptedColorsLeft(), 0u);
}

// Passes is Row + 1: a gap in row 4 needs four passes to reach row 0 and a fifth to be refilled.
// The test's loop relies on this, as a larger count would make it index above row 0.
struct TGapCase {
    int Row;
    int Passes;
};

// gtest finds this overload through the namespace of its argument, so it has to stay beside
// TGapCase; without it a failing case would be shown as raw bytes.
void PrintTo(const TGapCase& Case, std::ostream* Stream)
{
    *Stream << "gap in row " << Case.Row << ", " << Case.Passes << " passes";
}

class SettleSingleGap : public testing::TestWithParam<TGapCase> {};

TEST_P(SettleSingleGap, RisesOneRowPerPassAndTakesOneMorePassToRefill)
{
    const TGapCase Case = GetParam();
    TRecordingRules Rules;
    Rules.LoadBoard(LineFreeBoard);
    Rules.Board[2][Case.Row].Color = 0;
    // The expected column as text, moved on by one pass in each turn of the loop below.
    std::string Column = ColumnText(Rules.Board, 2);
    Rules.ScriptColors("7");

    Rules.SettleBoard();

    ASSERT_EQ(Rules.Count(TFrameKind::Pause), Case.Passes) << ColorPicture(Rules.Board);
    for (int Pass = 1; Pass < Case.Passes; ++Pass) {
        // Swaps the gap with the bubble above it. For a gap in row 4, pass 1 swaps rows 3 and 4,
        // and pass 4 swaps rows 0 and 1. The last pass is outside the loop because it refills
        // instead; with the gap in row 0 the loop does not run at all.
        std::swap(Column[Case.Row - Pass], Column[Case.Row - Pass + 1]);
        EXPECT_EQ(ColumnText(Rules.DrawnBoards()[Pass - 1], 2), Column) << "after pass " << Pass;
    }
    Column[0] = '7';
    EXPECT_EQ(ColumnText(Rules.Board, 2), Column);
    EXPECT_EQ(Rules.ScriptedColorsLeft(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Rows, SettleSingleGap,
                         testing::Values(TGapCase{8, 9}, TGapCase{4, 5}, TGapCase{0, 1}),
                         [](const testing::TestParamInfo<TGapCase>& Info) {
                             return "InRow" + std::to_string(Info.param.Row);
                         });

TEST(SettleBoard, FillsAnEmptyColumnInNinePassesEachNewBubbleDroppingToTheLowestGap)
{
    TRecordingRules Rules;
    Rules.LoadBoard(R"(
        -----.-
         -----.-
        -----.-
         -----.-
        -----.-
         -----.-
        -----.-
         -----.-
        -----.-)");
    const std::string Entering = "123456712";
    Rules.ScriptColors(Entering);

    Rules.SettleBoard();

    ASSERT_EQ(Rules.Count(TFrameKind::Pause), 9);
    for (int Pass = 1; Pass <= 9; ++Pass) {
        // Each pass adds one bubble that comes to rest on those before it, so the text is the
        // remaining empty rows and then the entered codes, latest first. After pass 3 it is
        // "......321", after pass 9 "217654321".
        std::string Expected(static_cast<std::size_t>(9 - Pass), '.');
        for (int Entered = Pass - 1; Entered >= 0; --Entered)
            Expected += Entering[static_cast<std::size_t>(Entered)];
        EXPECT_EQ(ColumnText(Rules.DrawnBoards()[static_cast<std::size_t>(Pass - 1)], 5), Expected)
            << "after pass " << Pass;
    }
    EXPECT_EQ(Rules.ScriptedColorsLeft(), 0u);
}

TEST(SettleBoard, KeepsEveryBubbleInItsColumnAndLeavesTheMarksWithTheirCells)
{
    TRecordingRules Rules;
    Rules.LoadBoard(R"(
        1.441..
         2.5.2.4
        34.53..
         451.4.5
        56265..
         61316.6
        12421..
         23534.1
        3464...)");
    // A checkerboard of marks: whatever falls, each mark must stay where it was.
    for (int Column = 0; Column < BoardColumns; ++Column)
        for (int Row = 0; Row < BoardRows; ++Row)
            Rules.Board[Column][Row].Marked = (Column + Row) % 2 == 0;
    const std::string Marks = MarkPicture(Rules.Board);
    // Twenty 7s for the twenty empty cells. The starting picture has no 7, so entered bubbles can
    // be told from fallen ones, and as they are equal the result does not depend on which column
    // is refilled first.
    Rules.ScriptColors("77777 77777 77777 77777");

    Rules.SettleBoard();

    // Column 3 shows the rule: "4.5.61234" becomes "774561234", with the old bubbles in their old
    // order and the new ones on top.
    EXPECT_EQ(ColorPicture(Rules.Board), ColorPicture(ParseBoard(R"(
        1777777
         2747177
        3454277
         4515377
        5626477
         6131574
        1242675
         2353176
        3464471)")));
    EXPECT_EQ(MarkPicture(Rules.Board), Marks);
    EXPECT_EQ(Rules.ScriptedColorsLeft(), 0u);
}

// --- Resolving ---

TEST(ResolveBoard, OnABoardWithoutLinesDrawsTwicePausesOnceAndChangesNothing)
{
    TRecordingRules Rules;
    Rules.LoadBoard(LineFreeBoard);

    Rules.ResolveBoard();

    // The first draw belongs to the cycle itself, after its search; the rest is one settling pass,
    // which runs even when there is nothing to fill.
    EXPECT_EQ(Rules.FrameText(), "draw, draw, update, pause 100");
    EXPECT_EQ(ColorPicture(Rules.Board), ColorPicture(ParseBoard(LineFreeBoard)));
    EXPECT_FALSE(HasMarks(Rules.Board));
}

struct TRemovalCase {
    const char* Name;
    const char* Before;
    const char* Removed; // the board as drawn right after the first removal
};

void PrintTo(const TRemovalCase& Case, std::ostream* Stream)
{
    *Stream << Case.Name;
}

class ResolveRemoval : public testing::TestWithParam<TRemovalCase> {};

TEST_P(ResolveRemoval, EmptiesEveryCellOfTheLinesInOneCycleAndEndsSettled)
{
    const TRemovalCase& Case = GetParam();
    TRecordingRules Rules;
    Rules.LoadBoard(Case.Before);
    // The refill colours may come from a seed because the cases fix just the first removal and the
    // final state, not the cascades in between.
    Rules.UseSeededColors(77);

    Rules.ResolveBoard();

    const auto Cycles = Rules.CycleBoards();
    // A cycle that removes something is followed by another search, so there are at least two
    // boards here. The check also guards the access to Cycles[0].
    ASSERT_GE(Cycles.size(), 2u) << Rules.FrameText();
    const TBoard Removed = ParseBoard(Case.Removed);
    EXPECT_EQ(ColorPicture(Cycles[0]), ColorPicture(Removed));
    // The emptied cells are still marked when the removal is drawn.
    TBoard RemovedMarks = Removed;
    // The starting pictures have no empty cell, so in this frame the empty cells and the marked
    // ones must be the same.
    for (auto& Column : RemovedMarks.Cells)
        for (TCell& Cell : Column)
            Cell.Marked = Cell.Color == 0;
    EXPECT_EQ(MarkPicture(Cycles[0]), MarkPicture(RemovedMarks));
    ExpectSettledAndLineFree(Rules);
}

// The first case is three overlapping triples. In the second, the 7 at column 3 of row 4 ends the
// horizontal run and is also the middle of the slanting one, so emptying it before both are found
// would lose a line. In the third, the 5s step half a cell to the right per row, which gives
// columns 5, 5 and 6.
const TRemovalCase RemovalCases[] = {
    {"FiveInARow", R"(
        -------
         -------
        -------
         -------
        -------
         -------
        77777--
         -------
        -------)", R"(
        -------
         -------
        -------
         -------
        -------
         -------
        .....--
         -------
        -------)"},
    {"HorizontalCrossingDownLeft", R"(
        -------
         -------
        -------
         ---7---
        -777---
         --7----
        -------
         -------
        -------)", R"(
        -------
         -------
        -------
         ---.---
        -...---
         --.----
        -------
         -------
        -------)"},
    {"TwoSeparateLinesOfDifferentColours", R"(
        -------
         -444---
        -------
         -------
        -------
         -------
        -----5-
         -----5-
        ------5)", R"(
        -------
         -...---
        -------
         -------
        -------
         -------
        -----.-
         -----.-
        ------.)"},
};

INSTANTIATE_TEST_SUITE_P(Pictures, ResolveRemoval, testing::ValuesIn(RemovalCases),
                         [](const testing::TestParamInfo<TRemovalCase>& Info) {
                             return std::string(Info.param.Name);
                         });

TEST(ResolveBoard, KeepsTheMarksOfARemovalThroughItsFallUntilTheNextCycleClearsThem)
{
    TRecordingRules Rules;
    Rules.LoadBoard(R"(
        -77777-
         -------
        -------
         -------
        -------
         -------
        -------
         -------
        -------)");
    Rules.ScriptColors("23123"); // the filler's own codes, so the refilled row has no line

    Rules.ResolveBoard();

    // Two cycles of two draws each, so Drawn holds the removal, the refill, the second cycle's own
    // draw and its settling pass at indexes 0 to 3. The gap lies in row 0, so one pass refills it.
    ASSERT_EQ(Rules.FrameText(),
              "draw, draw, update, pause 100, "
              "draw, draw, update, pause 100");
    const auto& Drawn = Rules.DrawnBoards();
    const std::string RowZeroMarked = MarkPicture(ParseMarks(R"(
        .xxxxx.
         .......
        .......
         .......
        .......
         .......
        .......
         .......
        .......)"));
    EXPECT_EQ(ColorPicture(Drawn[0]), ColorPicture(ParseBoard(R"(
        -.....-
         -------
        -------
         -------
        -------
         -------
        -------
         -------
        -------)")));
    EXPECT_EQ(MarkPicture(Drawn[0]), RowZeroMarked) << "as the removal is drawn";
    EXPECT_EQ(MarkPicture(Drawn[1]), RowZeroMarked) << "after the refill";
    EXPECT_FALSE(HasMarks(Drawn[2].Cells)) << "in the cycle after\n" << MarkPicture(Drawn[2]);
    EXPECT_EQ(ColorPicture(Rules.Board), ColorPicture(ParseBoard(LineFreeBoard)));
    EXPECT_EQ(Rules.ScriptedColorsLeft(), 0u);
}

TEST(ResolveBoard, RemovesLinesThatFallingAndEnteringBubblesFormWithoutAnyInput)
{
    TRecordingRules Rules;
    Rules.LoadBoard(R"(
        466----
         5556---
        -------
         -------
        -------
         -------
        -------
         -------
        -------)");
    // The 4 and the 6s above the 5s fall onto the 6 beside them; the refills form no line.
    Rules.ScriptColors("575 464");

    Rules.ResolveBoard();

    const auto Cycles = Rules.CycleBoards();
    // One cycle removes the 5s, one removes the 6s, and the last finds no line.
    ASSERT_EQ(Cycles.size(), 3u) << Rules.FrameText();
    EXPECT_EQ(ColorPicture(Cycles[0]), ColorPicture(ParseBoard(R"(
        466----
         ...6---
        -------
         -------
        -------
         -------
        -------
         -------
        -------)")));
    EXPECT_EQ(ColorPicture(Cycles[1]), ColorPicture(ParseBoard(R"(
        575----
         4...---
        -------
         -------
        -------
         -------
        -------
         -------
        -------)")));
    // The bubble from column 3 of row 0 has dropped to row 1 and is written as 1, because '-'
    // would stand for the filler of the cell it is drawn in.
    EXPECT_EQ(ColorPicture(Rules.Board), ColorPicture(ParseBoard(R"(
        5464---
         4751---
        -------
         -------
        -------
         -------
        -------
         -------
        -------)")));
    // Each gap in row 1 takes two passes, one to fall and one to refill; with two removals that
    // makes four, and the last cycle adds one.
    EXPECT_EQ(Rules.Count(TFrameKind::Pause), 5);
    EXPECT_EQ(Rules.ScriptedColorsLeft(), 0u);
    ExpectSettledAndLineFree(Rules);
}

TEST(ResolveBoard, EndsFullLineFreeAndUnmarkedFromAnyFullBoard)
{
    // Fewer codes make more lines to start with and longer cascades; empty cells are left
    // out because in play they only ever arise from a removal.
    std::mt19937 Generator(4242);
    for (int Trial = 0; Trial < 300; ++Trial) {
        SCOPED_TRACE("trial " + std::to_string(Trial));
        // Trial 0 draws from codes 1 to 3, trial 4 from 1 to 7, and then the range starts over.
        std::uniform_int_distribution<int> Code(1, 3 + Trial % 5);
        TRecordingRules Rules;
        Rules.KeepDrawnBoards = false;
        Rules.UseSeededColors(static_cast<std::uint64_t>(Trial) + 1);
        for (auto& Column : Rules.Board)
            for (TCell& Cell : Column)
                Cell.Color = static_cast<std::uint8_t>(Code(Generator));
        // ResolveBoard changes the board in place, so the start must be saved now for the failure
        // message.
        const std::string Before = ColorPicture(Rules.Board);

        Rules.ResolveBoard();

        ASSERT_TRUE(IsFull(Rules.Board) && !HasLine(Rules.Board) && !HasMarks(Rules.Board))
            << "from\n" << Before << "to\n" << ColorPicture(Rules.Board) << MarkPicture(Rules.Board);
    }
}

TEST(ResolveBoard, BeforeTheFirstNewGameFillsTheEmptyBoardThroughAtLeastTenPasses)
{
    TRecordingRules Rules;
    Rules.UseSeededColors(2024);

    Rules.ResolveBoard();

    // Every triple of empty cells is a line, so the first cycle marks the whole board and
    // takes nine passes to fill it.
    const auto Cycles = Rules.CycleBoards();
    ASSERT_GE(Cycles.size(), 2u);
    for (int Column = 0; Column < BoardColumns; ++Column)
        for (int Row = 0; Row < BoardRows; ++Row)
            EXPECT_TRUE(Cycles[0].Cells[Column][Row].Marked) << TCellAddress{Column, Row};
    // Covers the first cycle and the beginning of the second; how many cycles follow depends on
    // the seeded colours.
    const std::string FirstCycle = "draw, " + RepeatedPasses(9) + ", draw, draw, update";
    EXPECT_EQ(Rules.FrameText().substr(0, FirstCycle.size()), FirstCycle);
    EXPECT_GE(Rules.Count(TFrameKind::Pause), 10);
    for (const auto& Frame : Rules.Frames()) {
        if (Frame.Kind == TFrameKind::Pause) {
            EXPECT_EQ(Frame.Milliseconds, 100u);
        }
    }
    // Resolving alone must not start the game; that happens in MINewClick.
    EXPECT_FALSE(Rules.Started);
    ExpectSettledAndLineFree(Rules);
}

TEST(ScriptedColours, RunningOutFailsWithAClearErrorInsteadOfHanging)
{
    TRecordingRules Rules;
    // New game needs 63 codes for its fill, so the third request finds the script used up.
    Rules.ScriptColors("12");
    EXPECT_THROW(Rules.MINewClick(nullptr), std::runtime_error);
}

// --- New game ---

TEST(NewGame, FillsEveryCellWithAColourLeavesNoLineStartsTheGameAndKeepsTheCursor)
{
    for (std::uint64_t Seed = 1; Seed <= 50; ++Seed) {
        SCOPED_TRACE("seed " + std::to_string(Seed));
        TRecordingRules Rules;
        Rules.KeepDrawnBoards = false;
        Rules.UseSeededColors(Seed);
        // Differs from 0, 0 and pointing down in each part, so a New game that reset one of them
        // would be noticed.
        Rules.PlaceCursor(4, 5, true);

        Rules.MINewClick(nullptr);

        EXPECT_TRUE(Rules.Started);
        ExpectSettledAndLineFree(Rules);
        EXPECT_EQ(Rules.CursorX, 4);
        EXPECT_EQ(Rules.CursorY, 5);
        EXPECT_TRUE(Rules.CursorUp);
    }
}

TEST(NewGame, ChosenAgainReplacesAllSixtyThreeCodesAndLeavesTheCursorAlone)
{
    const TBoard First = ParseBoard(LineFreeBoard);
    // Built from 4, 5 and 6 while the filler uses 1 to 3, so a cell left over from the first game
    // cannot match. Neither board has a line, so each game uses up exactly its own 63 codes.
    const TBoard Second = ParseBoard(R"(
        4564564
         6456456
        5645645
         4564564
        6456456
         5645645
        4564564
         6456456
        5645645)");
    TRecordingRules Rules;
    Rules.PlaceCursor(2, 3, false);
    Rules.ScriptFill(First);
    Rules.ScriptFill(Second);

    Rules.MINewClick(nullptr);
    ASSERT_EQ(ColorPicture(Rules.Board), ColorPicture(First));
    // Drops the first game's frames, so that FrameText below covers the second game alone. The
    // codes scripted for the second fill have to survive this call.
    Rules.ClearLog();
    Rules.MINewClick(nullptr);

    EXPECT_EQ(ColorPicture(Rules.Board), ColorPicture(Second));
    EXPECT_EQ(Rules.FrameText(), "draw, draw, draw, update, pause 100");
    EXPECT_EQ(Rules.CursorX, 2);
    EXPECT_EQ(Rules.CursorY, 3);
    EXPECT_FALSE(Rules.CursorUp);
    EXPECT_TRUE(Rules.Started);
    EXPECT_EQ(Rules.ScriptedColorsLeft(), 0u);
}

TEST(NewGame, DrawsTheFreshFillBeforeResolvingItsLines)
{
    const TBoard Fill = ParseBoard(R"(
        -77777-
         -------
        -------
         -------
        -------
         -------
        -------
         -------
        -------)");
    TRecordingRules Rules;
    Rules.ScriptFill(Fill);
    // These five follow the 63 codes of the fill and replace the 7s in columns 1 to 5 of row 0,
    // which turns the board into LineFreeBoard.
    Rules.ScriptColors("23123");

    Rules.MINewClick(nullptr);

    ASSERT_FALSE(Rules.Frames().empty());
    EXPECT_EQ(Rules.Frames()[0].Kind, TFrameKind::Draw);
    EXPECT_TRUE(Rules.Started);
    // The 7s must still be there in the first drawn board; ResolveBoard's own first draw would
    // show them already removed.
    EXPECT_EQ(ColorPicture(Rules.DrawnBoards()[0]), ColorPicture(Fill));
    EXPECT_EQ(ColorPicture(Rules.Board), ColorPicture(ParseBoard(LineFreeBoard)));
    EXPECT_EQ(Rules.ScriptedColorsLeft(), 0u);
}

} // namespace
