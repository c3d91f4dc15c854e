// The rules fuzz target's own picture of the game, worked out from where things sit on
// screen: cell centres, which cells touch, the drawn cursor triangle, the sense of a turn on
// screen, straight lines, and the falling passes. It uses nothing of the rules' code.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace GeometryOracle {

inline constexpr int Columns = 7;
inline constexpr int Rows = 9;
inline constexpr unsigned PassMilliseconds = 100;

struct TPlace {
    int Column = 0;
    int Row = 0;
    friend bool operator==(const TPlace&, const TPlace&) = default;
};

struct TPoint {
    int X = 0;
    int Y = 0;
};

struct TBubble {
    std::uint8_t Colour = 0; // 0 empty, 1..7 a colour
    bool Marked = false;
    friend bool operator==(const TBubble&, const TBubble&) = default;
};

// Column as the outer index, like the game's board.
using TGrid = std::array<std::array<TBubble, Rows>, Columns>;

TPoint Centre(TPlace Cell);
bool Touching(TPlace First, TPlace Second);

// Three mutually touching cells, kept in one order (top to bottom, left to right) so that
// equal triangles compare equal.
struct TTriangle {
    std::array<TPlace, 3> Cells;
    friend bool operator==(const TTriangle&, const TTriangle&) = default;
};

// Every triangle of the grid: all 96 cursor positions.
const std::vector<TTriangle>& AllTriangles();

// The three cells the game's cursor outline stands on for the given cursor fields, found
// from the outline's corners as the window draws them. False when a corner is not close to
// a cell centre or the three cells do not touch each other: the cursor is off the grid.
bool DrawnTriangle(int CursorX, int CursorY, bool CursorUp, TTriangle& Triangle);

enum class TMove { Left, Right, Up, Down };
// Left and right go to the neighbouring triangle of the same two rows that shares an edge;
// up and down to the triangle of the rows above or below that shares the edge or the corner
// on the row between. Where there is none the cursor stays.
TTriangle Moved(const TTriangle& From, TMove Move);

enum class TTurn { CounterClockwise, Clockwise };
// Moves each of the three cells (colour and mark) to the next corner in the given sense
// as seen on screen.
void Turn(TGrid& Grid, const TTriangle& Triangle, TTurn Sense);

// Every straight run of three cells, found by stepping one bubble along each of the three
// directions of the packing.
const std::vector<std::array<TPlace, 3>>& StraightTriples();

// What the rules show at their frame points.
enum class TEventKind { Draw, Update, Pause };
struct TEvent {
    TEventKind Kind = TEventKind::Draw;
    TGrid Grid{};              // draws only
    unsigned Milliseconds = 0; // pauses only
};

// A value 0..6 from the random source: the colour code less one.
using TColourDraw = std::function<int()>;

// Resolves the grid as the game must: remove every straight triple of equal codes, let the
// columns settle pass by pass with fresh colours at the top, repeat until nothing is found.
// Appends the frames it shows to Events. Each cycle spends one of CyclesLeft; false when
// they run out before the board settles.
bool Resolve(TGrid& Grid, const TColourDraw& Draw, std::vector<TEvent>& Events, long& CyclesLeft);

// New game: a fresh colour in every cell, column by column, shown, then resolved.
bool NewGame(TGrid& Grid, const TColourDraw& Draw, std::vector<TEvent>& Events, long& CyclesLeft);

// Nine lines, odd rows indented by a half cell: each cell its code, and '*' when marked.
std::string Picture(const TGrid& Grid);
std::string Describe(const TTriangle& Triangle);

} // namespace GeometryOracle
