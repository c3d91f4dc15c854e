// Where a help box goes beside the game's window: the side with room, each box of a stack
// in a place of its own, and never over the game.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "BoxPlacement.h"

namespace {

struct PlacementCase {
    const char* Name;
    TScreenRect Screen;
    TScreenRect Game;
    int Slot;
    TScreenPoint Expected;
};

void PrintTo(const PlacementCase& Case, std::ostream* Out) { *Out << Case.Name; }

constexpr int Step = 24;
constexpr int BoxWidth = 150;
constexpr int BoxHeight = 120;

bool Overlap(const TScreenRect& A, const TScreenRect& B)
{
    return A.Left < B.Left + B.Width && B.Left < A.Left + A.Width && A.Top < B.Top + B.Height
           && B.Top < A.Top + A.Height;
}

bool Inside(const TScreenRect& Inner, const TScreenRect& Outer)
{
    return Outer.Left <= Inner.Left && Inner.Left + Inner.Width <= Outer.Left + Outer.Width && Outer.Top <= Inner.Top
           && Inner.Top + Inner.Height <= Outer.Top + Outer.Height;
}

class BoxPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(BoxPlacement, PutsTheBoxOnTheSideWithRoomAndClearOfTheGame)
{
    const PlacementCase& Case = GetParam();
    const TScreenPoint Corner = PlaceBoxBeside(Case.Game, BoxWidth, BoxHeight, Case.Screen, Case.Slot, Step);
    EXPECT_EQ(Corner, Case.Expected) << "at (" << Corner.X << ", " << Corner.Y << ")";
    const TScreenRect Placed{Corner.X, Corner.Y, BoxWidth, BoxHeight};
    EXPECT_FALSE(Overlap(Placed, Case.Game)) << "the box covers the game's window";
    EXPECT_TRUE(Inside(Placed, Case.Screen)) << "the box leaves the screen";
}

constexpr TScreenRect Wide{0, 0, 1024, 768};
constexpr TScreenRect Narrow{0, 0, 420, 600};

const PlacementCase PlacementCases[] = {
    {"RightWhereItFits", Wide, {100, 200, 160, 200}, 0, {268, 200}},
    {"LeftAtTheRightEdge", Wide, {860, 200, 160, 200}, 0, {702, 200}},
    {"BelowWhenNeitherSideHasRoom", Narrow, {130, 100, 160, 200}, 0, {130, 308}},
    {"AboveWhenOnlyAboveHasRoom", Narrow, {130, 380, 160, 200}, 0, {130, 252}},
    {"KeptOnTheScreenAlongTheSide", Wide, {100, 700, 160, 60}, 0, {268, 648}},
    {"TheSecondBoxOneStepDown", Wide, {100, 200, 160, 200}, 1, {268, 224}},
    {"BoxesBelowTheLowestPlaceGoUpward", Wide, {100, 640, 160, 60}, 1, {268, 616}},
    {"BelowBoxesStepRight", Narrow, {130, 100, 160, 200}, 2, {178, 308}},
    {"OnAScreenThatStartsElsewhere", {1024, 0, 800, 600}, {1100, 50, 160, 200}, 0, {1268, 50}},
};

INSTANTIATE_TEST_SUITE_P(Sides, BoxPlacement, ::testing::ValuesIn(PlacementCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(BoxPlacementWithNoRoom, StaysOnTheScreenBelowTheGame)
{
    const TScreenRect Screen{0, 0, 300, 300};
    const TScreenRect Game{70, 50, 160, 200};
    const TScreenPoint Corner = PlaceBoxBeside(Game, BoxWidth, BoxHeight, Screen, 0, Step);
    EXPECT_TRUE(Inside({Corner.X, Corner.Y, BoxWidth, BoxHeight}, Screen));
    EXPECT_EQ(Corner.X, 70);
}

TEST(BoxSlots, ANewBoxTakesTheFirstPlaceLeftFree)
{
    TBoxSlots Slots;
    EXPECT_EQ(Slots.Take(), 0);
    EXPECT_EQ(Slots.Take(), 1);
    EXPECT_EQ(Slots.Take(), 2);
    Slots.Free(1);
    EXPECT_EQ(Slots.Take(), 1) << "the place the closed box left";
    EXPECT_EQ(Slots.Take(), 3);
}

} // namespace
