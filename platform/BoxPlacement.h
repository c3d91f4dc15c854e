// Where a help box opens on a desktop that lets the program place its windows: beside the
// game's window, on its screen, never over it. Plain rectangles, so that every back end that
// places its boxes itself follows the one rule.
#pragma once

#include <vector>

// Room left between the game's window and a box.
constexpr int BoxGap = 8;

// A rectangle on the screen, in the screen's pixels.
struct TScreenRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

struct TScreenPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TScreenPoint& A, const TScreenPoint& B) { return A.X == B.X && A.Y == B.Y; }
};

// The top-left corner of a box frame of BoxWidth x BoxHeight next to the game window's frame
// Game, in the screen area Available: to the right where the box fits there, else to the
// left, else below, else above. Slot (0 for the first box open, 1 for the next one, ...)
// shifts the box along that side by Step, so that boxes open at once do not hide each other
// exactly. Where no side has room, the box goes below, kept on the screen.
TScreenPoint PlaceBoxBeside(const TScreenRect& Game, int BoxWidth, int BoxHeight, const TScreenRect& Available,
                            int Slot, int Step);

// The places beside the game taken by the boxes open now: a new box takes the first free
// one, and gives it back as it closes.
class TBoxSlots {
public:
    int Take();
    void Free(int Slot);

private:
    std::vector<bool> Taken;
};
