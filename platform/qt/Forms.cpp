// The form over its top-level window: properties, showing, painting and closing, and
// building it from its resource.
#include "Forms.h"

#include <QLayout>
#include <QScreen>
#include <QWindow>

#include <algorithm>

#include "DestroyedWindowWatch.h"
#include "DisplayConnection.h"
#include "DisplayMessages.h"
#include "FormWindow.h"
#include "MenuActions.h"
#include "PaintBoxWidget.h"
#include "PlatformAccess.h"

TForm::TForm(TComponent* Owner)
    : TWinControl(Owner),
      Window(new TFormWindow({[this](WORD& Key, TShiftState Shift) { KeyDown(Key, Shift); },
                              [this] { InvalidateControls(); },
                              [this] {
                                  if (WhenClosed)
                                      WhenClosed();
                              }}))
{
}


TClientArea& TForm::ClientArea() const { return *Window->ClientArea(); }

std::string TForm::Caption() const { return Window->windowTitle().toStdString(); }
void TForm::SetCaption(const std::string& Value) { Window->setWindowTitle(QString::fromStdString(Value)); }
int TForm::Left() const { return Window->x(); }
int TForm::Top() const { return Window->y(); }
void TForm::SetLeft(int Value) { Window->move(Value, Window->y()); }
void TForm::SetTop(int Value) { Window->move(Window->x(), Value); }

void TForm::ResizeClientArea(int Width, int Height)
{
    Window->SetClientSize(Width, Height);
}

void TForm::SetBorderStyle(TFormBorderStyle Value)
{
    Border = Value;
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
    if (TTitleBar* Title = Window->TitleBar()) {
        Title->OfferButtons(Flags);
        Title->setVisible(Value != TFormBorderStyle::bsNone);
        Flags = Qt::Window | Qt::FramelessWindowHint;
    }
    Window->setWindowFlags(Flags);
    const bool FixedByHand = Window->TitleBar() && !Sizeable;
    Window->SetFixedByHand(FixedByHand);
    if (!FixedByHand)
        Window->layout()->setSizeConstraint(Sizeable ? QLayout::SetDefaultConstraint : QLayout::SetFixedSize);
}

void TForm::SetColor(TColor Value)
{
    BackgroundColor = Value;
    QPalette Palette = Window->palette();
    Palette.setColor(QPalette::Window, ToQColor(Value));
    Window->ClientArea()->setPalette(Palette);
    Window->ClientArea()->setAutoFillBackground(true);
}

void TForm::Update()
{
    // A cascade runs from a key: with the connection gone, the keys still queued behind it
    // would each play out their cascades unseen before Qt said so.
    if (DisplayConnectionBroken())
        EndWithLostConnection();
    CheckWindowStillThere();
    Window->BeginPainting();
    for (TPaintBox* Control : Controls())
        TPlatformAccess::Widget(*Control).RepaintPending();
    // The frame must reach the screen now, not when the event loop next runs.
    SendDisplayRequests();
    Window->EndPainting();
}

void TForm::Close()
{
    Window->close();
}

void TForm::Show()
{
    // The stored position suits a large screen at 96 dpi; on a small or scaled screen it
    // could put the window out of sight, so keep it where it can be seen.
    if (const QScreen* Screen = Window->screen()) {
        const QRect Available = Screen->availableGeometry();
        const QSize Size = Window->sizeHint();
        const int X = std::clamp(Window->x(), Available.left(), std::max(Available.left(), Available.right() - Size.width()));
        const int Y = std::clamp(Window->y(), Available.top(), std::max(Available.top(), Available.bottom() - Size.height()));
        Window->move(X, Y);
    }
    Window->show();
    if (QWindow* Handle = Window->windowHandle())
        Handle->installEventFilter(Window);
}

void TForm::InvalidateControls()
{
    for (TPaintBox* Control : Controls())
        TPlatformAccess::Widget(*Control).Invalidate();
}

void TForm::BuildMenuBar()
{
    FillMenuBar(*Window->MenuBar(), MainMenuComponent);
}
