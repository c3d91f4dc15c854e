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

// One thing a painter holds now, as Same tells them apart.
template <class TValue, bool (*Same)(const TValue&, const TValue&)>
class TAppliedValue {
public:
    // Whether the painter must be given Value; from then on it holds it.
    bool Changes(const TValue& Value)
    {
        if (Held && Same(Value, Current))
            return false;
        Current = Value;
        Held = true;
        return true;
    }
    void Forget() { Held = false; }

private:
    TValue Current{};
    bool Held = false;
};

// The pen and brush a painter holds now, so an unchanged one costs nothing: each Changes
// says whether the painter must be given the one asked for, and from then on holds it.
class TAppliedPaint {
public:
    bool PenChanges(const TPen& Pen) { return AppliedPen.Changes(Pen); }
    bool BrushChanges(const TBrush& Brush) { return AppliedBrush.Changes(Brush); }
    // A new painter holds neither yet.
    void Forget()
    {
        AppliedPen.Forget();
        AppliedBrush.Forget();
    }

private:
    TAppliedValue<TPen, SamePen> AppliedPen;
    TAppliedValue<TBrush, SameBrush> AppliedBrush;
};
