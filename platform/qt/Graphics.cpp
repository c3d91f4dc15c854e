// Canvas operations on a Qt image. Shapes are antialiased and placed in logical pixels;
// the image's device pixel ratio maps them onto its real pixels.
#include "CanvasSurface.h"

#include <QGuiApplication>
#include <QPen>

#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace {

qreal FixedBitmapRatio = 0;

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

bool SamePen(const TPen& A, const TPen& B)
{
    return A.Color == B.Color && A.Width == B.Width && A.Style == B.Style;
}

bool SameBrush(const TBrush& A, const TBrush& B)
{
    return A.Color == B.Color && A.Style == B.Style;
}

// Antialiased outlined ellipses cost tens of microseconds each to rasterise, and a board
// is 63 of the same few. Each distinct one is rendered once into a small transparent
// image, and drawn again as a copy wherever it lands on whole real pixels: the same
// pixels, at a fraction of the cost.
struct TEllipseSprite {
    int Width;
    int Height;
    TPen Pen;
    TBrush Brush;
    qreal Ratio;
    QImage Image;
};

int SpriteMargin(const TPen& Pen)
{
    return Pen.Width / 2 + 2;
}

const QImage& EllipseSprite(int Width, int Height, const TPen& Pen, const TBrush& Brush, qreal Ratio)
{
    static std::vector<TEllipseSprite> Sprites;
    for (const TEllipseSprite& Sprite : Sprites)
        if (Sprite.Width == Width && Sprite.Height == Height && SamePen(Sprite.Pen, Pen)
            && SameBrush(Sprite.Brush, Brush) && Sprite.Ratio == Ratio)
            return Sprite.Image;
    constexpr std::size_t MostSprites = 64; // plenty for a board; a bound for anything else
    if (Sprites.size() >= MostSprites)
        Sprites.clear();
    const int Margin = SpriteMargin(Pen);
    QImage Image(static_cast<int>(std::ceil((Width + 2 * Margin) * Ratio)),
                 static_cast<int>(std::ceil((Height + 2 * Margin) * Ratio)), QImage::Format_ARGB32_Premultiplied);
    Image.setDevicePixelRatio(Ratio);
    Image.fill(Qt::transparent);
    {
        QPainter Painter(&Image);
        Painter.setRenderHint(QPainter::Antialiasing);
        Painter.setPen(ToQPen(Pen));
        Painter.setBrush(Brush.Style == bsClear ? QBrush(Qt::NoBrush) : QBrush(ToQColor(Brush.Color)));
        Painter.drawEllipse(QRectF(Margin, Margin, Width, Height));
    }
    // Kept as plain real pixels: the caller places it in real pixels.
    Image.setDevicePixelRatio(1);
    Sprites.push_back({Width, Height, Pen, Brush, Ratio, std::move(Image)});
    return Sprites.back().Image;
}

