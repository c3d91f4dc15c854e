// Shapes GDI drew once, kept as the pixels they cover, row by row, so that drawing the
// same shape again is copying those pixels: Wine's GDI is slow at wide pens, and the board
// draws the same few circles and cursors over and over.
#pragma once

#include <cstdint>
#include <vector>

#include "WindowsApi.h"

// The pixels one shape covers, from its anchor (the real pixel it is placed by).
struct TShapeStamp {
    // Copies the covered pixels onto Pixels (Width x Height, top row first), the anchor at
    // X, Y; what falls outside is left out, as GDI clips.
    void Stamp(std::uint32_t* Pixels, int Width, int Height, int X, int Y) const;

    // A run of covered pixels in one row.
    struct TSpan {
        int Row;    // from the anchor
        int Column; // from the anchor
        int Length;
        std::size_t First; // into Colors
    };
    std::vector<TSpan> Spans;
    std::vector<std::uint32_t> Colors;
};

// Pen and brush as GDI makes them for the canvas, in real pixels.
struct TShapePaint {
    bool HasPen = false;
    int PenWidth = 1;
    TColor PenColor = 0;
    bool HasBrush = false;
    TColor BrushColor = 0;
};

namespace ShapeStamps {

// The stamp of GDI's Ellipse in a real box Width x Height, anchored at its top left.
const TShapeStamp& Ellipse(const TShapePaint& Paint, int Width, int Height);
// The stamp of GDI's Polyline through Corners (real pixels), anchored at the first corner.
const TShapeStamp& Polyline(const TShapePaint& Paint, const std::vector<POINT>& Corners);

} // namespace ShapeStamps
