// The board's cell centres, the cursor's triangles and which one a point falls in.
#include "BoardGeometry.h"

namespace BoardGeometry {

namespace {

constexpr int Odd(int Row) { return Row & 1; }
constexpr int Even(int Row) { return 1 - (Row & 1); }

// Twice the signed area of (A, B, P): its sign says on which side of A-B the point lies.
double Side(const TPlacePoint& A, const TPlacePoint& B, double X, double Y)
{
    return (B.X - A.X) * (Y - A.Y) - (B.Y - A.Y) * (X - A.X);
}

bool Encloses(const TCursorPlace& Place, double X, double Y)
{
    const auto Cells = CellsUnder(Place);
    const TPlacePoint A = CellCentre(Cells[0]), B = CellCentre(Cells[1]), C = CellCentre(Cells[2]);
    const double First = Side(A, B, X, Y), Second = Side(B, C, X, Y), Third = Side(C, A, X, Y);
    // On an edge counts as inside, whichever way round the corners go.
    return (First >= 0 && Second >= 0 && Third >= 0) || (First <= 0 && Second <= 0 && Third <= 0);
}

} // namespace

std::array<TCursorPlace, PlaceCount> AllPlaces()
{
    std::array<TCursorPlace, PlaceCount> Places;
    std::size_t Next = 0;
    for (int Y = 0; Y <= 7; ++Y) {
        if (Odd(Y)) {
            for (int X = 0; X <= 5; ++X) {
                Places[Next++] = {X, Y, true};
                Places[Next++] = {X, Y, false};
            }
        } else {
            for (int X = 0; X <= 6; ++X) {
                if (X >= 1)
                    Places[Next++] = {X, Y, true};
                if (X <= 5)
                    Places[Next++] = {X, Y, false};
            }
        }
    }
    return Places;
}

std::array<TCell, 3> CellsUnder(const TCursorPlace& Place)
{
    const int X = Place.X, Y = Place.Y;
    if (Place.Up)
        return {{{X, Y}, {X - Even(Y), Y + 1}, {X + Odd(Y), Y + 1}}};
    return {{{X, Y}, {X + 1, Y}, {X + Odd(Y), Y + 1}}};
}

TPlacePoint CellCentre(const TCell& Cell)
{
    return {static_cast<double>(CellPitch * Cell.Column + Inset + BubbleSize / 2 + OddRowShift * Odd(Cell.Row)),
            static_cast<double>(RowPitch * Cell.Row + Inset + BubbleSize / 2)};
}

TPlacePoint Centroid(const TCursorPlace& Place)
{
    TPlacePoint Sum;
    for (const TCell& Cell : CellsUnder(Place)) {
        const TPlacePoint Centre = CellCentre(Cell);
        Sum.X += Centre.X;
        Sum.Y += Centre.Y;
    }
    return {Sum.X / 3, Sum.Y / 3};
}

TCursorPlace TriangleAt(double X, double Y)
{
    const auto Places = AllPlaces();
    for (const TCursorPlace& Place : Places)
        if (Encloses(Place, X, Y))
            return Place;
    TCursorPlace Nearest = Places[0];
    double NearestDistance = -1;
    for (const TCursorPlace& Place : Places) {
        const TPlacePoint Centre = Centroid(Place);
        const double Distance = (Centre.X - X) * (Centre.X - X) + (Centre.Y - Y) * (Centre.Y - Y);
        if (NearestDistance < 0 || Distance < NearestDistance) {
            Nearest = Place;
            NearestDistance = Distance;
        }
    }
    return Nearest;
}

} // namespace BoardGeometry
