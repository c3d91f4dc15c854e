// Placing a help box beside the game's window: the side with room, then its own slot there.
#include "BoxPlacement.h"

#include <algorithm>

namespace {

// The Slot-th of the places from First to Highest and back down to Lowest, Step apart: going
// on from First towards Highest, then back before First; round again when there are no more.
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

TScreenPoint PlaceBoxBeside(const TScreenRect& Game, int BoxWidth, int BoxHeight, const TScreenRect& Available,
                            int Slot, int Step)
{
    // The box's top-left corner keeps the whole box on the screen between these.
    const int LeftMost = Available.Left;
    const int RightMost = Available.Left + Available.Width - BoxWidth;
    const int TopMost = Available.Top;
    const int BottomMost = Available.Top + Available.Height - BoxHeight;
    const bool FitsAcross = BoxWidth <= Available.Width;
    const bool FitsDown = BoxHeight <= Available.Height;

    const int Right = Game.Left + Game.Width + BoxGap;
    const int Left = Game.Left - BoxGap - BoxWidth;
    const int Below = Game.Top + Game.Height + BoxGap;
    const int Above = Game.Top - BoxGap - BoxHeight;
    if (FitsDown && (Right <= RightMost || Left >= LeftMost)) {
        const int X = Right <= RightMost ? Right : Left;
        return {X, PlaceAlong(Clamped(Game.Top, TopMost, BottomMost), TopMost, BottomMost, Slot, Step)};
    }
    if (FitsAcross && Above >= TopMost && Below > BottomMost)
        return {PlaceAlong(Clamped(Game.Left, LeftMost, RightMost), LeftMost, RightMost, Slot, Step), Above};
    return {PlaceAlong(Clamped(Game.Left, LeftMost, RightMost), LeftMost, RightMost, Slot, Step),
            Clamped(Below, TopMost, BottomMost)};
}

int TBoxSlots::Take()
{
    const auto Free = std::find(Taken.begin(), Taken.end(), false);
    const auto Slot = static_cast<int>(Free - Taken.begin());
    if (Free == Taken.end())
        Taken.push_back(true);
    else
        *Free = true;
    return Slot;
}

void TBoxSlots::Free(int Slot)
{
    if (Slot >= 0 && static_cast<std::size_t>(Slot) < Taken.size())
        Taken[static_cast<std::size_t>(Slot)] = false;
}
