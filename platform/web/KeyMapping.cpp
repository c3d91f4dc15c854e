// The tables behind the page's key translation: names a browser gives keys, by
// KeyboardEvent.key for named keys and by KeyboardEvent.code for positions.
#include "KeyMapping.h"

#include <array>
#include <charconv>

#include "VirtualKeys.h"

namespace {

struct TNamedKey {
    std::string_view Name;
    WORD VirtualKey;
};

// Keys with a name of their own, by KeyboardEvent.key.
constexpr std::array<TNamedKey, 34> NamedKeys{{
    {"Backspace", VK_BACK}, {"Tab", VK_TAB}, {"Clear", VK_CLEAR}, {"Enter", VK_RETURN},
    {"Shift", VK_SHIFT}, {"Control", VK_CONTROL}, {"Alt", VK_MENU}, {"AltGraph", VK_MENU},
    {"Pause", VK_PAUSE}, {"CapsLock", VK_CAPITAL}, {"Escape", VK_ESCAPE}, {" ", VK_SPACE},
    {"PageUp", VK_PRIOR}, {"PageDown", VK_NEXT}, {"End", VK_END}, {"Home", VK_HOME},
    {"ArrowLeft", VK_LEFT}, {"ArrowUp", VK_UP}, {"ArrowRight", VK_RIGHT}, {"ArrowDown", VK_DOWN},
    {"PrintScreen", VK_SNAPSHOT}, {"Insert", VK_INSERT}, {"Delete", VK_DELETE}, {"Help", VK_HELP},
    {"Meta", VK_LWIN}, {"OS", VK_LWIN}, {"ContextMenu", VK_APPS}, {"NumLock", VK_NUMLOCK},
    {"ScrollLock", VK_SCROLL},
    // Older browsers' names.
    {"Left", VK_LEFT}, {"Up", VK_UP}, {"Right", VK_RIGHT}, {"Down", VK_DOWN}, {"Esc", VK_ESCAPE},
}};

// Keys by their position on a PC keyboard, by KeyboardEvent.code, for keys whose
// character names no key.
constexpr std::array<TNamedKey, 36> PositionKeys{{
    {"Minus", VK_OEM_MINUS}, {"Equal", VK_OEM_PLUS}, {"BracketLeft", VK_OEM_4},
    {"BracketRight", VK_OEM_6}, {"Semicolon", VK_OEM_1}, {"Quote", VK_OEM_7},
    {"Backquote", VK_OEM_3}, {"Backslash", VK_OEM_5}, {"Comma", VK_OEM_COMMA},
    {"Period", VK_OEM_PERIOD}, {"Slash", VK_OEM_2}, {"IntlBackslash", VK_OEM_102},
    {"Space", VK_SPACE}, {"Enter", VK_RETURN}, {"Tab", VK_TAB}, {"Backspace", VK_BACK},
    {"Escape", VK_ESCAPE}, {"ShiftLeft", VK_SHIFT}, {"ShiftRight", VK_SHIFT},
    {"ControlLeft", VK_CONTROL}, {"ControlRight", VK_CONTROL}, {"AltLeft", VK_MENU},
    {"AltRight", VK_MENU}, {"MetaLeft", VK_LWIN}, {"MetaRight", VK_RWIN}, {"OSLeft", VK_LWIN},
    {"OSRight", VK_RWIN}, {"ContextMenu", VK_APPS}, {"CapsLock", VK_CAPITAL},
    {"NumpadMultiply", VK_MULTIPLY}, {"NumpadAdd", VK_ADD}, {"NumpadSubtract", VK_SUBTRACT},
    {"NumpadDecimal", VK_DECIMAL}, {"NumpadDivide", VK_DIVIDE}, {"NumpadEnter", VK_RETURN},
    {"NumpadComma", VK_DECIMAL},
}};

template <std::size_t Count>
WORD Lookup(const std::array<TNamedKey, Count>& Table, std::string_view Name)
{
    for (const TNamedKey& Entry : Table)
        if (Entry.Name == Name)
            return Entry.VirtualKey;
    return 0;
}

bool IsAsciiLetter(char Character)
{
    return (Character >= 'a' && Character <= 'z') || (Character >= 'A' && Character <= 'Z');
}

// The number after Prefix in Name ("F12" -> 12), or -1.
int NumberAfter(std::string_view Name, std::string_view Prefix)
{
    if (Name.size() <= Prefix.size() || Name.substr(0, Prefix.size()) != Prefix)
        return -1;
    int Number = -1;
    const char* First = Name.data() + Prefix.size();
    const char* Last = Name.data() + Name.size();
    const auto [End, Error] = std::from_chars(First, Last, Number);
    return Error == std::errc() && End == Last ? Number : -1;
}

} // namespace

WORD VirtualKeyFromBrowser(std::string_view Key, std::string_view Code)
{
    // The keypad gives digits by position while Num Lock is on; off, its keys are named.
    const int Keypad = NumberAfter(Code, "Numpad");
    if (Keypad >= 0 && Keypad <= 9 && Key.size() == 1 && Key[0] >= '0' && Key[0] <= '9')
        return static_cast<WORD>(VK_NUMPAD0 + Keypad);
    if (Key.size() == 1 && IsAsciiLetter(Key[0]))
        return static_cast<WORD>(Key[0] & ~0x20); // upper case
    const int Function = NumberAfter(Key, "F");
    if (Function >= 1 && Function <= 24)
        return static_cast<WORD>(VK_F1 + Function - 1);
    // The right-hand modifiers have their own codes, under the same name.
    if (Key == "Meta" || Key == "OS")
        return Code == "MetaRight" || Code == "OSRight" ? VK_RWIN : VK_LWIN;
    if (const WORD Named = Lookup(NamedKeys, Key))
        return Named;
    if (const int Letter = Code.size() == 4 && Code.substr(0, 3) == "Key" ? Code[3] : 0; Letter >= 'A' && Letter <= 'Z')
        return static_cast<WORD>(Letter);
    const int Digit = NumberAfter(Code, "Digit");
    if (Digit >= 0 && Digit <= 9)
        return static_cast<WORD>('0' + Digit);
    const int FunctionAtPosition = NumberAfter(Code, "F");
    if (FunctionAtPosition >= 1 && FunctionAtPosition <= 24)
        return static_cast<WORD>(VK_F1 + FunctionAtPosition - 1);
    if (const WORD AtPosition = Lookup(PositionKeys, Code))
        return AtPosition;
    return VK_NONAME;
}

TShiftState ShiftStateFromBrowser(bool Shift, bool Ctrl, bool Alt)
{
    TShiftState State;
    if (Shift)
        State = State << ssShift;
    if (Ctrl)
        State = State << ssCtrl;
    if (Alt)
        State = State << ssAlt;
    return State;
}
