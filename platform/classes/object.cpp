// TObject, the metaclass, the class registry and TPersistent.
#include "platform/classes/object.h"

#include <algorithm>
#include <atomic>

#include <mutex>
#include <shared_mutex>
#include <string_view>
#include <unordered_map>

#include "platform/classes/typinfo.h"
#include "platform/rtl/exceptions.h"

namespace {

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// A registered class. A class registered at load is known by its name, the function that
// makes its metaclass, which runs when the class is first looked up (starting a library
// costs no metaclass that nothing asks for), and the image that implements it.
struct ClassEntry {
  std::string_view Name;
  TClass (*Make)() = nullptr;            // nullptr for a class registered as a metaclass
  const void* Image = nullptr;           // the program or library that implements the class
  mutable std::atomic<TClass> Class{nullptr};

  TClass Get() const {
    TClass c = Class.load(std::memory_order_acquire);
    if (!c) {
      c = Make();  // the metaclass is made once (a function-local static)
      Class.store(c, std::memory_order_release);
    }
    return c;
  }
  bool Is(TClass cls) const { return KvSameIdent(Name, cls->ClassName()) && Get() == cls; }
};

struct ClassRegistry {
  std::shared_mutex Lock;
  // The registered classes by name.
  std::unordered_map<std::string_view, std::unique_ptr<ClassEntry>, KvIdentHash, KvIdentEqual> Index;
  // Other libraries' copies of registered names, in load order.
  std::vector<std::unique_ptr<ClassEntry>> Copies;
};

// Takes a name out of the index; another library's copy of it, if one is loaded, takes
// its place.
void Unindex(ClassRegistry& r, std::string_view name) {
  const auto it = r.Index.find(name);
  if (it == r.Index.end()) return;
  r.Index.erase(it);
  const auto copy = std::find_if(r.Copies.begin(), r.Copies.end(),
                                 [&](const auto& c) { return KvSameIdent(c->Name, name); });
  if (copy == r.Copies.end()) return;
  const std::string_view key = (*copy)->Name;
  r.Index.emplace(key, std::move(*copy));
  r.Copies.erase(copy);
}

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
                       const std::type_info& type, const void* image)
    : FName(name), FParent(parent), FFactory(factory), FType(&type), FImage(image) {}

struct KvPropIndex {
  std::unordered_map<std::string_view, const TPropInfo*, KvIdentHash, KvIdentEqual> Props;
};

TMetaClass::~TMetaClass() { delete FPropIndex.load(); }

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
  KvPropIndex* index = FPropIndex.load(std::memory_order_acquire);
  if (!index) {
    // The nearest class's property of a name wins, the first it declares of that name.
    auto made = std::make_unique<KvPropIndex>();
    for (TClass c = this; c; c = c->FParent)
      for (const auto& p : c->FProps) made->Props.try_emplace(p->Name, p.get());
    // Two threads may both make one; the first kept serves both.
    if (FPropIndex.compare_exchange_strong(index, made.get(), std::memory_order_acq_rel))
      index = made.release();
  }
  const auto it = index->Props.find(std::string_view(name));
  return it == index->Props.end() ? nullptr : it->second;
}

const KvMethodRecord* TMetaClass::MethodAddress(const AnsiString& name) const {
  for (TClass c = this; c; c = c->FParent)
    for (const auto& m : c->FMethods)
      if (KvSameIdent(m.Name, name)) return m.Code;
  return nullptr;
}

AnsiString TMetaClass::MethodName(const KvMethodRecord* code) const {
  if (!code) return {};
  for (TClass c = this; c; c = c->FParent)
    for (const auto& m : c->FMethods)
      if (m.Code == code) return m.Name;
  return {};
}

void TMetaClass::AddProp(std::unique_ptr<TPropInfo> prop) {
  FProps.push_back(std::move(prop));
  delete FPropIndex.exchange(nullptr);  // made again with the new property
}

const TDispMemberInfo* TMetaClass::FindDispMember(const AnsiString& name) const {
  for (TClass c = this; c; c = c->FParent)
    for (const auto& m : c->FDispMembers)
      if (KvSameIdent(m->Name, name)) return m.get();
  return nullptr;
}

