// A frame kept as the steps that draw it, in real pixels: fills and prepared shapes. Kept so,
// a frame can be drawn straight into the window's own image when it is shown, instead of into
// an image of its own first and then copied across.
#pragma once

#include <QImage>
#include <QRect>

#include <memory>
#include <span>
#include <vector>

// A prepared shape's premultiplied pixels, each row split into spans: opaque spans are copied
// as they are, the antialiased ones blended, the transparent ones left out.
struct TSpriteImage {
    explicit TSpriteImage(QImage Premultiplied);

    struct TSpan {
        int Row;
        int Left;
        int Length;
        bool Opaque;
    };
    QImage Image;
    std::vector<TSpan> Spans;
};

// One step: a fill of Area with Color, or the sprite's image with its corner at Area's.
struct TFrameStep {
    QRect Area;
    QRgb Color = 0;
    std::shared_ptr<const TSpriteImage> Sprite;
};

// Whether the steps can write Target's pixels themselves: 32 bits a pixel, opaque or
// premultiplied, and held by no one else.
bool CanPaintSteps(const QImage& Target);

// Draws the steps onto Target, their origin on Target's pixel Corner, writing only inside
// Clip. A sprite blends exactly as Qt's raster painter blends it, to the last bit.
void PaintSteps(QImage& Target, QPoint Corner, const QRect& Clip, std::span<const TFrameStep> Steps);
