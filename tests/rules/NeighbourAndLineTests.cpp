// Which cells touch and which triples count as lines: the line search against small
// pictures, and against lines worked out from screen positions on many random boards.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "BoardPicture.h"
#include "RecordingRules.h"

namespace {

// Checks the geometry helpers, then the line search of the rules. Hand-drawn boards go through one
// parameterised test that builds its expected marks from the same picture, while random boards are
// compared with marks a separate helper works out from the board. Both compare the marks as text
// pictures and also check the returned flag. The last two tests start with marks already on the
// board and pin down that a search adds marks without removing old ones, so a rules object
// searched twice still carries its earlier marks.
TEST(GridGeometry, HasFortyFiveHorizontalAndFortyTwoOfEachDiagonalLineOfThree)
{
    int Horizontal = 0, DownRight = 0, DownLeft = 0;
    for (const TTriple& Triple : StraightTriples()) {
        Horizontal += Triple.Direction == TDirection::Horizontal;
        DownRight += Triple.Direction == TDirection::DownRight;
        DownLeft += Triple.Direction == TDirection::DownLeft;
        // The two end cells are not tested against each other, since cells two steps apart on a
        // straight line do not touch.
        EXPECT_TRUE(Touching(Triple.Cells[0], Triple.Cells[1]) && Touching(Triple.Cells[1], Triple.Cells[2]))
            << Triple.Cells[0] << Triple.Cells[1] << Triple.Cells[2];
    }
    // Seven columns leave five starting columns in each of the nine rows: 9 * 5 = 45.
    EXPECT_EQ(Horizontal, 45);
    // A diagonal spans three rows, so it starts in rows 0 to 6, and it shifts one column over its
    // two steps, which leaves six starting columns: 7 * 6 = 42.
    EXPECT_EQ(DownRight, 42);
    EXPECT_EQ(DownLeft, 42);
}

// Odd rows are drawn half a cell to the right, so which two columns a cell touches in the rows
// above and below depends on its row's parity. Both parities are tried, with near misses.
TEST(GridGeometry, EvenAndOddRowCellsTouchTheColumnsTheirRowParityGives)
{
    // (3, 4) on an even row reaches left into columns 2 and 3; (3, 5) on an odd row right
    // into columns 3 and 4.
    for (const TCellAddress Cell : {TCellAddress{2, 3}, {3, 3}, {2, 5}, {3, 5}, {2, 4}, {4, 4}})
        EXPECT_TRUE(Touching({3, 4}, Cell)) << Cell;
    // (4, 3) and (4, 5) would touch if row 4 were odd; the others are one column too far left or
    // two rows away.
    for (const TCellAddress Cell : {TCellAddress{4, 3}, {4, 5}, {1, 3}, {1, 5}, {3, 2}, {3, 6}})
        EXPECT_FALSE(Touching({3, 4}, Cell)) << Cell;
    for (const TCellAddress Cell : {TCellAddress{3, 4}, {4, 4}, {3, 6}, {4, 6}, {2, 5}, {4, 5}})
        EXPECT_TRUE(Touching({3, 5}, Cell)) << Cell;
    for (const TCellAddress Cell : {TCellAddress{2, 4}, {2, 6}, {5, 4}, {5, 6}, {3, 3}, {3, 7}})
        EXPECT_FALSE(Touching({3, 5}, Cell)) << Cell;
}

struct TLineCase {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits or underscores.
    const char* Name;
    const char* Picture;
    // True: the cells holding 7 (and any empty cells) lie on lines and are exactly the
    // marked ones. False: the 7s lie on no line and nothing is marked.
    bool IsLine;
};

void PrintTo(const TLineCase& Case, std::ostream* Stream)
{
    *Stream << Case.Name;
}

class FindLines : public testing::TestWithParam<TLineCase> {};

// The expected marks come from parsing the picture afresh, not from the searched board, so a
// search that damages the board cannot also alter what it is compared with.
TEST_P(FindLines, MarksExactlyTheCellsOfTheLinesInThePicture)
{
    const TLineCase& Case = GetParam();
    TRecordingRules Rules;
    Rules.LoadBoard(Case.Picture);
    const std::string Colors = ColorPicture(Rules.Board);

    const bool Found = Rules.FindLines();

    TBoard Expected = ParseBoard(Case.Picture);
    // This relies on the filler cells drawn as dashes having codes other than 0 and 7; otherwise
    // they would be expected to be marked in the cases that hold a line.
    for (auto& Column : Expected.Cells)
        for (TCell& Cell : Column)
            Cell.Marked = Case.IsLine && (Cell.Color == 7 || Cell.Color == 0);
    EXPECT_EQ(Found, Case.IsLine) << Colors;
    EXPECT_EQ(MarkPicture(Rules.Board), MarkPicture(Expected)) << "on the board\n" << Colors;
    EXPECT_EQ(ColorPicture(Rules.Board), Colors) << "the search must not change a colour";
}

// The table covers the three directions from both row parities, longer runs, a crossing, corners
// and near misses. Going down-right keeps the column from an even to an odd row and adds one from
// odd to even: RunOfFourDownRight holds (1, 2), (1, 3), (2, 4) and (2, 5), and its two overlapping
// triples must mark all four.
const TLineCase LineCases[] = {
    {"HorizontalOnAnEvenRow", R"(
        -------
         -------
        -------
         -------
        --777--
         -------
        -------
         -------
        -------)", true},
    {"HorizontalOnAnOddRow", R"(
        -------
         -------
        -------
         -------
        -------
         -777---
        -------
         -------
        -------)", true},
    {"DownRightThroughAnEvenRowCell", R"(
        -------
         -------
        -------
         --7----
        ---7---
         ---7---
        -------
         -------
        -------)", true},
    {"DownLeftThroughAnEvenRowCell", R"(
        -------
         -------
        -------
         ---7---
        ---7---
         --7----
        -------
         -------
        -------)", true},
    {"DownRightThroughAnOddRowCell", R"(
        -------
         -------
        -------
         -------
        ---7---
         ---7---
        ----7--
         -------
        -------)", true},
    {"DownLeftThroughAnOddRowCell", R"(
        -------
         -------
        -------
         -------
        ----7--
         ---7---
        ---7---
         -------
        -------)", true},
    {"RunOfFourInARow", R"(
        -------
         -------
        -------
         -------
        -------
         -------
        -------
         -------
        -7777--)", true},
    {"RunOfFourDownRight", R"(
        -------
         -------
        -7-----
         -7-----
        --7----
         --7----
        -------
         -------
        -------)", true},
    {"RunOfFiveDownLeft", R"(
        -------
         -------
        ------7
         -----7-
        -----7-
         ----7--
        ----7--
         -------
        -------)", true},
    {"TwoPairsWithAnotherColourBetween", R"(
        -------
         -------
        -------
         -------
        -------
         -------
        77-77--
         -------
        -------)", false},
    {"TwoPairsClosedIntoARunOfFive", R"(
        -------
         -------
        -------
         -------
        -------
         -------
        77777--
         -------
        -------)", true},
    {"HorizontalCrossingDownLeftInOneCell", R"(
        -------
         -------
        -------
         ---7---
        -777---
         --7----
        -------
         -------
        -------)", true},
    {"HorizontalInTheTopLeftCorner", R"(
        777----
         -------
        -------
         -------
        -------
         -------
        -------
         -------
        -------)", true},
    {"HorizontalInTheBottomRightCorner", R"(
        -------
         -------
        -------
         -------
        -------
         -------
        -------
         -------
        ----777)", true},
    {"DownRightFromTheTopLeftCorner", R"(
        7------
         7------
        -7-----
         -------
        -------
         -------
        -------
         -------
        -------)", true},
    {"DownLeftFromTheTopRightCorner", R"(
        ------7
         -----7-
        -----7-
         -------
        -------
         -------
        -------
         -------
        -------)", true},
    {"DownRightIntoTheBottomRightCorner", R"(
        -------
         -------
        -------
         -------
        -------
         -------
        -----7-
         -----7-
        ------7)", true},
    {"DownLeftIntoTheBottomLeftCorner", R"(
        -------
         -------
        -------
         -------
        -------
         -------
        -7-----
         7------
        7------)", true},
    {"DownLeftAlongTheRightEdgeFromAnOddRow", R"(
        -------
         ------7
        ------7
         -----7-
        -------
         -------
        -------
         -------
        -------)", true},
    {"ThreeEmptyCellsInARow", R"(
        -------
         -------
        --...--
         -------
        -------
         -------
        -------
         -------
        -------)", true},
    // The next four follow a diagonal with the other row's parity: each bends off the line.
    {"DownRightBentOffAnEvenRow", R"(
        -------
         -------
        -------
         -------
        ---7---
         ----7--
        ----7--
         -------
        -------)", false},
    {"DownRightBentOffAnOddRow", R"(
        -------
         -------
        -------
         -------
        -------
         ---7---
        ---7---
         ----7--
        -------)", false},
    {"DownLeftBentOffAnEvenRow", R"(
        -------
         -------
        -------
         -------
        ---7---
         ---7---
        --7----
         -------
        -------)", false},
    {"DownLeftBentOffAnOddRow", R"(
        -------
         -------
        -------
         -------
        -------
         ---7---
        --7----
         --7----
        -------)", false},
    {"ThreeMutuallyTouchingCells", R"(
        -------
         -------
        -------
         -------
        --77---
         --7----
        -------
         -------
        -------)", false},
    {"RowEndFollowedByTheNextRowStart", R"(
        -----77
         7------
        -------
         -------
        -------
         -------
        -------
         -------
        -------)", false},
};

INSTANTIATE_TEST_SUITE_P(Pictures, FindLines, testing::ValuesIn(LineCases),
                         [](const testing::TestParamInfo<TLineCase>& Info) { return std::string(Info.param.Name); });

TEST(FindLinesOnRandomBoards, MarksExactlyTheCellsOfTheStraightTriplesOfEqualCodes)
{
    // Few codes make lines of every kind frequent, including lines of empty cells.
    std::mt19937 Generator(20240611);
    // Both bounds are included, so four codes occur. A triple is equal with chance 4 / 64 = 1/16,
    // which gives about 129 / 16, or eight, line triples per board.
    std::uniform_int_distribution<int> Code(0, 3);
    for (int Trial = 0; Trial < 3000; ++Trial) {
        // A new rules object per trial keeps the previous board's marks out of this one, since
        // searching does not clear them.
        TRecordingRules Rules;
        for (auto& Column : Rules.Board)
            for (TCell& Cell : Column)
                Cell.Color = static_cast<std::uint8_t>(Code(Generator));
        const TBoard Expected = ExpectedLineMarks(Rules.Board);

        const bool Found = Rules.FindLines();

        // Stops at the first wrong board. The fixed seed makes the trial number enough to find it
        // again, though another standard library's distribution may turn the same engine output
        // into other boards.
        ASSERT_EQ(MarkPicture(Rules.Board), MarkPicture(Expected))
            << "trial " << Trial << ", board\n" << ColorPicture(Rules.Board);
        ASSERT_EQ(Found, HasMarks(Expected.Cells)) << "trial " << Trial;
    }
}

TEST(FindLinesMarks, AreNeverClearedBySearching)
{
    TRecordingRules Rules;
    Rules.LoadBoard(R"(
        -------
         -------
        -------
         -------
        --777--
         -------
        -------
         -------
        -------)");
    // The old mark at (4, 4) lies on the line of 7s and the others lie off it, so the test covers
    // both marking a cell again and leaving marks alone.
    const TBoard Before = ParseMarks(R"(
        x......
         .x.....
        ..x....
         ...x...
        ....x..
         .....x.
        ......x
         .......
        xxxxxxx)");
    for (int Column = 0; Column < BoardColumns; ++Column)
        for (int Row = 0; Row < BoardRows; ++Row)
            Rules.Board[Column][Row].Marked = Before.Cells[Column][Row].Marked;

    EXPECT_TRUE(Rules.FindLines());

    // The union of old and new: (2, 4) and (3, 4) are added, and the earlier marks stay.
    EXPECT_EQ(MarkPicture(Rules.Board), MarkPicture(ParseMarks(R"(
        x......
         .x.....
        ..x....
         ...x...
        ..xxx..
         .....x.
        ......x
         .......
        xxxxxxx)")));
}

TEST(FindLinesMarks, StayOnEveryCellOfABoardWithoutLines)
{
    TRecordingRules Rules;
    Rules.LoadBoard(ParseBoard(R"(
        -------
         -------
        -------
         -------
        -------
         -------
        -------
         -------
        -------)"));
    // With all cells marked and no line present, the search has to base its result on lines it
    // finds itself, not on marks already there.
    for (auto& Column : Rules.Board)
        for (TCell& Cell : Column)
            Cell.Marked = true;

    EXPECT_FALSE(Rules.FindLines());

    for (int Column = 0; Column < BoardColumns; ++Column)
        for (int Row = 0; Row < BoardRows; ++Row)
            EXPECT_TRUE(Rules.Board[Column][Row].Marked) << TCellAddress{Column, Row};
}

} // namespace
