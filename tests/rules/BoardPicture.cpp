// Reading and printing board pictures, and the grid's straight lines derived from the
// cells' screen centres rather than from the rules' row-parity formulas.
#include "BoardPicture.h"

#include <stdexcept>

namespace {

// Splits a picture into trimmed rows and checks its shape, so both parsers can index 9 rows of 7
// characters without further tests. The views point into the caller's text and are valid only as
// long as that is. Trimming makes the indent of odd rows optional, so what Picture prints can be
// read back.
std::vector<std::string_view> PictureLines(std::string_view Picture)
{
    std::vector<std::string_view> Lines;
    while (!Picture.empty()) {
        const auto End = Picture.find('\n');
        std::string_view Line = Picture.substr(0, End);
        Picture = End == std::string_view::npos ? std::string_view{} : Picture.substr(End + 1);
        const auto First = Line.find_first_not_of(" \t\r");
        if (First == std::string_view::npos)
            continue;
        const auto Last = Line.find_last_not_of(" \t\r");
        Lines.push_back(Line.substr(First, Last - First + 1));
    }
    // Counted after blank lines are dropped, so a raw string may begin and end with a line break.
    if (Lines.size() != BoardRows)
        throw std::invalid_argument("a board picture needs 9 rows, this one has " +
                                    std::to_string(Lines.size()));
    for (std::size_t Row = 0; Row < Lines.size(); ++Row)
        if (Lines[Row].size() != BoardColumns)
            throw std::invalid_argument("row " + std::to_string(Row) + " of a board picture needs 7 cells: \"" +
                                        std::string(Lines[Row]) + "\"");
    return Lines;
}

// Show turns one cell into one character. It is a plain function pointer, so the lambdas passed in
// cannot capture anything.
std::string Picture(const TCells& Cells, char (*Show)(const TCell&))
{
    std::string Text;
    for (int Row = 0; Row < BoardRows; ++Row) {
        // Odd rows lie half a cell further right on the screen, and one space imitates that.
        if (Row % 2 == 1)
            Text += ' ';
        for (int Column = 0; Column < BoardColumns; ++Column)
            Text += Show(Cells[Column][Row]);
        Text += '\n';
    }
    return Text;
}

// The inverse of CentreX and CentreY: (23, 29) gives row 1 and, after taking off 13 and 10, column
// 0. A miss returns a default address, so the caller has to look at Found.
TCellAddress CellAtCentre(int X, int Y, bool& Found)
{
    // Rows are 16 pixels apart and columns 20; odd rows start 10 further right.
    Found = false;
    if ((Y - 13) % 16 != 0 || Y < 13)
        return {};
    const int Row = (Y - 13) / 16;
    // Going down-left from column 0 of row 0 leads to X = 3 in row 1, which makes Left -20. That
    // passes the remainder test, so the sign needs its own check.
    const int Left = X - 13 - (Row % 2 == 1 ? 10 : 0);
    if (Row >= BoardRows || Left < 0 || Left % 20 != 0 || Left / 20 >= BoardColumns)
        return {};
    Found = true;
    return {Left / 20, Row};
}

} // namespace

// Gives 1 to 3 for addresses on the board: column 0 has 1 in row 0, 3 in row 1 and 2 in row 2.
int FillerColor(int Column, int Row)
{
    // Along a row the codes step by one, and both diagonals step unevenly, so no straight
    // triple of this board holds three equal codes.
    return (Column + 2 * Row) % 3 + 1;
}

// Reads '.' as an empty cell, '-' as a filler that forms no line by itself, and 1 to 7 as that
// colour.
TBoard ParseBoard(std::string_view Text)
{
    const auto Lines = PictureLines(Text);
    TBoard Board;
    for (int Row = 0; Row < BoardRows; ++Row)
        for (int Column = 0; Column < BoardColumns; ++Column) {
            const char Symbol = Lines[Row][Column];
            // Text is indexed by row first, the board by column first.
            TCell& Cell = Board.Cells[Column][Row];
            if (Symbol == '.')
                Cell.Color = 0;
            else if (Symbol == '-')
                Cell.Color = static_cast<std::uint8_t>(FillerColor(Column, Row));
            else if (Symbol >= '1' && Symbol <= '7')
                Cell.Color = static_cast<std::uint8_t>(Symbol - '0');
            else
                throw std::invalid_argument(std::string("unknown cell '") + Symbol + "' in a board picture");
        }
    return Board;
}

