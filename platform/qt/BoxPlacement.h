// Where a help box opens on a desktop that lets the program place its windows: beside the
// game's window, on its screen, never over it.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Room left between the game's window and a box.
constexpr int BoxGap = 8;

// The top-left corner of a box frame of BoxSize next to the game window's frame Game, in
// the screen area Available: to the right where the box fits there, else to the left, else
// below, else above. Slot (0 for the first box open, 1 for the next one, ...) shifts the box
// along that side by Step, so that boxes open at once do not hide each other exactly. Where
// no side has room, the box goes below, kept on the screen.
QPoint PlaceBoxBeside(const QRect& Game, const QSize& BoxSize, const QRect& Available, int Slot, int Step);
