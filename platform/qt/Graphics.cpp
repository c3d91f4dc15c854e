// Canvas operations on pictures kept in real pixels. Shapes are antialiased and placed in
// logical pixels, scaled by the surface's ratio as they are drawn; copies (of bitmaps and of
// prepared shapes) are placed on whole real pixels, so none goes through Qt's scaling path.
// Fills and prepared shapes are kept as steps until the picture is shown or read.
#include "CanvasSurface.h"

#include <QGuiApplication>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPaintEngine>
#include <QPen>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "Application.h"
#include "BackEndInternals.h"
#include "FrameDifference.h"
#include "PreparedShapes.h"

namespace {

QPen ToQPen(const TPen& Pen)
{
    if (Pen.Style == psClear)
        return QPen(Qt::NoPen);
    QPen Result(ToQColor(Pen.Color));
    Result.setWidth(Pen.Width < 1 ? 1 : Pen.Width);
    Result.setJoinStyle(Qt::MiterJoin);
    Result.setCapStyle(Qt::FlatCap);
    return Result;
}

QBrush ToQBrush(const TBrush& Brush)
{
    return Brush.Style == bsClear ? QBrush(Qt::NoBrush) : QBrush(ToQColor(Brush.Color));
}

// Antialiased outlined shapes cost tens of microseconds each to rasterise. Each distinct
// shape is rendered once at the surface's ratio into a small transparent image, kept as the
// spans of its rows (the image itself is let go), and each frame draws those where the
// shape's origin falls, on the nearest whole real pixel.
// Where logical pixels map onto whole real ones (ratios 1 and 2) that is exactly where
// the shape would have been drawn.
struct TSprite {
    QPoint Offset; // of the image's corner from the shape's origin, in real pixels
    std::shared_ptr<const TShapeSpans> Spans; // at ratio 1: drawn as they are
};

QPainterPath ShapePath(TShapeKind Shape, const std::vector<TPoint>& Points)
{
    QPainterPath Path;
    if (Shape == TShapeKind::Ellipse) {
        Path.addEllipse(QRectF(0, 0, Points[0].X, Points[0].Y));
    } else {
        Path.moveTo(Points[0].X, Points[0].Y);
        for (std::size_t Index = 1; Index < Points.size(); ++Index)
            Path.lineTo(Points[Index].X, Points[Index].Y);
    }
    return Path;
}

TSprite Render(const TShapeKey& Shape, qreal Ratio)
{
    const QPen Pen = ToQPen(Shape.Pen);
    const QPainterPath Path = ShapePath(Shape.Kind, Shape.Points);
    // The pen's reach, mitred corners included, plus a real pixel for the antialiased edge.
    QRectF Reach = Path.boundingRect();
    if (Shape.Pen.Style != psClear)
        Reach |= QPainterPathStroker(Pen).createStroke(Path).boundingRect();
    const QPoint First(static_cast<int>(std::floor(Reach.left() * Ratio)) - 1,
                       static_cast<int>(std::floor(Reach.top() * Ratio)) - 1);
    const QPoint Last(static_cast<int>(std::ceil(Reach.right() * Ratio)) + 1,
                      static_cast<int>(std::ceil(Reach.bottom() * Ratio)) + 1);
    QImage Image(Last.x() - First.x(), Last.y() - First.y(), QImage::Format_ARGB32_Premultiplied);
    Image.fill(Qt::transparent);
    QPainter Painter(&Image);
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.setWorldTransform(QTransform(Ratio, 0, 0, Ratio, -First.x(), -First.y()));
    Painter.setPen(Pen);
    if (Shape.Kind == TShapeKind::Ellipse) {
        Painter.setBrush(ToQBrush(Shape.Brush));
        Painter.drawEllipse(QRectF(0, 0, Shape.Points[0].X, Shape.Points[0].Y));
    } else {
        Painter.setBrush(Qt::NoBrush);
        QPolygonF Line;
        for (const TPoint& Point : Shape.Points)
            Line << QPointF(Point.X, Point.Y);
        Painter.drawPolyline(Line);
    }
    Painter.end();
    return TSprite{First, std::make_shared<const TShapeSpans>(Image)};
}

// The sprites of one ratio: a new ratio (the window went to another screen) starts afresh.
const TSprite& SpriteFor(TShapeKind Shape, std::span<const TPoint> Points, TPoint Origin, const TPen& Pen,
                         const TBrush& Brush, qreal Ratio)
{
    static TPreparedShapes<TSprite> Sprites(64); // plenty for a board; a bound for anything else
    Sprites.UseResolution(Ratio);
    return Sprites.Find(Shape, Points, Origin, Pen, Brush,
                        [Ratio](const TShapeKey& Key) { return Render(Key, Ratio); });
}

// A prepared shape placed on whole real pixels, blended straight instead of scaled.
void DrawSprite(TCanvasSurface& Surface, const TSprite& Sprite, TPoint Origin)
{
    if (Surface.IsEmpty())
        return;
    const QPoint Corner = Surface.RealPoint(Origin.X, Origin.Y) + Sprite.Offset;
    Surface.Add(TFrameStep{QRect(Corner, Sprite.Spans->Size()), 0, Sprite.Spans});
    if (Surface.Changed) {
        const qreal Ratio = Surface.PixelRatio();
        const QRectF Real(Corner, Sprite.Spans->Size());
        Surface.Changed(QRectF(Real.topLeft() / Ratio, Real.size() / Ratio).toAlignedRect());
    }
}

void TellChanged(TCanvasSurface& Surface, const QRegion& RealChanged)
{
    if (!Surface.Changed)
        return;
    const qreal Ratio = Surface.PixelRatio();
    TellDifference(
        RealChanged, TRect{0, 0, Surface.Width(), Surface.Height()},
        [Ratio](const QRect& Real) {
            const QRect Logical =
                QRectF(QPointF(Real.topLeft()) / Ratio, QSizeF(Real.size()) / Ratio).toAlignedRect();
            return TRect{Logical.left(), Logical.top(), Logical.left() + Logical.width(),
                         Logical.top() + Logical.height()};
        },
        [&Surface](const TRect& Logical) {
            Surface.Changed(QRect(Logical.Left, Logical.Top, Logical.Width(), Logical.Height()));
        });
}

} // namespace

