// Where the board's bubbles and the cursor's triangles sit on the paint box, in logical
// pixels: the drawing puts them there, and a tap finds the triangle under it from the same
// numbers. Plain C++, no window.
#pragma once

#include <array>

namespace BoardGeometry {

inline constexpr int CellPitch = 20;   // from one bubble to the next in a row
inline constexpr int RowPitch = 16;    // from one row to the next: rows overlap, packed like a honeycomb
inline constexpr int OddRowShift = 10; // odd rows sit half a cell to the right
inline constexpr int Inset = 3;        // from the paint box's corner to the first bubble's box
inline constexpr int BubbleSize = 20;  // the box each bubble's circle is drawn in

// A cursor position as the rules hold it: column, upper row, pointing up.
struct TCursorPlace {
    int X = 0;
    int Y = 0;
    bool Up = false;
    friend bool operator==(const TCursorPlace&, const TCursorPlace&) = default;
};

struct TCell {
    int Column = 0;
    int Row = 0;
};

struct TPlacePoint {
    double X = 0;
    double Y = 0;
};

// Every valid cursor position, row pair by row pair from the top, each left to right.
inline constexpr int PlaceCount = 96;
std::array<TCursorPlace, PlaceCount> AllPlaces();

std::array<TCell, 3> CellsUnder(const TCursorPlace& Place);
TPlacePoint CellCentre(const TCell& Cell);
TPlacePoint Centroid(const TCursorPlace& Place);

// The triangle whose three bubble centres enclose the point (on a shared edge, the first of
// AllPlaces); elsewhere, between triangles or off the board, the one whose centroid is
// nearest.
TCursorPlace TriangleAt(double X, double Y);

} // namespace BoardGeometry
