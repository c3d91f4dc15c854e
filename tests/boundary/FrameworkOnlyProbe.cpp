// Built only by the boundary test: the same code keeping to the framework's public
// headers. It must build, so the failure of the Qt probe is the Qt include's alone.
#include "Application.h"
#include "Controls.h"
#include "Forms.h"
#include "Graphics.h"
#include "Menus.h"
#include "MessageBox.h"
#include "VirtualKeys.h"

int FrameworkOnlyProbe()
{
    return Application->ExitCode() + VK_LEFT;
}
