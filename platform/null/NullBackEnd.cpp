// A back end with no window system: forms and boxes keep their state in memory, canvases
// draw into pixel buffers, and events come from a queue that tests fill. It implements
// BackEnd.h and nothing more, so it shows what a back end must do.
#include "NullBackEnd.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <variant>

#include "Application.h"

namespace {

struct TScriptedKey {
    WORD Key;
    TShiftState Shift;
};
struct TScriptedMenuCommand {
    TMenuItem* Item;
};
struct TScriptedTap {
    TPaintBox* Box;
    double X;
    double Y;
};
struct TScriptedExpose {};
struct TScriptedClose {};
using TEvent = std::variant<TScriptedKey, TScriptedMenuCommand, TScriptedTap, TScriptedExpose, TScriptedClose>;

std::deque<TEvent>& Queue()
{
    static std::deque<TEvent> Events;
    return Events;
}

std::string Text(const char* Name, std::initializer_list<int> Numbers)
{
    std::string Line = Name;
    for (const int Number : Numbers)
        Line += " " + std::to_string(Number);
    return Line;
}

void FillSpan(TCanvasSurface& Surface, int Left, int Top, int Right, int Bottom, TColor Color)
{
    for (int Y = std::max(Top, 0); Y < std::min(Bottom, Surface.Height()); ++Y)
        for (int X = std::max(Left, 0); X < std::min(Right, Surface.Width()); ++X)
            Surface.Set(X, Y, Color);
}

// A square of the pen's width centred on a point: thick lines are these, stamped along.
void StampPen(TCanvasSurface& Surface, const TPen& Pen, int X, int Y)
{
    const int Width = std::max(Pen.Width, 1);
    const int Left = X - (Width - 1) / 2;
    const int Top = Y - (Width - 1) / 2;
    FillSpan(Surface, Left, Top, Left + Width, Top + Width, Pen.Color);
}

void Line(TCanvasSurface& Surface, const TPen& Pen, TPoint From, TPoint To)
{
    const int Steps = std::max(std::abs(To.X - From.X), std::abs(To.Y - From.Y));
    for (int Step = 0; Step <= Steps; ++Step) {
        const double Along = Steps == 0 ? 0 : static_cast<double>(Step) / Steps;
        StampPen(Surface, Pen, static_cast<int>(std::lround(From.X + (To.X - From.X) * Along)),
                 static_cast<int>(std::lround(From.Y + (To.Y - From.Y) * Along)));
    }
}

void PaintPending(TFormWindow& Window)
{
    for (TPaintBoxWidget* Box : Window.Boxes)
        Box->PaintIfNeeded();
}

void Handle(TForm& Form, const TEvent& Event)
{
    TFormWindow& Window = TFramework::Window(Form);
    if (const auto* Key = std::get_if<TScriptedKey>(&Event)) {
        WORD Code = Key->Key;
        // The menu takes its shortcuts before the form sees the key.
        if (!TFramework::RunShortCut(Form, Code, Key->Shift))
            TFramework::KeyDown(Form, Code, Key->Shift);
    } else if (const auto* Menu = std::get_if<TScriptedMenuCommand>(&Event)) {
        Menu->Item->Click();
    } else if (const auto* Tap = std::get_if<TScriptedTap>(&Event)) {
        TFramework::Tap(*Tap->Box, Tap->X, Tap->Y);
    } else if (std::holds_alternative<TScriptedExpose>(Event)) {
        TFramework::Exposed(Form);
    } else {
        BackEnd::CloseWindow(Window);
    }
    PaintPending(Window);
}

} // namespace

void TCanvasSurface::Reallocate(int Width, int Height, TColor Fill)
{
    LogicalWidth = std::max(Width, 0);
    LogicalHeight = std::max(Height, 0);
    Pixels.assign(static_cast<std::size_t>(LogicalWidth) * static_cast<std::size_t>(LogicalHeight), Fill);
}

