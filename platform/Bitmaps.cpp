// The off-screen bitmap over its back end's surface, alike for every back end: the
// surface's header is the back end's own, found on its include path.
#include "CanvasSurface.h"

TBitmap::TBitmap()
    : SurfaceState(std::make_unique<TCanvasSurface>()),
      CanvasObject(std::make_unique<TCanvas>(*SurfaceState)),
      Canvas(CanvasObject.get())
{
}

TBitmap::~TBitmap() = default;

int TBitmap::Width() const { return SurfaceState->Width(); }
int TBitmap::Height() const { return SurfaceState->Height(); }

void TBitmap::SetWidth(int Value)
{
    SurfaceState->ResizeAsBitmap(Value, SurfaceState->Height());
}

void TBitmap::SetHeight(int Value)
{
    SurfaceState->ResizeAsBitmap(SurfaceState->Width(), Value);
}
