// The layout every back end shares: a container keeps its controls, and an alClient
// control fills the client area whenever that or the control changes. A paint box keeps
// its bounds; its widget, the back end's, shows it.
#include "Controls.h"

#include <algorithm>

#include "BackEnd.h"

namespace {

// A paint box is made this size, before its resource gives it bounds, as the framework
// it stands in for makes one.
constexpr int NewPaintBoxSize = 105;

} // namespace

int TWinControl::ClientWidth() const { return BackEnd::ClientSize(NativeWindow()).Width; }
int TWinControl::ClientHeight() const { return BackEnd::ClientSize(NativeWindow()).Height; }

void TWinControl::InsertControl(TPaintBox* Control)
{
    ControlList.push_back(Control);
    Realign();
}

void TWinControl::Realign()
{
    // Placing a control asks its container to lay out again: once is enough.
    if (Realigning)
        return;
    Realigning = true;
    for (TPaintBox* Control : ControlList)
        if (Control->Align() == alClient)
            Control->SetBounds(0, 0, ClientWidth(), ClientHeight());
    Realigning = false;
}

TPaintBox::TPaintBox(TComponent* Owner)
    : TComponent(Owner), Widget(BackEnd::MakePaintBoxWidget(*this)), Canvas(&BackEnd::PaintBoxCanvas(*Widget))
{
    Bounds = TRect{0, 0, NewPaintBoxSize, NewPaintBoxSize};
    BackEnd::PlacePaintBox(*Widget, 0, 0, NewPaintBoxSize, NewPaintBoxSize);
}

TPaintBox::~TPaintBox() { BackEnd::DestroyPaintBoxWidget(Widget); }

void TPaintBox::SetBounds(int Left, int Top, int Width, int Height)
{
    Bounds = TRect{Left, Top, Left + std::max(Width, 0), Top + std::max(Height, 0)};
    BackEnd::PlacePaintBox(*Widget, Left, Top, Width, Height);
    if (ParentControl)
        ParentControl->Realign();
}

void TPaintBox::SetAlign(TAlign Value)
{
    AlignValue = Value;
    if (ParentControl)
        ParentControl->Realign();
}

void TPaintBox::SetControlStyle(TControlStyle Value)
{
    Style = Value;
    BackEnd::SetPaintBoxOpaque(*Widget, Value.Contains(csOpaque));
}

void TPaintBox::SetParent(TWinControl* Parent)
{
    ParentControl = Parent;
    BackEnd::AttachPaintBox(*Widget, Parent->NativeWindow());
    Parent->InsertControl(this);
}