TColor TCanvasSurface::At(int X, int Y) const
{
    if (X < 0 || Y < 0 || X >= LogicalWidth || Y >= LogicalHeight)
        return clWhite;
    return Pixels[static_cast<std::size_t>(Y) * static_cast<std::size_t>(LogicalWidth) + static_cast<std::size_t>(X)];
}

void TCanvasSurface::Set(int X, int Y, TColor Color)
{
    if (X >= 0 && Y >= 0 && X < LogicalWidth && Y < LogicalHeight)
        Pixels[static_cast<std::size_t>(Y) * static_cast<std::size_t>(LogicalWidth) + static_cast<std::size_t>(X)] = Color;
}

void TPaintBoxWidget::PaintIfNeeded()
{
    if (Screen.Width() != Width || Screen.Height() != Height) {
        Screen.Reallocate(Width, Height, Window ? Window->Color : clBtnFace);
        NeedsPaint = true;
    }
    if (!NeedsPaint || !Window || !Window->Shown)
        return;
    NeedsPaint = false;
    TFramework::Paint(Box);
}

// ---- The application's display

struct TDisplay {
    bool Open = false;
};

TDisplay* BackEnd::MakeDisplay() { return new TDisplay; }
void BackEnd::DestroyDisplay(TDisplay* Display) { delete Display; }

bool BackEnd::OpenDisplay(TDisplay& Display, TApplication& /*Application*/)
{
    Display.Open = true;
    return true;
}

int BackEnd::RunEventLoop(TDisplay& /*Display*/, TApplication& Application)
{
    TForm& Main = *Application.MainForm();
    Main.Show();
    NullEvents::HandleScriptedEvents(Main, [&Application] { return Application.IsTerminated(); });
    return Application.ExitCode();
}

// The loop looks at the application's state after every event.
void BackEnd::EndEventLoop(TDisplay& /*Display*/) {}

void BackEnd::CloseDisplay(TDisplay& Display) { Display.Open = false; }

void BackEnd::ShowFatalError(TDisplay& /*Display*/, const std::string& Message)
{
    NullEvents::ShownBoxes().push_back({"Glintorb", Message});
}

// ---- A form's window

TFormWindow* BackEnd::MakeFormWindow(TForm& Form) { return new TFormWindow(Form); }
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

void BackEnd::CloseWindow(TFormWindow& Window)
{
    Window.Shown = false;
    Window.Closed = true;
    TFramework::Closed(Window.Form);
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
    Widget.Left = Left;
    Widget.Top = Top;
    Widget.Width = std::max(Width, 0);
    Widget.Height = std::max(Height, 0);
}

void BackEnd::SetPaintBoxOpaque(TPaintBoxWidget& Widget, bool Opaque) { Widget.Opaque = Opaque; }
void BackEnd::InvalidatePaintBox(TPaintBoxWidget& Widget) { Widget.NeedsPaint = true; }

// ---- Canvases and bitmaps

TCanvasSurface* BackEnd::MakeBitmapSurface() { return new TCanvasSurface; }
void BackEnd::DestroySurface(TCanvasSurface* Surface) { delete Surface; }
int BackEnd::SurfaceWidth(const TCanvasSurface& Surface) { return Surface.Width(); }
int BackEnd::SurfaceHeight(const TCanvasSurface& Surface) { return Surface.Height(); }

void BackEnd::ResizeBitmapSurface(TCanvasSurface& Surface, int Width, int Height)
{
    Surface.Reallocate(Width, Height, clWhite);
}

void BackEnd::FillRect(TCanvasSurface& Surface, const TPen* /*Pen*/, const TBrush* Brush, const TRect& Rect)
{
    Surface.Calls.push_back(Text("FillRect", {Rect.Left, Rect.Top, Rect.Right, Rect.Bottom}));
    if (Brush->Style != bsClear)
        FillSpan(Surface, Rect.Left, Rect.Top, Rect.Right, Rect.Bottom, Brush->Color);
}

