// The Qt objects behind the framework's public classes, reached through TFramework (BackEnd.h).
// Internal: for the back end itself and for the window tests and benchmarks that drive or
// read the window directly.
#pragma once

#include "BackEnd.h"
#include "CanvasSurface.h"
#include "FormWindow.h"
#include "MenuActions.h"
#include "PaintBoxWidget.h"
