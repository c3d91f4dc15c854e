// The top-level window behind a form: menu bar above, client area below. Keys reach the
// form as virtual-key codes, and so do uncovering and closing.
#pragma once

#include <QMenuBar>
#include <QWidget>

#include <functional>

#include "Classes.h"
#include "TitleBar.h"

// Where a form's controls sit.
class TClientArea : public QWidget {
public:
    using QWidget::QWidget;
};

// What the window tells its form.
struct TFormWindowEvents {
    std::function<void(WORD& Key, TShiftState Shift)> KeyDown;
    // The window system lost what the window showed.
    std::function<void()> Exposed;
    std::function<void()> Closed;
};

class TFormWindow : public QWidget {
public:
    explicit TFormWindow(TFormWindowEvents Events);

    QMenuBar* MenuBar() const { return Bar; }
    // The window's own title bar, above the menu bar; null where the window system draws one.
    TTitleBar* TitleBar() const { return Title; }
    TClientArea* ClientArea() const { return Client; }
    void SetClientSize(int Width, int Height);
    // A window of fixed size, kept at its size by the window itself rather than by a
    // maximum size given to the window system (see NormalState.h); otherwise the form's
    // layout says how the window may be sized.
    void SetFixedByHand(bool Fixed);

    // While the form paints, a close request is held back and carried out once the
    // event loop runs again: Wayland can deliver one inside a repaint, when taking the
    // window down would pull it from under the painter.
    void BeginPainting() { ++PaintDepth; }
    void EndPainting() { --PaintDepth; }

protected:
    bool event(QEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;

private:
    void KeepSize();

    TFormWindowEvents Events;
    TTitleBar* Title = nullptr;
    QMenuBar* Bar;
    TClientArea* Client;
    int PaintDepth = 0;
    bool CloseHeldBack = false;
    bool FixedByHand = false;
};
