// Colours, pen, brush, canvas and the off-screen bitmap. A canvas draws antialiased, in
// logical pixels; a bitmap holds size x device pixel ratio real pixels, so it stays sharp
// on HiDPI screens.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "Classes.h"

// 0x00BBGGRR, the framework's colour layout.
using TColor = std::uint32_t;

constexpr TColor RGB(int Red, int Green, int Blue)
{
    return static_cast<TColor>(Red) | static_cast<TColor>(Green) << 8 | static_cast<TColor>(Blue) << 16;
}
constexpr int GetRValue(TColor Color) { return Color & 0xFF; }
constexpr int GetGValue(TColor Color) { return (Color >> 8) & 0xFF; }
constexpr int GetBValue(TColor Color) { return (Color >> 16) & 0xFF; }

inline constexpr TColor clBlack = RGB(0, 0, 0);
inline constexpr TColor clMaroon = RGB(128, 0, 0);
inline constexpr TColor clGreen = RGB(0, 128, 0);
inline constexpr TColor clOlive = RGB(128, 128, 0);
inline constexpr TColor clNavy = RGB(0, 0, 128);
inline constexpr TColor clPurple = RGB(128, 0, 128);
inline constexpr TColor clTeal = RGB(0, 128, 128);
inline constexpr TColor clGray = RGB(128, 128, 128);
inline constexpr TColor clSilver = RGB(192, 192, 192);
inline constexpr TColor clRed = RGB(255, 0, 0);
inline constexpr TColor clLime = RGB(0, 255, 0);
inline constexpr TColor clYellow = RGB(255, 255, 0);
inline constexpr TColor clBlue = RGB(0, 0, 255);
inline constexpr TColor clFuchsia = RGB(255, 0, 255);
inline constexpr TColor clAqua = RGB(0, 255, 255);
inline constexpr TColor clWhite = RGB(255, 255, 255);
// System colours, fixed to the classic desktop's values.
inline constexpr TColor clBtnFace = RGB(240, 240, 240);
inline constexpr TColor clWindow = RGB(255, 255, 255);
inline constexpr TColor clWindowText = RGB(0, 0, 0);

// The colour of a constant's name ("clRed"); false for an unknown name.
bool IdentToColor(std::string_view Name, TColor& Color);

enum class TPenStyle { psSolid, psClear };
enum class TBrushStyle { bsSolid, bsClear };
inline constexpr TPenStyle psSolid = TPenStyle::psSolid;
inline constexpr TPenStyle psClear = TPenStyle::psClear;
inline constexpr TBrushStyle bsSolid = TBrushStyle::bsSolid;
inline constexpr TBrushStyle bsClear = TBrushStyle::bsClear;

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = psSolid;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

class TBitmap;
class TCanvasSurface; // the image a canvas draws on; defined by the back end
struct TFramework;

// Gives a bitmap's surface back to its back end.
struct TCanvasSurfaceDeleter {
    void operator()(TCanvasSurface* Surface) const;
};

// Draws on a surface with the current pen and brush. The paint box's canvas shows on
// screen; a bitmap's canvas draws off-screen.
class TCanvas {
public:
    explicit TCanvas(TCanvasSurface& Surface);
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TPen* const Pen;
    TBrush* const Brush;

    void FillRect(const TRect& Rect);
    void Ellipse(int X1, int Y1, int X2, int Y2);
    void Polyline(std::span<const TPoint> Points);
    void Draw(int X, int Y, TBitmap* Graphic);
    // Colour at a logical pixel, read from the middle of its real pixels.
    TColor Pixel(int X, int Y);

private:
    TPen PenValue;
    TBrush BrushValue;
    TCanvasSurface& Surface;
};

class TBitmap : public TObject {
    std::unique_ptr<TCanvasSurface, TCanvasSurfaceDeleter> SurfaceState;
    std::unique_ptr<TCanvas> CanvasObject;
    // Logical size; the surface holds as many pixels, times its resolution.
    int WidthValue = 0;
    int HeightValue = 0;

public:
    TBitmap();
    ~TBitmap() override;

    int Width() const { return WidthValue; }
    int Height() const { return HeightValue; }
    void SetWidth(int Value);
    void SetHeight(int Value);
    TCanvas* const Canvas;

private:
    friend class TCanvas;
    friend struct TFramework;
};
