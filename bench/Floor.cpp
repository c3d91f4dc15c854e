// The floor for the whole-program figures: the cheapest Qt 6 Widgets program that shows
// the game's window (title, menu bar with the same two menus, a fixed 156 x 155 area).
// It has no form resource, no icon, no game: what the game costs beyond it is ours.
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool TracePaint()
{
    for (const char* Name : {"GLINTORB_TRACE_PAINT", "GLINTORB_TRACE_FRAMES"}) {
        const char* Value = std::getenv(Name);
        if (Value && std::strcmp(Value, "1") == 0)
            return true;
    }
    return false;
}

// The board's place: filled in one operation, and the first fill is timed as the
// game times its own first paint, when the paint handler has finished.
class TArea : public QWidget {
public:
    explicit TArea(QWidget* Parent) : QWidget(Parent), Trace(TracePaint())
    {
        setFixedSize(156, 155);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter Painter(this);
        Painter.fillRect(rect(), palette().color(QPalette::Window));
        if (Trace && !Painted) {
            const auto Now = std::chrono::steady_clock::now().time_since_epoch();
            std::fprintf(stderr, "glintorb-trace first-paint %lld\n",
                         static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(Now).count()));
            std::fflush(stderr);
        }
        Painted = true;
    }

private:
    bool Trace;
    bool Painted = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication App(argc, argv);
    QWidget Window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    Window.setWindowTitle("Glintorb");

    auto* Bar = new QMenuBar(&Window);
    QMenu* Game = Bar->addMenu("&Game");
    Game->addAction("&New")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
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
    Layout->addWidget(new TArea(&Window));
    Layout->setSizeConstraint(QLayout::SetFixedSize);

    Window.show();
    return App.exec();
}
