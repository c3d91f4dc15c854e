// The Windows API for the back end's sources. The framework's public headers come first:
// windows.h defines RGB, GetRValue, MB_OK and every VK_ code as macros, which would
// rewrite their declarations were it read before them.
#pragma once

#include "Graphics.h"
#include "MessageBox.h"
#include "System.h"
#include "VirtualKeys.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// The framework's colour functions from here on; they give the macros' values.
#undef RGB
#undef GetRValue
#undef GetGValue
#undef GetBValue

// A function of a loaded DLL, looked up by name: null where this Windows lacks it.
template <class TFunction>
TFunction* ModuleFunction(HMODULE Module, const char* Name)
{
    if (!Module)
        return nullptr;
    return reinterpret_cast<TFunction*>(reinterpret_cast<void*>(GetProcAddress(Module, Name)));
}
