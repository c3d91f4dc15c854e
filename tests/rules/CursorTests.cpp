// The triangular cursor: the 96 positions, the four moves between them, and the ends of
// the grid where a move does nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "BoardPicture.h"
#include "RecordingRules.h"

namespace {

// Gathers the three cursor fields into one value, so that a test compares whole positions and a
// failure prints both.
TCursorPosition PositionOf(const TRecordingRules& Rules)
{
    return {Rules.CursorX, Rules.CursorY, Rules.CursorUp};
}

void Place(TRecordingRules& Rules, const TCursorPosition& Position)
{
    Rules.PlaceCursor(Position.X, Position.Y, Position.Up);
}

enum class TMove { Left, Right, Up, Down };

const char* MoveName(TMove Move)
{
    switch (Move) {
    case TMove::Left:
        return "Left";
    case TMove::Right:
        return "Right";
    case TMove::Up:
        return "Up";
    case TMove::Down:
        return "Down";
    }
    // The switch has no default, so a compiler can warn about a move it does not handle; this line
    // covers a value outside the enumeration.
    return "?";
}

void Apply(TRecordingRules& Rules, TMove Move)
{
    switch (Move) {
    case TMove::Left:
        Rules.MoveCursorLeft();
        break;
    case TMove::Right:
        Rules.MoveCursorRight();
        break;
    case TMove::Up:
        Rules.MoveCursorUp();
        break;
    case TMove::Down:
        Rules.MoveCursorDown();
        break;
    }
}

void PrintTo(TMove Move, std::ostream* Stream)
{
    *Stream << MoveName(Move);
}

TMove Opposite(TMove Move)
{
    switch (Move) {
    case TMove::Left:
        return TMove::Right;
    case TMove::Right:
        return TMove::Left;
    case TMove::Up:
        return TMove::Down;
    case TMove::Down:
        return TMove::Up;
    }
    return Move;
}

// Sorted by column because vectors compare element by element, and the order in which
// TriangleCells lists its cells should not matter. A row the triangle does not touch gives an
// empty list.
std::vector<TCellAddress> CellsOnRow(const TCursorPosition& Position, int Row)
{
    std::vector<TCellAddress> Cells;
    for (const TCellAddress& Cell : TriangleCells(Position))
        if (Cell.Row == Row)
            Cells.push_back(Cell);
    std::sort(Cells.begin(), Cells.end(),
              [](const TCellAddress& First, const TCellAddress& Second) { return First.Column < Second.Column; });
    return Cells;
}

// Gives 3 for the same triangle and 2 for neighbours that share a side.
int SharedCells(const TCursorPosition& First, const TCursorPosition& Second)
{
    int Shared = 0;
    for (const TCellAddress& Cell : TriangleCells(First)) {
        const auto Others = TriangleCells(Second);
        Shared += static_cast<int>(std::count(Others.begin(), Others.end(), Cell));
    }
    return Shared;
}

// The sum of the three centres is three times the centroid's X, which keeps the comparison in
// whole numbers. From down 0 to up 1 on row 0, the cells (0, 0), (1, 0), (0, 1) become (1, 0), (0,
// 1), (1, 1): the sum grows by 30, so the centroid moves 10 pixels to the right.
int CentroidX3(const TCursorPosition& Position)
{
    int Sum = 0;
    for (const TCellAddress& Cell : TriangleCells(Position))
        Sum += CentreX(Cell);
    return Sum;
}

class CursorRowPair : public testing::TestWithParam<int> {};

TEST_P(CursorRowPair, IsWalkedLeftToRightAndBackThroughItsTwelvePositionsAndStopsAtTheEnds)
{
    const auto Expected = RowPairPositions(GetParam());
    TRecordingRules Rules;
    Place(Rules, Expected.front());

    for (std::size_t Step = 1; Step < Expected.size(); ++Step) {
        Rules.MoveCursorRight();
        // Stops at the first wrong step, since later steps would start from a wrong position and
        // fail for that reason alone.
        ASSERT_EQ(PositionOf(Rules), Expected[Step]) << "after " << Step << " steps right";
    }
    Rules.MoveCursorRight();
    EXPECT_EQ(PositionOf(Rules), Expected.back()) << "right at the right end";

    // Step is unsigned, so it is tested before it is decreased: the body runs with 10 down to 0
    // and the loop ends without using a wrapped index.
    for (std::size_t Step = Expected.size() - 1; Step-- > 0;) {
        Rules.MoveCursorLeft();
        ASSERT_EQ(PositionOf(Rules), Expected[Step]) << "walking back left";
    }
    Rules.MoveCursorLeft();
    EXPECT_EQ(PositionOf(Rules), Expected.front()) << "left at the left end";
}

// Range leaves out its end, so the upper rows are 0 to 7. A triangle also covers the row below,
// which makes 7 the last upper row on a board of nine.
INSTANTIATE_TEST_SUITE_P(UpperRows, CursorRowPair, testing::Range(0, 8),
                         [](const testing::TestParamInfo<int>& Info) { return "Row" + std::to_string(Info.param); });

class CursorMove : public testing::TestWithParam<TMove> {};

TEST_P(CursorMove, FromEveryPositionReachesTheNeighbouringTriangleWhichTheOppositeMoveLeaves)
{
    const TMove Move = GetParam();
    for (const TCursorPosition& Start : AllCursorPositions()) {
        SCOPED_TRACE(testing::Message() << MoveName(Move) << " from " << Start);
        TRecordingRules Rules;
        Place(Rules, Start);

        Apply(Rules, Move);
        const TCursorPosition Reached = PositionOf(Rules);

        ASSERT_TRUE(IsValidPosition(Reached)) << "reached " << Reached;
        const auto Pair = RowPairPositions(Start.Y);
        // Left and right stop at the ends of the row pair, which depend on whether Y is even or
        // odd. Up and down stop at rows 0 and 7 whichever way the triangle points.
        const bool AtEnd = (Move == TMove::Left && Start == Pair.front()) ||
                           (Move == TMove::Right && Start == Pair.back()) ||
                           (Move == TMove::Up && Start.Y == 0) || (Move == TMove::Down && Start.Y == 7);
        if (AtEnd) {
            EXPECT_EQ(Reached, Start);
            // Skips the return trip below: a move that did nothing is not undone by its opposite.
            // Right after a blocked left, for example, would leave the start.
            continue;
        }
        ASSERT_NE(Reached, Start);
        EXPECT_NE(Reached.Up, Start.Up) << "every step turns the triangle over";
        switch (Move) {
        case TMove::Left:
        case TMove::Right:
            EXPECT_EQ(Reached.Y, Start.Y);
            // Two shared cells mean that the triangles meet along a side. Since this holds for a
            // step either way, the centroid check below settles the direction.
            EXPECT_EQ(SharedCells(Start, Reached), 2) << "reached " << Reached;
            if (Move == TMove::Left)
                EXPECT_LT(CentroidX3(Reached), CentroidX3(Start)) << "reached " << Reached;
            else
                EXPECT_GT(CentroidX3(Reached), CentroidX3(Start)) << "reached " << Reached;
            break;
        case TMove::Up:
            // The new triangle's lower row is the old one's upper row.
            EXPECT_EQ(Reached.Y, Start.Y - 1);
            // Holds for both shapes: a triangle pointing down shares its two upper cells with one
            // pointing up above it, and a triangle pointing up shares its single upper cell with
            // one pointing down.
            EXPECT_EQ(CellsOnRow(Reached, Start.Y), CellsOnRow(Start, Start.Y)) << "reached " << Reached;
            break;
        case TMove::Down:
            EXPECT_EQ(Reached.Y, Start.Y + 1);
            // The mirror image of the upward case: the old lower row becomes the new upper row.
            EXPECT_EQ(CellsOnRow(Reached, Start.Y + 1), CellsOnRow(Start, Start.Y + 1)) << "reached " << Reached;
            break;
        }

        // Continues from the reached position with the same Rules, so this checks that the pair of
        // moves cancels out.
        Apply(Rules, Opposite(Move));
        EXPECT_EQ(PositionOf(Rules), Start) << "the opposite move from " << Reached;
    }
}

INSTANTIATE_TEST_SUITE_P(Moves, CursorMove, testing::Values(TMove::Left, TMove::Right, TMove::Up, TMove::Down),
                         [](const testing::TestParamInfo<TMove>& Info) { return std::string(MoveName(Info.param)); });

struct TEdgeCase {
    const char* Name;
    TCursorPosition Start;
    TMove Move;
    TCursorPosition Expected;
};

void PrintTo(const TEdgeCase& Case, std::ostream* Stream)
{
    *Stream << Case.Name;
}

class CursorEdge : public testing::TestWithParam<TEdgeCase> {};

TEST_P(CursorEdge, MovesAsTheGridEdgeAllows)
{
    const TEdgeCase& Case = GetParam();
    TRecordingRules Rules;
    Place(Rules, Case.Start);

    Apply(Rules, Case.Move);

    EXPECT_EQ(PositionOf(Rules), Case.Expected) << MoveName(Case.Move) << " from " << Case.Start;
}

// The expected positions are written out by hand and so do not depend on RowPairPositions. Odd
// upper rows end at down 5 and even ones at up 6, hence the two separate cases for the right end.
// Where a move is blocked, Expected repeats Start.
const TEdgeCase EdgeCases[] = {
    {"LeftAtTheStartDoesNothing", {0, 0, false}, TMove::Left, {0, 0, false}},
    {"UpAtTheStartDoesNothing", {0, 0, false}, TMove::Up, {0, 0, false}},
    {"RightAtTheStartPointsUpInColumnOne", {0, 0, false}, TMove::Right, {1, 0, true}},
    {"DownAtTheStartPointsUpOnRowOne", {0, 0, false}, TMove::Down, {0, 1, true}},
    {"RightAtTheOddRowEndStays", {5, 3, false}, TMove::Right, {5, 3, false}},
    {"RightAtTheEvenRowEndStays", {6, 4, true}, TMove::Right, {6, 4, true}},
    {"LeftFromDownZeroOnAnOddRowPointsUp", {0, 5, false}, TMove::Left, {0, 5, true}},
    {"LeftFromUpZeroOnAnOddRowStays", {0, 5, true}, TMove::Left, {0, 5, true}},
    {"LeftFromDownZeroOnAnEvenRowStays", {0, 2, false}, TMove::Left, {0, 2, false}},
    {"DownOnRowSevenPointingDownStays", {3, 7, false}, TMove::Down, {3, 7, false}},
    {"DownOnRowSevenPointingUpStays", {3, 7, true}, TMove::Down, {3, 7, true}},
    {"UpOnRowZeroPointingDownStays", {3, 0, false}, TMove::Up, {3, 0, false}},
    {"UpOnRowZeroPointingUpStays", {3, 0, true}, TMove::Up, {3, 0, true}},
};

// The Name field becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Edges, CursorEdge, testing::ValuesIn(EdgeCases),
                         [](const testing::TestParamInfo<TEdgeCase>& Info) { return std::string(Info.param.Name); });

} // namespace
