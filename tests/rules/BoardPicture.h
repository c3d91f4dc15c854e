// Boards as small text pictures for the rules tests, and the grid's geometry worked out
// from where the cells sit on screen, so the tests judge the rules by an independent oracle.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "GlintorbRules.h"

inline constexpr int BoardColumns = 7;
inline constexpr int BoardRows = 9;

using TCells = TCell[BoardColumns][BoardRows];

// A copyable board, with the column as the outer index like the game's own.
struct TBoard {
    TCells Cells = {};
};

// Pictures are 9 lines of 7 characters, row 0 first, one character a cell:
//   '.'      empty
//   '1'..'7' a bubble of that colour
//   '-'      filler: the colour (1..3) of a fixed board without any line, so a picture only
//            needs to show the cells a test is about (use 4..7 for those)
// Blanks around a line are ignored, so odd rows may be indented by one space to show the
// half-cell shift, and blank lines are skipped. A malformed picture throws.
TBoard ParseBoard(std::string_view Picture);

// A marks picture: 'x' for a marked cell, '.' for an unmarked one. Colours are left 0.
TBoard ParseMarks(std::string_view Picture);

// Colours picture and marks picture, odd rows indented, one line a row.
std::string ColorPicture(const TCells& Cells);
std::string MarkPicture(const TCells& Cells);
inline std::string ColorPicture(const TBoard& Board) { return ColorPicture(Board.Cells); }
inline std::string MarkPicture(const TBoard& Board) { return MarkPicture(Board.Cells); }

// Lets gtest show a board as its pictures.
void PrintTo(const TBoard& Board, std::ostream* Stream);

// The filler colour of a cell, as '-' stands for it in pictures.
int FillerColor(int Column, int Row);

TBoard CopyBoard(const TCells& Cells);
void PutBoard(const TBoard& Board, TCells& Cells);
bool SameCell(const TCell& First, const TCell& Second);
bool SameBoard(const TCells& First, const TCells& Second);

struct TCellAddress {
    int Column = 0;
    int Row = 0;
    friend bool operator==(const TCellAddress&, const TCellAddress&) = default;
};
std::ostream& operator<<(std::ostream& Stream, const TCellAddress& Address);

// Screen centre of a cell: odd rows sit half a cell (10 pixels) to the right.
int CentreX(TCellAddress Cell);
int CentreY(TCellAddress Cell);

// Two distinct cells touch when their centres are one bubble apart: 20 pixels on the same
// row, or 10 across and 16 down on a neighbouring row.
bool Touching(TCellAddress First, TCellAddress Second);

enum class TDirection { Horizontal, DownRight, DownLeft };

struct TTriple {
    TDirection Direction;
    TCellAddress Cells[3];
};

// Every straight run of three cells on the grid, found by stepping equal screen offsets.
const std::vector<TTriple>& StraightTriples();

// The marks a correct line search leaves: every cell of every triple of equal codes.
TBoard ExpectedLineMarks(const TCells& Cells);

bool HasLine(const TCells& Cells);
int CountSingleColourTriples(const TCells& Cells);
bool IsFull(const TCells& Cells);    // every cell holds a colour 1..7
bool HasMarks(const TCells& Cells);

// Cursor triangles. A position is (X, Y, pointing up or down); Y is the upper row.
struct TCursorPosition {
    int X = 0;
    int Y = 0;
    bool Up = false;
    friend bool operator==(const TCursorPosition&, const TCursorPosition&) = default;
};
std::ostream& operator<<(std::ostream& Stream, const TCursorPosition& Position);

// The twelve positions of the row pair Y, Y + 1 from left to right: on an even Y down 0,
// up 1, down 1, ..., down 5, up 6; on an odd Y up 0, down 0, up 1, ..., up 5, down 5.
std::vector<TCursorPosition> RowPairPositions(int Y);
const std::vector<TCursorPosition>& AllCursorPositions(); // all 96
bool IsValidPosition(const TCursorPosition& Position);

// The three cells under a valid position, found by touching rather than by row parity:
// pointing down, (X, Y), (X + 1, Y) and the cell below touching both; pointing up, (X, Y)
// and the two cells below touching it.
std::vector<TCellAddress> TriangleCells(const TCursorPosition& Position);
