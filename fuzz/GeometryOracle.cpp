// The fuzz target's oracle, from screen geometry: bubbles 20 pixels apart along a row, rows
// 16 pixels apart, odd rows 10 pixels further right. Neighbours, triangles, moves, turns and
// lines all follow from those centres rather than from row-parity formulas.
#include "GeometryOracle.h"

#include <algorithm>

namespace GeometryOracle {

namespace {

// The cell whose centre is exactly at the point.
bool CellAt(TPoint Point, TPlace& Cell)
{
    for (int Column = 0; Column < Columns; ++Column)
        for (int Row = 0; Row < Rows; ++Row) {
            const TPoint Here = Centre({Column, Row});
            if (Here.X == Point.X && Here.Y == Point.Y) {
                Cell = {Column, Row};
                return true;
            }
        }
    return false;
}

// The cell whose centre lies within five pixels of the point. The outline's corners sit a
// few pixels off the centres; the next centre is more than fifteen pixels away.
bool CellNear(long long X, long long Y, TPlace& Cell)
{
    for (int Column = 0; Column < Columns; ++Column)
        for (int Row = 0; Row < Rows; ++Row) {
            const TPoint Here = Centre({Column, Row});
            const long long Across = X - Here.X, Down = Y - Here.Y;
            if (Across * Across + Down * Down <= 25) {
                Cell = {Column, Row};
                return true;
            }
        }
    return false;
}

bool Before(TPlace First, TPlace Second)
{
    return First.Row != Second.Row ? First.Row < Second.Row : First.Column < Second.Column;
}

TTriangle Ordered(TPlace First, TPlace Second, TPlace Third)
{
    TTriangle Triangle{{First, Second, Third}};
    std::sort(Triangle.Cells.begin(), Triangle.Cells.end(), Before);
    return Triangle;
}

bool MutuallyTouching(TPlace First, TPlace Second, TPlace Third)
{
    return Touching(First, Second) && Touching(Second, Third) && Touching(First, Third);
}

int UpperRow(const TTriangle& Triangle)
{
    return Triangle.Cells[0].Row; // cells are ordered top first
}

// The cells of the triangle on one row, in order.
std::vector<TPlace> CellsOnRow(const TTriangle& Triangle, int Row)
{
    std::vector<TPlace> Found;
    for (const TPlace& Cell : Triangle.Cells)
        if (Cell.Row == Row)
            Found.push_back(Cell);
    return Found;
}

int SharedCells(const TTriangle& First, const TTriangle& Second)
{
    int Count = 0;
    for (const TPlace& Cell : First.Cells)
        Count += static_cast<int>(std::count(Second.Cells.begin(), Second.Cells.end(), Cell));
    return Count;
}

// Three times the centroid's x, to stay in whole pixels.
int CentroidX3(const TTriangle& Triangle)
{
    int Sum = 0;
    for (const TPlace& Cell : Triangle.Cells)
        Sum += Centre(Cell).X;
    return Sum;
}

// The triangle of the row pair starting at NewUpper whose cells on the shared row are
// exactly the given ones.
bool TriangleThrough(int NewUpper, int SharedRow, const std::vector<TPlace>& Shared, TTriangle& Found)
{
    for (const TTriangle& Candidate : AllTriangles())
        if (UpperRow(Candidate) == NewUpper && CellsOnRow(Candidate, SharedRow) == Shared) {
            Found = Candidate;
            return true;
        }
    return false;
}

void ClearMarks(TGrid& Grid)
{
    for (auto& Column : Grid)
        for (TBubble& Bubble : Column)
            Bubble.Marked = false;
}

bool MarkLines(TGrid& Grid)
{
    bool Found = false;
    for (const auto& Triple : StraightTriples()) {
        const auto Code = [&Grid](TPlace Cell) { return Grid[Cell.Column][Cell.Row].Colour; };
        // Plain codes: empty cells match each other too.
        if (Code(Triple[0]) == Code(Triple[1]) && Code(Triple[1]) == Code(Triple[2])) {
            for (const TPlace& Cell : Triple)
                Grid[Cell.Column][Cell.Row].Marked = true;
            Found = true;
        }
    }
    return Found;
}

// One falling pass of one column, told by its gaps: every run of empty cells rises by one
// row, the bubble just above it landing on the run's lowest cell; a run that reaches the top
// takes a fresh bubble there instead, which lands the same way unless the run is the top
// cell alone. The runs are read from the column as it stood before the pass.
bool SettleColumn(std::array<TBubble, Rows>& Column, const TColourDraw& Draw)
{
    std::array<bool, Rows> Empty{};
    for (int Row = 0; Row < Rows; ++Row)
        Empty[Row] = Column[Row].Colour == 0;
    bool Moved = false;
    for (int Top = 0; Top < Rows; ++Top) {
        if (!Empty[Top])
            continue;
        int Bottom = Top;
        while (Bottom + 1 < Rows && Empty[Bottom + 1])
            ++Bottom;
        if (Top > 0) {
            Column[Bottom].Colour = Column[Top - 1].Colour;
            Column[Top - 1].Colour = 0;
            Moved = true;
        } else {
            Column[Bottom].Colour = static_cast<std::uint8_t>(Draw() + 1);
            Moved = Moved || Bottom > 0;
        }
        Top = Bottom;
    }
    return Moved;
}

void Show(const TGrid& Grid, std::vector<TEvent>& Events)
{
    Events.push_back({TEventKind::Draw, Grid, 0});
}

} // namespace

TPoint Centre(TPlace Cell)
{
    return {20 * Cell.Column + 13 + (Cell.Row % 2 == 1 ? 10 : 0), 16 * Cell.Row + 13};
}

bool Touching(TPlace First, TPlace Second)
{
    const int Across = Centre(Second).X - Centre(First).X;
    const int Down = Centre(Second).Y - Centre(First).Y;
    if (Down == 0)
        return Across == 20 || Across == -20;
    return (Down == 16 || Down == -16) && (Across == 10 || Across == -10);
}

const std::vector<TTriangle>& AllTriangles()
{
    static const std::vector<TTriangle> Triangles = [] {
        std::vector<TPlace> Cells;
        for (int Row = 0; Row < Rows; ++Row)
            for (int Column = 0; Column < Columns; ++Column)
                Cells.push_back({Column, Row});
        std::vector<TTriangle> Found;
        for (std::size_t First = 0; First < Cells.size(); ++First)
            for (std::size_t Second = First + 1; Second < Cells.size(); ++Second)
                for (std::size_t Third = Second + 1; Third < Cells.size(); ++Third)
                    if (MutuallyTouching(Cells[First], Cells[Second], Cells[Third]))
                        Found.push_back(Ordered(Cells[First], Cells[Second], Cells[Third]));
        return Found;
    }();
    return Triangles;
}

bool DrawnTriangle(int CursorX, int CursorY, bool CursorUp, TTriangle& Triangle)
{
    // The outline as the window draws it: from the cursor's box, shifted half a cell on
    // odd rows. Wide arithmetic, since a broken cursor may hold any value.
    const long long BoxX = 20LL * CursorX, BoxY = 16LL * CursorY;
    const long long Shift = (CursorY & 1) ? 10 : 0;
    long long Corners[3][2];
    if (!CursorUp) {
        const long long Points[3][2] = {{BoxX + 10, BoxY + 10}, {BoxX + 36, BoxY + 10}, {BoxX + 23, BoxY + 32}};
        std::copy(&Points[0][0], &Points[0][0] + 6, &Corners[0][0]);
    } else {
        const long long Points[3][2] = {{BoxX + 13, BoxY + 10}, {BoxX, BoxY + 32}, {BoxX + 26, BoxY + 32}};
        std::copy(&Points[0][0], &Points[0][0] + 6, &Corners[0][0]);
    }
    TPlace Cells[3];
    for (int Corner = 0; Corner < 3; ++Corner)
        if (!CellNear(Corners[Corner][0] + Shift, Corners[Corner][1], Cells[Corner]))
            return false;
    if (!MutuallyTouching(Cells[0], Cells[1], Cells[2]))
        return false;
    Triangle = Ordered(Cells[0], Cells[1], Cells[2]);
    return true;
}

TTriangle Moved(const TTriangle& From, TMove Move)
{
    const int Upper = UpperRow(From);
    TTriangle Found = From;
    switch (Move) {
    case TMove::Left:
    case TMove::Right: {
        for (const TTriangle& Candidate : AllTriangles()) {
            if (UpperRow(Candidate) != Upper || SharedCells(Candidate, From) != 2)
                continue;
            const bool IsLeft = CentroidX3(Candidate) < CentroidX3(From);
            if (IsLeft == (Move == TMove::Left))
                Found = Candidate;
        }
        break;
    }
    case TMove::Up: TriangleThrough(Upper - 1, Upper, CellsOnRow(From, Upper), Found); break;
    case TMove::Down: TriangleThrough(Upper + 1, Upper + 1, CellsOnRow(From, Upper + 1), Found); break;
    }
    return Found;
}

void Turn(TGrid& Grid, const TTriangle& Triangle, TTurn Sense)
{
    int CentreX3 = 0, CentreY3 = 0;
    for (const TPlace& Cell : Triangle.Cells) {
        CentreX3 += Centre(Cell).X;
        CentreY3 += Centre(Cell).Y;
    }
    const TGrid Before = Grid;
    for (const TPlace& Source : Triangle.Cells)
        for (const TPlace& Destination : Triangle.Cells) {
            if (Destination == Source)
                continue;
            // The signed area swept from source to destination around the centre; with y
            // pointing down on screen, negative is counter-clockwise.
            const int SourceX = 3 * Centre(Source).X - CentreX3, SourceY = 3 * Centre(Source).Y - CentreY3;
            const int DestinationX = 3 * Centre(Destination).X - CentreX3;
            const int DestinationY = 3 * Centre(Destination).Y - CentreY3;
            const int Sweep = SourceX * DestinationY - SourceY * DestinationX;
            if ((Sweep < 0) == (Sense == TTurn::CounterClockwise))
                Grid[Destination.Column][Destination.Row] = Before[Source.Column][Source.Row];
        }
}

const std::vector<std::array<TPlace, 3>>& StraightTriples()
{
    static const std::vector<std::array<TPlace, 3>> Triples = [] {
        const TPoint Steps[] = {{20, 0}, {10, 16}, {-10, 16}};
        std::vector<std::array<TPlace, 3>> Found;
        for (const TPoint& Step : Steps)
            for (int Column = 0; Column < Columns; ++Column)
                for (int Row = 0; Row < Rows; ++Row) {
                    const TPlace First{Column, Row};
                    const TPoint Start = Centre(First);
                    TPlace Second, Third;
                    if (CellAt({Start.X + Step.X, Start.Y + Step.Y}, Second) &&
                        CellAt({Start.X + 2 * Step.X, Start.Y + 2 * Step.Y}, Third))
                        Found.push_back({First, Second, Third});
                }
        return Found;
    }();
    return Triples;
}

bool Resolve(TGrid& Grid, const TColourDraw& Draw, std::vector<TEvent>& Events, long& CyclesLeft)
{
    bool Found;
    do {
        if (CyclesLeft <= 0)
            return false;
        --CyclesLeft;
        ClearMarks(Grid);
        Found = MarkLines(Grid);
        for (auto& Column : Grid)
            for (TBubble& Bubble : Column)
                if (Bubble.Marked)
                    Bubble.Colour = 0;
        Show(Grid, Events);
        bool Moved;
        do {
            Moved = false;
            for (auto& Column : Grid)
                Moved |= SettleColumn(Column, Draw);
            Show(Grid, Events);
            Events.push_back({TEventKind::Update, {}, 0});
            Events.push_back({TEventKind::Pause, {}, PassMilliseconds});
        } while (Moved);
    } while (Found);
    return true;
}

bool NewGame(TGrid& Grid, const TColourDraw& Draw, std::vector<TEvent>& Events, long& CyclesLeft)
{
    for (auto& Column : Grid)
        for (TBubble& Bubble : Column)
            Bubble.Colour = static_cast<std::uint8_t>(Draw() + 1);
    Show(Grid, Events);
    return Resolve(Grid, Draw, Events, CyclesLeft);
}

std::string Picture(const TGrid& Grid)
{
    std::string Text;
    for (int Row = 0; Row < Rows; ++Row) {
        Text += Row % 2 == 1 ? "  " : "";
        for (int Column = 0; Column < Columns; ++Column) {
            const TBubble& Bubble = Grid[Column][Row];
            Text += Bubble.Colour <= 9 ? static_cast<char>('0' + Bubble.Colour) : '?';
            Text += Bubble.Marked ? "* " : "  ";
        }
        Text += '\n';
    }
    return Text;
}

std::string Describe(const TTriangle& Triangle)
{
    std::string Text;
    for (const TPlace& Cell : Triangle.Cells)
        Text += "(" + std::to_string(Cell.Column) + ", " + std::to_string(Cell.Row) + ") ";
    return Text;
}

} // namespace GeometryOracle
