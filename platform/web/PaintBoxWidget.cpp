// The paint box's canvas on the page and the list of them that the event loop paints.
#include "PaintBoxWidget.h"

#include <algorithm>
#include <vector>

#include "Page.h"

namespace {

std::vector<TPaintBoxWidget*>& Widgets()
{
    static std::vector<TPaintBoxWidget*> List;
    return List;
}

} // namespace

TPaintBoxWidget::TPaintBoxWidget(std::function<void()> Paint, TTap Tap)
    : Paint(std::move(Paint)), Tap(std::move(Tap)), Screen(TCanvasSurface::TPlace::OnScreen), CanvasObject(std::make_unique<TCanvas>(Screen))
{
    Widgets().push_back(this);
}

TPaintBoxWidget::~TPaintBoxWidget()
{
    auto& List = Widgets();
    List.erase(std::remove(List.begin(), List.end(), this), List.end());
}

void TPaintBoxWidget::SetGeometry(int Left, int Top, int Width, int Height)
{
    Bounds = TRect{Left, Top, Left + std::max(Width, 0), Top + std::max(Height, 0)};
    // The page answers with the new device size, and the paint follows from there.
    PageCanvasPlace(Screen.Handle(), Bounds.Left, Bounds.Top, Bounds.Width(), Bounds.Height());
}

void TPaintBoxWidget::PaintIfNeeded()
{
    if (!NeedsOnPaint || !HasPixels || InPaint)
        return;
    NeedsOnPaint = false;
    InPaint = true;
    Paint();
    InPaint = false;
}

void TPaintBoxWidget::Resized(int DeviceWidth, int DeviceHeight, double Ratio)
{
    HasPixels = DeviceWidth > 0 && DeviceHeight > 0;
    Screen.Resized(Bounds.Width(), Bounds.Height(), Ratio);
    SetBitmapPixelRatio(Ratio);
    NeedsOnPaint = true;
}

TPaintBoxWidget* TPaintBoxWidget::Find(int Canvas)
{
    for (TPaintBoxWidget* Widget : Widgets())
        if (Widget->Screen.Handle() == Canvas)
            return Widget;
    return nullptr;
}

void TPaintBoxWidget::PaintAllPending()
{
    // A paint may take down widgets (never in this game), so walk a copy.
    const std::vector<TPaintBoxWidget*> List = Widgets();
    for (TPaintBoxWidget* Widget : List)
        if (std::find(Widgets().begin(), Widgets().end(), Widget) != Widgets().end())
            Widget->PaintIfNeeded();
}
