// Qt key events to virtual-key codes: the codes the game's key dispatch looks for, keys
// read by their position when their symbol names no key, and no key taken for another.
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "KeyMapping.h"
#include "VirtualKeys.h"

namespace {

// Qt names no Cyrillic keys: it reports such a letter by its upper-case code point.
constexpr int KeyCyrillicEn = 0x041D;

struct MappingCase {
    const char* Name;
    int Key;
    Qt::KeyboardModifiers Modifiers;
    quint32 ScanCode; // X11 and Wayland: evdev code + 8; 0 where the platform gives none
    const char* Text;
    WORD Expected;
};

// Failures name the case, not its bytes.
void PrintTo(const MappingCase& Case, std::ostream* Out) { *Out << Case.Name; }

class KeyMapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(KeyMapping, GivesTheVirtualKeyCodeOfThePressedKey)
{
    const MappingCase& Case = GetParam();
    const QKeyEvent Event(QEvent::KeyPress, Case.Key, Case.Modifiers, Case.ScanCode, 0, 0,
                          QString::fromUtf8(Case.Text));
    EXPECT_EQ(VirtualKeyFromQt(Event), Case.Expected);
}

const MappingCase MappingCases[] = {
    {"LowerCaseLetter", Qt::Key_Y, Qt::NoModifier, 29, "y", 'Y'},
    {"ShiftedLetter", Qt::Key_Y, Qt::ShiftModifier, 29, "Y", 'Y'},
    {"LetterWithoutScanCode", Qt::Key_X, Qt::NoModifier, 0, "x", 'X'},
    {"LetterFollowsTheLayoutNotThePosition", Qt::Key_Z, Qt::NoModifier, 29, "z", 'Z'},
    {"Digit", Qt::Key_0, Qt::NoModifier, 19, "0", '0'},
    {"DigitWithoutScanCode", Qt::Key_7, Qt::NoModifier, 0, "7", '7'},
    {"Space", Qt::Key_Space, Qt::NoModifier, 65, " ", 32},
    {"Left", Qt::Key_Left, Qt::NoModifier, 113, "", 37},
    {"Up", Qt::Key_Up, Qt::NoModifier, 111, "", 38},
    {"Right", Qt::Key_Right, Qt::NoModifier, 114, "", 39},
    {"Down", Qt::Key_Down, Qt::NoModifier, 116, "", 40},
    {"ShiftWithShiftHeld", Qt::Key_Shift, Qt::ShiftModifier, 50, "", 16},
    {"Ctrl", Qt::Key_Control, Qt::ControlModifier, 37, "", 17},
    {"Alt", Qt::Key_Alt, Qt::AltModifier, 64, "", 18},
    {"F1", Qt::Key_F1, Qt::NoModifier, 67, "", 0x70},
    {"F12", Qt::Key_F12, Qt::NoModifier, 96, "", 0x7B},
    {"KeypadDigit", Qt::Key_0, Qt::KeypadModifier, 90, "0", 0x60},
    {"KeypadSeven", Qt::Key_7, Qt::KeypadModifier, 79, "7", 0x67},
    {"KeypadArrowWithNumLockOff", Qt::Key_Left, Qt::KeypadModifier, 83, "", 37},
    // A keymap of its own may put named keys at codes that are digits on a PC keyboard.
    {"NamedKeyAtADigitsPositionIsReadByName", Qt::Key_Left, Qt::NoModifier, 2 + 8, "", 37},
    {"ReturnAtALettersPositionIsReadByName", Qt::Key_Return, Qt::NoModifier, 16 + 8, "\r", 0x0D},
    {"ShiftedSymbolIsReadByItsKey", Qt::Key_Exclam, Qt::ShiftModifier, 2 + 8, "!", '1'},
    {"NonLatinLetterIsReadByItsKey", KeyCyrillicEn, Qt::NoModifier, 21 + 8, "\u043d", 'Y'},
    {"NonLatinLetterWithoutScanCodeHasNoName", KeyCyrillicEn, Qt::NoModifier, 0, "\u043d", VK_NONAME},
    {"SymbolWithoutScanCodeHasNoName", Qt::Key_Exclam, Qt::ShiftModifier, 0, "!", VK_NONAME},
};

INSTANTIATE_TEST_SUITE_P(Keys, KeyMapping, ::testing::ValuesIn(MappingCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
