// The layout every back end shares: a container keeps its controls, and an alClient
// control fills the client area whenever that or the control changes.
#include "Controls.h"

void TWinControl::InsertControl(TPaintBox* Control)
{
    ControlList.push_back(Control);
    Realign();
}

void TWinControl::Realign()
{
    // Placing a control asks its container to lay out again: once is enough.
    if (Realigning)
        return;
    Realigning = true;
    for (TPaintBox* Control : ControlList)
        if (Control->Align() == alClient)
            Control->SetBounds(0, 0, ClientWidth(), ClientHeight());
    Realigning = false;
}

void TPaintBox::SetAlign(TAlign Value)
{
    AlignValue = Value;
    if (ParentControl)
        ParentControl->Realign();
}

void TPaintBox::SetParent(TWinControl* Parent)
{
    ParentControl = Parent;
    AttachTo(*Parent);
    Parent->InsertControl(this);
}