void TMetaClass::AddDispMember(std::unique_ptr<TDispMemberInfo> member) {
  FDispMembers.push_back(std::move(member));
}

void TMetaClass::AddMethod(AnsiString name, const KvMethodRecord* code) {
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
  static const TMetaClass meta("TObject", nullptr, nullptr, typeid(TObject), KV_THIS_IMAGE);
  return &meta;
}

// ---------------------------------------------------------------------------------------

void RegisterClass(TClass cls) {
  if (!cls) return;
  auto& r = Registry();
  std::unique_lock guard(r.Lock);
  const auto it = r.Index.find(std::string_view(cls->ClassName()));
  if (it != r.Index.end()) {
    if (it->second->Get() == cls) return;
    throw EFilerError("A class named " + cls->ClassName() + " already exists");
  }
  auto entry = std::make_unique<ClassEntry>();
  entry->Name = cls->ClassName();
  entry->Image = cls->Image();
  entry->Class.store(cls);
  r.Index.emplace(entry->Name, std::move(entry));
}

void RegisterClasses(const std::vector<TClass>& classes) {
  for (TClass c : classes) RegisterClass(c);
}

void UnRegisterClass(TClass cls) {
  if (!cls) return;
  auto& r = Registry();
  std::unique_lock guard(r.Lock);
  std::erase_if(r.Copies, [&](const auto& c) { return c->Is(cls); });
  const auto it = r.Index.find(std::string_view(cls->ClassName()));
  if (it != r.Index.end() && it->second->Get() == cls) Unindex(r, cls->ClassName());
}

void UnRegisterClasses(const std::vector<TClass>& classes) {
  for (TClass c : classes) UnRegisterClass(c);
}

namespace {
const ClassEntry* RegisteredEntry(ClassRegistry& r, const AnsiString& name) {
  const auto it = r.Index.find(std::string_view(name));
  return it == r.Index.end() ? nullptr : it->second.get();
}
}  // namespace

TClass GetClass(const AnsiString& name) {
  auto& r = Registry();
  std::shared_lock guard(r.Lock);
  const ClassEntry* e = RegisteredEntry(r, name);
  return e ? e->Get() : nullptr;
}

TClass KvGetClassNear(const AnsiString& name, TClass context) {
  auto& r = Registry();
  std::shared_lock guard(r.Lock);
  const ClassEntry* first = RegisteredEntry(r, name);
  if (!first) return nullptr;
  if (!context || r.Copies.empty()) return first->Get();
  const void* image = context->Image();
  if (first->Image == image) return first->Get();
  for (const auto& c : r.Copies)
    if (KvSameIdent(c->Name, name) && c->Image == image) return c->Get();
  return first->Get();
}

TClass FindClass(const AnsiString& name) {
  TClass c = GetClass(name);
  if (!c) throw EClassNotFound("Class " + name + " not found");
  return c;
}

KvClassRegistration::KvClassRegistration(const char* name, TClass (*make)(), bool registerClass,
                                         const void* image)
    : Name(name), Make(make), Registered(registerClass) {
  if (!Registered) return;
  auto& r = Registry();
  std::unique_lock guard(r.Lock);
  auto entry = std::make_unique<ClassEntry>();
  entry->Name = name;
  entry->Make = make;
  entry->Image = image;
  const auto it = r.Index.find(entry->Name);
  if (it != r.Index.end()) {
    if (it->second->Make == make) return;
    if (it->second->Image != image) {
      // Another library's class of that name: this library's copy.
      r.Copies.push_back(std::move(entry));
      return;
    }
    throw EFilerError(AnsiString("A class named ") + name + " already exists");
  }
  r.Index.emplace(entry->Name, std::move(entry));
}

KvClassRegistration::~KvClassRegistration() {
  if (!Registered) return;
  auto& r = Registry();
  std::unique_lock guard(r.Lock);
  std::erase_if(r.Copies, [&](const auto& c) { return c->Make == Make; });
  const auto it = r.Index.find(std::string_view(Name));
  if (it != r.Index.end() && it->second->Make == Make) Unindex(r, Name);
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
