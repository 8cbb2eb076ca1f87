// The root of the object model: TObject, its metaclass TClass, the class registry and
// TPersistent.
//
// Every class of the class library (and every class the module streams or looks up by name)
// carries a metaclass: its name, its parent's metaclass, a virtual constructor and its
// run-time type information (published properties and methods, see typinfo.h). A class
// declares itself with KV_CLASS inside its body and defines its metaclass with
// KV_IMPLEMENT_CLASS in one .cpp file:
//
//   class TMyButton : public TButton {
//     KV_CLASS(TMyButton, TButton)
//    public:
//     explicit TMyButton(TComponent* AOwner);
//     ...
//   };
//
//   KV_IMPLEMENT_CLASS(TMyButton) {      // typinfo.h; the body lists the published members
//     r.Prop("Caption", &TMyButton::GetCaption, &TMyButton::SetCaption);
//   }
//
// The virtual constructor picks the class's own constructor: Create(TComponent* owner) for
// components, Create(TCollection*) for collection items, the default constructor otherwise.
// A class without a usable constructor (abstract) cannot be instantiated by name.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <new>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/rtl/types.h"

class TObject;
class TPersistent;
class TComponent;
class TCollection;
class TFiler;
class TMetaClass;
struct TPropInfo;
struct KvMethodRecord;
struct TDispMemberInfo;
struct KvPropIndex;
template <class T>
class KvClassBuilder;

// Hashing and comparing identifiers ignoring the case of ASCII letters, for the maps keyed
// by class, property and identifier names; transparent, so a lookup copies nothing.
struct KvIdentHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept {
    std::size_t h = 14695981039346656037ull;
    for (char c : s) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
      h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return h;
  }
};
struct KvIdentEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      char x = a[i], y = b[i];
      if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
      if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
      if (x != y) return false;
    }
    return true;
  }
};

// A class reference (the class library's "class of TObject").
using TClass = const TMetaClass*;

// Each image (the program and every shared library) has its own hidden __dso_handle, so its
// address names the image the code that takes it is linked into, at no cost.
extern "C" __attribute__((visibility("hidden"))) void* __dso_handle;
#define KV_THIS_IMAGE (static_cast<const void*>(&__dso_handle))

// One published method of a class: its name and the code record a TMethod points at.
struct KvPublishedMethod {
  AnsiString Name;
  const KvMethodRecord* Code = nullptr;
};

class KV_API TMetaClass {
 public:
  using Factory = TObject* (*)(TComponent* owner, TCollection* collection);

  // Image is the image that implements the class (KV_THIS_IMAGE where it is made).
  TMetaClass(const char* name, TClass parent, Factory factory, const std::type_info& type, const void* image);
  ~TMetaClass();
  TMetaClass(const TMetaClass&) = delete;
  TMetaClass& operator=(const TMetaClass&) = delete;

  const AnsiString& ClassName() const noexcept { return FName; }
  // Compares the class name ignoring case, as the class library does.
  bool ClassNameIs(const AnsiString& name) const;
  TClass ClassParent() const noexcept { return FParent; }
  // True when this class is cls or derives from it.
  bool InheritsFrom(TClass cls) const noexcept;
  const std::type_info& TypeId() const noexcept { return *FType; }
  // The image (program or library) that implements the class.
  const void* Image() const noexcept { return FImage; }
  bool IsAbstract() const noexcept { return FFactory == nullptr; }

  // The virtual constructor. owner is handed to a component's constructor, collection to a
  // collection item's. Raises EInvalidOperation for a class that cannot be created by name.
  TObject* Create(TComponent* owner = nullptr, TCollection* collection = nullptr) const;

