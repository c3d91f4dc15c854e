// Menu shortcuts as the framework stores them: a virtual-key code in the low byte plus
// scShift, scCtrl and scAlt. Below both the menus and the key translation, which share it.
#pragma once

#include <string>

#include "Classes.h"

using TShortCut = WORD;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;

// The shortcut a key pressed with these modifiers would be.
TShortCut ShortCutOf(WORD Key, TShiftState Shift);
// The text a menu shows beside its item: "Ctrl+N", "Shift+F5"; empty for a code that
// names no key a menu can show.
std::string ShortCutToText(TShortCut Code);
