// A rules object for tests: it opens up the game state and operations, records every frame
// point in order instead of drawing or sleeping, and scripts the random colours.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "BoardPicture.h"
#include "GlintorbRules.h"

class TRecordingRules : public TGlintorbRules {
public:
    enum class TFrameKind { Draw, Update, Pause };
    struct TFrame {
        TFrameKind Kind;
        unsigned Milliseconds = 0; // pauses only
    };

    // Starts with an empty colour script, so a test that never said what the generator
    // gives fails on the first colour the rules ask for.
    TRecordingRules();
    // Puts the built-in generator back for whatever runs next.
    ~TRecordingRules() override;
    TRecordingRules(const TRecordingRules&) = delete;
    TRecordingRules& operator=(const TRecordingRules&) = delete;

    using TGlintorbRules::Board;
    using TGlintorbRules::CursorUp;
    using TGlintorbRules::CursorX;
    using TGlintorbRules::CursorY;
    using TGlintorbRules::Started;

    using TGlintorbRules::ClearMarks;
    using TGlintorbRules::FindLines;
    using TGlintorbRules::MoveCursorDown;
    using TGlintorbRules::MoveCursorLeft;
    using TGlintorbRules::MoveCursorRight;
    using TGlintorbRules::MoveCursorUp;
    using TGlintorbRules::RandomColor;
    using TGlintorbRules::ResolveBoard;
    using TGlintorbRules::RotateLeft;
    using TGlintorbRules::RotateRight;
    using TGlintorbRules::SettleBoard;

    void LoadBoard(std::string_view Picture);
    void LoadBoard(const TBoard& Picture);
    TBoard Snapshot() const { return CopyBoard(Board); }
    void PlaceCursor(int X, int Y, bool Up);

    // Random colours. A scripted colour is what RandomColor returns (1..7); asking for more
    // than were scripted throws, which fails the test at once instead of looping forever.
    void ScriptColors(std::string_view Digits); // blanks are ignored
    void ScriptFill(const TBoard& Picture);     // the 63 codes in New game's fill order
    std::size_t ScriptedColorsLeft() const { return Script.size(); }
    // The built-in generator from a fixed seed, for long or statistical runs.
    void UseSeededColors(std::uint64_t Seed);

    // The frame log.
    const std::vector<TFrame>& Frames() const { return FrameLog; }
    std::string FrameText() const; // e.g. "draw, draw, update, pause 100"
    int Count(TFrameKind Kind) const;
    const std::vector<TBoard>& DrawnBoards() const { return Drawn; }
    // The board as each resolution cycle draws it right after its removal step: that draw
    // is followed by the first settle pass, which draws and then updates.
    std::vector<TBoard> CycleBoards() const;
    void ClearLog();
    bool KeepDrawnBoards = true; // long runs turn the snapshots off

protected:
    void DrawBoard() override;
    void UpdateWindow() override;
    void Pause(unsigned Milliseconds) override;

private:
    int NextScriptedColor(int Range);

    std::vector<TFrame> FrameLog;
    std::vector<TBoard> Drawn;
    std::deque<int> Script;
    std::size_t ScriptedSoFar = 0;
};
