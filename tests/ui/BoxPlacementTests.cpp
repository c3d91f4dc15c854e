// Where a help box goes beside the game's window: the side with room, each box of a stack
// in a place of its own, and never over the game.
#include <QRect>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "BoxPlacement.h"

namespace {

// Each case puts one box beside a game window and names the exact corner PlaceBoxBeside must
// return. The parameterised test then checks the result by geometry too, so an expected corner
// that covers the game or leaves the screen fails as well. A last test takes a screen where no
// side has room and the box cannot stay clear.
struct PlacementCase {
    const char* Name;
    QRect Screen;
    QRect Game;
    QSize Box;
    int Slot;
    QPoint Expected;
};

void PrintTo(const PlacementCase& Case, std::ostream* Out) { *Out << Case.Name; }

constexpr int Step = 24;

class BoxPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(BoxPlacement, PutsTheBoxOnTheSideWithRoomAndClearOfTheGame)
{
    const PlacementCase& Case = GetParam();
    const QPoint Corner = PlaceBoxBeside(Case.Game, Case.Box, Case.Screen, Case.Slot, Step);
    EXPECT_EQ(Corner, Case.Expected) << "at (" << Corner.x() << ", " << Corner.y() << ")";
    const QRect Placed(Corner, Case.Box);
    EXPECT_FALSE(Placed.intersects(Case.Game)) << "the box covers the game's window";
    EXPECT_TRUE(Case.Screen.contains(Placed)) << "the box leaves the screen";
}

const QRect Wide(0, 0, 1024, 768);
const QSize Box(150, 120);

// The expected corners hold a gap of 8: to the right 100 + 160 + 8 = 268, to the left 860 - 150 -
// 8 = 702, above 380 - 120 - 8 = 252. The lowest place on Wide is 768 - 120 = 648, so slot 1 from
// 640 would land on 664 and goes up to 616 instead.
const PlacementCase PlacementCases[] = {
    {"RightWhereItFits", Wide, QRect(100, 200, 160, 200), Box, 0, QPoint(268, 200)},
    {"LeftAtTheRightEdge", Wide, QRect(860, 200, 160, 200), Box, 0, QPoint(702, 200)},
    {"BelowWhenNeitherSideHasRoom", QRect(0, 0, 420, 600), QRect(130, 100, 160, 200), Box, 0, QPoint(130, 308)},
    {"AboveWhenOnlyAboveHasRoom", QRect(0, 0, 420, 600), QRect(130, 380, 160, 200), Box, 0, QPoint(130, 252)},
    {"KeptOnTheScreenAlongTheSide", Wide, QRect(100, 700, 160, 60), Box, 0, QPoint(268, 648)},
    {"TheSecondBoxOneStepDown", Wide, QRect(100, 200, 160, 200), Box, 1, QPoint(268, 224)},
    {"BoxesBelowTheLowestPlaceGoUpward", Wide, QRect(100, 640, 160, 60), Box, 1, QPoint(268, 616)},
    {"BelowBoxesStepRight", QRect(0, 0, 420, 600), QRect(130, 100, 160, 200), Box, 2, QPoint(178, 308)},
    {"OnAScreenThatStartsElsewhere", QRect(1024, 0, 800, 600), QRect(1100, 50, 160, 200), Box, 0,
     QPoint(1268, 50)},
};

INSTANTIATE_TEST_SUITE_P(Sides, BoxPlacement, ::testing::ValuesIn(PlacementCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// With x at 70, a box 120 high on a screen of 300 must overlap the game, so only the screen and
// the left edge are checked.
TEST(BoxPlacementWithNoRoom, StaysOnTheScreenBelowTheGame)
{
    const QRect Screen(0, 0, 300, 300);
    const QRect Game(70, 50, 160, 200);
    const QPoint Corner = PlaceBoxBeside(Game, Box, Screen, 0, Step);
    EXPECT_TRUE(Screen.contains(QRect(Corner, Box)));
    EXPECT_EQ(Corner.x(), 70);
}

} // namespace
