// The floor for the whole-program figures: the cheapest Qt 6 Widgets program that shows
// the game's window (title, menu bar with the same two menus, a fixed 156 x 155 area) and,
// like the game, repaints that whole area on every key and on New. It has no form
// resource, no icon, no game: what the game costs beyond it is ours. It is measured from
// outside, as the game is, and reads no environment of its own.
#include <QAction>
#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdlib>
#include <filesystem>

namespace {

// The board's place, filled in one operation. Each key flips between two shades, so the
// pixels on screen really change, as the game's cursor does.
class TArea : public QWidget {
public:
    explicit TArea(QWidget* Parent) : QWidget(Parent)
    {
        setFixedSize(156, 155);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::NoFocus);
    }

    void Redraw()
    {
        Flipped = !Flipped;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter Painter(this);
        Painter.fillRect(rect(), Flipped ? QColor(Qt::white) : palette().color(QPalette::Window));
    }

private:
    bool Flipped = false;
};

// The window takes every key, as the game's form does; menu shortcuts come first.
class TWindow : public QWidget {
public:
    TWindow()
        : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                               | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint)
    {
        setFocusPolicy(Qt::StrongFocus);
    }

    TArea* Area = nullptr;

protected:
    bool event(QEvent* Event) override
    {
        if (Event->type() == QEvent::KeyPress && Area) {
            Area->Redraw();
            return true;
        }
        return QWidget::event(Event);
    }
};

} // namespace

int main(int argc, char** argv)
{
    // As the game: the window's own menu bar, and no session bus started where there is
    // none. Without these the floor would pay for a D-Bus round (and a dbus-launch) that
    // the game does not, and look slower than it is.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    const char* Bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const char* RuntimeDirectory = std::getenv("XDG_RUNTIME_DIR");
    if (!(Bus && *Bus) && !(RuntimeDirectory && *RuntimeDirectory && std::filesystem::exists(std::filesystem::path(RuntimeDirectory) / "bus")))
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    QApplication App(argc, argv);
    TWindow Window;
    Window.setWindowTitle("Glintorb");

    auto* Bar = new QMenuBar(&Window);
    auto* Area = new TArea(&Window);
    Window.Area = Area;
    QMenu* Game = Bar->addMenu("&Game");
    QAction* New = Game->addAction("&New");
    New->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    QObject::connect(New, &QAction::triggered, Area, [Area] { Area->Redraw(); });
    Game->addSeparator();
    QAction* Exit = Game->addAction("E&xit");
    Exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    QObject::connect(Exit, &QAction::triggered, &App, &QApplication::quit);
    QMenu* Help = Bar->addMenu("Help");
    Help->addAction("Info");
    Help->addAction("Instructions");

    auto* Layout = new QVBoxLayout(&Window);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    Layout->setMenuBar(Bar);
    Layout->addWidget(Area);
    Layout->setSizeConstraint(QLayout::SetFixedSize);

    Window.show();
    return App.exec();
}