bool OnWholePixels(int Logical, qreal Ratio)
{
    const qreal Real = Logical * Ratio;
    return Real == std::floor(Real);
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

bool IdentToColor(std::string_view Name, TColor& Color)
{
    static constexpr std::array<std::pair<std::string_view, TColor>, 19> Names{{
        {"clBlack", clBlack}, {"clMaroon", clMaroon}, {"clGreen", clGreen},
        {"clOlive", clOlive}, {"clNavy", clNavy}, {"clPurple", clPurple},
        {"clTeal", clTeal}, {"clGray", clGray}, {"clSilver", clSilver},
        {"clRed", clRed}, {"clLime", clLime}, {"clYellow", clYellow},
        {"clBlue", clBlue}, {"clFuchsia", clFuchsia}, {"clAqua", clAqua},
        {"clWhite", clWhite}, {"clBtnFace", clBtnFace}, {"clWindow", clWindow},
        {"clWindowText", clWindowText},
    }};
    for (const auto& [Ident, Value] : Names)
        if (Ident == Name) {
            Color = Value;
            return true;
        }
    return false;
}

qreal BitmapPixelRatio()
{
    if (FixedBitmapRatio > 0)
        return FixedBitmapRatio;
    return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
}

void SetBitmapPixelRatio(qreal Ratio)
{
    FixedBitmapRatio = Ratio;
}

void TCanvasSurface::Reallocate(int Width, int Height, qreal Ratio, QColor Fill)
{
    EndPainting();
    LogicalWidth = Width < 0 ? 0 : Width;
    LogicalHeight = Height < 0 ? 0 : Height;
    if (LogicalWidth == 0 || LogicalHeight == 0) {
        Pixels = QImage();
        return;
    }
    Pixels = QImage(static_cast<int>(std::ceil(LogicalWidth * Ratio)),
                    static_cast<int>(std::ceil(LogicalHeight * Ratio)),
                    QImage::Format_RGB32);
    Pixels.setDevicePixelRatio(Ratio);
    Pixels.fill(Fill);
}

QPainter* TCanvasSurface::PainterFor(const TPen* Pen, const TBrush* Brush, TUnits Units)
{
    if (Pixels.isNull())
        return nullptr;
    if (!Painter) {
        Painter = std::make_unique<QPainter>(&Pixels);
        Painter->setRenderHint(QPainter::Antialiasing);
        PenApplied = BrushApplied = false;
        AppliedUnits = TUnits::Logical;
    }
    // A board's 63 copies come in a row: switch units only when they change.
    if (Units != AppliedUnits) {
        const qreal Ratio = Pixels.devicePixelRatio();
        Painter->setWorldTransform(Units == TUnits::Real ? QTransform::fromScale(1 / Ratio, 1 / Ratio) : QTransform());
        AppliedUnits = Units;
    }
    if (Pen && !(PenApplied && SamePen(*Pen, AppliedPen))) {
        Painter->setPen(ToQPen(*Pen));
        AppliedPen = *Pen;
        PenApplied = true;
    }
    if (Brush && !(BrushApplied && SameBrush(*Brush, AppliedBrush))) {
        if (Brush->Style == bsClear)
            Painter->setBrush(Qt::NoBrush);
        else
            Painter->setBrush(ToQColor(Brush->Color));
        AppliedBrush = *Brush;
        BrushApplied = true;
    }
    return Painter.get();
}

void TCanvasSurface::EndPainting()
{
    Painter.reset();
}

TCanvas::TCanvas(TCanvasSurface& Surface) : Pen(&PenValue), Brush(&BrushValue), Surface(Surface) {}

TCanvas::~TCanvas() = default;

void TCanvas::FillRect(const TRect& Rect)
{
    QPainter* Painter = Surface.PainterFor(nullptr, nullptr);
    if (!Painter || Brush->Style == bsClear)
        return;
    const QRect Area(Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
    Painter->fillRect(Area, ToQColor(Brush->Color));
    if (Surface.Changed)
        Surface.Changed(Area);
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2)
{
    // The pen is centred on the edge of the box's inscribed ellipse.
    const qreal Ratio = Surface.Image().devicePixelRatio();
    const int SpriteInset = SpriteMargin(*Pen);
    if (X2 > X1 && Y2 > Y1 && OnWholePixels(X1 - SpriteInset, Ratio) && OnWholePixels(Y1 - SpriteInset, Ratio)) {
        // Placed in real pixels with no transform left, so Qt copies it straight instead
        // of through its scaling path.
        QPainter* Painter = Surface.PainterFor(nullptr, nullptr, TCanvasSurface::TUnits::Real);
        if (!Painter)
            return;
        Painter->drawImage(QPointF((X1 - SpriteInset) * Ratio, (Y1 - SpriteInset) * Ratio),
                           EllipseSprite(X2 - X1, Y2 - Y1, *Pen, *Brush, Ratio));
    } else {
        QPainter* Painter = Surface.PainterFor(Pen, Brush);
        if (!Painter)
            return;
        Painter->drawEllipse(QRectF(X1, Y1, X2 - X1, Y2 - Y1));
    }
    if (Surface.Changed) {
        const int Margin = Pen->Width / 2 + 1;
        Surface.Changed(QRect(X1, Y1, X2 - X1, Y2 - Y1).adjusted(-Margin, -Margin, Margin, Margin));
    }
}

void TCanvas::Polyline(std::span<const TPoint> Points)
{
    QPainter* Painter = Surface.PainterFor(Pen, nullptr);
    if (!Painter || Points.size() < 2)
        return;
    QPolygonF Line;
    Line.reserve(static_cast<qsizetype>(Points.size()));
    for (const TPoint& Point : Points)
        Line << QPointF(Point.X, Point.Y);
    Painter->drawPolyline(Line);
    if (Surface.Changed) {
        const int Margin = Pen->Width / 2 + 1;
        Surface.Changed(Line.boundingRect().toAlignedRect().adjusted(-Margin, -Margin, Margin, Margin));
    }
}

void TCanvas::Draw(int X, int Y, TBitmap* Graphic)
{
    if (!Graphic)
        return;
    TCanvasSurface& Source = *Graphic->SurfaceState;
    if (Source.Image().isNull())
        return;
    QPainter* Painter = Surface.PainterFor(nullptr, nullptr);
    if (!Painter)
        return;
    // A straight copy: the bitmap replaces what was there, pixel for pixel when the
    // two pixel ratios agree.
    Painter->setCompositionMode(QPainter::CompositionMode_Source);
    Painter->drawImage(QPointF(X, Y), Source.Image());
    Painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (Surface.Changed)
        Surface.Changed(QRect(X, Y, Source.Width(), Source.Height()));
}

TColor TCanvas::Pixel(int X, int Y)
{
    Surface.EndPainting();
    const QImage& Image = Surface.Image();
    const qreal Ratio = Image.devicePixelRatio();
    const int RealX = static_cast<int>((X + 0.5) * Ratio);
    const int RealY = static_cast<int>((Y + 0.5) * Ratio);
    if (!Image.valid(RealX, RealY))
        return clWhite;
    return FromQColor(Image.pixelColor(RealX, RealY));
}

TBitmap::TBitmap()
    : SurfaceState(std::make_unique<TCanvasSurface>()),
      CanvasObject(std::make_unique<TCanvas>(*SurfaceState)),
      Canvas(CanvasObject.get())
{
}

TBitmap::~TBitmap() = default;

int TBitmap::Width() const { return SurfaceState->Width(); }
int TBitmap::Height() const { return SurfaceState->Height(); }

void TBitmap::SetWidth(int Value)
{
    SurfaceState->Reallocate(Value, SurfaceState->Height(), BitmapPixelRatio(), Qt::white);
}

void TBitmap::SetHeight(int Value)
{
    SurfaceState->Reallocate(SurfaceState->Width(), Value, BitmapPixelRatio(), Qt::white);
}
