// Keys through the real window: which rule operation each key runs, told apart by the
// cursor, the board and the frames that follow.
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>

#include "WindowTestSupport.h"

namespace {

struct CursorPlace {
    int X;
    int Y;
    bool Up;
};

enum class Turn { None, Left, Right };

struct KeyCase {
    const char* Name;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    CursorPlace Start;
    CursorPlace End;
    Turn Turned;
    std::string Frames;
};

// Failures name the case, not its bytes.
void PrintTo(const KeyCase& Case, std::ostream* Out) { *Out << Case.Name; }

// A cursor move draws once. A resolution of the stable board runs one cycle: its draw,
// one settle pass (draw, window update, the 100 ms pause), then the key's final draw.
const std::string Moved = "draw";
const std::string Resolved = "draw, draw, update, pause 100, draw";
// QTest presses a held modifier on its own first, and a lone modifier is "any other key".
const std::string AfterModifier = Resolved + ", ";

// Pointing down at (2, 4) the cursor covers A (2, 4), B (3, 4) and C (2, 5).
constexpr CursorPlace Middle{2, 4, false};

// The turn worked out by hand on the form's board, for the expected picture.
void TurnByHand(TestForm& Form, Turn Direction)
{
    auto& A = Form.Board[2][4];
    auto& B = Form.Board[3][4];
    auto& C = Form.Board[2][5];
    const TCell FormerA = A;
    if (Direction == Turn::Left) { // counter-clockwise: A takes B's, B takes C's, C takes A's
        A = B;
        B = C;
        C = FormerA;
    } else if (Direction == Turn::Right) { // clockwise: A takes C's, C takes B's, B takes A's
        A = C;
        C = B;
        B = FormerA;
    }
}

class KeyDispatch : public ShownFormTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyDispatch, RunsTheKeysRuleOperationThenDrawsOnceMore)
{
    const KeyCase& Case = GetParam();
    Form->FillBoard(StablePattern);
    Form->Started = true;
    Form->PlaceCursor(Case.Start.X, Case.Start.Y, Case.Start.Up);
    Form->DrawBoard();
    TurnByHand(*Form, Case.Turned);
    const std::string Expected = Form->Picture();
    Form->FillBoard(StablePattern);
    Form->Frames.clear();

    QTest::keyClick(Form->Window(), Case.Key, Case.Modifiers);

    EXPECT_EQ(Form->CursorX, Case.End.X);
    EXPECT_EQ(Form->CursorY, Case.End.Y);
    EXPECT_EQ(Form->CursorUp, Case.End.Up);
    EXPECT_EQ(Form->Picture(), Expected);
    EXPECT_EQ(Form->Frames, Case.Frames);
    EXPECT_TRUE(Form->Window()->isVisible());
}

const KeyCase KeyCases[] = {
    {"LeftMovesTheCursorLeft", Qt::Key_Left, Qt::NoModifier, Middle, {2, 4, true}, Turn::None, Moved},
    {"RightMovesTheCursorRight", Qt::Key_Right, Qt::NoModifier, Middle, {3, 4, true}, Turn::None, Moved},
    {"UpMovesTheCursorUp", Qt::Key_Up, Qt::NoModifier, Middle, {2, 3, true}, Turn::None, Moved},
    {"DownMovesTheCursorDown", Qt::Key_Down, Qt::NoModifier, Middle, {2, 5, true}, Turn::None, Moved},
    {"LeftBlockedAtTheEdgeStillRedraws", Qt::Key_Left, Qt::NoModifier, {0, 0, false}, {0, 0, false}, Turn::None,
     Moved},
    {"YTurnsLeftAndResolves", Qt::Key_Y, Qt::NoModifier, Middle, Middle, Turn::Left, Resolved},
    {"SpaceTurnsLeftAndResolves", Qt::Key_Space, Qt::NoModifier, Middle, Middle, Turn::Left, Resolved},
    {"XTurnsRightAndResolves", Qt::Key_X, Qt::NoModifier, Middle, Middle, Turn::Right, Resolved},
    {"AnotherLetterOnlyResolves", Qt::Key_A, Qt::NoModifier, Middle, Middle, Turn::None, Resolved},
    {"ADigitOnlyResolves", Qt::Key_5, Qt::NoModifier, Middle, Middle, Turn::None, Resolved},
    {"ShiftAloneOnlyResolves", Qt::Key_Shift, Qt::NoModifier, Middle, Middle, Turn::None, Resolved},
    {"CtrlAloneOnlyResolves", Qt::Key_Control, Qt::NoModifier, Middle, Middle, Turn::None, Resolved},
    {"ShiftLeftMovesLikeLeft", Qt::Key_Left, Qt::ShiftModifier, Middle, {2, 4, true}, Turn::None,
     AfterModifier + Moved},
    {"CtrlRightMovesLikeRight", Qt::Key_Right, Qt::ControlModifier, Middle, {3, 4, true}, Turn::None,
     AfterModifier + Moved},
    {"ShiftYTurnsLeft", Qt::Key_Y, Qt::ShiftModifier, Middle, Middle, Turn::Left, AfterModifier + Resolved},
    {"CtrlYTurnsLeft", Qt::Key_Y, Qt::ControlModifier, Middle, Middle, Turn::Left, AfterModifier + Resolved},
    {"CtrlSpaceTurnsLeft", Qt::Key_Space, Qt::ControlModifier, Middle, Middle, Turn::Left,
     AfterModifier + Resolved},
    {"ShiftXTurnsRight", Qt::Key_X, Qt::ShiftModifier, Middle, Middle, Turn::Right, AfterModifier + Resolved},
};

INSTANTIATE_TEST_SUITE_P(Keys, KeyDispatch, ::testing::ValuesIn(KeyCases),
                         [](const ::testing::TestParamInfo<KeyCase>& Info) { return std::string(Info.param.Name); });

} // namespace
