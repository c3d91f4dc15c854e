// The back end's one kind of DIB section: 32 bits a pixel, top row first, 0x00RRGGBB, so
// that a row of pixels is a row of memory the canvas can write to directly.
#pragma once

#include "WindowsApi.h"

// A new section of Width x Height real pixels, its pixels at Bits; null (and Bits null)
// when Windows cannot make one.
HBITMAP CreateTopDownSection(int Width, int Height, void*& Bits);
