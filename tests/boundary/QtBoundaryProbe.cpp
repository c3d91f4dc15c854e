// Built only by the boundary test: code that builds on the framework, as the main form and
// the program entry do, and tries to reach Qt. Its build must fail.
#include <QWidget>

#include "Forms.h"

int QtBoundaryProbe()
{
    return sizeof(QWidget) > 0;
}
