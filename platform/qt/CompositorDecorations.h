// Whether the window system draws the windows' title bars, or leaves them to the program.
#pragma once

// False on a Wayland compositor that offers no server-side decorations (weston, mutter):
// there the program draws each window's title bar itself. True everywhere else.
bool WindowSystemDrawsTitleBars();
