// The page objects behind the framework's public classes, reached through TFramework
// (BackEnd.h): for the back end itself, its event loop and its tests.
#pragma once

#include "BackEnd.h"
#include "CanvasSurface.h"
#include "FormWindow.h"
#include "PaintBoxWidget.h"
