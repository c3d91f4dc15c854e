// The window as its shipped form resource builds it, and resources that must be refused:
// the game ends at start-up with a box and a message that names the fault. The loader's own
// refusal is tested over the null back end.
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "BrokenFormResource.h"
#include "FormResource.h"
#include "Resources.h"
#include "WindowTestSupport.h"

namespace {

using ShippedFormResource = ShownFormTest;

TEST_F(ShippedFormResource, BuildsTheMenuWithItsCaptionsAndShortcuts)
{
    ASSERT_NE(Form->MainMenu, nullptr);
    // A null item ends the test here, before the checks below dereference it.
    for (TMenuItem* Item : {Form->MIGame, Form->MINew, Form->N1, Form->MIExit, Form->MIHelp, Form->MIInfo,
                            Form->MIInstructions})
        ASSERT_NE(Item, nullptr);
    EXPECT_EQ(Form->MIGame->Caption(), "&Game");
    EXPECT_EQ(Form->MINew->Caption(), "&New");
    EXPECT_TRUE(Form->N1->IsLine());
    EXPECT_EQ(Form->MIExit->Caption(), "E&xit");
    EXPECT_EQ(Form->MIHelp->Caption(), "Help");
    EXPECT_EQ(Form->MIInfo->Caption(), "Info");
    EXPECT_EQ(Form->MIInstructions->Caption(), "Instructions");
    // 16462 is 16384 + 78, the character code of N, and 16472 is 16384 + 88, that of X. The two
    // checks on the actions show that the number reaches Qt as Ctrl with that letter.
    EXPECT_EQ(Form->MINew->ShortCut(), 16462);
    EXPECT_EQ(Form->MIExit->ShortCut(), 16472);
    EXPECT_EQ(ActionOf(Form->MINew)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_EQ(ActionOf(Form->MIExit)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));

    // The menu bar the player sees: Game (New, a line, Exit) and Help (Info, Instructions).
    const QList<QAction*> Menus = Form->Window()->MenuBar()->actions();
    // The size and the two menus are asserted, not just expected, because the lines after them
    // index the list and follow the pointers.
    ASSERT_EQ(Menus.size(), 2);
    EXPECT_EQ(Menus[0]->text(), "&Game");
    EXPECT_EQ(Menus[1]->text(), "Help");
    ASSERT_NE(Menus[0]->menu(), nullptr);
    ASSERT_NE(Menus[1]->menu(), nullptr);
    // Comparing lists of pointers checks the order, the count and that the menu holds the very
    // actions of the form's items.
    EXPECT_EQ(Menus[0]->menu()->actions(),
              (QList<QAction*>{ActionOf(Form->MINew), ActionOf(Form->N1), ActionOf(Form->MIExit)}));
    EXPECT_TRUE(ActionOf(Form->N1)->isSeparator());
    EXPECT_EQ(ActionOf(Form->N1)->text(), QString()) << "a style draws a separator's text beside its line";
    EXPECT_EQ(Menus[1]->menu()->actions(), (QList<QAction*>{ActionOf(Form->MIInfo), ActionOf(Form->MIInstructions)}));
}

TEST_F(ShippedFormResource, MakesAFixedWindowWhoseClientAreaIsTheBoard)
{
    ASSERT_NE(Form->GlintorbBox, nullptr);
    EXPECT_EQ(Form->Caption(), "Glintorb");
    EXPECT_EQ(Form->BorderStyle(), TFormBorderStyle::bsToolWindow);
    EXPECT_EQ(Form->ClientWidth(), 156);
    EXPECT_EQ(Form->ClientHeight(), 155);
    EXPECT_EQ(Form->Window()->ClientArea()->size(), QSize(156, 155));
    EXPECT_EQ(Form->GlintorbBox->Align(), alClient);
    EXPECT_EQ(QRect(Form->GlintorbBox->Left(), Form->GlintorbBox->Top(), Form->GlintorbBox->Width(),
                    Form->GlintorbBox->Height()),
              QRect(0, 0, 156, 155));
    EXPECT_EQ(Rgb(Form->Color()), Rgb(clBtnFace));
    // FormCreate ran: the board paints every pixel itself.
    EXPECT_TRUE(Form->GlintorbBox->ControlStyle().Contains(csOpaque));
    EXPECT_FALSE(Form->Started);

    TFormWindow* Window = Form->Window();
    EXPECT_EQ(Window->minimumSize(), Window->maximumSize()) << "the window can be resized";
    // Equal minimum and maximum sizes make Qt clamp this request, so the client area must still be
    // 156 x 155 once pending events are handled.
    Window->resize(Window->width() + 100, Window->height() + 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(Window->ClientArea()->size(), QSize(156, 155));
}

TEST_F(ShippedFormResource, BindsTheBoardsTapToMoveTheCursorThereWithOneFrameAndNoResolution)
{
    ASSERT_TRUE(Form->GlintorbBox->OnTap) << "the resource binds no tap handler";
    Form->MINewClick(nullptr);
    const std::string Before = Form->Picture();
    Form->Frames.clear();
    // The centroid of the up triangle over (4, 5), (4, 6) and (5, 6).
    Form->GlintorbBox->OnTap(Form->GlintorbBox, 103, 103.67);
    EXPECT_EQ(Form->CursorX, 4);
    EXPECT_EQ(Form->CursorY, 5);
    EXPECT_TRUE(Form->CursorUp);
    EXPECT_EQ(Form->Frames, "draw") << "a tap only draws, as an arrow key does";
    EXPECT_EQ(Form->Picture(), Before);
}

// This test makes the form itself instead of using the fixture, and reads the position straight
// after CreateForm. It therefore has to call DestroyForms on its own.
TEST(ShippedFormResourcePosition, PlacesTheWindowWhereItWasDesigned)
{
    TestForm* Form = nullptr;
    Application->CreateForm(Form);
    ASSERT_NE(Form, nullptr);
    EXPECT_EQ(Form->Left(), 569);
    EXPECT_EQ(Form->Top(), 304);
    Application->DestroyForms();
}

// Escapes regular expression characters, because EXPECT_EXIT matches the child's error output
// against a pattern. "(TFmGlintorb)" becomes "\(TFmGlintorb\)" and so matches its own brackets
// instead of forming a group.
std::string Literally(const std::string& Text)
{
    std::string Pattern;
    for (const char Character : Text) {
        if (std::string_view(".[]{}()\\*+?^$|").find(Character) != std::string_view::npos)
            Pattern += '\\';
        Pattern += Character;
    }
    return Pattern;
}

// A failed start ends the application for good, so it runs in a child process. The fatal
// error's box is answered as a player would, once it is up.
void StartWithTheBrokenResource()
{
    // Showing a box on the offscreen platform draws a remark of its own about size hints.
    static const QtMessageHandler Previous = qInstallMessageHandler(
        [](QtMsgType Type, const QMessageLogContext& Context, const QString& Text) {
            // Other messages go on to the former handler. Previous is static so that the lambda
            // can use it without a capture, which a plain function pointer requires.
            if (!Text.contains(QLatin1String("propagateSizeHints")))
                Previous(Type, Context, Text);
        });
    // The timer has to run before CreateForm, which does not return while the modal box is open.
    // It fires in the box's own event loop every 20 ms and does nothing until a message box is the
    // active modal widget.
    auto* Answer = new QTimer;
    QObject::connect(Answer, &QTimer::timeout, [] {
        if (auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            Box->accept();
    });
    Answer->start(20);
    TestForm* Form = nullptr;
    Application->CreateForm(Form);
    // The parent process sees only the exit status and the error output, so the state of the
    // application is printed for the pattern to match.
    std::fprintf(stderr, "\nform %s, terminated %d, exit code %d\n", Form ? "made" : "none",
                 Application->IsTerminated(), Application->ExitCode());
    // Leaves at once, without static destructors or exit handlers. The 0 says only that the child
    // got this far; the application's own exit code is in the printed line.
    std::_Exit(0);
}

TEST_P(BrokenFormResource, EndsTheApplicationAtStartUpWithAFailureAndTheMessage)
{
    // "\n+" accepts one or more line ends between the message and the state line, which starts
    // with a newline of its own.
    EXPECT_EXIT(StartWithTheBrokenResource(), ::testing::ExitedWithCode(0),
                Literally("glintorb: the window cannot be built from its form resource: " + Expected()) +
                    "\n+form none, terminated 1, exit code 1");
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Faults, BrokenFormResource, ::testing::ValuesIn(BrokenCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
