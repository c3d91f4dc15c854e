// Turning the three bubbles under the cursor: which cells move where, in which sense, and
// the resolution a turn sets off.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>
#include <string>

#include "BoardPicture.h"
#include "RecordingRules.h"

namespace {

// Exercises the two turns alone, then together with the resolution that follows. Four hand-drawn
// cases fix the expected cell moves; a run over all cursor positions then works out the sense of
// rotation from screen coordinates, on a board whose covered cells can be told apart. Repeated
// turns must lead back to the start. A turn by itself neither draws nor removes lines, so the last
// two tests call ResolveBoard after it to see lines go and frames appear.
enum class TTurn { Left, Right };

void Apply(TRecordingRules& Rules, TTurn Turn)
{
    if (Turn == TTurn::Left)
        Rules.RotateLeft();
    else
        Rules.RotateRight();
}

void PrintTo(TTurn Turn, std::ostream* Stream)
{
    *Stream << (Turn == TTurn::Left ? "left" : "right");
}

// The mark is tracked along with the colours because a turn has to move whole cells; moving just
// the colour would leave the mark behind and fail.
struct TTurnCase {
    const char* Name;
    TCursorPosition Cursor;
    TTurn Turn;
    const char* Before;
    TCellAddress MarkedBefore;
    const char* After;
    TCellAddress MarkedAfter; // the marked cell has travelled with its bubble
};

void PrintTo(const TTurnCase& Case, std::ostream* Stream)
{
    *Stream << Case.Name;
}

class Turn : public testing::TestWithParam<TTurnCase> {};

TEST_P(Turn, MovesTheThreeCellsUnderTheCursorWholeAroundTheTriangle)
{
    const TTurnCase& Case = GetParam();
    TRecordingRules Rules;
    Rules.LoadBoard(Case.Before);
    Rules.Board[Case.MarkedBefore.Column][Case.MarkedBefore.Row].Marked = true;
    Rules.PlaceCursor(Case.Cursor.X, Case.Cursor.Y, Case.Cursor.Up);

    Apply(Rules, Case.Turn);

    TBoard Expected = ParseBoard(Case.After);
    Expected.Cells[Case.MarkedAfter.Column][Case.MarkedAfter.Row].Marked = true;
    EXPECT_EQ(ColorPicture(Rules.Board), ColorPicture(Expected));
    EXPECT_EQ(MarkPicture(Rules.Board), MarkPicture(Expected));
    EXPECT_EQ(Rules.CursorX, Case.Cursor.X);
    EXPECT_EQ(Rules.CursorY, Case.Cursor.Y);
    EXPECT_EQ(Rules.CursorUp, Case.Cursor.Up);
    EXPECT_TRUE(Rules.Frames().empty()) << "a turn alone draws nothing: " << Rules.FrameText();
}

// Both parities, both ways of pointing and both senses occur, though not in all eight
// combinations; TurnEverywhere covers those. The three colours differ, so the sense shows: in the
// first case 4, 5, 6 at A, B, C become 5, 6, 4.
const TTurnCase TurnCases[] = {
    // Pointing down over A (2, 4), B (3, 4), C (2, 5): A takes B's, B takes C's, C takes A's.
    {"PointingDownOnAnEvenRowTurnedLeft", {2, 4, false}, TTurn::Left, R"(
        -------
         -------
        -------
         -------
        --45---
         --6----
        -------
         -------
        -------)", {3, 4}, R"(
        -------
         -------
        -------
         -------
        --56---
         --4----
        -------
         -------
        -------)", {2, 4}},
    // Pointing down over A (2, 5), B (3, 5), C (3, 6): A takes C's, C takes B's, B takes A's.
    {"PointingDownOnAnOddRowTurnedRight", {2, 5, false}, TTurn::Right, R"(
        -------
         -------
        -------
         -------
        -------
         --45---
        ---6---
         -------
        -------)", {2, 5}, R"(
        -------
         -------
        -------
         -------
        -------
         --64---
        ---5---
         -------
        -------)", {3, 5}},
    // Pointing up over T (3, 4), L (2, 5), R (3, 5): T takes L's, L takes R's, R takes T's.
    {"PointingUpOnAnEvenRowTurnedRight", {3, 4, true}, TTurn::Right, R"(
        -------
         -------
        -------
         -------
        ---4---
         --56---
        -------
         -------
        -------)", {3, 5}, R"(
        -------
         -------
        -------
         -------
        ---5---
         --64---
        -------
         -------
        -------)", {2, 5}},
    // Pointing up over T (3, 5), L (3, 6), R (4, 6): T takes R's, R takes L's, L takes T's.
    {"PointingUpOnAnOddRowTurnedLeft", {3, 5, true}, TTurn::Left, R"(
        -------
         -------
        -------
         -------
        -------
         ---4---
        ---56--
         -------
        -------)", {3, 5}, R"(
        -------
         -------
        -------
         -------
        -------
         ---6---
        ---45--
         -------
        -------)", {3, 6}},
};

INSTANTIATE_TEST_SUITE_P(Pictures, Turn, testing::ValuesIn(TurnCases),
                         [](const testing::TestParamInfo<TTurnCase>& Info) { return std::string(Info.param.Name); });

// Rows Y and Y + 1 get fourteen different cells (codes 0 and 2..7, marked or not); every
// other cell is an unmarked 1. So each cell of the two rows can be traced after a turn.
TBoard TraceableBoard(int Y)
{
    TBoard Board;
    for (auto& Column : Board.Cells)
        for (TCell& Cell : Column)
            Cell = {1, false};
    int Next = 0;
    for (int Row = Y; Row <= Y + 1; ++Row)
        for (int Column = 0; Column < BoardColumns; ++Column, ++Next) {
            // Code 1 is skipped because it fills the cells outside the two rows. The codes run 0,
            // 2, 3, 4, 5, 6, 7 and then repeat with marks: Next = 8 gives 8 % 7 + 1 = 2, marked,
            // where Next = 1 gave an unmarked 2.
            const int Code = Next % 7 == 0 ? 0 : Next % 7 + 1;
            Board.Cells[Column][Row] = {static_cast<std::uint8_t>(Code), Next >= 7};
        }
    return Board;
}

// Twice the signed area swept from Source to Destination around the centre (all three
// times three, to stay in whole pixels). On screen, with y pointing down, a negative value
// is counter-clockwise.
int Sweep(TCellAddress Source, TCellAddress Destination, int CentreX3, int CentreY3)
{
    // The centre arrives as a sum of three coordinates, so tripling the cell's own coordinate
    // brings it to the same scale without a division that could round.
    const int SourceX = 3 * CentreX(Source) - CentreX3, SourceY = 3 * CentreY(Source) - CentreY3;
    const int DestinationX = 3 * CentreX(Destination) - CentreX3;
    const int DestinationY = 3 * CentreY(Destination) - CentreY3;
    // The cross product. From a point right of the centre, (1, 0), to one below it, (0, 1), it is
    // 1 * 1 - 0 * 0 = 1: positive, so clockwise on screen.
    return SourceX * DestinationY - SourceY * DestinationX;
}

class TurnEverywhere : public testing::TestWithParam<TTurn> {};

TEST_P(TurnEverywhere, MovesExactlyTheCoveredCellsOnePlaceInItsSenseAtEveryPosition)
{
    const TTurn Direction = GetParam();
    for (const TCursorPosition& Position : AllCursorPositions()) {
        SCOPED_TRACE(testing::Message() << "cursor " << Position);
        TRecordingRules Rules;
        const TBoard Before = TraceableBoard(Position.Y);
        Rules.LoadBoard(Before);
        Rules.PlaceCursor(Position.X, Position.Y, Position.Up);

        Apply(Rules, Direction);

        const auto Triangle = TriangleCells(Position);
        ASSERT_EQ(Triangle.size(), 3u);
        int CentreX3 = 0, CentreY3 = 0;
        for (const TCellAddress& Cell : Triangle) {
            CentreX3 += CentreX(Cell);
            CentreY3 += CentreY(Cell);
        }
        for (int Column = 0; Column < BoardColumns; ++Column)
            for (int Row = 0; Row < BoardRows; ++Row) {
                const TCellAddress Cell{Column, Row};
                const TCell& Now = Rules.Board[Column][Row];
                const bool Covered = std::find(Triangle.begin(), Triangle.end(), Cell) != Triangle.end();
                if (!Covered) {
                    // In rows Y and Y + 1 even a swap between two uncovered cells is noticed, as
                    // no two cells there are equal.
                    EXPECT_TRUE(SameCell(Now, Before.Cells[Column][Row])) << Cell << " is not under the cursor";
                    continue;
                }
                // The cell now here came from another covered cell, one place round.
                bool Traced = false;
                // At most one source can match, because the covered cells differ. The cell itself
                // is excluded, so a bubble that stayed put leaves Traced false.
                for (const TCellAddress& Source : Triangle)
                    if (!(Source == Cell) && SameCell(Now, Before.Cells[Source.Column][Source.Row])) {
                        Traced = true;
                        // With three corners, a move to another corner is one place round in one
                        // sense or the other, so the sign alone tells a left turn from a right
                        // one.
                        const int Swept = Sweep(Source, Cell, CentreX3, CentreY3);
                        if (Direction == TTurn::Left)
                            EXPECT_LT(Swept, 0) << Source << " to " << Cell << " is not counter-clockwise";
                        else
                            EXPECT_GT(Swept, 0) << Source << " to " << Cell << " is not clockwise";
                    }
                EXPECT_TRUE(Traced) << Cell << " did not receive another covered cell";
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Directions, TurnEverywhere, testing::Values(TTurn::Left, TTurn::Right),
                         [](const testing::TestParamInfo<TTurn>& Info) {
                             return std::string(Info.param == TTurn::Left ? "Left" : "Right");
                         });

TEST(Turns, ThreeTimesTheSameWayOrOnceEachWayRestoreTheCellsAtEveryPosition)
{
    // Three cells in a ring come back after three steps one way, and a step each way cancels out.
    // This catches turns that lose or duplicate a cell, and a left and right that do not undo each
    // other.
    const struct {
        const char* Name;
        std::vector<TTurn> Turns;
    } Sequences[] = {
        {"three left turns", {TTurn::Left, TTurn::Left, TTurn::Left}},
        {"three right turns", {TTurn::Right, TTurn::Right, TTurn::Right}},
        {"left then right", {TTurn::Left, TTurn::Right}},
        {"right then left", {TTurn::Right, TTurn::Left}},
    };
    for (const auto& Sequence : Sequences)
        for (const TCursorPosition& Position : AllCursorPositions()) {
            TRecordingRules Rules;
            const TBoard Before = TraceableBoard(Position.Y);
            Rules.LoadBoard(Before);
            Rules.PlaceCursor(Position.X, Position.Y, Position.Up);

            for (const TTurn Step : Sequence.Turns)
                Apply(Rules, Step);

            EXPECT_TRUE(SameBoard(Rules.Board, Before.Cells))
                << Sequence.Name << " at " << Position << "\n" << ColorPicture(Rules.Board) << MarkPicture(Rules.Board);
        }
}

TEST(Turns, ThatCompleteALineRemoveItLetTheBubblesAboveFallAndRefillTheTop)
{
    TRecordingRules Rules;
    Rules.LoadBoard(R"(
        464----
         7747---
        ---5---
         -------
        -------
         -------
        -------
         -------
        -------)");
    // The turn gives (2, 1) the 7 from (3, 1), (3, 1) the 5 from (3, 2), and (3, 2) the 4 from (2,
    // 1). Row 1 then starts 7, 7, 7, 5, which completes a line.
    Rules.PlaceCursor(2, 1, false); // over (2, 1), (3, 1) and (3, 2)
    // Three removed bubbles need three new colours. A fourth request would throw, and the check
    // for zero left catches too few.
    Rules.ScriptColors("565");

    Rules.RotateLeft();
    Rules.ResolveBoard();

    const auto Cycles = Rules.CycleBoards();
    // The first cycle removes the 7s; the second finds no further line and ends the resolution.
    ASSERT_EQ(Cycles.size(), 2u) << Rules.FrameText();
    EXPECT_EQ(ColorPicture(Cycles[0]), ColorPicture(ParseBoard(R"(
        464----
         ...5---
        ---4---
         -------
        -------
         -------
        -------
         -------
        -------)")));
    // 4, 6, 4 have dropped into the holes of row 1, and the scripted 5, 6, 5 fill row 0. The
    // script reads the same from both ends, so a left-to-right and a right-to-left refill both
    // pass.
    EXPECT_EQ(ColorPicture(Rules.Board), ColorPicture(ParseBoard(R"(
        565----
         4645---
        ---4---
         -------
        -------
         -------
        -------
         -------
        -------)")));
    EXPECT_FALSE(HasMarks(Rules.Board));
    EXPECT_EQ(Rules.ScriptedColorsLeft(), 0u);
    EXPECT_EQ(Rules.CursorX, 2);
    EXPECT_EQ(Rules.CursorY, 1);
    EXPECT_FALSE(Rules.CursorUp);
}

TEST(Turns, OfThreeEqualBubblesChangeNothingButStillCostOneResolutionCycle)
{
    const char* const Picture = R"(
        -------
         -------
        -------
         -------
        --44---
         --4----
        -------
         -------
        -------)";
    TRecordingRules Rules;
    Rules.LoadBoard(Picture);
    Rules.PlaceCursor(2, 4, false);

    // Three cells that all touch one another form no line, so nothing is removed and the empty
    // colour script is not asked for a colour, which would throw.
    Rules.RotateRight();
    Rules.ResolveBoard();

    EXPECT_EQ(ColorPicture(Rules.Board), ColorPicture(ParseBoard(Picture)));
    // One cycle's frames: the draw after the removal step, one settle pass that draws and updates,
    // then a pause of 100 milliseconds.
    EXPECT_EQ(Rules.FrameText(), "draw, draw, update, pause 100");
}

} // namespace
