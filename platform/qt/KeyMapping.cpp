// Key translation. Letters follow the keyboard layout's Latin letters and named keys
// (arrows, Return, ...) their names, wherever the keymap puts them; keys that give a
// symbol or a non-Latin letter are read by their position on the keyboard (X11 and
// Wayland report evdev key codes + 8), as the desktop this game came from does, so
// Shift+1 is still '1' and the key under Y on a Cyrillic layout is still 'Y'.
#include "KeyMapping.h"

#include <array>
#include <utility>

namespace {

struct TKeyPair {
    int QtKey;
    WORD VirtualKey;
};

// Keys with a name of their own: read by name, wherever the keymap puts them.
constexpr std::array<TKeyPair, 32> NamedKeys{{
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB}, {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Clear, VK_CLEAR}, {Qt::Key_Return, VK_RETURN}, {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT}, {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},
    {Qt::Key_AltGr, VK_MENU}, {Qt::Key_Pause, VK_PAUSE}, {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_Escape, VK_ESCAPE}, {Qt::Key_Space, VK_SPACE}, {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT}, {Qt::Key_End, VK_END}, {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT}, {Qt::Key_Up, VK_UP}, {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN}, {Qt::Key_Print, VK_SNAPSHOT}, {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE}, {Qt::Key_Help, VK_HELP}, {Qt::Key_Meta, VK_LWIN},
    {Qt::Key_Super_L, VK_LWIN}, {Qt::Key_Super_R, VK_RWIN}, {Qt::Key_Menu, VK_APPS},
    {Qt::Key_NumLock, VK_NUMLOCK}, {Qt::Key_ScrollLock, VK_SCROLL},
}};

// Symbols, for a key whose position is unknown: the symbol says which key it is likely on.
constexpr std::array<TKeyPair, 20> SymbolKeys{{
    {Qt::Key_Semicolon, VK_OEM_1}, {Qt::Key_Equal, VK_OEM_PLUS}, {Qt::Key_Comma, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS}, {Qt::Key_Period, VK_OEM_PERIOD}, {Qt::Key_Slash, VK_OEM_2},
    {Qt::Key_QuoteLeft, VK_OEM_3}, {Qt::Key_BracketLeft, VK_OEM_4},
    {Qt::Key_Backslash, VK_OEM_5}, {Qt::Key_BracketRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7}, {Qt::Key_Less, VK_OEM_102}, {Qt::Key_Greater, VK_OEM_102},
    {Qt::Key_Plus, VK_OEM_PLUS}, {Qt::Key_Colon, VK_OEM_1}, {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Question, VK_OEM_2}, {Qt::Key_AsciiTilde, VK_OEM_3},
    {Qt::Key_BraceLeft, VK_OEM_4}, {Qt::Key_BraceRight, VK_OEM_6},
}};

template <std::size_t Count>
WORD Lookup(const std::array<TKeyPair, Count>& Table, int QtKey)
{
    for (const TKeyPair& Pair : Table)
        if (Pair.QtKey == QtKey)
            return Pair.VirtualKey;
    return 0;
}

template <std::size_t Count>
int QtKeyFor(const std::array<TKeyPair, Count>& Table, WORD VirtualKey)
{
    for (const TKeyPair& Pair : Table)
        if (Pair.VirtualKey == VirtualKey)
            return Pair.QtKey;
    return 0;
}

// Keypad keys when Num Lock gives digits and operators.
constexpr std::array<TKeyPair, 5> KeypadOperators{{
    {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Plus, VK_ADD}, {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Period, VK_DECIMAL}, {Qt::Key_Slash, VK_DIVIDE},
}};

