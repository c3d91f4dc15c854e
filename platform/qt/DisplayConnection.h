// What the game itself must do for its connection to the display server: send a frame's
// requests at once, know which kind of display server it is talking to, and know when
// the connection has broken.
#pragma once

// Sends the requests the window system client has buffered to the display server now.
// Qt 6.4's Wayland client sends them only when the event loop runs, and a cascade keeps
// the loop waiting until it is over: without this, most of its frames never show.
void SendDisplayRequests();

// True when the application runs on Qt's native Wayland platform.
bool OnWayland();

// Looks up the running application's connection for the checks below; ForgetDisplayConnection
// before the application goes. Both from the main thread.
void RememberDisplayConnection();
void ForgetDisplayConnection();

// True once the connection to the X server has broken; false on other platforms. Safe from
// any thread, also from inside Qt's message handler.
bool XConnectionBroken();

// True once the connection to the display server (X or Wayland) has broken. Qt's X client
// reports it only after delivering every event it had read, each of which may cost the
// game a cascade: the game asks at each frame instead. From the main thread only.
bool DisplayConnectionBroken();