void BackEnd::Ellipse(TCanvasSurface& Surface, const TPen* Pen, const TBrush* Brush, int X1, int Y1, int X2, int Y2)
{
    Surface.Calls.push_back(Text("Ellipse", {X1, Y1, X2, Y2}));
    if (X2 < X1)
        std::swap(X1, X2);
    if (Y2 < Y1)
        std::swap(Y1, Y2);
    // Pixel centres measured against the box's inscribed ellipse: inside is the brush's,
    // within half the pen's width of the edge the pen's.
    const double CentreX = (X1 + X2) / 2.0, CentreY = (Y1 + Y2) / 2.0;
    const double RadiusX = std::max((X2 - X1) / 2.0, 0.5), RadiusY = std::max((Y2 - Y1) / 2.0, 0.5);
    const double HalfPen = Pen->Style == psClear ? 0 : std::max(Pen->Width, 1) / 2.0;
    const int Reach = static_cast<int>(std::ceil(HalfPen));
    for (int Y = Y1 - Reach; Y < Y2 + Reach; ++Y)
        for (int X = X1 - Reach; X < X2 + Reach; ++X) {
            const double DX = (X + 0.5 - CentreX) / RadiusX, DY = (Y + 0.5 - CentreY) / RadiusY;
            const double Distance = (std::sqrt(DX * DX + DY * DY) - 1) * std::min(RadiusX, RadiusY);
            if (HalfPen > 0 && std::abs(Distance) <= HalfPen)
                Surface.Set(X, Y, Pen->Color);
            else if (Distance < 0 && Brush->Style != bsClear)
                Surface.Set(X, Y, Brush->Color);
        }
}

void BackEnd::Polyline(TCanvasSurface& Surface, const TPen* Pen, const TBrush* /*Brush*/, std::span<const TPoint> Points)
{
    std::string Call = "Polyline";
    for (const TPoint& Point : Points)
        Call += " " + std::to_string(Point.X) + "," + std::to_string(Point.Y);
    Surface.Calls.push_back(Call);
    if (Pen->Style == psClear)
        return;
    for (std::size_t Index = 1; Index < Points.size(); ++Index)
        Line(Surface, *Pen, Points[Index - 1], Points[Index]);
}

void BackEnd::Draw(TCanvasSurface& Surface, int X, int Y, TCanvasSurface& Source)
{
    Surface.Calls.push_back(Text("Draw", {X, Y, Source.Width(), Source.Height()}));
    for (int Row = 0; Row < Source.Height(); ++Row)
        for (int Column = 0; Column < Source.Width(); ++Column)
            Surface.Set(X + Column, Y + Row, Source.At(Column, Row));
}

TColor BackEnd::Pixel(TCanvasSurface& Surface, int X, int Y) { return Surface.At(X, Y); }

// ---- Message boxes and the scripted events

#ifndef _WIN32
int MessageBoxA(HWND /*Owner*/, const char* Text, const char* Caption, unsigned /*Type*/)
{
    NullEvents::ShownBoxes().push_back({Caption ? Caption : "", Text ? Text : ""});
    return IDOK;
}
#endif

std::vector<NullEvents::TShownBox>& NullEvents::ShownBoxes()
{
    static std::vector<TShownBox> Boxes;
    return Boxes;
}

void NullEvents::Key(WORD Key, TShiftState Shift) { Queue().push_back(TScriptedKey{Key, Shift}); }
void NullEvents::MenuCommand(TMenuItem& Item) { Queue().push_back(TScriptedMenuCommand{&Item}); }
void NullEvents::Tap(TPaintBox& Box, double X, double Y) { Queue().push_back(TScriptedTap{&Box, X, Y}); }
void NullEvents::Expose() { Queue().push_back(TScriptedExpose{}); }
void NullEvents::Close() { Queue().push_back(TScriptedClose{}); }

void NullEvents::Clear() { Queue().clear(); }

void NullEvents::HandleScriptedEvents(TForm& Form, const std::function<bool()>& Done)
{
    // What waits to be painted is painted before the first event, as a window is when shown.
    PaintPending(TFramework::Window(Form));
    while (!Queue().empty() && !Done()) {
        const TEvent Event = Queue().front();
        Queue().pop_front();
        Handle(Form, Event);
    }
}