QColor ToQColor(TColor Color)
{
    return QColor(GetRValue(Color), GetGValue(Color), GetBValue(Color));
}

TColor FromQColor(QColor Color)
{
    return RGB(Color.red(), Color.green(), Color.blue());
}

namespace {

// Not the application's ratio: that is the highest of all screens, not the game's.
TBitmapResolution<qreal> BitmapRatio(
    []() -> std::optional<qreal> {
        if (const TForm* Main = Application->MainForm())
            return TFramework::Window(*Main).devicePixelRatioF();
        return std::nullopt;
    },
    [] { return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0; });

} // namespace

qreal BitmapPixelRatio()
{
    return BitmapRatio.Current();
}

TBitmapRatioScope::TBitmapRatioScope(qreal Ratio) : TPaintScope(BitmapRatio, Ratio) {}

void TCanvasSurface::Reallocate(int Width, int Height, qreal Ratio, QColor Fill)
{
    EndPainting();
    LogicalWidth = Width < 0 ? 0 : Width;
    LogicalHeight = Height < 0 ? 0 : Height;
    PixelRatioValue = Ratio;
    Pixels = QImage();
    Steps.reset();
    RealSize = LogicalWidth == 0 || LogicalHeight == 0
                   ? QSize()
                   : QSize(static_cast<int>(std::ceil(LogicalWidth * Ratio)),
                           static_cast<int>(std::ceil(LogicalHeight * Ratio)));
    // No image yet: one is made only if the pixels are read or drawn on past what steps hold.
    if (!RealSize.isEmpty())
        Add(TFrameStep{QRect(QPoint(), RealSize), Fill.rgb(), nullptr});
}

const QImage& TCanvasSurface::Image()
{
    DrawStepsIntoImage();
    return Pixels;
}

void TCanvasSurface::DrawStepsIntoImage()
{
    if (!Steps)
        return;
    // The steps begin by covering everything, so the image need not be cleared first; but
    // pixels still shared with a surface that shows them are not this one's to overwrite.
    if (Pixels.size() != RealSize || Pixels.format() != QImage::Format_RGB32 || !Pixels.isDetached())
        Pixels = QImage(RealSize, QImage::Format_RGB32);
    PaintStepsInto(Pixels, QPoint(), Pixels.rect(), *Steps);
    Steps.reset();
}

