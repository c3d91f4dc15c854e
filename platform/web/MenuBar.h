// The page's menu bar, built in HTML from a main menu's items.
#pragma once

#include "FormWindow.h"
#include "Menus.h"

// Builds the bar from the menu's items; without a menu the bar is empty.
void FillMenuBar(TFormWindow& Window, const TMainMenu* Menu);
// Runs the item whose element sent this command; nothing for an unknown one.
void RunMenuCommand(const TFormWindow& Window, int Command);
