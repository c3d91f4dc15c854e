// Notices when another X client destroys the main form's window (XDestroyWindow, as
// `xdotool windowclose` does). Qt does not, and the game would run on with no window.
#pragma once

// From now on such a destruction ends the application as closing the window does.
void WatchForDestroyedWindow();
