// Key translation for the page: a browser's KeyboardEvent to the game's virtual-key codes.
// Plain C++, so that it is tested under node without a page.
#pragma once

#include <string_view>

#include "Classes.h"

// Letters follow the layout's Latin letter (KeyboardEvent.key); named keys their name,
// wherever the keymap puts them; every other key its position (KeyboardEvent.code), so
// Shift+1 is still '1' and the key under Y on a Cyrillic layout is still 'Y'.
WORD VirtualKeyFromBrowser(std::string_view Key, std::string_view Code);

TShiftState ShiftStateFromBrowser(bool Shift, bool Ctrl, bool Alt);