  // Run-time type information declared by this class itself (not its ancestors), in
  // declared order. GetPropList (typinfo.h) walks the chain with inherited members first.
  const std::vector<std::unique_ptr<TPropInfo>>& OwnProps() const noexcept { return FProps; }
  const std::vector<KvPublishedMethod>& OwnMethods() const noexcept { return FMethods; }
  // Published property by name (ignoring case), searched from this class up its ancestors.
  const TPropInfo* FindProp(const AnsiString& name) const;
  // Published method by name (ignoring case), searched up the chain; nullptr when absent.
  const KvMethodRecord* MethodAddress(const AnsiString& name) const;
  // The name of a published method whose code record is code; empty when there is none.
  AnsiString MethodName(const KvMethodRecord* code) const;

  // Automation members (typinfo.h, called late-bound through comobj.h): those this class
  // declares, and one by name (ignoring case) searched from this class up its ancestors, so
  // a descendant's member of the same name wins.
  const std::vector<std::unique_ptr<TDispMemberInfo>>& OwnDispMembers() const noexcept {
    return FDispMembers;
  }
  const TDispMemberInfo* FindDispMember(const AnsiString& name) const;

  // True when the class or one of its ancestors overrides TComponent::Notification (a
  // component that keeps the default one only passes notifications on to what it owns).
  bool OverridesNotification() const noexcept { return FOverridesNotification; }

  // Used by the registration builder while the metaclass is set up.
  void SetOverridesNotification(bool value) noexcept { FOverridesNotification = value; }
  void AddProp(std::unique_ptr<TPropInfo> prop);
  void AddMethod(AnsiString name, const KvMethodRecord* code);
  void AddDispMember(std::unique_ptr<TDispMemberInfo> member);

 private:
  AnsiString FName;
  TClass FParent;
  Factory FFactory;
  const std::type_info* FType;
  const void* FImage;
  bool FOverridesNotification = false;
  std::vector<std::unique_ptr<TPropInfo>> FProps;
  // The published properties of the class and its ancestors by name, made on first use.
  mutable std::atomic<KvPropIndex*> FPropIndex{nullptr};
  std::vector<KvPublishedMethod> FMethods;
  std::vector<std::unique_ptr<TDispMemberInfo>> FDispMembers;
};

// Chooses the constructor the virtual constructor calls for class T.
template <class T>
constexpr TMetaClass::Factory KvFactoryFor() {
  if constexpr (std::is_abstract_v<T>) {
    return nullptr;
  } else if constexpr (std::is_constructible_v<T, TComponent*>) {
    return [](TComponent* owner, TCollection*) -> TObject* { return new T(owner); };
  } else if constexpr (std::is_constructible_v<T, TCollection*>) {
    return [](TComponent*, TCollection* collection) -> TObject* { return new T(collection); };
  } else if constexpr (std::is_default_constructible_v<T>) {
    return [](TComponent*, TCollection*) -> TObject* { return new T(); };
  } else {
    return nullptr;
  }
}

// Declares the metaclass members of a class; put it first in the class body. It leaves the
// access at private, as at the start of a class body. Class must be the class being declared
// (checked at compile time), and KV_IMPLEMENT_CLASS and the form factories refuse a class
// that has no declaration of its own, which would otherwise answer its parent's metaclass.
#define KV_CLASS(Class, Parent)                                  \
 public:                                                         \
  using inherited = Parent;                                      \
  using KvSelf = Class;                                          \
  [[maybe_unused]] static constexpr const char* KvClassName = #Class; \
  static TClass StaticClass();                                   \
  TClass ClassType() const override {                            \
    static_assert(std::is_same_v<std::remove_cvref_t<decltype(*this)>, Class>, \
                  "KV_CLASS names another class than the one it is declared in"); \
    return StaticClass();                                        \
  }                                                              \
  static void KvRegisterMembers(KvClassBuilder<Class>& r);        \
  friend class KvClassBuilder<Class>;                             \
                                                                 \
 private:

// True when class T declares its own metaclass (KV_CLASS in its body).
template <class T>
inline constexpr bool KvDeclaresOwnClass = std::is_same_v<typename T::KvSelf, T>;

class KV_API TObject {
 public:
  TObject() = default;
  virtual ~TObject();
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;

