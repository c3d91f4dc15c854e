// The DIB sections the canvas and the shape stamps draw in.
#include "DibSection.h"

HBITMAP CreateTopDownSection(int Width, int Height, void*& Bits)
{
    BITMAPINFO Info{};
    Info.bmiHeader.biSize = sizeof(Info.bmiHeader);
    Info.bmiHeader.biWidth = Width;
    Info.bmiHeader.biHeight = -Height; // top row first
    Info.bmiHeader.biPlanes = 1;
    Info.bmiHeader.biBitCount = 32;
    Info.bmiHeader.biCompression = BI_RGB;
    Bits = nullptr;
    const HBITMAP Section = CreateDIBSection(nullptr, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
    if (!Section)
        Bits = nullptr;
    return Section;
}
