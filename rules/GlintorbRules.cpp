// Lines, cascade, cursor moves and turns. Loops keep their literal bounds: the start
// ranges of the three line directions are what keeps every index inside the grid.
#include "GlintorbRules.h"

std::uint8_t TGlintorbRules::RandomColor()
{
    return static_cast<std::uint8_t>(Random(7) + 1);
}

void TGlintorbRules::MINewClick(TObject* /*Sender*/)
{
    Started = true;
    for (int c = 0; c <= 6; ++c)
        for (int r = 0; r <= 8; ++r)
            Board[c][r].Color = RandomColor();
    DrawBoard();
    ResolveBoard();
}

void TGlintorbRules::ClearMarks()
{
    for (auto& Column : Board)
        for (auto& Cell : Column)
            Cell.Marked = false;
}

bool TGlintorbRules::MatchTriple(TCell& First, TCell& Second, TCell& Third)
{
    // Empty cells compare equal like any colour: an empty board is all lines.
    if (First.Color != Second.Color || Second.Color != Third.Color)
        return false;
    First.Marked = Second.Marked = Third.Marked = true;
    return true;
}

bool TGlintorbRules::FindLines()
{
    bool Found = false;
    for (int c = 0; c <= 4; ++c)
        for (int r = 0; r <= 8; ++r)
            Found |= MatchTriple(Board[c][r], Board[c + 1][r], Board[c + 2][r]);
    for (int c = 0; c <= 5; ++c)
        for (int r = 0; r <= 6; ++r)
            Found |= MatchTriple(Board[c][r], Board[c + Odd(r)][r + 1], Board[c + 1][r + 2]);
    for (int c = 1; c <= 6; ++c)
        for (int r = 0; r <= 6; ++r)
            Found |= MatchTriple(Board[c][r], Board[c - Even(r)][r + 1], Board[c - 1][r + 2]);
    return Found;
}

void TGlintorbRules::ResolveBoard()
{
    bool Found;
    do {
        ClearMarks();
        Found = FindLines();
        for (auto& Column : Board)
            for (auto& Cell : Column)
                if (Cell.Marked)
                    Cell.Color = 0; // the mark stays until the next ClearMarks
        DrawBoard();
        SettleBoard();
    } while (Found);
}

void TGlintorbRules::SettleBoard()
{
    bool Moved;
    do {
        Moved = false;
        // In place, top to bottom: a bubble that dropped drops again in the same pass
        // when the cell below is empty too, so a gap rises one row per pass.
        for (int c = 0; c <= 6; ++c)
            for (int r = 0; r <= 8; ++r) {
                if (Board[c][r].Color != 0)
                    continue;
                if (r > 0) {
                    Board[c][r].Color = Board[c][r - 1].Color;
                    Board[c][r - 1].Color = 0;
                    Moved = true;
                } else {
                    Board[c][0].Color = RandomColor();
                }
            }
        DrawBoard();
        UpdateWindow();
        Pause(PassPause);
    } while (Moved);
}

void TGlintorbRules::MoveCursorLeft()
{
    if (CursorX > 0) {
        CursorUp = !CursorUp;
        if (!CursorUp)
            --CursorX;
    } else if (Odd(CursorY) && !CursorUp) {
        CursorUp = true;
    }
}

void TGlintorbRules::MoveCursorRight()
{
    if (CursorX >= 6)
        return;
    CursorUp = !CursorUp;
    if (CursorUp)
        ++CursorX;
    // An odd row pair ends with a down triangle at 5: step back to it.
    if (CursorUp && Odd(CursorY) && CursorX > 5) {
        --CursorX;
        CursorUp = false;
    }
}

void TGlintorbRules::MoveCursorUp()
{
    if (CursorY <= 0)
        return;
    if (!CursorUp && Odd(CursorY))
        ++CursorX;
    if (CursorUp && Even(CursorY))
        --CursorX;
    CursorUp = !CursorUp;
    --CursorY;
}

void TGlintorbRules::MoveCursorDown()
{
    if (CursorY >= 7)
        return;
    if (CursorUp && Even(CursorY))
        --CursorX;
    if (!CursorUp && Odd(CursorY))
        ++CursorX;
    CursorUp = !CursorUp;
    ++CursorY;
}

void TGlintorbRules::Cycle(TCell& First, TCell& Second, TCell& Third)
{
    const TCell Former = First;
    First = Second;
    Second = Third;
    Third = Former;
}

void TGlintorbRules::RotateLeft()
{
    const int X = CursorX, Y = CursorY;
    if (!CursorUp) // A takes B's, B takes C's, C takes A's
        Cycle(Board[X][Y], Board[X + 1][Y], Board[X + Odd(Y)][Y + 1]);
    else // T takes R's, R takes L's, L takes T's
        Cycle(Board[X][Y], Board[X + Odd(Y)][Y + 1], Board[X - Even(Y)][Y + 1]);
}

void TGlintorbRules::RotateRight()
{
    const int X = CursorX, Y = CursorY;
    if (!CursorUp) // A takes C's, C takes B's, B takes A's
        Cycle(Board[X][Y], Board[X + Odd(Y)][Y + 1], Board[X + 1][Y]);
    else // T takes L's, L takes R's, R takes T's
        Cycle(Board[X][Y], Board[X - Even(Y)][Y + 1], Board[X + Odd(Y)][Y + 1]);
}
