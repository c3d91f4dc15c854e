// Shortcut codes from keys, and the text a menu shows for them. Back ends that draw their
// own menus or match shortcuts themselves use these, so every platform shows "Ctrl+N".
#include "ShortCuts.h"

#include <array>
#include <string_view>
#include <utility>

#include "VirtualKeys.h"

namespace {

// Names of the keys that are neither letters, digits nor function keys.
constexpr std::array<std::pair<WORD, std::string_view>, 18> KeyNames{{
    {VK_BACK, "Backspace"}, {VK_TAB, "Tab"}, {VK_RETURN, "Enter"}, {VK_ESCAPE, "Esc"},
    {VK_SPACE, "Space"}, {VK_PRIOR, "PgUp"}, {VK_NEXT, "PgDn"}, {VK_END, "End"},
    {VK_HOME, "Home"}, {VK_LEFT, "Left"}, {VK_UP, "Up"}, {VK_RIGHT, "Right"},
    {VK_DOWN, "Down"}, {VK_INSERT, "Ins"}, {VK_DELETE, "Del"}, {VK_OEM_PLUS, "="},
    {VK_OEM_MINUS, "-"}, {VK_OEM_COMMA, ","},
}};

std::string KeyText(WORD Key)
{
    if ((Key >= 'A' && Key <= 'Z') || (Key >= '0' && Key <= '9'))
        return std::string(1, static_cast<char>(Key));
    if (Key >= VK_F1 && Key < VK_F1 + 24)
        return std::string("F").append(std::to_string(Key - VK_F1 + 1));
    for (const auto& [Code, Name] : KeyNames)
        if (Code == Key)
            return std::string(Name);
    return {};
}

} // namespace

TShortCut ShortCutOf(WORD Key, TShiftState Shift)
{
    if (Key > 0xFF)
        return 0;
    TShortCut Code = Key;
    if (Shift.Contains(ssShift))
        Code |= scShift;
    if (Shift.Contains(ssCtrl))
        Code |= scCtrl;
    if (Shift.Contains(ssAlt))
        Code |= scAlt;
    return Code;
}

std::string ShortCutToText(TShortCut Code)
{
    std::string Key = KeyText(Code & 0xFF);
    if (Key.empty())
        return {};
    std::string Text;
    if (Code & scCtrl)
        Text += "Ctrl+";
    if (Code & scShift)
        Text += "Shift+";
    if (Code & scAlt)
        Text += "Alt+";
    return Text + Key;
}
