// A plain-text QMessageBox run in its own event loop, so it behaves as an ownerless box:
// the game window stays usable while it is open, and the box opens beside it.
#include "MessageBox.h"

#include <QApplication>
#include <QEventLoop>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include "Application.h"
#include "BackEndInternals.h"
#include "BoxPlacement.h"
#include "CompositorDecorations.h"
#include "DisplayConnection.h"
#include "MessageLines.h"
#include "NormalState.h"
#include "TitleBar.h"

namespace {

QString PlainLines(const char* Text)
{
    QStringList Lines;
    for (const std::string& Line : MessageLines(Text ? Text : ""))
        Lines << QString::fromLatin1(Line);
    return Lines.join(u'\n');
}

// A message box that says when it has its final size: as it is shown, before it is mapped.
class TMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    std::function<void()> Sized;
    // Where the box draws its own title bar, the compositor may maximise it anyway
    // (NormalState.h): it then gets no maximum size.
    bool FixedByHand = false;

protected:
    void showEvent(QShowEvent* Event) override
    {
        QMessageBox::showEvent(Event);
        LiftMaximum();
        if (Sized)
            Sized();
    }

    bool event(QEvent* Event) override
    {
        // QMessageBox would shrink itself to its fixed size again while held maximised.
        if (FixedByHand && Event->type() == QEvent::LayoutRequest && HeldLarge(*this))
            return QDialog::event(Event);
        const bool Handled = QMessageBox::event(Event);
        if (FixedByHand && Event->type() == QEvent::WindowStateChange)
            AskBackForNormalState(*this);
        LiftMaximum();
        return Handled;
    }

private:
    void LiftMaximum()
    {
        if (FixedByHand && maximumSize() != QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX))
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
};

// The places beside the game taken by the boxes open now.
TBoxSlots BoxSlots;

// Beside the game's window, never over it. Where the box does not know its frame yet (X11,
// before the window manager has framed it), it will get one like the game's, around the
// place it asks for.
void MoveBesideGame(QMessageBox& Box, const QWidget& Game, int Slot)
{
    const QRect Frame = Game.frameGeometry();
    const QRect Inside = Game.geometry();
    const QSize FrameAround(Frame.width() - Inside.width(), Frame.height() - Inside.height());
    const QPoint FrameCorner(Inside.left() - Frame.left(), Inside.top() - Frame.top());
    const QScreen* Screen = Game.screen();
    if (!Screen)
        return;
    const bool Framed = Box.frameGeometry() != Box.geometry();
    const QSize BoxFrame = Framed ? Box.frameGeometry().size() : Box.size() + FrameAround;
    // One title bar apart, so that each box of a stack shows its own.
    const int Step = std::max(FrameCorner.y(), 24);
    const QRect Available = Screen->availableGeometry();
    const TScreenPoint Place = PlaceBoxBeside({Frame.x(), Frame.y(), Frame.width(), Frame.height()}, BoxFrame.width(),
                                              BoxFrame.height(),
                                              {Available.x(), Available.y(), Available.width(), Available.height()},
                                              Slot, Step);
    const QPoint Corner(Place.X, Place.Y);
    Box.move(Framed ? Corner : Corner + FrameCorner);
}

} // namespace

int MessageBoxA(HWND /*Owner*/, const char* Text, const char* Caption, unsigned /*Type*/)
{
    if (!qApp) {
        std::fprintf(stderr, "%s\n%s\n", Caption ? Caption : "", Text ? Text : "");
        return IDOK;
    }
    // The box is this call's alone, deleted here once its loop has ended, and never on
    // closing (WA_DeleteOnClose): a box closed while a later box's loop runs would be
    // deleted by that inner loop from inside the box's own event handler, which then goes
    // on with a freed box. Closed so, it stays hidden until the later boxes' loops end.
    auto Box = std::make_unique<TMessageBox>(QMessageBox::NoIcon, QString::fromLatin1(Caption ? Caption : ""),
                                             PlainLines(Text), QMessageBox::Ok);
    Box->setTextFormat(Qt::PlainText);
    Box->setWindowModality(Qt::NonModal);
    // An ordinary window, not a dialog: X11 would make a dialog transient for the whole
    // application, and the window manager would then keep it above the game. The box has
    // no owner at all.
    Qt::WindowFlags Flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                            | Qt::WindowCloseButtonHint;
    // Where the compositor draws no title bar, the box draws its own, as the game's window
    // does: the one Qt would draw offers to maximise a box of fixed size.
    if (!WindowSystemDrawsTitleBars()) {
        auto* Title = new TTitleBar(Box.get());
        Title->OfferButtons(Flags);
        Box->layout()->setMenuBar(Title);
        Box->FixedByHand = true;
        Flags = Qt::Window | Qt::FramelessWindowHint;
    }
    Box->setWindowFlags(Flags);
    // Where the program may place its windows, the box opens beside the game's; on Wayland
    // the compositor places it.
    const TForm* Game = Application->MainForm();
    const int Slot = BoxSlots.Take();
    if (Game && !OnWayland())
        Box->Sized = [&Box = *Box, &Window = TFramework::Window(*Game), Slot] {
            MoveBesideGame(Box, Window, Slot);
        };
    QEventLoop Loop;
    QObject::connect(Box.get(), &QDialog::finished, &Loop, &QEventLoop::quit);
    Box->show();
    Loop.exec();
    BoxSlots.Free(Slot);
    // Leaving early (the application is ending) must not leave the box behind; on
    // Wayland the process ends at once with its windows left to the compositor, as
    // destroying one can race Qt's event thread there (Application.cpp).
    if (Application->IsTerminated() && OnWayland())
        Box.release();
    return IDOK;
}
