// The whole game: board, cursor and every rule operation. No window code lives here;
// the rules reach the screen only through the three frame points, which the main form
// overrides and tests record.
#pragma once

#include <cstdint>

#include "System.h"

struct TCell {
    std::uint8_t Color = 0; // 0 empty, 1..7 a bubble
    bool Marked = false;    // belongs to a line found by the current detection
};

class TGlintorbRules {
public:
    virtual ~TGlintorbRules() = default;

    // The menu's New command; also the body of a new game for tests and benchmarks.
    void MINewClick(TObject* Sender);

protected:
    static constexpr int Columns = 7;
    static constexpr int Rows = 9;
    static constexpr unsigned PassPause = 100; // milliseconds per falling pass

    // Frame points. The rules call them at fixed points of every cycle and pass.
    virtual void DrawBoard() {}
    virtual void UpdateWindow() {}
    virtual void Pause(unsigned Milliseconds) { Sleep(Milliseconds); }

    static std::uint8_t RandomColor();
    void ClearMarks();
    bool FindLines();
    void ResolveBoard();
    void SettleBoard();

    void MoveCursorLeft();
    void MoveCursorRight();
    void MoveCursorUp();
    void MoveCursorDown();
    void RotateLeft();
    void RotateRight();

    // Row parity decides which cells of the neighbouring rows touch.
    static constexpr int Odd(int Row) { return Row & 1; }
    static constexpr int Even(int Row) { return 1 - (Row & 1); }

    bool Started = false;
    TCell Board[Columns][Rows] = {};
    std::int32_t CursorX = 0;
    std::int32_t CursorY = 0; // the upper of the two rows the cursor spans
    bool CursorUp = false;

private:
    // Marks the triple and reports whether its three codes are equal.
    bool MatchTriple(TCell& First, TCell& Second, TCell& Third);
    // Moves whole cells around a triangle: First takes Second's, Second takes Third's,
    // Third takes First's former cell.
    static void Cycle(TCell& First, TCell& Second, TCell& Third);
};
