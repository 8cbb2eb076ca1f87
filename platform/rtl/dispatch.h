// The automation object interfaces a Variant can hold.
//
// IUnknown is intrusively reference counted: AddRef and Release return the new count, and
// the object frees itself when Release brings it to 0. IDispatch marks an automation
// object; the late-bound member calls are added by the automation layer on top of it.
#pragma once

#include <utility>

#include "platform/rtl/types.h"

class KV_API IUnknown {
 public:
  virtual long AddRef() = 0;
  virtual long Release() = 0;

 protected:
  virtual ~IUnknown() = default;
};

class KV_API IDispatch : public IUnknown {
 protected:
  ~IDispatch() override = default;
};

// A counted reference to an interface: copies AddRef, destruction Releases.
template <class T>
class KvInterfacePtr {
 public:
  KvInterfacePtr() = default;
  // Takes a new reference (AddRef) to p.
  KvInterfacePtr(T* p) : FPtr(p) {  // NOLINT: implicit, as the class library's interface types
    if (FPtr) FPtr->AddRef();
  }
  KvInterfacePtr(const KvInterfacePtr& o) : KvInterfacePtr(o.FPtr) {}
  KvInterfacePtr(KvInterfacePtr&& o) noexcept : FPtr(std::exchange(o.FPtr, nullptr)) {}
  ~KvInterfacePtr() { Reset(); }
  KvInterfacePtr& operator=(KvInterfacePtr o) noexcept {
    std::swap(FPtr, o.FPtr);
    return *this;
  }
  void Reset() {
    if (T* p = std::exchange(FPtr, nullptr)) p->Release();
  }
  T* Get() const { return FPtr; }
  T* operator->() const { return FPtr; }
  explicit operator bool() const { return FPtr != nullptr; }
  friend bool operator==(const KvInterfacePtr& a, const KvInterfacePtr& b) { return a.FPtr == b.FPtr; }

 private:
  T* FPtr = nullptr;
};
