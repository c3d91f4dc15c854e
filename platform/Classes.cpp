// Component ownership.
#include "Classes.h"

TComponent::TComponent(TComponent* Owner)
{
    if (Owner)
        Owner->Owned.emplace_back(this);
}

TComponent::~TComponent()
{
    DestroyComponents();
}

void TComponent::DestroyComponents()
{
    // Later components may refer to earlier ones (a menu item to its menu): free newest first.
    while (!Owned.empty()) {
        std::unique_ptr<TComponent> Last = std::move(Owned.back());
        Owned.pop_back();
    }
}
