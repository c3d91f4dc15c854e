// Fuzzes the rules against the geometry oracle: the input is a sequence of keys followed by
// a stream of random colours. Every move, turn, cascade and new game is played on both, and
// every cursor position, board and frame point (draw, update, pause) the rules show must be
// the oracle's. The bytes after the board are poisoned, so a read one past its end stops.
#include <sanitizer/asan_interface.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "GeometryOracle.h"
#include "GlintorbRules.h"

namespace {

namespace Oracle = GeometryOracle;

// Cascade cycles one input may take. A cycle needs at least three fresh colours; an input
// of a few kilobytes scripts far fewer cycles, and the generator's cascades end in a handful.
constexpr long CyclesPerInput = 20000;

[[noreturn]] void Fail(const std::string& What)
{
    std::fprintf(stderr, "\n==== rules fuzz: %s\n", What.c_str());
    std::fflush(stderr);
    std::abort();
}

struct TColourStream {
    const std::uint8_t* Data = nullptr;
    std::size_t Size = 0;
    std::size_t Next = 0;
    std::uint64_t State = 0;
    long Draws = 0;

    int Take(int Range)
    {
        ++Draws;
        // The input's colours first; then a generator seeded from the input, so that
        // every cascade still ends.
        if (Next < Size)
            return Data[Next++] % Range;
        State = State * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((State >> 33) % static_cast<std::uint64_t>(Range));
    }
};

const char* KindName(Oracle::TEventKind Kind)
{
    switch (Kind) {
    case Oracle::TEventKind::Draw: return "draw";
    case Oracle::TEventKind::Update: return "update";
    case Oracle::TEventKind::Pause: return "pause";
    }
    return "?";
}

class TCheckedRules : public TGlintorbRules {
public:
    explicit TCheckedRules(TColourStream& Live) : Colours(Live)
    {
        GuardBegin = reinterpret_cast<char*>(&Board) + sizeof(Board);
        PoisonGuard(true);
        if (!__asan_address_is_poisoned(GuardBegin))
            Fail("the byte after the board cannot be poisoned: the guard would catch nothing");
        PoisonGuard(false);
        Cursor = Oracle::TTriangle{{Oracle::TPlace{0, 0}, Oracle::TPlace{1, 0}, Oracle::TPlace{0, 1}}};
        CheckCursor("at the start");
    }

    ~TCheckedRules() override { __asan_unpoison_memory_region(GuardBegin, GuardEnd(true) - GuardBegin); }

    TCheckedRules(const TCheckedRules&) = delete;
    TCheckedRules& operator=(const TCheckedRules&) = delete;

    void Apply(std::uint8_t Key)
    {
        ++KeyNumber;
        switch (Key % 8) {
        case 0: Move(Oracle::TMove::Left, "left"); break;
        case 1: Move(Oracle::TMove::Right, "right"); break;
        case 2: Move(Oracle::TMove::Up, "up"); break;
        case 3: Move(Oracle::TMove::Down, "down"); break;
        case 4: Turn(Oracle::TTurn::CounterClockwise, "left turn"); break;
        case 5: Turn(Oracle::TTurn::Clockwise, "right turn"); break;
        case 6:
            Operation = "other key";
            Resolve();
            break;
        default: NewGame(); break;
        }
    }

protected:
    void DrawBoard() override
    {
        const Oracle::TEvent& Event = NextEvent(Oracle::TEventKind::Draw);
        const Oracle::TGrid Shown = Observed();
        if (Shown != Event.Grid)
            Fail(Where() + ": frame " + std::to_string(NextFrame) + " draws a board that is not the oracle's\n" +
                 Pictures(Event.Grid, Shown));
    }

    void UpdateWindow() override { NextEvent(Oracle::TEventKind::Update); }

    void Pause(unsigned Milliseconds) override
    {
        const Oracle::TEvent& Event = NextEvent(Oracle::TEventKind::Pause);
        if (Milliseconds != Event.Milliseconds)
            Fail(Where() + ": frame " + std::to_string(NextFrame) + " pauses " + std::to_string(Milliseconds) +
                 " ms, a falling pass pauses " + std::to_string(Event.Milliseconds) + " ms");
    }

private:
    // The bytes from the board's end to the first cursor field are padding nobody reads.
    // While a cascade runs, which never looks at the cursor, CursorX and CursorY are
    // poisoned too, so an overrun of more than one cell stops as well.
    char* GuardEnd(bool WithCursor)
    {
        return WithCursor ? reinterpret_cast<char*>(&CursorUp) : reinterpret_cast<char*>(&CursorX);
    }

    void PoisonGuard(bool WithCursor)
    {
        __asan_unpoison_memory_region(GuardBegin, GuardEnd(true) - GuardBegin);
        __asan_poison_memory_region(GuardBegin, GuardEnd(WithCursor) - GuardBegin);
    }

    std::string Where() const { return "key " + std::to_string(KeyNumber) + " (" + Operation + ")"; }

    Oracle::TGrid Observed() const
    {
        Oracle::TGrid Grid;
        for (int Column = 0; Column < Oracle::Columns; ++Column)
            for (int Row = 0; Row < Oracle::Rows; ++Row)
                Grid[Column][Row] = {Board[Column][Row].Color, Board[Column][Row].Marked};
        return Grid;
    }

    static std::string Pictures(const Oracle::TGrid& Expected, const Oracle::TGrid& Shown)
    {
        return "oracle:\n" + Oracle::Picture(Expected) + "rules:\n" + Oracle::Picture(Shown);
    }