void TCanvasSurface::Add(const TFrameStep& Step)
{
    if (RealSize.isEmpty())
        return;
    // A frame is a few dozen steps; a picture drawn on bit by bit for long goes to pixels.
    constexpr std::size_t MostSteps = 256;
    if (!Step.Shape && Step.Area.contains(QRect(QPoint(), RealSize))) {
        EndPainting();
        Steps = std::make_shared<std::vector<TFrameStep>>();
        Steps->reserve(72);
        Steps->push_back(Step);
        return;
    }
    if (Steps && Steps->size() < MostSteps) {
        // Shared with a surface it was shown on: that one keeps the picture as it was.
        if (Steps.use_count() > 1)
            Steps = std::make_shared<std::vector<TFrameStep>>(*Steps);
        Steps->push_back(Step);
        return;
    }
    DrawStepsIntoImage();
    EndPainting();
    PaintStepsInto(Pixels, QPoint(), Pixels.rect(), std::span<const TFrameStep>(&Step, 1));
}

bool TCanvasSurface::ShowStraightOn(QPainter& Painter, QPoint Corner)
{
    QPaintEngine* Engine = Painter.paintEngine();
    QPaintDevice* Device = Engine ? Engine->paintDevice() : nullptr;
    if (Steps && Device && Device->devType() == QInternal::Image) {
        QImage& Target = *static_cast<QImage*>(Device);
        if (CanPaintStepsInto(Target)) {
            // Only where Qt lets this paint event draw: its clip, in the device's pixels.
            const QRect Placed(Corner, RealSize);
            const QRegion Allowed = Engine->systemClip().isEmpty() ? QRegion(Target.rect()) : Engine->systemClip();
            for (const QRect& Part : Allowed & Placed)
                PaintStepsInto(Target, Corner, Part, *Steps);
            return true;
        }
    }
    return false;
}

bool TCanvasSurface::ShowWithoutCopy(TCanvasSurface& Source, QRegion& Changed)
{
    if (&Source == this || Source.PixelRatioValue != PixelRatioValue || Source.RealSize != RealSize
        || RealSize.isEmpty())
        return false;
    // Neither painter may stay open: it would write into pixels both now hold.
    EndPainting();
    Source.EndPainting();
    Changed = Steps && Source.Steps ? StepsDifference(*Steps, *Source.Steps) & QRect(QPoint(), RealSize)
                                    : QRegion(QRect(QPoint(), RealSize));
    if (Source.Steps) {
        // The steps are shared; the pixels this held stay, to be drawn into if ever needed.
        Steps = Source.Steps;
    } else {
        Steps.reset();
        Pixels = Source.Pixels;
    }
    return true;
}

QPoint TCanvasSurface::RealPoint(int X, int Y) const
{
    return QPoint(qRound(X * PixelRatioValue), qRound(Y * PixelRatioValue));
}

QRect TCanvasSurface::RealRect(int Left, int Top, int Right, int Bottom) const
{
    // An edge on or beyond the surface's own takes its last, partly covered real pixel too.
    const QPoint First = RealPoint(Left, Top);
    const QPoint Last(Right >= LogicalWidth ? RealSize.width() : qRound(Right * PixelRatioValue),
                      Bottom >= LogicalHeight ? RealSize.height() : qRound(Bottom * PixelRatioValue));
    return QRect(First, Last - QPoint(1, 1));
}

QPainter* TCanvasSurface::PainterFor(const TPen* Pen, const TBrush* Brush, TUnits Units)
{
    if (RealSize.isEmpty())
        return nullptr;
    if (!Painter) {
        // A painter writes the pixels themselves: they must hold the picture first, and be
        // this surface's own.
        DrawStepsIntoImage();
        Pixels.detach();
        Painter = std::make_unique<QPainter>(&Pixels);
        Painter->setRenderHint(QPainter::Antialiasing);
        Applied.Forget();
        AppliedUnits = TUnits::Real;
    }
    // A board's 63 copies come in a row: switch units only when they change.
    if (Units != AppliedUnits) {
        Painter->setWorldTransform(Units == TUnits::Logical ? QTransform::fromScale(PixelRatioValue, PixelRatioValue)
                                                             : QTransform());
        AppliedUnits = Units;
    }
    if (Pen && Applied.PenChanges(*Pen))
        Painter->setPen(ToQPen(*Pen));
    if (Brush && Applied.BrushChanges(*Brush))
        Painter->setBrush(ToQBrush(*Brush));
    return Painter.get();
}

