// KvComponentRef: a guarded reference to a component (the role Qt's QPointer plays).
//
// A reference set to a component is cleared the moment that component is freed, before any
// holder's Notification(opRemove) runs, so no holder can ever reach a freed component through
// it, whatever address a later object is given. A reference that belongs to a component (its
// holder) also registers the class library's free notification between holder and target,
// so the holder's Notification override still hears of the removal; the notification is
// withdrawn when the holder's last reference to that target lets go of it. A reference
// without a holder (a desktop, a host, a test) is only cleared.
//
//   KvComponentRef<TPopupMenu> FPopupMenu{this};       // member of a component
//   void SetPopupMenu(TPopupMenu* value) { FPopupMenu = value; }
//   if (TPopupMenu* menu = FPopupMenu) menu->Popup(x, y);
#pragma once

#include "platform/classes/classes.h"

class KV_API KvComponentRefBase {
 public:
  KvComponentRefBase(const KvComponentRefBase&) = delete;
  KvComponentRefBase& operator=(const KvComponentRefBase&) = delete;

  TComponent* Holder() const noexcept { return FHolder; }
  explicit operator bool() const noexcept { return FTarget != nullptr; }

 protected:
  explicit KvComponentRefBase(TComponent* holder) noexcept : FHolder(holder) {}
  ~KvComponentRefBase() { Reset(nullptr); }
  // Points the reference at target (nullptr lets go).
  void Reset(TComponent* target);
  TComponent* Target() const noexcept { return FTarget; }

 private:
  friend class TComponent;
  // Called by the target when it is freed.
  void TargetFreed() noexcept { FTarget = nullptr; }

  TComponent* const FHolder;
  TComponent* FTarget = nullptr;
};

template <class T>
class KvComponentRef : public KvComponentRefBase {
 public:
  // holder: the component the reference belongs to, or nullptr.
  explicit KvComponentRef(TComponent* holder = nullptr) noexcept : KvComponentRefBase(holder) {}

  KvComponentRef& operator=(T* target) {
    Reset(target);
    return *this;
  }
  // Points at the other reference's target; the holder stays this reference's own.
  KvComponentRef& operator=(const KvComponentRef& other) {
    Reset(other.Get());
    return *this;
  }
  T* Get() const noexcept { return static_cast<T*>(Target()); }
  operator T*() const noexcept { return Get(); }
  T* operator->() const noexcept { return Get(); }
};

// The setters' rule "if equal return, assign, react": assigns value to field and answers
// whether it changed, so a setter reads  if (KvChange(FColor, value)) Invalidate();
template <class T, class U>
bool KvChange(T& field, U&& value) {
  if (field == value) return false;
  field = std::forward<U>(value);
  return true;
}
