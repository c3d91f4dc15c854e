// Glintorb: turn three touching bubbles, clear lines of three or more. Program entry.
#include "Application.h"
#include "GlintorbUnit.h"

int main()
{
    Application->Initialize();
    Application->CreateForm(FmGlintorb);
    Application->Run();
    return Application->ExitCode();
}
