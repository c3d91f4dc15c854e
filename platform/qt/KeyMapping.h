// Between Qt's key events and virtual-key codes. Internal to the back end and its tests.
#pragma once

#include <QKeyEvent>
#include <QKeySequence>

#include "Classes.h"
#include "ShortCuts.h"
#include "VirtualKeys.h"

// The virtual-key code of a key press. Keys without one come as VK_NONAME, so no key is
// ever taken for another.
WORD VirtualKeyFromQt(const QKeyEvent& Event);
TShiftState ShiftStateFromQt(Qt::KeyboardModifiers Modifiers);
// An empty sequence for a code that names no key.
QKeySequence KeySequenceFromShortCut(TShortCut Code);