void TCanvasSurface::EndPainting()
{
    Painter.reset();
}

TCanvasSurface* BackEnd::MakeBitmapSurface() { return new TCanvasSurface; }
void BackEnd::DestroySurface(TCanvasSurface* Surface) { delete Surface; }

void BackEnd::FillRect(TCanvasSurface& Surface, const TPen* /*Pen*/, const TBrush* Brush, const TRect& Rect)
{
    if (Rect.Right <= Rect.Left || Rect.Bottom <= Rect.Top)
        return;
    // Whole real pixels, without antialiasing: the field's fill is a plain fill of the image.
    const QRect Real = Surface.RealRect(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
    if (Surface.IsEmpty() || Real.isEmpty())
        return;
    Surface.Add(TFrameStep{Real, ToQColor(Brush->Color).rgb(), nullptr});
    if (Surface.Changed)
        Surface.Changed(QRect(Rect.Left, Rect.Top, Rect.Width(), Rect.Height()));
}

void BackEnd::Ellipse(TCanvasSurface& Surface, const TPen* Pen, const TBrush* Brush, int X1, int Y1, int X2, int Y2)
{
    const std::array<TPoint, 1> Size{{{X2 - X1, Y2 - Y1}}};
    DrawSprite(Surface, SpriteFor(TShapeKind::Ellipse, Size, TPoint{}, *Pen, *Brush, Surface.PixelRatio()),
               TPoint{X1, Y1});
}

void BackEnd::Polyline(TCanvasSurface& Surface, const TPen* Pen, const TBrush* Brush, std::span<const TPoint> Points)
{
    TPoint Origin = Points[0];
    for (const TPoint& Point : Points) {
        Origin.X = std::min(Origin.X, Point.X);
        Origin.Y = std::min(Origin.Y, Point.Y);
    }
    DrawSprite(Surface, SpriteFor(TShapeKind::Polyline, Points, Origin, *Pen, *Brush, Surface.PixelRatio()), Origin);
}

void BackEnd::Draw(TCanvasSurface& Surface, int X, int Y, TCanvasSurface& Source)
{
    if (Source.IsEmpty())
        return;
    // The bitmap replaces what was there. One that covers the surface exactly is taken as it
    // is, with no copy: the next frame, which starts by filling the whole bitmap, goes into
    // other pixels, and anything else drawn on either copies them first.
    QRegion RealChanged;
    if (X == 0 && Y == 0 && Surface.ShowWithoutCopy(Source, RealChanged)) {
        TellChanged(Surface, RealChanged);
        return;
    }
    // Pixel for pixel, with no transform, Qt copies the rows as they are; a bitmap made for
    // a screen of another ratio is scaled, until the next paint makes a new one.
    const bool SameRatio = Source.PixelRatio() == Surface.PixelRatio();
    using TUnits = TCanvasSurface::TUnits;
    QPainter* Painter = Surface.PainterFor(nullptr, nullptr, SameRatio ? TUnits::Real : TUnits::Logical);
    if (!Painter)
        return;
    Painter->setCompositionMode(QPainter::CompositionMode_Source);
    if (SameRatio) {
        Painter->drawImage(Surface.RealPoint(X, Y), Source.Image());
    } else {
        Painter->setRenderHint(QPainter::SmoothPixmapTransform);
        Painter->drawImage(QRectF(X, Y, Source.Width(), Source.Height()), Source.Image());
        Painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    }
    Painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (Surface.Changed)
        Surface.Changed(QRect(X, Y, Source.Width(), Source.Height()));
}

TColor BackEnd::Pixel(TCanvasSurface& Surface, int X, int Y)
{
    Surface.EndPainting();
    const QImage& Image = Surface.Image();
    const qreal Ratio = Surface.PixelRatio();
    const int RealX = static_cast<int>((X + 0.5) * Ratio);
    const int RealY = static_cast<int>((Y + 0.5) * Ratio);
    if (!Image.valid(RealX, RealY))
        return clWhite;
    return FromQColor(Image.pixelColor(RealX, RealY));
}

void BackEnd::ResizeBitmapSurface(TCanvasSurface& Surface, int Width, int Height)
{
    Surface.Reallocate(Width, Height, BitmapPixelRatio(), Qt::white);
}
