// Whether two pens or brushes are the same, or draw the same pixels, and what a painter
// holds now: every back end keeps its painter's pen and brush while they do not change,
// and its prepared shapes by what they look like.
#pragma once

#include "Graphics.h"

// The very same pen or brush, every field alike.
inline bool SamePen(const TPen& A, const TPen& B)
{
    return A.Color == B.Color && A.Width == B.Width && A.Style == B.Style;
}

inline bool SameBrush(const TBrush& A, const TBrush& B)
{
    return A.Color == B.Color && A.Style == B.Style;
}

// Pens or brushes that give the same pixels: a clear pen's width and colour, and a clear
// brush's colour, tell nothing.
inline bool PensDrawAlike(const TPen& A, const TPen& B)
{
    return A.Style == B.Style && (A.Style == psClear || (A.Color == B.Color && A.Width == B.Width));
}

inline bool BrushesDrawAlike(const TBrush& A, const TBrush& B)
{
    return A.Style == B.Style && (A.Style == bsClear || A.Color == B.Color);
}

// The pen and brush a painter holds now, so an unchanged one costs nothing: each Change
// says whether the painter must be given the one asked for, and from then on holds it.
class TAppliedPaint {
public:
    bool PenChanges(const TPen& Pen)
    {
        if (PenApplied && SamePen(Pen, AppliedPen))
            return false;
        AppliedPen = Pen;
        PenApplied = true;
        return true;
    }
    bool BrushChanges(const TBrush& Brush)
    {
        if (BrushApplied && SameBrush(Brush, AppliedBrush))
            return false;
        AppliedBrush = Brush;
        BrushApplied = true;
        return true;
    }
    // A new painter holds neither yet.
    void Forget() { PenApplied = BrushApplied = false; }

private:
    TPen AppliedPen;
    TBrush AppliedBrush;
    bool PenApplied = false;
    bool BrushApplied = false;
};
