// The plain parts every back end shows a menu and a message box with: shortcut text,
// mnemonics, the item a shortcut belongs to, and the lines of a box's text.
#include <gtest/gtest.h>

#include "Menus.h"
#include "MessageLines.h"
#include "ShortCuts.h"
#include "VirtualKeys.h"

namespace {

// Code is a key code with modifier bits added: 16462 is 16384 for Ctrl plus 78 for 'N'.
struct TShortCutTextCase {
    TShortCut Code;
    const char* Text;
};

class ShortCutText : public ::testing::TestWithParam<TShortCutTextCase> {};

// Modifiers come before the key, Ctrl ahead of Alt. A key without a name gives an empty text even
// with a modifier, so no lone "Ctrl+" is shown.
TEST_P(ShortCutText, NamesTheKeyAfterItsModifiers)
{
    EXPECT_EQ(ShortCutToText(GetParam().Code), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(Menu, ShortCutText,
                         ::testing::Values(TShortCutTextCase{16462, "Ctrl+N"}, TShortCutTextCase{16472, "Ctrl+X"},
                                           TShortCutTextCase{scShift | (VK_F1 + 4), "Shift+F5"},
                                           TShortCutTextCase{scCtrl | scAlt | VK_DELETE, "Ctrl+Alt+Del"},
                                           TShortCutTextCase{'7', "7"}, TShortCutTextCase{0, ""},
                                           TShortCutTextCase{scCtrl | VK_NONAME, ""}));

// Each modifier sets its own bit, so the order in the shift state does not matter.
TEST(ShortCutOfKey, AddsEachModifierHeld)
{
    EXPECT_EQ(ShortCutOf('N', TShiftState{ssCtrl}), 16462);
    EXPECT_EQ(ShortCutOf('X', TShiftState{ssCtrl, ssShift}), scCtrl | scShift | 'X');
    EXPECT_EQ(ShortCutOf('X', TShiftState{}), 'X');
}

TEST(Mnemonic, IsTheLetterAfterTheAmpersand)
{
    EXPECT_EQ(MnemonicOf("&Game"), 'G');
    EXPECT_EQ(MnemonicOf("E&xit"), 'X');
    EXPECT_EQ(MnemonicOf("Help"), 0);
    EXPECT_EQ(MnemonicOf("Salt && &Pepper"), 'P');
    EXPECT_EQ(MnemonicOf("Trailing&"), 0);
    EXPECT_EQ(VisibleCaption("E&xit"), "Exit");
    EXPECT_EQ(VisibleCaption("Salt && &Pepper"), "Salt & Pepper");
    EXPECT_EQ(VisibleCaption("Trailing&"), "Trailing");
    // Where the letter stands in the caption as shown, so a back end can underline it.
    EXPECT_EQ(MnemonicPosition("E&xit"), 1);
    EXPECT_EQ(MnemonicPosition("Salt && &Pepper"), 7);
    EXPECT_EQ(MnemonicPosition("&A&B"), 0);
    EXPECT_EQ(MnemonicPosition("Help"), -1);
    EXPECT_EQ(MnemonicPosition("Trailing&"), -1);
}

// The items sit one level below Game, so the search has to descend.
TEST(MenuShortCut, FindsTheLeafThatHasIt)
{
    TMainMenu Menu(nullptr);
    TMenuItem Game(nullptr), New(nullptr), Line(nullptr), Exit(nullptr);
    Game.SetCaption("&Game");
    New.SetShortCut(16462);
    Line.SetCaption("-");
    Exit.SetShortCut(16472);
    Game.Add(&New);
    Game.Add(&Line);
    Game.Add(&Exit);
    Menu.Add(&Game);
    EXPECT_EQ(Menu.FindShortCut(16462), &New);
    EXPECT_EQ(Menu.FindShortCut(16472), &Exit);
    // Exit has Ctrl+X; the bare key must not trigger it.
    EXPECT_EQ(Menu.FindShortCut('X'), nullptr);
    EXPECT_EQ(Menu.FindShortCut(0), nullptr) << "the separator and items without a shortcut have 0";
}

// Lines holds the expected pieces without their line ends.
struct TLinesCase {
    const char* Text;
    std::vector<std::string> Lines;
};

class BoxLines : public ::testing::TestWithParam<TLinesCase> {};

TEST_P(BoxLines, BreakOnceForEachLineEnd)
{
    EXPECT_EQ(MessageLines(GetParam().Text), GetParam().Lines);
}

// Two different end characters in a row, in either order, are one break; the same one twice leaves
// an empty line between. An empty text still gives one empty line.
INSTANTIATE_TEST_SUITE_P(
    Box, BoxLines,
    ::testing::Values(TLinesCase{"Glintorb\n\rby Ondrelle\n\rUse Y,X & Cursor", {"Glintorb", "by Ondrelle", "Use Y,X & Cursor"}},
                      TLinesCase{"a\r\nb", {"a", "b"}}, TLinesCase{"a\nb\rc", {"a", "b", "c"}},
                      TLinesCase{"a\n\nb", {"a", "", "b"}}, TLinesCase{"one", {"one"}}, TLinesCase{"", {""}}));

} // namespace
