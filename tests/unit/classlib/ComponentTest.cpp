/*
 * Checks how components own, find and load one another. Probe writes its destruction and the end
 * of its loading into a log that the test holds, so the order of events can be compared even after
 * the objects are gone.
 */
#include <gmock/gmock.h>

#include "classlib/Component.h"

namespace {

struct Probe : TComponent {
  Probe(TComponent* owner, std::vector<std::string>* log, std::string name) : TComponent(owner), log(log) {
    SetName(name);
  }
  ~Probe() override { log->push_back("destroy " + Name()); }
  void Loaded() override {
    TComponent::Loaded();
    log->push_back("loaded " + Name());
  }
  // Not owned; it must outlive the probe, whose destructor writes to it, so the tests declare it
  // first.
  std::vector<std::string>* log;
};

TEST(Component_Ownership, OwnerDestroysItsComponentsLastFirst) {
  std::vector<std::string> log;
  auto* form = new Probe(nullptr, &log, "Form");
  new Probe(form, &log, "Button1");
  new Probe(form, &log, "Button2");
  EXPECT_EQ(form->ComponentCount(), 2);
  // The form's own destructor body runs before that of its base, which destroys the owned
  // components, so "Form" comes first in the log.
  delete form;
  EXPECT_THAT(log, ::testing::ElementsAre("destroy Form", "destroy Button2", "destroy Button1"));
}

TEST(Component_Ownership, DestroyedComponentLeavesItsOwner) {
  std::vector<std::string> log;
  Probe form(nullptr, &log, "Form");
  auto* b = new Probe(&form, &log, "B");
  delete b;
  EXPECT_EQ(form.ComponentCount(), 0);
}

TEST(Component_FindComponent, IgnoresLetterCase) {
  std::vector<std::string> log;
  Probe form(nullptr, &log, "Form");
  auto* b = new Probe(&form, &log, "Button1");
  EXPECT_EQ(form.FindComponent("BUTTON1"), b);
  EXPECT_EQ(form.FindComponent("Button5"), nullptr);
  EXPECT_EQ(form.FindComponent(""), nullptr);
}

TEST(Component_State, DesignStatePassesToNewComponentsAndLoadingEndsInLoaded) {
  std::vector<std::string> log;
  Probe form(nullptr, &log, "Form");
  // Must come before the component is made, as the state is taken over from the owner at that
  // point.
  form.SetDesigning(true);
  auto* b = new Probe(&form, &log, "B");
  EXPECT_TRUE(b->InState(csDesigning));
  b->SetLoading(true);
  EXPECT_TRUE(b->InState(csLoading));
  // TComponent::Loaded clears the loading state; an override that does not call it would leave the
  // state set.
  b->Loaded();
  EXPECT_FALSE(b->InState(csLoading));
  EXPECT_THAT(log, ::testing::ElementsAre("loaded B"));
}

}  // namespace
