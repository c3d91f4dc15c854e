// What the game itself must do for its connection to the display server: send a frame's
// requests at once, and know which kind of display server it is talking to.
#pragma once

// Sends the requests the window system client has buffered to the display server now.
// Qt 6.4's Wayland client sends them only when the event loop runs, and a cascade keeps
// the loop waiting until it is over: without this, most of its frames never show.
void SendDisplayRequests();

// True when the application runs on Qt's native Wayland platform.
bool OnWayland();
