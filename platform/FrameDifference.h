// Where a frame differs from the frame before: between two lists of drawing steps, the steps
// that differ; between two rows of pixels, the run that differs; and what a repaint is told
// of it. What lies outside is drawn alike in both, so a back end repaints only the rest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "Classes.h"

// Calls Visit(Step) for each step of either list that is not drawn alike in the other
// (Same(A, B) says whether two steps draw alike). Every pixel that no visited step reaches
// is drawn by the same steps in the same order in both.
template <class TStep, class TSame, class TVisit>
void ForEachDifferingStep(std::span<const TStep> Before, std::span<const TStep> After, TSame Same, TVisit Visit)
{
    if (Before.size() == After.size()) {
        // Step for step: a pixel no changed step reaches is drawn by the same steps in both.
        for (std::size_t Index = 0; Index < Before.size(); ++Index)
            if (!Same(Before[Index], After[Index])) {
                Visit(Before[Index]);
                Visit(After[Index]);
            }
        return;
    }
    // Steps came or went (an empty cell draws none): what lies between the steps both begin
    // with and the steps both end with.
    std::size_t Head = 0;
    while (Head < Before.size() && Head < After.size() && Same(Before[Head], After[Head]))
        ++Head;
    std::size_t Tail = 0;
    while (Tail < Before.size() - Head && Tail < After.size() - Head
           && Same(Before[Before.size() - 1 - Tail], After[After.size() - 1 - Tail]))
        ++Tail;
    for (std::size_t Index = Head; Index < Before.size() - Tail; ++Index)
        Visit(Before[Index]);
    for (std::size_t Index = Head; Index < After.size() - Tail; ++Index)
        Visit(After[Index]);
}

// What a repaint is told of a frame copied over the one before, in logical pixels: each
// real rectangle where the two differ, as Logical(Real) gives it, widened by one for the
// rounding between the two at ratios such as 1.5 (so a cursor key repaints the cursor's
// place alone); where they differ nowhere, Whole, so that every frame still reaches the
// screen. Tell(const TRect&) is called once a rectangle.
template <class TRealRects, class TLogical, class TTell>
void TellDifference(const TRealRects& RealDiffering, const TRect& Whole, TLogical Logical, TTell Tell)
{
    bool Differs = false;
    for (const auto& Real : RealDiffering) {
        const TRect Rect = Logical(Real);
        Tell(TRect{Rect.Left - 1, Rect.Top - 1, Rect.Right + 1, Rect.Bottom + 1});
        Differs = true;
    }
    if (!Differs)
        Tell(Whole);
}

// The pixels First up to End (out) of two rows, from the first that differs to the last
// that does; First == End == Count where the rows are alike.
struct TDifferingRun {
    std::size_t First;
    std::size_t End;
};
TDifferingRun DifferingRun(const std::uint32_t* A, const std::uint32_t* B, std::size_t Count);
