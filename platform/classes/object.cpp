// TObject, the metaclass, the class registry and TPersistent.
#include "platform/classes/object.h"

#include <algorithm>
#include <mutex>

#include "platform/classes/typinfo.h"
#include "platform/rtl/exceptions.h"

namespace {

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

struct ClassRegistry {
  std::mutex Lock;
  std::vector<TClass> Classes;
};

ClassRegistry& Registry() {
  static ClassRegistry registry;
  return registry;
}

}  // namespace

bool KvSameIdent(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  return true;
}

// ---------------------------------------------------------------------------------------

TMetaClass::TMetaClass(const char* name, TClass parent, Factory factory,
                       const std::type_info& type)
    : FName(name), FParent(parent), FFactory(factory), FType(&type) {}

TMetaClass::~TMetaClass() = default;

bool TMetaClass::ClassNameIs(const AnsiString& name) const { return KvSameIdent(FName, name); }

bool TMetaClass::InheritsFrom(TClass cls) const noexcept {
  for (TClass c = this; c; c = c->FParent)
    if (c == cls) return true;
  return false;
}

TObject* TMetaClass::Create(TComponent* owner, TCollection* collection) const {
  if (!FFactory) throw EInvalidOperation("Cannot create an instance of the class " + FName);
  return FFactory(owner, collection);
}

const TPropInfo* TMetaClass::FindProp(const AnsiString& name) const {
  for (TClass c = this; c; c = c->FParent)
    for (const auto& p : c->FProps)
      if (KvSameIdent(p->Name, name)) return p.get();
  return nullptr;
}

const TMethodRecord* TMetaClass::MethodAddress(const AnsiString& name) const {
  for (TClass c = this; c; c = c->FParent)
    for (const auto& m : c->FMethods)
      if (KvSameIdent(m.Name, name)) return m.Code;
  return nullptr;
}

AnsiString TMetaClass::MethodName(const TMethodRecord* code) const {
  if (!code) return {};
  for (TClass c = this; c; c = c->FParent)
    for (const auto& m : c->FMethods)
      if (m.Code == code) return m.Name;
  return {};
}

void TMetaClass::AddProp(std::unique_ptr<TPropInfo> prop) { FProps.push_back(std::move(prop)); }

const TDispMemberInfo* TMetaClass::FindDispMember(const AnsiString& name) const {
  for (TClass c = this; c; c = c->FParent)
    for (const auto& m : c->FDispMembers)
      if (KvSameIdent(m->Name, name)) return m.get();
  return nullptr;
}

void TMetaClass::AddDispMember(std::unique_ptr<TDispMemberInfo> member) {
  FDispMembers.push_back(std::move(member));
}

void TMetaClass::AddMethod(AnsiString name, const TMethodRecord* code) {
  FMethods.push_back({std::move(name), code});
}

// ---------------------------------------------------------------------------------------

TObject::~TObject() = default;

void* TObject::operator new(std::size_t size) { return ::operator new(size); }

void TObject::operator delete(void* block) noexcept { ::operator delete(block); }

void TObject::operator delete(TObject* obj, std::destroying_delete_t) noexcept {
  if (!obj) return;  // a delete of nullptr may reach here
  // A failure of the object's last work cannot stop it from being freed.
  try {
    obj->BeforeDestruction();
  } catch (...) {
  }
  void* block = dynamic_cast<void*>(obj);  // the start of the most derived object
  obj->~TObject();
  ::operator delete(block);
}

TClass TObject::StaticClass() {
  static const TMetaClass meta("TObject", nullptr, nullptr, typeid(TObject));
  return &meta;
}

// ---------------------------------------------------------------------------------------

void RegisterClass(TClass cls) {
  if (!cls) return;
  auto& r = Registry();
  std::lock_guard<std::mutex> guard(r.Lock);
  for (TClass c : r.Classes) {
    if (c == cls) return;
    if (KvSameIdent(c->ClassName(), cls->ClassName()))
      throw EFilerError("A class named " + cls->ClassName() + " already exists");
  }
  r.Classes.push_back(cls);
}

void RegisterClasses(const std::vector<TClass>& classes) {
  for (TClass c : classes) RegisterClass(c);
}

void UnRegisterClass(TClass cls) {
  auto& r = Registry();
  std::lock_guard<std::mutex> guard(r.Lock);
  std::erase(r.Classes, cls);
}

void UnRegisterClasses(const std::vector<TClass>& classes) {
  for (TClass c : classes) UnRegisterClass(c);
}

TClass GetClass(const AnsiString& name) {
  auto& r = Registry();
  std::lock_guard<std::mutex> guard(r.Lock);
  for (TClass c : r.Classes)
    if (c->ClassNameIs(name)) return c;
  return nullptr;
}

TClass FindClass(const AnsiString& name) {
  TClass c = GetClass(name);
  if (!c) throw EClassNotFound("Class " + name + " not found");
  return c;
}

KvClassRegistration::KvClassRegistration(TClass cls, bool registerClass)
    : Class(cls), Registered(registerClass) {
  if (Registered) RegisterClass(cls);
}

KvClassRegistration::~KvClassRegistration() {
  if (Registered) UnRegisterClass(Class);
}

// ---------------------------------------------------------------------------------------

KV_IMPLEMENT_CLASS(TPersistent) {}

TPersistent::~TPersistent() = default;

void TPersistent::Assign(TPersistent* source) {
  if (!source) throw EConvertError("Cannot assign a nil to a " + ClassName());
  source->AssignTo(this);
}

void TPersistent::AssignTo(TPersistent* dest) {
  throw EConvertError("Cannot assign a " + ClassName() + " to a " + dest->ClassName());
}

AnsiString TPersistent::GetNamePath() { return ClassName(); }
