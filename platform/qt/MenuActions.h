// The Qt side of menus: the action behind each item, and the menu bar built from a
// main menu.
#pragma once

#include <QAction>
#include <QMenuBar>

#include "Menus.h"

class TMenuAction : public QAction {
public:
    using QAction::QAction;
};

// Fills the bar with the menu's items: a leaf becomes an action owned by the bar, an item
// with items a submenu. Without a menu the bar is hidden.
void FillMenuBar(QMenuBar& Bar, const TMainMenu* Menu);
