// The form's window over a top-level QWidget: its properties, showing, painting and closing.
#include <QLayout>
#include <QScreen>
#include <QWindow>

#include <algorithm>

#include "BackEndInternals.h"
#include "DestroyedWindowWatch.h"
#include "DisplayConnection.h"
#include "DisplayMessages.h"

TFormWindow* BackEnd::MakeFormWindow(TForm& Form)
{
    return new TFormWindow({[&Form](WORD& Key, TShiftState Shift) { TFramework::KeyDown(Form, Key, Shift); },
                            [&Form] { TFramework::Exposed(Form); }, [&Form] { TFramework::Closed(Form); }});
}

void BackEnd::DestroyFormWindow(TFormWindow* Window) { delete Window; }

void BackEnd::SetCaption(TFormWindow& Window, const std::string& Caption)
{
    Window.setWindowTitle(QString::fromStdString(Caption));
}

TPoint BackEnd::WindowPosition(const TFormWindow& Window) { return TPoint{Window.x(), Window.y()}; }
void BackEnd::MoveWindow(TFormWindow& Window, int Left, int Top) { Window.move(Left, Top); }

TClientSize BackEnd::ClientSize(const TFormWindow& Window)
{
    return TClientSize{Window.ClientArea()->width(), Window.ClientArea()->height()};
}

void BackEnd::SetClientSize(TFormWindow& Window, int Width, int Height) { Window.SetClientSize(Width, Height); }

void BackEnd::SetBorderStyle(TFormWindow& Window, TFormBorderStyle Value)
{
    const bool Sizeable = Value == TFormBorderStyle::bsSizeable || Value == TFormBorderStyle::bsSizeToolWin;
    // A tool window stays an ordinary window: as the game's only window it must keep its
    // place in the taskbar and the task switcher.
    Qt::WindowFlags Flags = Qt::Window;
    if (Value == TFormBorderStyle::bsNone)
        Flags |= Qt::FramelessWindowHint;
    else if (!Sizeable)
        Flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
               | Qt::WindowCloseButtonHint
               | (Value == TFormBorderStyle::bsDialog ? Qt::WindowFlags() : Qt::WindowMinimizeButtonHint);
    // Where the window draws its own title bar, that bar carries the buttons, and Qt gets
    // none of their hints: it would draw a title bar of its own for any of them.
    if (TTitleBar* Title = Window.TitleBar()) {
        Title->OfferButtons(Flags);
        Title->setVisible(Value != TFormBorderStyle::bsNone);
        Flags = Qt::Window | Qt::FramelessWindowHint;
    }
    Window.setWindowFlags(Flags);
    const bool FixedByHand = Window.TitleBar() && !Sizeable;
    Window.SetFixedByHand(FixedByHand);
    if (!FixedByHand)
        Window.layout()->setSizeConstraint(Sizeable ? QLayout::SetDefaultConstraint : QLayout::SetFixedSize);
}

void BackEnd::SetColor(TFormWindow& Window, TColor Value)
{
    QPalette Palette = Window.palette();
    Palette.setColor(QPalette::Window, ToQColor(Value));
    Window.ClientArea()->setPalette(Palette);
    Window.ClientArea()->setAutoFillBackground(true);
}

void BackEnd::PaintNow(TFormWindow& Window, std::span<TPaintBoxWidget* const> Boxes)
{
    // A cascade runs from a key: with the connection gone, the keys still queued behind it
    // would each play out their cascades unseen before Qt said so.
    if (DisplayConnectionBroken())
        EndWithLostConnection();
    CheckWindowStillThere();
    Window.BeginPainting();
    for (TPaintBoxWidget* Box : Boxes)
        Box->RepaintPending();
    // The frame must reach the screen now, not when the event loop next runs.
    SendDisplayRequests();
    Window.EndPainting();
}

// Its close event tells the form.
void BackEnd::CloseWindow(TFormWindow& Window, TForm& /*Form*/) { Window.close(); }

void BackEnd::ShowWindow(TFormWindow& Window)
{
    // The stored position suits a large screen at 96 dpi; on a small or scaled screen it
    // could put the window out of sight, so keep it where it can be seen.
    if (const QScreen* Screen = Window.screen()) {
        const QRect Available = Screen->availableGeometry();
        const QSize Size = Window.sizeHint();
        const int X = std::clamp(Window.x(), Available.left(), std::max(Available.left(), Available.right() - Size.width()));
        const int Y = std::clamp(Window.y(), Available.top(), std::max(Available.top(), Available.bottom() - Size.height()));
        Window.move(X, Y);
    }
    Window.show();
    if (QWindow* Handle = Window.windowHandle())
        Handle->installEventFilter(&Window);
}

void BackEnd::BuildMenuBar(TFormWindow& Window, const TMainMenu* Menu) { FillMenuBar(*Window.MenuBar(), Menu); }