// Sets marks only; the colours stay as a new TBoard has them, so compare just the marks of the
// result.
TBoard ParseMarks(std::string_view Text)
{
    const auto Lines = PictureLines(Text);
    TBoard Board;
    for (int Row = 0; Row < BoardRows; ++Row)
        for (int Column = 0; Column < BoardColumns; ++Column) {
            const char Symbol = Lines[Row][Column];
            if (Symbol != 'x' && Symbol != '.')
                throw std::invalid_argument(std::string("unknown mark '") + Symbol + "' in a marks picture");
            Board.Cells[Column][Row].Marked = Symbol == 'x';
        }
    return Board;
}

// Fillers come out as their digits, not as '-', but reading the picture back gives the same
// colours.
std::string ColorPicture(const TCells& Cells)
{
    return Picture(Cells, [](const TCell& Cell) {
        if (Cell.Color == 0)
            return '.';
        if (Cell.Color <= 9)
            return static_cast<char>('0' + Cell.Color);
        return '?'; // out of range: never a valid code, shown so the failure is plain
    });
}

std::string MarkPicture(const TCells& Cells)
{
    return Picture(Cells, [](const TCell& Cell) { return Cell.Marked ? 'x' : '.'; });
}

// Starts on a new line so that gtest's own text does not push the first row out of step with the
// others.
void PrintTo(const TBoard& Board, std::ostream* Stream)
{
    *Stream << "\ncolours:\n" << ColorPicture(Board) << "marks:\n" << MarkPicture(Board);
}

// Takes a snapshot: later changes to Cells do not reach the returned board.
TBoard CopyBoard(const TCells& Cells)
{
    TBoard Board;
    for (int Column = 0; Column < BoardColumns; ++Column)
        for (int Row = 0; Row < BoardRows; ++Row)
            Board.Cells[Column][Row] = Cells[Column][Row];
    return Board;
}

// Overwrites colour and mark of each cell, so nothing of the earlier position remains.
void PutBoard(const TBoard& Board, TCells& Cells)
{
    for (int Column = 0; Column < BoardColumns; ++Column)
        for (int Row = 0; Row < BoardRows; ++Row)
            Cells[Column][Row] = Board.Cells[Column][Row];
}

bool SameCell(const TCell& First, const TCell& Second)
{
    return First.Color == Second.Color && First.Marked == Second.Marked;
}

bool SameBoard(const TCells& First, const TCells& Second)
{
    for (int Column = 0; Column < BoardColumns; ++Column)
        for (int Row = 0; Row < BoardRows; ++Row)
            if (!SameCell(First[Column][Row], Second[Column][Row]))
                return false;
    return true;
}

std::ostream& operator<<(std::ostream& Stream, const TCellAddress& Address)
{
    return Stream << '(' << Address.Column << ", " << Address.Row << ')';
}

// Column 1 of row 1 has its centre at 20 + 13 + 10 = 43, midway between columns 1 and 2 of row 0,
// at 33 and 53.
int CentreX(TCellAddress Cell)
{
    return 20 * Cell.Column + 13 + (Cell.Row % 2 == 1 ? 10 : 0);
}

int CentreY(TCellAddress Cell)
{
    return 16 * Cell.Row + 13;
}

// Neighbours are 20 pixels apart within a row, or 10 across and 16 down between rows. A cell does
// not touch itself.
bool Touching(TCellAddress First, TCellAddress Second)
{
    const int Across = CentreX(Second) - CentreX(First);
    const int Down = CentreY(Second) - CentreY(First);
    if (Down == 0)
        return Across == 20 || Across == -20;
    return (Down == 16 || Down == -16) && (Across == 10 || Across == -10);
}

// Built on the first call and shared afterwards. It tries each cell as the first of three and
// keeps the triple if the other two centres are also on the board.
const std::vector<TTriple>& StraightTriples()
{
    static const std::vector<TTriple> Triples = [] {
        struct TStep {
            TDirection Direction;
            int Across, Down;
        };
        // Steps go only right or down. With the opposite directions each triple would be found
        // again from its other end, and the count of single-colour triples would double.
        const TStep Steps[] = {
            {TDirection::Horizontal, 20, 0},
            {TDirection::DownRight, 10, 16},
            {TDirection::DownLeft, -10, 16},
        };
        std::vector<TTriple> Found;
        for (const TStep& Step : Steps)
            for (int Column = 0; Column < BoardColumns; ++Column)
                for (int Row = 0; Row < BoardRows; ++Row) {
                    const TCellAddress First{Column, Row};
                    bool HasSecond = false, HasThird = false;
                    const TCellAddress Second =
                        CellAtCentre(CentreX(First) + Step.Across, CentreY(First) + Step.Down, HasSecond);
                    const TCellAddress Third = CellAtCentre(CentreX(First) + 2 * Step.Across,
                                                            CentreY(First) + 2 * Step.Down, HasThird);
                    if (HasSecond && HasThird)
                        Found.push_back({Step.Direction, {First, Second, Third}});
                }
        return Found;
    }();
    return Triples;
}

