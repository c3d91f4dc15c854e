// The recording rules object: frame log, board snapshots and the scripted generator.
#include "RecordingRules.h"

#include <stdexcept>

// Stands in for drawing, sleeping and random numbers while a test runs the real rules. Its
// overrides append to a frame log, and draws can also store the board, from which the cycle boards
// are later picked out. Colours come from a queue that the constructor hooks in as the random
// source; a seeded run swaps in the built-in generator until colours are scripted again.
TRecordingRules::TRecordingRules()
{
    SetRandomSource([this](int Range) { return NextScriptedColor(Range); });
}

TRecordingRules::~TRecordingRules()
{
    // The installed function holds this object's address, and the source is shared beyond the
    // object, so it must be gone before the object is.
    SetRandomSource({});
}

void TRecordingRules::LoadBoard(std::string_view Picture)
{
    LoadBoard(ParseBoard(Picture));
}

void TRecordingRules::LoadBoard(const TBoard& Picture)
{
    PutBoard(Picture, Board);
}

void TRecordingRules::PlaceCursor(int X, int Y, bool Up)
{
    CursorX = X;
    CursorY = Y;
    CursorUp = Up;
}

void TRecordingRules::ScriptColors(std::string_view Digits)
{
    for (const char Digit : Digits) {
        if (Digit == ' ')
            continue;
        if (Digit < '1' || Digit > '7')
            throw std::invalid_argument(std::string("a scripted colour must be 1..7, not '") + Digit + "'");
        Script.push_back(Digit - '0');
    }
    SetRandomSource([this](int Range) { return NextScriptedColor(Range); });
}

void TRecordingRules::ScriptFill(const TBoard& Picture)
{
    // Column by column, top row first. An empty cell gives the digit 0, which ScriptColors rejects
    // with an exception.
    std::string Digits;
    for (int Column = 0; Column < BoardColumns; ++Column)
        for (int Row = 0; Row < BoardRows; ++Row)
            Digits += static_cast<char>('0' + Picture.Cells[Column][Row].Color);
    ScriptColors(Digits);
}

void TRecordingRules::UseSeededColors(std::uint64_t Seed)
{
    Script.clear();
    SetRandomSource({});
    RandSeed = Seed;
}

int TRecordingRules::NextScriptedColor(int Range)
{
    // RandomColor is the only caller the rules have, and it asks for 0..6.
    if (Range != 7)
        throw std::logic_error("the rules asked the generator for 0.." + std::to_string(Range - 1) +
                               "; only colours (0..6) are scripted");
    if (Script.empty())
        throw std::runtime_error("the rules asked for colour number " + std::to_string(ScriptedSoFar + 1) +
                                 ", but the test scripted only " + std::to_string(ScriptedSoFar));
    const int Color = Script.front();
    Script.pop_front();
    ++ScriptedSoFar;
    // The script holds 1..7 while the generator gives 0..6: a scripted 5 leaves as 4, and
    // RandomColor returns it as 5.
    return Color - 1;
}

std::string TRecordingRules::FrameText() const
{
    std::string Text;
    for (const TFrame& Frame : FrameLog) {
        if (!Text.empty())
            Text += ", ";
        switch (Frame.Kind) {
        case TFrameKind::Draw:
            Text += "draw";
            break;
        case TFrameKind::Update:
            Text += "update";
            break;
        case TFrameKind::Pause:
            Text += "pause " + std::to_string(Frame.Milliseconds);
            break;
        }
    }
    return Text;
}

int TRecordingRules::Count(TFrameKind Kind) const
{
    int Total = 0;
    for (const TFrame& Frame : FrameLog)
        if (Frame.Kind == Kind)
            ++Total;
    return Total;
}

std::vector<TBoard> TRecordingRules::CycleBoards() const
{
    std::vector<TBoard> Boards;
    std::size_t DrawIndex = 0;
    for (std::size_t Index = 0; Index < FrameLog.size(); ++Index) {
        if (FrameLog[Index].Kind != TFrameKind::Draw)
            continue;
        // Drawn has no entries for updates and pauses, hence the separate index. In "draw, draw,
        // update, pause 100" the first draw matches and yields Drawn[0]; the second is followed by
        // an update and is skipped.
        if (Index + 2 < FrameLog.size() && FrameLog[Index + 1].Kind == TFrameKind::Draw &&
            FrameLog[Index + 2].Kind == TFrameKind::Update && DrawIndex < Drawn.size())
            Boards.push_back(Drawn[DrawIndex]);
        ++DrawIndex;
    }
    return Boards;
}

void TRecordingRules::ClearLog()
{
    // Both go together, because CycleBoards pairs the n-th logged draw with the n-th snapshot.
    FrameLog.clear();
    Drawn.clear();
}

void TRecordingRules::DrawBoard()
{
    FrameLog.push_back({TFrameKind::Draw});
    if (KeepDrawnBoards)
        Drawn.push_back(Snapshot());
}

void TRecordingRules::UpdateWindow()
{
    FrameLog.push_back({TFrameKind::Update});
}

void TRecordingRules::Pause(unsigned Milliseconds)
{
    FrameLog.push_back({TFrameKind::Pause, Milliseconds});
}
