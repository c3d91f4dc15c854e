// The menu's shortcuts and the two help boxes, driven as a player would: key clicks on
// the active window, and a box read and dismissed while it runs its own event loop.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "WindowTestSupport.h"

namespace {

// Drives a shown form with key clicks and menu actions, then checks what the form and its boxes
// did. The New game cases read the started flag, the board and the window's pixels. The exit case
// runs in a child process, whose printed line and exit code are all the parent can judge. For a
// help box, the triggering call does not return while the box is open, so a timer started
// beforehand finds the box, copies its state into a SeenBox and dismisses it. The expectations
// then run on that copy.
int PixelsUnlike(const QImage& Image, TColor Color)
{
    // Each comparison adds 0 or 1, so a result of 0 means that no pixel differs from the colour.
    int Count = 0;
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X)
            Count += ColorAt(Image, X, Y) != Color;
    return Count;
}

struct NewGameCase {
    const char* Name;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    bool Starts;
};

// Failures name the case, not its bytes.
void PrintTo(const NewGameCase& Case, std::ostream* Out) { *Out << Case.Name; }

class NewGameShortcut : public ShownFormTest, public ::testing::WithParamInterface<NewGameCase> {};

TEST_P(NewGameShortcut, StartsAGameOnlyWithCtrl)
{
    const NewGameCase& Case = GetParam();
    QTest::keyClick(Form->Window(), Case.Key, Case.Modifiers);

    EXPECT_EQ(Form->Started, Case.Starts);
    if (Case.Starts) {
        // The board is the game's own choice here, so only the range is checked: each of the 7 by
        // 9 cells must hold a colour from 1 to 7, and a cell left at 0 fails.
        for (int Column = 0; Column < 7; ++Column)
            for (int Row = 0; Row < 9; ++Row) {
                EXPECT_GE(Form->Board[Column][Row].Color, 1) << Column << ", " << Row;
                EXPECT_LE(Form->Board[Column][Row].Color, 7) << Column << ", " << Row;
            }
        // Comparing the screen with the buffer catches a board that was drawn but not passed on to
        // the window.
        EXPECT_EQ(Form->Screen(), Form->BufferImage()) << "the new board did not reach the window";
    } else {
        EXPECT_EQ(PixelsUnlike(Form->Screen(), Form->Color()), 0) << "something was drawn before New game";
    }
}

const NewGameCase NewGameCases[] = {
    {"CtrlNStartsAGame", Qt::Key_N, Qt::ControlModifier, true},
    {"NAloneIsJustAnotherKey", Qt::Key_N, Qt::NoModifier, false},
    {"ShiftNIsJustAnotherKey", Qt::Key_N, Qt::ShiftModifier, false},
};

