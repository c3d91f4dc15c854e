// Fuzzes the rules: the input is a sequence of keys followed by a stream of random
// colours. After every operation the cursor must be a valid position and every code a
// colour code; after every resolve the board must be full and hold no line of three.
// Out-of-grid indices are caught by the bounds sanitizer.
#include <cstddef>
#include <cstdint>

#include "GlintorbRules.h"

namespace {

class FuzzedRules : public TGlintorbRules {
public:
    void Apply(std::uint8_t Key)
    {
        switch (Key % 8) {
        case 0: MoveCursorLeft(); break;
        case 1: MoveCursorRight(); break;
        case 2: MoveCursorUp(); break;
        case 3: MoveCursorDown(); break;
        case 4: RotateLeft(); Resolve(); break;
        case 5: RotateRight(); Resolve(); break;
        case 6: Resolve(); break;
        default: MINewClick(nullptr); CheckStable(); break;
        }
        CheckCursor();
        CheckCodes();
    }

protected:
    void Pause(unsigned Milliseconds) override
    {
        if (Milliseconds != 100)
            __builtin_trap();
    }

private:
    void Resolve()
    {
        ResolveBoard();
        CheckStable();
    }

    void CheckCursor() const
    {
        if (CursorY < 0 || CursorY > 7)
            __builtin_trap();
        const int Lowest = CursorUp ? ((CursorY % 2 == 0) ? 1 : 0) : 0;
        const int Highest = CursorUp ? ((CursorY % 2 == 0) ? 6 : 5) : 5;
        if (CursorX < Lowest || CursorX > Highest)
            __builtin_trap();
    }

    void CheckCodes() const
    {
        for (const auto& Column : Board)
            for (const TCell& Cell : Column)
                if (Cell.Color > 7)
                    __builtin_trap();
    }

    // An independent count of the lines, written from the grid's geometry: walk each of
    // the three directions from every cell and compare three steps.
    void CheckStable() const
    {
        for (const auto& Column : Board)
            for (const TCell& Cell : Column)
                if (Cell.Color < 1 || Cell.Color > 7 || Cell.Marked)
                    __builtin_trap();
        auto Code = [this](int Column, int Row) -> int {
            if (Column < 0 || Column > 6 || Row < 0 || Row > 8)
                return -1;
            return Board[Column][Row].Color;
        };
        for (int c = 0; c < 7; ++c)
            for (int r = 0; r < 9; ++r) {
                const int Here = Code(c, r);
                // Horizontal; then the neighbour below-right and below-left.
                const int RightBelow = c + (r % 2);
                const int LeftBelow = c - 1 + (r % 2);
                if (Here == Code(c + 1, r) && Here == Code(c + 2, r))
                    __builtin_trap();
                if (Here == Code(RightBelow, r + 1) && Here == Code(c + 1, r + 2))
                    __builtin_trap();
                if (Here == Code(LeftBelow, r + 1) && Here == Code(c - 1, r + 2))
                    __builtin_trap();
            }
    }
};

struct ColourStream {
    const std::uint8_t* Data;
    std::size_t Size;
    std::size_t Next = 0;
    std::uint64_t State;

    int Take(int Range)
    {
        // The input's colours first; then a generator seeded from the input, so that
        // every cascade still ends.
        if (Next < Size)
            return Data[Next++] % Range;
        State = State * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((State >> 33) % static_cast<std::uint64_t>(Range));
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    if (Size < 1)
        return 0;
    // The first byte says how many keys follow; the rest are colours.
    const std::size_t KeyCount = Data[0] < Size - 1 ? Data[0] : Size - 1;
    const std::uint8_t* Keys = Data + 1;
    ColourStream Colours{Keys + KeyCount, Size - 1 - KeyCount, 0, Size};
    SetRandomSource([&Colours](int Range) { return Colours.Take(Range); });
    {
        FuzzedRules Rules;
        for (std::size_t Index = 0; Index < KeyCount; ++Index)
            Rules.Apply(Keys[Index]);
    }
    SetRandomSource({});
    return 0;
}