  using KvSelf = TObject;
  static constexpr const char* KvClassName = "TObject";
  static TClass StaticClass();
  virtual TClass ClassType() const { return StaticClass(); }
  const AnsiString& ClassName() const { return ClassType()->ClassName(); }
  bool ClassNameIs(const AnsiString& name) const { return ClassType()->ClassNameIs(name); }
  TClass ClassParent() const { return ClassType()->ClassParent(); }
  bool InheritsFrom(TClass cls) const { return ClassType()->InheritsFrom(cls); }
  // The published method of this object's class named name (nullptr when absent).
  const KvMethodRecord* MethodAddress(const AnsiString& name) const {
    return ClassType()->MethodAddress(name);
  }
  AnsiString MethodName(const KvMethodRecord* code) const { return ClassType()->MethodName(code); }

  // Runs when the object is freed, while the whole object still exists: before the first
  // destructor of its class chain. Every delete of an object created with new goes through
  // it (Free, FreeAndNil, an owner freeing its components, a plain delete through any base
  // pointer); an object that is not deleted (on the stack, a member) does not run it.
  virtual void BeforeDestruction() {}

  // Deletes the object (the object must have been created with new). Free on nullptr is
  // allowed through the free function FreeAndNil or by checking first, as in the class
  // library; inside destructors and owners, ownership is plain C++ delete.
  void Free() { delete this; }

  // The one way an object is freed: BeforeDestruction on the whole object, then the
  // destructor chain, then the memory (which comes from the global allocator).
  static void* operator new(std::size_t size);
  void operator delete(TObject* obj, std::destroying_delete_t) noexcept;
  // The memory of an object whose constructor failed.
  static void operator delete(void* block) noexcept;
};

// Deletes the object and sets the pointer to nullptr (nothing happens for nullptr).
template <class T>
void FreeAndNil(T*& obj) {
  T* p = obj;
  obj = nullptr;
  delete p;
}

// The class registry: classes known by name to the streaming system (RegisterClass and
// FindClass of the class library). Names are compared ignoring case. Registering a class
// whose name is already registered for that same class is accepted; another class of the
// same name raises EFilerError "A class named %s already exists".
KV_API void RegisterClass(TClass cls);
KV_API void RegisterClasses(const std::vector<TClass>& classes);
KV_API void UnRegisterClass(TClass cls);
KV_API void UnRegisterClasses(const std::vector<TClass>& classes);
// The registered class of that name, or nullptr.
KV_API TClass GetClass(const AnsiString& name);
// Several libraries of the suite, each with its own copy of the same classes, may be loaded
// into one process over this one registry. A class a library registers at load under a
// name that another library's class holds already is kept as that library's copy: GetClass
// still answers the first, KvGetClassNear answers the copy of the library that implements
// context (a form reading its own description gets its own library's classes), and when
// the first library is unloaded a copy takes its place.
KV_API TClass KvGetClassNear(const AnsiString& name, TClass context);
// The registered class of that name; raises EClassNotFound "Class %s not found".
KV_API TClass FindClass(const AnsiString& name);

// A persistent object: it can copy itself from another and stream extra data.
class KV_API TPersistent : public TObject {
  KV_CLASS(TPersistent, TObject)
 public:
  TPersistent() = default;
  ~TPersistent() override;
  // Copies source into this object. The default asks source to AssignTo this object and
  // raises EConvertError "Cannot assign a %s to a %s" when neither side knows how.
  virtual void Assign(TPersistent* source);
  // The owner in the ownership chain (used for names in messages); nullptr by default.
  virtual TPersistent* GetOwner() { return nullptr; }
  // The dotted name path of this object ("Form1.Button1.Font"); the class name by default.
  virtual AnsiString GetNamePath();
  // Declares unpublished data the filer reads and writes (TFiler::DefineProperty).
  virtual void DefineProperties(TFiler* filer) {}

 protected:
  virtual void AssignTo(TPersistent* dest);
};

using TPersistentClass = TClass;
