// A short game played headless from a script, for valgrind's memcheck: start-up, paints,
// new games, every kind of key, both message boxes, and the way out.
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>

#include <cstdlib>

#include "Application.h"
#include "BackEndInternals.h"
#include "GlintorbUnit.h"

namespace {

class TScriptedForm : public TFmGlintorb {
public:
    using TFmGlintorb::TFmGlintorb;

protected:
    void Pause(unsigned) override {} // the cascade runs at full speed
};

void Press(TForm& Form, int Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
{
    QKeyEvent Event(QEvent::KeyPress, Key, Modifiers);
    QCoreApplication::sendEvent(&TFramework::Window(Form), &Event);
    QCoreApplication::processEvents();
}

// Dismisses the message box that the next menu command opens, once it is up.
void AnswerNextBox()
{
    QTimer::singleShot(50, [] {
        for (QWidget* Window : QApplication::topLevelWidgets())
            if (auto* Box = qobject_cast<QMessageBox*>(Window); Box && Box->isVisible())
                Box->accept();
    });
}

} // namespace

int main()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    Application->Initialize();
    TScriptedForm* Form = nullptr;
    Application->CreateForm(Form);
    if (!Form)
        return 1;
    Form->Show();
    QCoreApplication::processEvents();

    for (int Round = 0; Round < 3; ++Round) {
        Form->MINew->Click();
        for (int Key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_X, Qt::Key_Y, Qt::Key_Space, Qt::Key_Left,
                        Qt::Key_Up, Qt::Key_A, Qt::Key_5, Qt::Key_Shift, Qt::Key_Control, Qt::Key_F5})
            Press(*Form, Key);
        Press(*Form, Qt::Key_X, Qt::ShiftModifier);
        // A repaint the window system asks for: new buffer, reseeded generator.
        TFramework::Exposed(*Form);
        QCoreApplication::processEvents();
    }
    AnswerNextBox();
    Form->MIInfo->Click();
    AnswerNextBox();
    Form->MIInstructions->Click();
    Form->MIExit->Click();
    const bool Ended = Application->IsTerminated();
    Application->DestroyForms();
    return Ended ? 0 : 2;
}
