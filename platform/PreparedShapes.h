// The shapes a back end has prepared (rendered once, kept as the pixels they cover), found
// again by what they look like: a frame draws the same few again and again, 63 bubbles of
// seven kinds and one cursor. How a shape is prepared and drawn is the back end's; which
// one to hand out, and how many to keep, is here.
#pragma once

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "Graphics.h"
#include "PaintComparison.h"

enum class TShapeKind { Ellipse, Polyline };

// A shape as it is prepared: its points from its anchor (an ellipse's: the far corner of its
// box), and the pen and brush it is drawn with, in the units the back end prepares it in.
struct TShapeKey {
    TShapeKind Kind = TShapeKind::Ellipse;
    std::vector<TPoint> Points;
    TPen Pen;
    TBrush Brush; // a polyline's is never drawn
};

template <class TPrepared>
class TPreparedShapes {
public:
    // Past Most kinds of shape (more than a board draws), all of them are let go at once.
    explicit TPreparedShapes(std::size_t Most) : Most(Most) {}

    // Shapes prepared at another resolution are no use at this one: a new one starts afresh.
    void UseResolution(double Resolution)
    {
        if (Resolution != CurrentResolution) {
            Kept.clear();
            CurrentResolution = Resolution;
        }
    }

    // The prepared shape that draws like this one (its points placed from Anchor), made by
    // Prepare(const TShapeKey&) the first time it is asked for. Found without allocating:
    // a frame asks for some sixty. The reference holds until the next call.
    template <class TPrepare>
    const TPrepared& Find(TShapeKind Kind, std::span<const TPoint> Points, TPoint Anchor, const TPen& Pen,
                          const TBrush& Brush, TPrepare&& Prepare)
    {
        for (const TEntry& Entry : Kept)
            if (Matches(Entry.Key, Kind, Points, Anchor, Pen, Brush))
                return Entry.Prepared;
        if (Kept.size() >= Most)
            Kept.clear();
        TShapeKey Key{Kind, {}, Pen, Brush};
        Key.Points.reserve(Points.size());
        for (const TPoint& Point : Points)
            Key.Points.push_back(TPoint{Point.X - Anchor.X, Point.Y - Anchor.Y});
        TPrepared Prepared = Prepare(std::as_const(Key));
        Kept.push_back(TEntry{std::move(Key), std::move(Prepared)});
        return Kept.back().Prepared;
    }

    // How many are kept now.
    std::size_t Count() const { return Kept.size(); }

private:
    struct TEntry {
        TShapeKey Key;
        TPrepared Prepared;
    };

    static bool Matches(const TShapeKey& Key, TShapeKind Kind, std::span<const TPoint> Points, TPoint Anchor,
                        const TPen& Pen, const TBrush& Brush)
    {
        if (Key.Kind != Kind || Key.Points.size() != Points.size() || !PensDrawAlike(Key.Pen, Pen))
            return false;
        if (Kind != TShapeKind::Polyline && !BrushesDrawAlike(Key.Brush, Brush))
            return false;
        for (std::size_t Index = 0; Index < Points.size(); ++Index)
            if (Key.Points[Index].X != Points[Index].X - Anchor.X || Key.Points[Index].Y != Points[Index].Y - Anchor.Y)
                return false;
        return true;
    }

    // A handful of kinds at a time: a list is found through as fast as a map, and smaller.
    std::vector<TEntry> Kept;
    std::size_t Most;
    double CurrentResolution = 0;
};
