// Builds a form from its resource, through the form's public properties alone.
#pragma once

#include "FormResource.h"
#include "Forms.h"

// Makes each component of Root on Form, sets its properties, binds each event to the
// form's handler of that name and fills the form's component fields. Throws
// EResourceError naming what the resource holds and the form does not know.
void LoadForm(TForm& Form, const TResourceObject& Root, TPublishedTable& Published);
