// The paint box's retained pixels: drawing on the canvas tells the window what changed,
// which copies the pixels to the screen in one BitBlt.
#include "PaintBoxWidget.h"

#include <algorithm>

#include "BackEnd.h"
#include "Dpi.h"
#include "FormWindow.h"

TPaintBoxWidget::TPaintBoxWidget(TPaintBox& Box) : Box(Box), CanvasObject(std::make_unique<TCanvas>(Screen))
{
    Screen.Changed = [this](const RECT& Area) { CanvasChanged(Area); };
}

TPaintBoxWidget::~TPaintBoxWidget()
{
    if (Window)
        Window->RemoveBox(this);
}

void TPaintBoxWidget::AttachTo(TFormWindow& NewWindow)
{
    if (Window)
        Window->RemoveBox(this);
    Window = &NewWindow;
    Window->AddBox(this);
    Invalidate();
}

void TPaintBoxWidget::SetBounds(int NewLeft, int NewTop, int NewWidth, int NewHeight)
{
    if (NewLeft == Left && NewTop == Top && NewWidth == Width && NewHeight == Height)
        return;
    // Uses the old bounds, so it must come before they are overwritten: what the box uncovers is
    // repainted too.
    if (Window)
        Window->InvalidateOwn(RECT{Left, Top, Left + Width, Top + Height});
    Left = NewLeft;
    Top = NewTop;
    Width = NewWidth < 0 ? 0 : NewWidth;
    Height = NewHeight < 0 ? 0 : NewHeight;
    Invalidate();
}

RECT TPaintBoxWidget::RealBounds(unsigned Dpi) const
{
    // Width and height are scaled on their own, not as Left + Width, so the size matches the
    // retained image wherever the box stands. At 144 DPI, Left 10 and Width 20 give 15 to 45.
    const int RealLeft = Scaled(Left, Dpi), RealTop = Scaled(Top, Dpi);
    return RECT{RealLeft, RealTop, RealLeft + Scaled(Width, Dpi), RealTop + Scaled(Height, Dpi)};
}

void TPaintBoxWidget::Invalidate()
{
    // Set even without a window, so the request waits for the first Prepare.
    NeedsPaint = true;
    if (Window && Window->Handle()) {
        const RECT Area = RealBounds(Window->Dpi());
        InvalidateRect(Window->Handle(), &Area, FALSE);
    }
}

void TPaintBoxWidget::CanvasChanged(const RECT& Area)
{
    // Inside the paint handler the whole box is copied afterwards anyway.
    if (InPaint || !Window)
        return;
    // Canvas coordinates are cut to the box, then moved by its origin. In a 100 by 50 box at 10,
    // 20, a change of -2, 5, 30, 20 is told as 10, 25, 40, 40.
    RECT Clipped{std::max<LONG>(Area.left, 0), std::max<LONG>(Area.top, 0), std::min<LONG>(Area.right, Width),
                 std::min<LONG>(Area.bottom, Height)};
    if (Clipped.right <= Clipped.left || Clipped.bottom <= Clipped.top)
        return;
    Window->OwnChanged(RECT{Clipped.left + Left, Clipped.top + Top, Clipped.right + Left, Clipped.bottom + Top});
}

bool TPaintBoxWidget::ShowsAsPainted(unsigned Dpi) const
{
    // A box of no width or height has no pixels, so this is false for it.
    return !NeedsPaint && Screen.Pixels() && Screen.Dpi() == Dpi && Screen.Width() == Width
           && Screen.Height() == Height;
}

void TPaintBoxWidget::Prepare(unsigned Dpi, bool SystemAsked)
{
    if (Screen.Width() != Width || Screen.Height() != Height || Screen.Dpi() != Dpi || !Screen.Pixels()) {
        // What shows before the game draws anything: the window's own background.
        Screen.Reallocate(Width, Height, Dpi, clBtnFace);
        NeedsPaint = true;
    }
    if (!(NeedsPaint || SystemAsked) || !Screen.Pixels())
        return;
    NeedsPaint = false;
    InPaint = true;
    TFramework::Paint(Box);
    InPaint = false;
}

void TPaintBoxWidget::Present(HDC Target, unsigned Dpi)
{
    const HDC Source = Screen.DrawingContext(nullptr, nullptr);
    if (!Source)
        return;
    const RECT Area = RealBounds(Dpi);
    // Copies pixel for pixel without scaling, so Prepare must have run at the same Dpi first.
    BitBlt(Target, Area.left, Area.top, Screen.RealWidth(), Screen.RealHeight(), Source, 0, 0, SRCCOPY);
}