INSTANTIATE_TEST_SUITE_P(Keys, NewGameShortcut, ::testing::ValuesIn(NewGameCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Exit ends the application for good, so it runs in a child process that reports what
// it saw.
void CloseWithCtrlX()
{
    TestForm* Form = nullptr;
    // Leaving with code 2 makes the parent's check for code 0 fail, so a form that did not open
    // cannot pass as a clean exit.
    if (!OpenMainForm(Form))
        std::_Exit(2);
    Form->FillBoard(StablePattern);
    Form->Started = true;
    // X without Ctrl turns the cells under the cursor, so the picture from before the key shows
    // whether Ctrl+X was also taken as a turn.
    const std::string Before = Form->Picture();
    QTest::keyClick(Form->Window(), Qt::Key_X, Qt::ControlModifier);
    // The parent cannot see the child's variables. It matches this line against its pattern, so
    // the two texts must change together.
    std::fprintf(stderr, "terminated %d, visible %d, turned %d\n", Application->IsTerminated(),
                 Form->Window()->isVisible(), Form->Picture() != Before);
    // The code is 0 whatever was seen above; a wrong outcome shows only in the printed line.
    std::_Exit(0);
}

TEST(ExitShortcut, CtrlXClosesTheWindowAndEndsTheApplicationWithoutTurning)
{
    EXPECT_EXIT(CloseWithCtrlX(), ::testing::ExitedWithCode(0), "terminated 1, visible 0, turned 0");
}

struct BoxCase {
    const char* Name;
    // A pointer to member, because the table of cases is built before any form exists. The test
    // applies it to its own form with Form->*Case.Item.
    TMenuItem* TFmGlintorb::*Item;
    std::vector<std::string> Lines;
};

void PrintTo(const BoxCase& Case, std::ostream* Out) { *Out << Case.Name; }

// What the box showed, and whether the game took a key while it was open.
struct SeenBox {
    bool Found = false;
    std::string Title;
    std::vector<std::string> Lines;
    bool PlainText = false;
    bool NoIcon = false;
    std::vector<std::string> Buttons;
    bool Ownerless = false;
    bool NoTransientParent = false;
    bool OrdinaryWindow = false;
    bool ClearOfTheGame = false;
    bool Modal = true;
    bool GameWindowEnabled = false;
    bool KeyTaken = false;
    std::string ExtraText;
};

// Gives the first visible message box, or null. Asking for visibility leaves out a box that was
// dismissed but still exists, which the check after OK relies on.
QMessageBox* OpenBox()
{
    for (QWidget* Widget : QApplication::topLevelWidgets())
        if (auto* Box = qobject_cast<QMessageBox*>(Widget); Box && Box->isVisible())
            return Box;
    return nullptr;
}

// Empty lines are kept, so a stray blank line or a newline at the end adds an entry and fails the
// comparison with the expected lines.
std::vector<std::string> LinesOf(const QString& Text)
{
    std::vector<std::string> Lines;
    for (const QString& Line : Text.split(u'\n'))
        Lines.push_back(Line.toStdString());
    return Lines;
}

class HelpBox : public ShownFormTest, public ::testing::WithParamInterface<BoxCase> {
protected:
    void ReadBox(QMessageBox& Box, SeenBox& Seen)
    {
        Seen.Found = true;
        Seen.Title = Box.windowTitle().toStdString();
        Seen.Lines = LinesOf(Box.text());
        // This is the object name Qt itself gives the label that shows the message text. If no
        // label has that name, PlainText stays false.
        const auto* Label = Box.findChild<QLabel*>("qt_msgbox_label");
        // Automatic format also counts as plain, as long as Qt would not take the text for markup.
        Seen.PlainText = Label && Label->text() == Box.text()
                         && (Label->textFormat() == Qt::PlainText
                             || (Label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(Label->text())));
        Seen.NoIcon = Box.icon() == QMessageBox::NoIcon && Box.iconPixmap().isNull();
        // The OK button is recognised by its role, since its caption may vary with language or
        // platform. Any other button is listed by its caption and so shows up in the failure.
        for (QAbstractButton* Button : Box.buttons())
            Seen.Buttons.push_back(Box.standardButton(Button) == QMessageBox::Ok ? "OK"
                                                                                   : Button->text().toStdString());
        Seen.Ownerless = Box.parentWidget() == nullptr;
        Seen.NoTransientParent = Box.windowHandle() && Box.windowHandle()->transientParent() == nullptr;
        // A dialog would be made transient for the whole application on X11.
        Seen.OrdinaryWindow = Box.windowType() == Qt::Window;
        // Frame geometry includes the window decorations, so a box that covers only the game's
        // title bar counts as covering it.
        Seen.ClearOfTheGame = !Box.frameGeometry().intersects(Form->Window()->frameGeometry());
        Seen.Modal = Box.isModal() || QApplication::activeModalWidget() != nullptr;
        Seen.GameWindowEnabled = Form->Window()->isEnabled();
        Seen.ExtraText = (Box.informativeText() + Box.detailedText()).toStdString();
        // Through the window system's path, which holds keys back from a window that a
        // modal box blocks.
        const int X = Form->CursorX;
        const bool Up = Form->CursorUp;
        QTest::keyClick(Form->Window()->windowHandle(), Qt::Key_Right);
        // Either change counts, as a move can flip the cursor as well as shift it: from (2, 4)
        // pointing down, Right leads to (3, 4) pointing up.
        Seen.KeyTaken = Form->CursorX != X || Form->CursorUp != Up;
    }
};

TEST_P(HelpBox, ShowsItsLinesUnderTheGamesTitleAndLeavesTheGameUsable)
{
    const BoxCase& Case = GetParam();
    SeenBox Seen;
    int Tries = 0;
    QTimer Poll;
    Poll.setInterval(10);
    QObject::connect(&Poll, &QTimer::timeout, [&] {
        QMessageBox* Box = OpenBox();
        // The first 299 ticks without a box just wait. The 300th goes on to give up, about 3
        // seconds after the start at 10 ms a tick.
        if (!Box && ++Tries < 300)
            return;
        // Stopped before the box is read, because the key click in ReadBox can run events, and
        // another tick would enter this handler again.
        Poll.stop();
        if (!Box) { // never leave a box behind that would keep the test waiting
            // Closing whatever dialog is open lets the trigger call return. Seen.Found is still
            // false then, and the test fails on that.
            for (QWidget* Widget : QApplication::topLevelWidgets())
                if (qobject_cast<QDialog*>(Widget))
                    Widget->close();
            return;
        }
        // The box must be read while it is open: its visibility, its place and the key the game
        // takes meanwhile mean nothing after the click on OK.
        ReadBox(*Box, Seen);
        if (QAbstractButton* Ok = Box->button(QMessageBox::Ok))
            QTest::mouseClick(Ok, Qt::LeftButton);
        else
            Box->close();
    });
    Poll.start();

    ActionOf((Form->*Case.Item))->trigger(); // returns once the box is dismissed
    // Needed when the trigger returned without a box ever being found, as the timer would
    // otherwise still be running.
    Poll.stop();

    // Stops the test here, since without a box every expectation below would only repeat the same
    // failure.
    ASSERT_TRUE(Seen.Found) << "no message box opened";
    EXPECT_EQ(Seen.Title, "Glintorb");
    EXPECT_EQ(Seen.Lines, Case.Lines);
    EXPECT_TRUE(Seen.PlainText) << "the lines are not shown as plain text";
    EXPECT_EQ(Seen.ExtraText, "");
    EXPECT_TRUE(Seen.NoIcon);
    EXPECT_EQ(Seen.Buttons, std::vector<std::string>{"OK"});
    EXPECT_TRUE(Seen.Ownerless);
    EXPECT_TRUE(Seen.NoTransientParent) << "the box has a transient parent";
    EXPECT_TRUE(Seen.OrdinaryWindow) << "the box is a dialog window";
    EXPECT_TRUE(Seen.ClearOfTheGame) << "the box covers the game's window";
    EXPECT_FALSE(Seen.Modal);
    EXPECT_TRUE(Seen.GameWindowEnabled);
    EXPECT_TRUE(Seen.KeyTaken) << "the game window took no key while the box was open";
    EXPECT_EQ(OpenBox(), nullptr) << "the box is still open after OK";
}

const BoxCase BoxCases[] = {
    {"Info", &TFmGlintorb::MIInfo, {"Glintorb", "by Ondrelle", "Use Y,X & Cursor"}},
    {"Instructions", &TFmGlintorb::MIInstructions,
     {"Y = Left turn", "X = Right turn", "Cursor = Cursor", "Win or Loose disabled!"}},
};

INSTANTIATE_TEST_SUITE_P(Menu, HelpBox, ::testing::ValuesIn(BoxCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
