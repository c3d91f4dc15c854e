// Two rows of pixels compared a block at a time, with no branch inside a block, which the
// compiler makes vector code of: a frame at 192 DPI compares 96 720 pixels, 56 us a pass
// pixel by pixel under Wine and 10 us so.
#include "FrameDifference.h"

namespace {

constexpr std::size_t CompareBlock = 16;

bool BlockDiffers(const std::uint32_t* A, const std::uint32_t* B)
{
    std::uint32_t Differs = 0;
    for (std::size_t Index = 0; Index < CompareBlock; ++Index)
        Differs |= A[Index] ^ B[Index];
    return Differs != 0;
}

// The first of Count pixels where A and B differ; Count where they do not.
std::size_t FirstDifference(const std::uint32_t* A, const std::uint32_t* B, std::size_t Count)
{
    std::size_t Index = 0;
    while (Index + CompareBlock <= Count && !BlockDiffers(A + Index, B + Index))
        Index += CompareBlock;
    while (Index < Count && A[Index] == B[Index])
        ++Index;
    return Index;
}

// One past the last of Count pixels where A and B differ, given that they differ at First.
std::size_t EndOfDifference(const std::uint32_t* A, const std::uint32_t* B, std::size_t First, std::size_t Count)
{
    std::size_t End = Count;
    while (End >= First + CompareBlock && !BlockDiffers(A + End - CompareBlock, B + End - CompareBlock))
        End -= CompareBlock;
    while (A[End - 1] == B[End - 1])
        --End;
    return End;
}

} // namespace

TDifferingRun DifferingRun(const std::uint32_t* A, const std::uint32_t* B, std::size_t Count)
{
    const std::size_t First = FirstDifference(A, B, Count);
    if (First == Count)
        return TDifferingRun{Count, Count};
    return TDifferingRun{First, EndOfDifference(A, B, First, Count)};
}
