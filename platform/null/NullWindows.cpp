// The null back end's windows and paint boxes: only their state, kept for the tests to read.
#include <algorithm>

#include "NullBackEnd.h"

void TPaintBoxWidget::PaintIfNeeded()
{
    if (Screen.Width() != Bounds.Width() || Screen.Height() != Bounds.Height()) {
        Screen.Reallocate(Bounds.Width(), Bounds.Height(), Window ? Window->Color : clBtnFace);
        NeedsPaint = true;
    }
    if (!NeedsPaint || !Window || !Window->Shown)
        return;
    NeedsPaint = false;
    TFramework::Paint(Box);
}

// ---- A form's window

TFormWindow* BackEnd::MakeFormWindow(TForm& /*Form*/) { return new TFormWindow; }
void BackEnd::DestroyFormWindow(TFormWindow* Window) { delete Window; }
void BackEnd::SetCaption(TFormWindow& Window, const std::string& Caption) { Window.Caption = Caption; }
TPoint BackEnd::WindowPosition(const TFormWindow& Window) { return Window.Position; }
void BackEnd::MoveWindow(TFormWindow& Window, int Left, int Top) { Window.Position = TPoint{Left, Top}; }
TClientSize BackEnd::ClientSize(const TFormWindow& Window) { return Window.Client; }

void BackEnd::SetClientSize(TFormWindow& Window, int Width, int Height)
{
    Window.Client = TClientSize{std::max(Width, 0), std::max(Height, 0)};
}

void BackEnd::SetBorderStyle(TFormWindow& Window, TFormBorderStyle Style) { Window.Border = Style; }
void BackEnd::SetColor(TFormWindow& Window, TColor Color) { Window.Color = Color; }

void BackEnd::BuildMenuBar(TFormWindow& Window, const TMainMenu* Menu)
{
    Window.Titles.clear();
    Window.Entries.clear();
    if (!Menu)
        return;
    const std::function<void(TMenuItem&)> Add = [&](TMenuItem& Item) {
        if (Item.Count() > 0) {
            for (int Index = 0; Index < Item.Count(); ++Index)
                Add(*Item.Items(Index));
            return;
        }
        Window.Entries.push_back(std::make_unique<TMenuAction>(
            TMenuAction{Item, Item.IsLine() ? "-" : VisibleCaption(Item.Caption()), ShortCutToText(Item.ShortCut())}));
        TFramework::ActionSlot(Item) = Window.Entries.back().get();
    };
    for (int Index = 0; Index < Menu->Count(); ++Index) {
        Window.Titles.push_back(VisibleCaption(Menu->Items(Index)->Caption()));
        Add(*Menu->Items(Index));
    }
}

void BackEnd::ShowWindow(TFormWindow& Window) { Window.Shown = true; }

void BackEnd::CloseWindow(TFormWindow& Window, TForm& Form)
{
    Window.Shown = false;
    Window.Closed = true;
    TFramework::Closed(Form);
}

void BackEnd::PaintNow(TFormWindow& Window, std::span<TPaintBoxWidget* const> Boxes)
{
    for (TPaintBoxWidget* Box : Boxes)
        Box->PaintIfNeeded();
    ++Window.Presents;
}

// ---- A paint box

TPaintBoxWidget* BackEnd::MakePaintBoxWidget(TPaintBox& Box) { return new TPaintBoxWidget(Box); }

void BackEnd::DestroyPaintBoxWidget(TPaintBoxWidget* Widget)
{
    if (Widget->Window)
        std::erase(Widget->Window->Boxes, Widget);
    delete Widget;
}

TCanvas& BackEnd::PaintBoxCanvas(TPaintBoxWidget& Widget) { return Widget.CanvasObject; }

void BackEnd::AttachPaintBox(TPaintBoxWidget& Widget, TFormWindow& Window)
{
    Widget.Window = &Window;
    Window.Boxes.push_back(&Widget);
}

void BackEnd::PlacePaintBox(TPaintBoxWidget& Widget, int Left, int Top, int Width, int Height)
{
    Widget.Bounds = TRect{Left, Top, Left + std::max(Width, 0), Top + std::max(Height, 0)};
}

void BackEnd::SetPaintBoxOpaque(TPaintBoxWidget& Widget, bool Opaque) { Widget.Opaque = Opaque; }
void BackEnd::InvalidatePaintBox(TPaintBoxWidget& Widget) { Widget.NeedsPaint = true; }
