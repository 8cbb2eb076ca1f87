// ModuleClass: the metaclass of a class that lives in the module library.
//
// KV_IMPLEMENT_MODULE_CLASS(Class) takes the place of KV_IMPLEMENT_CLASS_UNREGISTERED for
// the module's own classes: the same metaclass, kept by the library itself and freed when
// the library is unloaded, so that loading and unloading the module leaves nothing behind.
// The module's classes stay out of the process-wide class registry (a host may load several
// modules whose classes share names).
#pragma once

#include <memory>

#include "platform/classes/typinfo.h"

#define KV_IMPLEMENT_MODULE_CLASS(Class)                                                 \
  TClass Class::StaticClass() {                                                          \
    static const std::unique_ptr<const TMetaClass> meta(KvBuildMetaClass<Class>(#Class)); \
    return meta.get();                                                                   \
  }                                                                                      \
  void Class::KvRegisterMembers([[maybe_unused]] TClassBuilder<Class>& r)
