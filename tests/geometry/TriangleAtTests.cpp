// Which cursor triangle a point on the board falls in: a table of points at centres, on
// edges and corners, between triangles and off the board, and every position's centroid.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <tuple>

#include "BoardGeometry.h"

namespace BoardGeometry {

void PrintTo(const TCursorPlace& Place, std::ostream* Out)
{
    *Out << "(" << Place.X << ", " << Place.Y << (Place.Up ? ", up)" : ", down)");
}

} // namespace BoardGeometry

namespace {

using BoardGeometry::TCursorPlace;
using BoardGeometry::TriangleAt;

struct TPointCase {
    const char* What;
    double X;
    double Y;
    TCursorPlace Expected;
};

// Cell centres: (c, r) at x = 20c + 13 (+10 on odd rows), y = 16r + 13.
const TPointCase PointCases[] = {
    {"the centroid of the top-left triangle", 23, 13 + 16.0 / 3, {0, 0, false}},
    {"the centroid of the first up triangle", 33, 29 - 16.0 / 3, {1, 0, true}},
    {"the middle of the edge two top-left triangles share", 28, 21, {0, 0, false}},
    {"a bubble centre, the corner of six triangles", 33, 13, {0, 0, false}},
    {"the middle of an up triangle's base, on the line two row pairs share", 38, 29, {1, 0, true}},
    {"just below that base, in the lower row pair", 38, 29.01, {0, 1, false}},
    {"the top-left corner of the paint box", 0, 0, {0, 0, false}},
    {"the bottom-right corner of the paint box", 155, 154, {5, 7, false}},
    {"left of the first bubble of an odd row", 2, 29, {0, 1, true}},
    {"far above the board", 80, -500, {3, 0, false}},
    {"far right of the board", 1000, 80, {6, 4, true}},
    {"far below the board", 80, 900, {3, 7, true}},
    {"the gap at the left end of an even row pair", 14, 27, {0, 0, false}},
    {"the gap at the right end of an odd row pair", 152, 40, {5, 1, false}},
    {"the very edge of the board, bottom left", 0.5, 154.5, {0, 7, true}},
};

class TriangleAtPoint : public testing::TestWithParam<TPointCase> {};

TEST_P(TriangleAtPoint, IsTheTriangleExpected)
{
    const TPointCase& Case = GetParam();
    EXPECT_EQ(TriangleAt(Case.X, Case.Y), Case.Expected) << Case.What;
}

INSTANTIATE_TEST_SUITE_P(Board, TriangleAtPoint, testing::ValuesIn(PointCases));

TEST(TriangleAt, FindsEachOfTheNinetySixPositionsAtItsCentroid)
{
    std::set<std::tuple<int, int, bool>> Seen;
    for (const TCursorPlace& Place : BoardGeometry::AllPlaces()) {
        const auto Centre = BoardGeometry::Centroid(Place);
        EXPECT_EQ(TriangleAt(Centre.X, Centre.Y), Place);
        Seen.insert({Place.X, Place.Y, Place.Up});
    }
    EXPECT_EQ(Seen.size(), 96u) << "a position is listed twice";
}

TEST(TriangleAt, ListsOnlyPositionsWhoseThreeCellsAreOnTheBoard)
{
    for (const TCursorPlace& Place : BoardGeometry::AllPlaces())
        for (const auto& Cell : BoardGeometry::CellsUnder(Place)) {
            EXPECT_GE(Cell.Column, 0);
            EXPECT_LE(Cell.Column, 6);
            EXPECT_GE(Cell.Row, 0);
            EXPECT_LE(Cell.Row, 8);
        }
}

TEST(TriangleAt, PointsInsideATriangleFindItWhereverTheyAre)
{
    // Inside, near each corner: a third of the way from the centroid to the corner's
    // opposite is still inside, and so is most of the way to the corner itself.
    for (const TCursorPlace& Place : BoardGeometry::AllPlaces()) {
        const auto Centre = BoardGeometry::Centroid(Place);
        for (const auto& Cell : BoardGeometry::CellsUnder(Place)) {
            const auto Corner = BoardGeometry::CellCentre(Cell);
            const double X = Centre.X + 0.9 * (Corner.X - Centre.X);
            const double Y = Centre.Y + 0.9 * (Corner.Y - Centre.Y);
            EXPECT_EQ(TriangleAt(X, Y), Place) << "near the corner at " << Corner.X << ", " << Corner.Y;
        }
    }
}

} // namespace
