// The window as the window system treats it: a close request that arrives while the form
// paints, and where a help box opens.
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "BoxPlacement.h"
#include "WindowTestSupport.h"

namespace {

// Asks the game's window to close from inside the paint box's repaint, as Qt's Wayland
// client does when it reads a compositor's close request while waiting for a buffer.
class TCloseDuringPaint : public QObject {
public:
    explicit TCloseDuringPaint(QWindow* Window) : Window(Window) {}
    bool Asked = false;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Paint && !Asked) {
            Asked = true;
            Window->close();
        }
        return QObject::eventFilter(Watched, Event);
    }

private:
    QWindow* Window;
};

// Closing ends the application for good, so it runs in a child process that reports
// what it saw.
void CloseWhilePainting()
{
    TestForm* Form = nullptr;
    if (!OpenMainForm(Form))
        std::_Exit(2);
    Form->FillBoard(StablePattern);
    Form->Started = true;
    TCloseDuringPaint Closer(Form->Window()->windowHandle());
    TFramework::Widget(*Form->GlintorbBox).installEventFilter(&Closer);
    Form->DrawBoard();
    Form->Update();
    std::fprintf(stderr, "asked %d, window kept %d, terminated %d\n", Closer.Asked,
                 Form->Window()->windowHandle()->handle() != nullptr, Application->IsTerminated());
    QCoreApplication::processEvents();
    std::fprintf(stderr, "afterwards: terminated %d, visible %d\n", Application->IsTerminated(),
                 Form->Window()->isVisible());
    std::_Exit(0);
}

TEST(CloseRequest, ArrivingWhileTheFormPaintsIsCarriedOutOnceTheLoopRunsAgain)
{
    EXPECT_EXIT(CloseWhilePainting(), ::testing::ExitedWithCode(0),
                "asked 1, window kept 1, terminated 0\n+afterwards: terminated 1, visible 0");
}

using HelpBoxPlacement = ShownFormTest;

TEST_F(HelpBoxPlacement, OpensBesideTheGameWindowOnTheRight)
{
    // Somewhere other than the middle of the screen, where an ownerless box would go.
    Form->Window()->move(40, 60);
    QCoreApplication::processEvents();
    QRect BoxFrame;
    QTimer Poll;
    Poll.setInterval(10);
    int Tries = 0;
    QObject::connect(&Poll, &QTimer::timeout, [&] {
        for (QWidget* Window : QApplication::topLevelWidgets())
            if (auto* Box = qobject_cast<QMessageBox*>(Window); Box && Box->isVisible()) {
                BoxFrame = Box->frameGeometry();
                Poll.stop();
                Box->accept();
                return;
            }
        if (++Tries > 300) {
            Poll.stop();
            ADD_FAILURE() << "no box opened";
        }
    });
    Poll.start();
    ActionOf(Form->MIInfo)->trigger(); // returns once the box is dismissed
    const QRect GameFrame = Form->Window()->frameGeometry();
    EXPECT_EQ(BoxFrame.topLeft(), QPoint(GameFrame.right() + 1 + BoxGap, GameFrame.top()))
        << "box at " << BoxFrame.x() << "," << BoxFrame.y() << ", game window at " << GameFrame.x() << ","
        << GameFrame.y() << ", " << GameFrame.width() << " wide";
}

} // namespace
