// Colour constants by name, as a form resource writes them.
#include <array>
#include <utility>

#include "Graphics.h"

// Names must match exactly, case included. On false Color keeps the value the caller gave it.
bool IdentToColor(std::string_view Name, TColor& Color)
{
    // The count is part of the type: a new name needs 19 raised as well, and a count set too high
    // would add entries with an empty name.
    static constexpr std::array<std::pair<std::string_view, TColor>, 19> Names{{
        {"clBlack", clBlack}, {"clMaroon", clMaroon}, {"clGreen", clGreen},
        {"clOlive", clOlive}, {"clNavy", clNavy}, {"clPurple", clPurple},
        {"clTeal", clTeal}, {"clGray", clGray}, {"clSilver", clSilver},
        {"clRed", clRed}, {"clLime", clLime}, {"clYellow", clYellow},
        {"clBlue", clBlue}, {"clFuchsia", clFuchsia}, {"clAqua", clAqua},
        {"clWhite", clWhite}, {"clBtnFace", clBtnFace}, {"clWindow", clWindow},
        {"clWindowText", clWindowText},
    }};
    for (const auto& [Ident, Value] : Names)
        if (Ident == Name) {
            Color = Value;
            return true;
        }
    return false;
}
