// The Windows objects behind the framework's public classes, reached through TFramework
// (BackEnd.h). Internal: for the back end itself and for tests and benchmarks that drive or
// read the window directly.
#pragma once

#include "BackEnd.h"
#include "CanvasSurface.h"
#include "FormWindow.h"
#include "PaintBoxWidget.h"
