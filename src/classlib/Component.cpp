/*
 * Keeps a tree of ownership in which a component lists the ones it owns and points back to its
 * owner; InsertComponent and RemoveComponent change both sides together. Destruction runs down
 * that tree, while a component deleted on its own first takes itself out of its owner's list.
 * Loading and designing are bits of one state byte, and only designing spreads to the owned
 * components.
 */
#include "classlib/Component.h"

#include <algorithm>

#include "classlib/SysUtils.h"

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  FComponentState |= csDestroying;
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    TComponent* last = FComponents.back();
    // Unlinking first clears the child's owner pointer, so its destructor does not come back to
    // change this list.
    RemoveComponent(last);
    delete last;
  }
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  if (name.empty()) return nullptr;
  for (TComponent* c : FComponents)
    if (SameText(c->FName, name)) return c;
  return nullptr;
}

void TComponent::InsertComponent(TComponent* component) {
  if (component->FOwner) component->FOwner->RemoveComponent(component);
  FComponents.push_back(component);
  component->FOwner = this;
  if (InState(csDesigning)) component->SetDesigning(true);
}

void TComponent::RemoveComponent(TComponent* component) {
  auto it = std::find(FComponents.begin(), FComponents.end(), component);
  if (it == FComponents.end()) return;
  FComponents.erase(it);
  component->FOwner = nullptr;
}

void TComponent::SetLoading(bool loading) {
  if (loading)
    FComponentState |= csLoading;
  else
    FComponentState &= static_cast<TComponentState>(~csLoading);
}

void TComponent::SetDesigning(bool designing) {
  if (designing)
    FComponentState |= csDesigning;
  else
    FComponentState &= static_cast<TComponentState>(~csDesigning);
  for (TComponent* c : FComponents) c->SetDesigning(designing);
}

void TComponent::Loaded() { SetLoading(false); }