// The main block of a PC keyboard by evdev key code, for keys whose symbol names no key.
WORD VirtualKeyAtPosition(quint32 ScanCode)
{
    if (ScanCode < 8)
        return 0;
    const quint32 Evdev = ScanCode - 8;
    static constexpr std::array<std::pair<quint32, WORD>, 47> Positions{{
        {2, '1'}, {3, '2'}, {4, '3'}, {5, '4'}, {6, '5'}, {7, '6'}, {8, '7'}, {9, '8'},
        {10, '9'}, {11, '0'}, {12, VK_OEM_MINUS}, {13, VK_OEM_PLUS},
        {16, 'Q'}, {17, 'W'}, {18, 'E'}, {19, 'R'}, {20, 'T'}, {21, 'Y'}, {22, 'U'},
        {23, 'I'}, {24, 'O'}, {25, 'P'}, {26, VK_OEM_4}, {27, VK_OEM_6},
        {30, 'A'}, {31, 'S'}, {32, 'D'}, {33, 'F'}, {34, 'G'}, {35, 'H'}, {36, 'J'},
        {37, 'K'}, {38, 'L'}, {39, VK_OEM_1}, {40, VK_OEM_7}, {41, VK_OEM_3},
        {43, VK_OEM_5}, {44, 'Z'}, {45, 'X'}, {46, 'C'}, {47, 'V'}, {48, 'B'},
        {49, 'N'}, {50, 'M'}, {51, VK_OEM_COMMA}, {52, VK_OEM_PERIOD}, {53, VK_OEM_2},
    }};
    for (const auto& [Code, VirtualKey] : Positions)
        if (Code == Evdev)
            return VirtualKey;
    if (Evdev == 86)
        return VK_OEM_102;
    return 0;
}

} // namespace

WORD VirtualKeyFromQt(const QKeyEvent& Event)
{
    const int Key = Event.key();
    const bool Keypad = Event.modifiers().testFlag(Qt::KeypadModifier);
    if (Keypad && Key >= Qt::Key_0 && Key <= Qt::Key_9)
        return static_cast<WORD>(VK_NUMPAD0 + (Key - Qt::Key_0));
    if (Keypad)
        for (const TKeyPair& Pair : KeypadOperators)
            if (Pair.QtKey == Key)
                return Pair.VirtualKey;
    if ((Key >= Qt::Key_A && Key <= Qt::Key_Z) || (Key >= Qt::Key_0 && Key <= Qt::Key_9))
        return static_cast<WORD>(Key); // Qt's codes for these are their upper-case ASCII
    if (Key >= Qt::Key_F1 && Key <= Qt::Key_F24)
        return static_cast<WORD>(VK_F1 + (Key - Qt::Key_F1));
    // Named keys by name: a keymap may put them at any key code.
    if (const WORD Named = Lookup(NamedKeys, Key))
        return Named;
    // A symbol that Shift or the layout produced: the key's position says which key it is.
    if (const WORD AtPosition = VirtualKeyAtPosition(Event.nativeScanCode()))
        return AtPosition;
    if (const WORD Symbol = Lookup(SymbolKeys, Key))
        return Symbol;
    return VK_NONAME;
}

TShiftState ShiftStateFromQt(Qt::KeyboardModifiers Modifiers)
{
    TShiftState Shift;
    if (Modifiers.testFlag(Qt::ShiftModifier))
        Shift = Shift << ssShift;
    if (Modifiers.testFlag(Qt::ControlModifier))
        Shift = Shift << ssCtrl;
    if (Modifiers.testFlag(Qt::AltModifier))
        Shift = Shift << ssAlt;
    return Shift;
}

QKeySequence KeySequenceFromShortCut(TShortCut Code)
{
    const WORD VirtualKey = Code & 0xFF;
    int Key = 0;
    if ((VirtualKey >= 'A' && VirtualKey <= 'Z') || (VirtualKey >= '0' && VirtualKey <= '9'))
        Key = VirtualKey;
    else if (VirtualKey >= VK_F1 && VirtualKey < VK_F1 + 24)
        Key = Qt::Key_F1 + (VirtualKey - VK_F1);
    else if (const int Named = QtKeyFor(NamedKeys, VirtualKey))
        Key = Named;
    else
        Key = QtKeyFor(SymbolKeys, VirtualKey);
    if (Key == 0)
        return QKeySequence();
    int Modifiers = 0;
    if (Code & scShift)
        Modifiers |= Qt::SHIFT;
    if (Code & scCtrl)
        Modifiers |= Qt::CTRL;
    if (Code & scAlt)
        Modifiers |= Qt::ALT;
    return QKeySequence(Key | Modifiers);
}
