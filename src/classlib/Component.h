/*
 * Declares the root object type, with a virtual destructor so that deleting through a base pointer
 * works, and the component that owns others through raw pointers. Passing an owner to the
 * constructor hands over the lifetime, so such a component must be created with new. Copying is
 * deleted because two objects would otherwise own the same children.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TObject {
 public:
  virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

// Each value is a separate bit, so one byte can hold several states at once.
enum TComponentStateFlag : std::uint8_t {
  csLoading = 0x01,
  csDesigning = 0x10,
  csDestroying = 0x08,
};
using TComponentState = std::uint8_t;

// Owned components are destroyed with their owner, last created first.
class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return FOwner; }
  const std::string& Name() const { return FName; }
  void SetName(const std::string& name) { FName = name; }
  bool InState(TComponentStateFlag flag) const { return (FComponentState & flag) != 0; }
  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int index) const { return FComponents.at(static_cast<std::size_t>(index)); }
  TComponent* FindComponent(const std::string& name) const;  // without regard to letter case

  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);

  // The stored-layout loader brackets property assignment with these two.
  void SetLoading(bool loading);
  void SetDesigning(bool designing);
  virtual void Loaded();

  std::intptr_t Tag = 0;

 protected:
  void DestroyComponents();

 private:
  TComponent* FOwner = nullptr;
  std::string FName;
  TComponentState FComponentState = 0;
  // Owning pointers in order of insertion.
  std::vector<TComponent*> FComponents;
};
