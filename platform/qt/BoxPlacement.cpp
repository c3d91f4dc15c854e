// Placing a help box beside the game's window: the side with room, then its own slot there.
#include "BoxPlacement.h"

#include <algorithm>
#include <vector>

namespace {

// The Slot-th of the places from First to Last (inclusive) Step apart: going on from
// First towards Last, then back before First; round again when there are no more.
int PlaceAlong(int First, int Lowest, int Highest, int Slot, int Step)
{
    std::vector<int> Places;
    for (int At = First; At <= Highest; At += Step)
        Places.push_back(At);
    for (int At = First - Step; At >= Lowest; At -= Step)
        Places.push_back(At);
    if (Places.empty())
        return First;
    return Places[static_cast<std::size_t>(Slot) % Places.size()];
}

int Clamped(int Value, int Lowest, int Highest) { return std::clamp(Value, Lowest, std::max(Lowest, Highest)); }

} // namespace

QPoint PlaceBoxBeside(const QRect& Game, const QSize& BoxSize, const QRect& Available, int Slot, int Step)
{
    const int Width = BoxSize.width();
    const int Height = BoxSize.height();
    // The box's top-left corner keeps the whole box on the screen between these.
    const int LeftMost = Available.left();
    const int RightMost = Available.right() + 1 - Width;
    const int TopMost = Available.top();
    const int BottomMost = Available.bottom() + 1 - Height;
    const bool FitsAcross = Width <= Available.width();
    const bool FitsDown = Height <= Available.height();

    const int Right = Game.right() + 1 + BoxGap;
    const int Left = Game.left() - BoxGap - Width;
    const int Below = Game.bottom() + 1 + BoxGap;
    const int Above = Game.top() - BoxGap - Height;
    if (FitsDown && (Right <= RightMost || Left >= LeftMost)) {
        const int X = Right <= RightMost ? Right : Left;
        return {X, PlaceAlong(Clamped(Game.top(), TopMost, BottomMost), TopMost, BottomMost, Slot, Step)};
    }
    if (FitsAcross && Above >= TopMost && Below > BottomMost)
        return {PlaceAlong(Clamped(Game.left(), LeftMost, RightMost), LeftMost, RightMost, Slot, Step), Above};
    return {PlaceAlong(Clamped(Game.left(), LeftMost, RightMost), LeftMost, RightMost, Slot, Step),
            Clamped(Below, TopMost, BottomMost)};
}
