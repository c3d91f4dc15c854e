// The page's key translation: browser key names and positions to the game's virtual keys.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "KeyMapping.h"
#include "VirtualKeys.h"

namespace {

// Checks the translation of browser keys with a table and of modifier flags with a few direct
// calls. Each table row pairs a key name and a position code with the virtual key they must give
// together. GoogleTest turns every row into a test of its own, and the row's Why serves twice: as
// the message on failure and, reduced to letters, digits and underscores, as the test's name.
struct TKeyCase {
    const char* Key;
    const char* Code;
    WORD Expected;
    const char* Why;
};

// Rows that share a position show when the key name decides: Numpad7 gives VK_NUMPAD0 + 7 for "7"
// but VK_HOME for "Home". Letters and digits are expected as uppercase characters because their
// virtual-key codes equal the ASCII values.
const TKeyCase KeyCases[] = {
    {"y", "KeyY", 'Y', "a letter by its character"},
    {"Y", "KeyY", 'Y', "a shifted letter is the same key"},
    {"y", "KeyZ", 'Y', "a German layout's Y sits where Z is on a US keyboard"},
    {"z", "KeyY", 'Z', "and its Z where Y is"},
    {"\xd0\xbd", "KeyY", 'Y', "a Cyrillic letter by its position"},
    {"x", "KeyX", 'X', "the right turn"},
    {"n", "KeyN", 'N', "the letter of Ctrl+N"},
    {" ", "Space", VK_SPACE, "Space by its name"},
    {"ArrowLeft", "ArrowLeft", VK_LEFT, "arrow left"},
    {"ArrowRight", "ArrowRight", VK_RIGHT, "arrow right"},
    {"ArrowUp", "ArrowUp", VK_UP, "arrow up"},
    {"ArrowDown", "ArrowDown", VK_DOWN, "arrow down"},
    {"Escape", "CapsLock", VK_ESCAPE, "a named key by its name, wherever the keymap puts it"},
    {"Enter", "NumpadEnter", VK_RETURN, "the keypad's Enter"},
    {"Shift", "ShiftLeft", VK_SHIFT, "Shift alone is a key"},
    {"Control", "ControlRight", VK_CONTROL, "Ctrl alone is a key"},
    {"Alt", "AltLeft", VK_MENU, "Alt alone is a key"},
    {"AltGraph", "AltRight", VK_MENU, "AltGr is Alt"},
    {"Meta", "MetaRight", VK_RWIN, "the right Windows key"},
    {"Meta", "MetaLeft", VK_LWIN, "the left Windows key"},
    {"!", "Digit1", '1', "Shift+1 is still 1"},
    {"&", "Digit1", '1', "so is the French layout's unshifted 1"},
    {"0", "Digit0", '0', "a digit"},
    {"F1", "F1", VK_F1, "F1"},
    {"F12", "F12", VK_F1 + 11, "F12"},
    {"F24", "F24", VK_F1 + 23, "F24"},
    {"7", "Numpad7", VK_NUMPAD0 + 7, "a keypad digit with Num Lock on"},
    {"Home", "Numpad7", VK_HOME, "the keypad's 7 with Num Lock off"},
    {"*", "NumpadMultiply", VK_MULTIPLY, "the keypad's multiply"},
    {"-", "Minus", VK_OEM_MINUS, "minus by position"},
    {"\xc3\xa4", "Quote", VK_OEM_7, "a German umlaut by its position"},
    {"Dead", "BracketLeft", VK_OEM_4, "a dead key by its position"},
    {"<", "IntlBackslash", VK_OEM_102, "the ISO key left of Z"},
    {"Unidentified", "", VK_NONAME, "a key the browser cannot name"},
};

class KeyMapping : public ::testing::TestWithParam<TKeyCase> {};

TEST_P(KeyMapping, GivesTheGamesVirtualKey)
{
    const TKeyCase& Case = GetParam();
    EXPECT_EQ(VirtualKeyFromBrowser(Case.Key, Case.Code), Case.Expected) << Case.Why;
}

// GoogleTest accepts only unique, non-empty names here, so two rows must not have a Why that
// differs in punctuation alone.
INSTANTIATE_TEST_SUITE_P(BrowserKeys, KeyMapping, ::testing::ValuesIn(KeyCases),
                         [](const ::testing::TestParamInfo<TKeyCase>& Info) {
                             std::string Name;
                             // Each run of other characters becomes one underscore, and none is
                             // put at the front: "Shift+1 is still 1" becomes
                             // "Shift_1_is_still_1". The cast keeps isalnum defined for bytes that
                             // are negative as char.
                             for (const char* Letter = Info.param.Why; *Letter; ++Letter)
                                 if (std::isalnum(static_cast<unsigned char>(*Letter)))
                                     Name += *Letter;
                                 else if (!Name.empty() && Name.back() != '_')
                                     Name += '_';
                             return Name;
                         });

// The flags go in as Shift, Ctrl, Alt. Setting the first or second alone would expose a swap of
// those two, and the last call checks that all three combine.
TEST(ShiftState, CarriesEachModifier)
{
    EXPECT_EQ(ShiftStateFromBrowser(false, false, false), TShiftState());
    EXPECT_EQ(ShiftStateFromBrowser(true, false, false), TShiftState({ssShift}));
    EXPECT_EQ(ShiftStateFromBrowser(false, true, false), TShiftState({ssCtrl}));
    EXPECT_EQ(ShiftStateFromBrowser(true, true, true), TShiftState({ssShift, ssCtrl, ssAlt}));
}

} // namespace