// Marks go to a separate board, so a cell can belong to several lines: a run of four is two
// overlapping triples and gets all four cells marked. Code 0 is compared like any other, so three
// empty cells in line are marked too.
TBoard ExpectedLineMarks(const TCells& Cells)
{
    TBoard Marks;
    for (const TTriple& Triple : StraightTriples()) {
        const auto Code = [&](int Index) {
            return Cells[Triple.Cells[Index].Column][Triple.Cells[Index].Row].Color;
        };
        if (Code(0) == Code(1) && Code(1) == Code(2))
            for (const TCellAddress& Cell : Triple.Cells)
                Marks.Cells[Cell.Column][Cell.Row].Marked = true;
    }
    return Marks;
}

bool HasLine(const TCells& Cells)
{
    return CountSingleColourTriples(Cells) > 0;
}

// Counts triples, not lines: four equal cells in a row count as 2.
int CountSingleColourTriples(const TCells& Cells)
{
    int Count = 0;
    for (const TTriple& Triple : StraightTriples()) {
        const auto& [First, Second, Third] = Triple.Cells;
        const auto Code = [&](const TCellAddress& Cell) { return Cells[Cell.Column][Cell.Row].Color; };
        if (Code(First) == Code(Second) && Code(Second) == Code(Third))
            ++Count;
    }
    return Count;
}

// A code above 7 makes the board not full, just as an empty cell does.
bool IsFull(const TCells& Cells)
{
    for (const auto& Column : Cells)
        for (const TCell& Cell : Column)
            if (Cell.Color < 1 || Cell.Color > 7)
                return false;
    return true;
}

bool HasMarks(const TCells& Cells)
{
    for (const auto& Column : Cells)
        for (const TCell& Cell : Column)
            if (Cell.Marked)
                return true;
    return false;
}

std::ostream& operator<<(std::ostream& Stream, const TCursorPosition& Position)
{
    return Stream << '(' << Position.X << ", " << Position.Y << ", " << (Position.Up ? "up" : "down") << ')';
}

// Lists the 12 positions between rows Y and Y + 1 from left to right. With Up there is one cell
// above two, otherwise two above one. In an even row, column 0 has only one cell below it, so the
// upward ones start at X = 1 and end at 6; in an odd row they run from 0 to 5.
std::vector<TCursorPosition> RowPairPositions(int Y)
{
    std::vector<TCursorPosition> Positions;
    for (int X = 0; X <= 5; ++X) {
        if (Y % 2 == 0) {
            Positions.push_back({X, Y, false});
            Positions.push_back({X + 1, Y, true});
        } else {
            Positions.push_back({X, Y, true});
            Positions.push_back({X, Y, false});
        }
    }
    return Positions;
}

// Y stops at 7 because a position also needs row Y + 1. Eight row pairs of 12 make 96 positions.
const std::vector<TCursorPosition>& AllCursorPositions()
{
    static const std::vector<TCursorPosition> Positions = [] {
        std::vector<TCursorPosition> All;
        for (int Y = 0; Y <= 7; ++Y)
            for (const TCursorPosition& Position : RowPairPositions(Y))
                All.push_back(Position);
        return All;
    }();
    return Positions;
}

bool IsValidPosition(const TCursorPosition& Position)
{
    for (const TCursorPosition& Valid : AllCursorPositions())
        if (Valid == Position)
            return true;
    return false;
}

// Finds the lower cells by touch instead of by row parity. Up at (1, 0) gives (1, 0), (0, 1) and
// (1, 1); down at (0, 0) gives (0, 0), (1, 0) and (0, 1). A position that is not valid can give
// fewer than three cells.
std::vector<TCellAddress> TriangleCells(const TCursorPosition& Position)
{
    const TCellAddress Top{Position.X, Position.Y};
    std::vector<TCellAddress> Cells{Top};
    if (!Position.Up)
        Cells.push_back({Position.X + 1, Position.Y});
    for (int Column = 0; Column < BoardColumns; ++Column) {
        const TCellAddress Below{Column, Position.Y + 1};
        bool TouchesAllAbove = true;
        // The bound is the number of upper cells and not Cells.size(), because lower cells are
        // added to the same vector while the outer loop runs.
        for (std::size_t Index = 0; Index < (Position.Up ? 1u : 2u); ++Index)
            TouchesAllAbove = TouchesAllAbove && Touching(Cells[Index], Below);
        if (TouchesAllAbove)
            Cells.push_back(Below);
    }
    return Cells;
}
