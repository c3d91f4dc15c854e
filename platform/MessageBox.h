// Message boxes, called the way the desktop this game came from calls them.
#pragma once

struct HWND__;
using HWND = HWND__*;

inline constexpr unsigned MB_OK = 0x0;
inline constexpr int IDOK = 1;

#ifdef _WIN32
// On Windows the game calls user32's own function.
extern "C" __declspec(dllimport) int __stdcall MessageBoxA(HWND Owner, const char* Text, const char* Caption,
                                                           unsigned Type);
#else
// Shows Text under Caption with an OK button and returns when it is dismissed. With no
// owner the box blocks no window: the rest of the program keeps taking input meanwhile.
// Line breaks of any convention (LF, CR, CR LF or LF CR) each start one new line.
int MessageBoxA(HWND Owner, const char* Text, const char* Caption, unsigned Type);
#endif