    const Oracle::TEvent& NextEvent(Oracle::TEventKind Kind)
    {
        if (NextFrame >= Expected.size()) {
            if (Expected.empty())
                Fail(Where() + ": calls " + KindName(Kind) + ", but it shows nothing");
            Fail(Where() + ": hang: the rules go on with a " + KindName(Kind) + " after the cascade has settled (" +
                 std::to_string(Expected.size()) + " frames); an endless cascade");
        }
        const Oracle::TEvent& Event = Expected[NextFrame++];
        if (Event.Kind != Kind)
            Fail(Where() + ": frame " + std::to_string(NextFrame) + " is a " + KindName(Kind) + ", the oracle shows a " +
                 KindName(Event.Kind) + " there");
        return Event;
    }

    void CheckCursor(const std::string& When) const
    {
        Oracle::TTriangle Shown;
        if (!Oracle::DrawnTriangle(CursorX, CursorY, CursorUp, Shown))
            Fail(Where() + ": " + When + " the cursor (" + std::to_string(CursorX) + ", " + std::to_string(CursorY) +
                 ", " + (CursorUp ? "up" : "down") + ") is not drawn over three touching cells; the oracle's covers " +
                 Oracle::Describe(Cursor));
        if (!(Shown == Cursor))
            Fail(Where() + ": " + When + " the cursor covers " + Oracle::Describe(Shown) + "; the oracle's covers " +
                 Oracle::Describe(Cursor));
    }

    void CheckBoard(const std::string& When) const
    {
        const Oracle::TGrid Shown = Observed();
        if (Shown != Grid)
            Fail(Where() + ": " + When + " the board is not the oracle's\n" + Pictures(Grid, Shown));
    }

    void ExpectNothingShown()
    {
        Expected.clear();
        NextFrame = 0;
    }

    void Move(Oracle::TMove Direction, const char* Name)
    {
        Operation = Name;
        ExpectNothingShown();
        switch (Direction) {
        case Oracle::TMove::Left: MoveCursorLeft(); break;
        case Oracle::TMove::Right: MoveCursorRight(); break;
        case Oracle::TMove::Up: MoveCursorUp(); break;
        case Oracle::TMove::Down: MoveCursorDown(); break;
        }
        Cursor = Oracle::Moved(Cursor, Direction);
        CheckCursor("after the move");
        CheckBoard("after the move");
    }

    void Turn(Oracle::TTurn Sense, const char* Name)
    {
        Operation = Name;
        ExpectNothingShown();
        if (Sense == Oracle::TTurn::CounterClockwise)
            RotateLeft();
        else
            RotateRight();
        Oracle::Turn(Grid, Cursor, Sense);
        CheckBoard("after turning " + Oracle::Describe(Cursor));
        CheckCursor("after the turn");
        Resolve();
    }

    // Plays the cascade on the oracle first, with its own copy of the colours, then lets
    // the rules run it and meet each frame as it comes.
    template <typename TOracleStep, typename TRulesStep>
    void Cascade(TOracleStep OracleStep, TRulesStep RulesStep)
    {
        TColourStream Predicted = Colours;
        const long DrawsBefore = Predicted.Draws;
        Expected.clear();
        NextFrame = 0;
        const auto Draw = [&Predicted] { return Predicted.Take(7); };
        if (!OracleStep(Draw))
            Fail(Where() + ": hang: the cascade has not settled after " + std::to_string(CyclesPerInput) +
                 " cycles in this input");
        PoisonGuard(true);
        RulesStep();
        PoisonGuard(false);
        if (NextFrame != Expected.size())
            Fail(Where() + ": the rules stop after " + std::to_string(NextFrame) + " frames; the cascade shows " +
                 std::to_string(Expected.size()));
        if (Colours.Draws != Predicted.Draws)
            Fail(Where() + ": the rules ask for " + std::to_string(Colours.Draws - DrawsBefore) +
                 " random colours; the cascade needs " + std::to_string(Predicted.Draws - DrawsBefore));
        CheckBoard("after the cascade");
        CheckCursor("after the cascade");
    }

    void Resolve()
    {
        Cascade([this](const Oracle::TColourDraw& Draw) { return Oracle::Resolve(Grid, Draw, Expected, CyclesLeft); },
                [this] { ResolveBoard(); });
    }

    void NewGame()
    {
        Operation = "new game";
        Cascade([this](const Oracle::TColourDraw& Draw) { return Oracle::NewGame(Grid, Draw, Expected, CyclesLeft); },
                [this] { MINewClick(nullptr); });
    }

    TColourStream& Colours;
    char* GuardBegin = nullptr;
    Oracle::TGrid Grid{};
    Oracle::TTriangle Cursor;
    std::vector<Oracle::TEvent> Expected;
    std::size_t NextFrame = 0;
    long CyclesLeft = CyclesPerInput;
    long KeyNumber = 0;
    std::string Operation = "start";
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    if (Size < 1)
        return 0;
    // The first byte says how many keys follow; the rest are colours.
    const std::size_t KeyCount = Data[0] < Size - 1 ? Data[0] : Size - 1;
    const std::uint8_t* Keys = Data + 1;
    TColourStream Colours{Keys + KeyCount, Size - 1 - KeyCount, 0, Size, 0};
    SetRandomSource([&Colours](int Range) { return Colours.Take(Range); });
    {
        // On the heap, in its own block, so that nothing else of ours sits beside it.
        auto Rules = std::make_unique<TCheckedRules>(Colours);
        for (std::size_t Index = 0; Index < KeyCount; ++Index)
            Rules->Apply(Keys[Index]);
    }
    SetRandomSource({});
    return 0;
}
