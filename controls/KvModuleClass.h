// KvModuleClass: the module's control classes known to the class registry by name, so that
// form descriptions can create them.
//
// Every library of the suite that is made of the client library holds its own copy of these
// classes, and one process may load several such libraries over the one shared registry. A
// class is therefore registered while its library is loaded unless a class of that name is
// known already (another library of the suite registered its copy first); the library that
// registered it takes it out again when it is unloaded.
#pragma once

#include "platform/classes/object.h"
#include "platform/classes/typinfo.h"

class KvModuleClassRegistration {
 public:
  explicit KvModuleClassRegistration(TClass cls) : FClass(cls) {
    if (!GetClass(cls->ClassName())) {
      RegisterClass(cls);
      FRegistered = true;
    }
  }
  ~KvModuleClassRegistration() {
    if (FRegistered) UnRegisterClass(FClass);
  }
  KvModuleClassRegistration(const KvModuleClassRegistration&) = delete;
  KvModuleClassRegistration& operator=(const KvModuleClassRegistration&) = delete;

 private:
  TClass FClass;
  bool FRegistered = false;
};

// The class's members, as KV_IMPLEMENT_CLASS declares them, registered as above.
#define KV_IMPLEMENT_MODULE_CLASS(Class)                                                      \
  static const KvModuleClassRegistration kvModuleClass_##Class(Class::StaticClass());         \
  KV_IMPLEMENT_CLASS_UNREGISTERED(Class)
