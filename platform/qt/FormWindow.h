// The top-level window behind a form: menu bar above, client area below. Keys reach the
// form's OnKeyDown as virtual-key codes; closing the main form's window ends the
// application.
#pragma once

#include <QMenuBar>
#include <QWidget>

class TForm;

// Where a form's controls sit.
class TClientArea : public QWidget {
public:
    using QWidget::QWidget;
};

class TFormWindow : public QWidget {
public:
    explicit TFormWindow(TForm& Owner);

    QMenuBar* MenuBar() const { return Bar; }
    TClientArea* ClientArea() const { return Client; }
    void SetClientSize(int Width, int Height);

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
    TForm& Owner;
    QMenuBar* Bar;
    TClientArea* Client;
    int PaintDepth = 0;
    bool CloseHeldBack = false;
};
