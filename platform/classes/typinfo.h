// Run-time type information: published properties and methods, typed and generic access.
//
// A class publishes its properties and methods in the body of KV_IMPLEMENT_CLASS, one line
// per member, in declared order (inherited members come first in property lists because the
// parent's list is walked first):
//
//   enum TMyAlign { alLeft, alRight, alCenter };          // values 0..n-1
//   KV_ENUM(TMyAlign, alLeft, alRight, alCenter)          // global scope, once per type
//   enum TMyStyle { msBold, msFrame };
//   using TMyStyles = TSet<TMyStyle>;
//   KV_ENUM(TMyStyle, msBold, msFrame)
//   KV_SET(TMyStyles)                                     // names the set type "TMyStyles"
//
//   class TMyLabel : public TComponent {
//     KV_CLASS(TMyLabel, TComponent)
//    public:
//     explicit TMyLabel(TComponent* AOwner);
//     AnsiString GetCaption() const;
//     void SetCaption(const AnsiString& v);
//     TNotifyEvent OnClick;
//     TMyAlign FAlign = alLeft;
//     TMyStyles FStyles;
//     Integer FColor = 0;
//     TFont* GetFont() const;
//     void SetFont(TFont* f);
//     bool IsColorStored() const;
//   };
//
//   // in the .cpp:
//   KV_IMPLEMENT_CLASS(TMyLabel) {
//     r.Prop("Caption", &TMyLabel::GetCaption, &TMyLabel::SetCaption).TypeName("TCaption");
//     r.Prop("Align", &TMyLabel::FAlign).Default(alLeft);
//     r.Prop("Styles", &TMyLabel::FStyles).Default(TMyStyles{});
//     r.Prop("Color", &TMyLabel::FColor).TypeName("TColor").Stored(&TMyLabel::IsColorStored);
//     r.Prop("Font", &TMyLabel::GetFont, &TMyLabel::SetFont);
//     r.Prop("OnClick", &TMyLabel::OnClick);
//     r.Method("LabelClick", &TMyLabel::LabelClick);   // published method, bound by name
//   }
//
// Getters are data members, const member functions or callables taking T*; setters are data
// members, member functions taking the value, callables taking (T*, value), or nullptr for a
// read-only property. A data member given alone is both getter and setter; a getter
// function given alone makes a read-only property. The C++ type decides the kind: integers tkInteger (Int64 tkInt64), bool
// the enumeration Boolean, char tkChar, char16_t tkWChar, float/double/long double tkFloat,
// AnsiString tkLString, WideString tkWString, registered enums tkEnumeration, TSet<E> tkSet,
// pointers to TObject classes tkClass, KvEvent<...> tkMethod, Variant tkVariant. TypeName
// gives a property its declared type name where C++ cannot tell it (TColor, TDateTime,
// TCaption ...); the identifier maps of identmaps.h are keyed by that name.
//
// Default(v) declares the default of an ordinal or set property: the writer leaves a value
// equal to it out. An ordinal property without a declared default is always written; a
// string, float, object, method or variant property is written when it is not empty, zero,
// nil or unassigned. Stored(false) or Stored(&T::IsXStored) controls storing as the class
// library's "stored" directive does.
//
// KV_IMPLEMENT_CLASS also registers the class in the class registry, so that streaming finds
// it by name. KV_IMPLEMENT_CLASS_UNREGISTERED defines the metaclass without registering it.
#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/classes/kvfunction.h"
#include "platform/classes/object.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/types.h"
#include "platform/rtl/variant.h"

enum TTypeKind {
  tkUnknown,
  tkInteger,
  tkChar,
  tkEnumeration,
  tkFloat,
  tkString,
  tkSet,
  tkClass,
  tkMethod,
  tkWChar,
  tkLString,
  tkWString,
  tkVariant,
  tkArray,
  tkRecord,
  tkInterface,
  tkInt64,
  tkDynArray
};

enum TOrdType { otSByte, otUByte, otSWord, otUWord, otSLong, otULong };
enum TFloatType { ftSingle, ftDouble, ftExtended, ftComp, ftCurr };

// The type of a published property.
struct KV_API TTypeInfo {
  TTypeKind Kind = tkUnknown;
  AnsiString Name;
  // Ordinal kinds.
  TOrdType OrdType = otSLong;
  Int64 MinValue = 0;
  Int64 MaxValue = 0;
  // tkEnumeration: the identifiers of values MinValue..MaxValue.
  std::vector<AnsiString> EnumNames;
  // tkSet: the element type.
  const TTypeInfo* CompType = nullptr;
  // tkFloat.
  TFloatType FloatType = ftDouble;
  // tkClass: the declared class (resolved on first use, so that a class may publish a
  // property of its own type).
  TClass (*ClassGetter)() = nullptr;
  // tkMethod: the handler signature an event accepts.
  const std::type_info* MethodSig = nullptr;

  TClass ClassType() const { return ClassGetter ? ClassGetter() : nullptr; }
};
using PTypeInfo = const TTypeInfo*;

// ---------------------------------------------------------------------------------------
// Method values and events.

// A published method's code: how to call it and what it is.
struct KvMethodRecord {
  using Invoker = void (*)();
  Invoker Invoke = nullptr;                 // cast to the typed thunk of the signature
  const std::type_info* Signature = nullptr;  // the handler signature, e.g. void(TObject*)
  const std::type_info* Class = nullptr;    // the class that declares the member
  unsigned char Member[32]{};               // the member function pointer's bytes
  std::size_t MemberSize = 0;
};

// A method value: the code of a published (or bound) method and the object it runs on.
struct TMethod {
  const KvMethodRecord* Code = nullptr;
  TObject* Data = nullptr;
  bool IsEmpty() const noexcept { return Code == nullptr && Data == nullptr; }
  friend bool operator==(const TMethod& a, const TMethod& b) noexcept {
    return a.Code == b.Code && a.Data == b.Data;
  }
};

// The one code record of a member function: the same member always gives the same record,
// so method values compare equal exactly when they name the same method of the same object.
KV_API const KvMethodRecord* KvInternMethod(const KvMethodRecord& proto);

template <class C, class R, class... A>
const KvMethodRecord* KvMethodRecordOf(R (C::*member)(A...)) {
  static_assert(sizeof(member) <= sizeof(KvMethodRecord::Member));
  KvMethodRecord proto;
  using Thunk = R (*)(const KvMethodRecord*, TObject*, A...);
  Thunk thunk = [](const KvMethodRecord* rec, TObject* self, A... args) -> R {
    R (C::*m)(A...);
    std::memcpy(&m, rec->Member, sizeof(m));
    return (static_cast<C*>(self)->*m)(std::forward<A>(args)...);
  };
  proto.Invoke = reinterpret_cast<KvMethodRecord::Invoker>(thunk);
  proto.Signature = &typeid(R(A...));
  proto.Class = &typeid(C);
  std::memcpy(proto.Member, &member, sizeof(member));
  proto.MemberSize = sizeof(member);
  return KvInternMethod(proto);
}

template <class Sig>
class KvEvent;

// An event property value: a method value with a typed signature. Empty by default; calling
// an empty event does nothing (and gives a value-initialised result).
//
//   btnOk->OnClick = TNotifyEvent(this, &TfrmMain::btnOkClick);
//   if (btnOk->OnClick) btnOk->OnClick(btnOk);
template <class R, class... A>
class KvEvent<R(A...)> {
 public:
  using Signature = R(A...);
  KvEvent() = default;
  KvEvent(std::nullptr_t) {}  // NOLINT: an empty event reads as nil
  template <class C, class B>
    requires std::is_base_of_v<B, C> && std::is_base_of_v<TObject, B>
  KvEvent(C* object, R (B::*member)(A...))
      : FMethod{KvMethodRecordOf(member), static_cast<TObject*>(static_cast<B*>(object))} {}

  // The method value; and back. FromMethod raises EPropertyError when the method value's
  // signature is not this event's.
  TMethod AsMethod() const noexcept { return FMethod; }
  static bool Accepts(const TMethod& m) noexcept {
    return m.Code == nullptr || *m.Code->Signature == typeid(Signature);
  }
  static KvEvent FromMethod(const TMethod& m) {
    if (!Accepts(m)) throw EPropertyError("Incompatible method signature");
    KvEvent e;
    e.FMethod = m;
    return e;
  }

  bool Assigned() const noexcept { return FMethod.Code != nullptr; }
  explicit operator bool() const noexcept { return Assigned(); }
  TObject* Data() const noexcept { return FMethod.Data; }
  const KvMethodRecord* Code() const noexcept { return FMethod.Code; }

  R operator()(A... args) const {
    if (!Assigned()) {
      if constexpr (std::is_void_v<R>) return;
      else return R{};
    }
    using Thunk = R (*)(const KvMethodRecord*, TObject*, A...);
    auto thunk = reinterpret_cast<Thunk>(FMethod.Code->Invoke);
    return thunk(FMethod.Code, FMethod.Data, std::forward<A>(args)...);
  }

  friend bool operator==(const KvEvent& a, const KvEvent& b) noexcept {
    return a.FMethod == b.FMethod;
  }
  friend bool operator==(const KvEvent& a, std::nullptr_t) noexcept { return !a.Assigned(); }

 private:
  TMethod FMethod;
};

template <class T>
inline constexpr bool KvIsEvent = false;
template <class Sig>
inline constexpr bool KvIsEvent<KvEvent<Sig>> = true;

// ---------------------------------------------------------------------------------------
// Sets of a registered enumeration (up to 64 elements), as the class library's "set of".

template <class E>
class TSet {
 public:
  using Element = E;
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> items) {
    for (E e : items) FBits |= Bit(e);
  }
  static constexpr TSet FromBits(std::uint64_t bits) {
    TSet s;
    s.FBits = bits;
    return s;
  }
  constexpr std::uint64_t Bits() const { return FBits; }
  constexpr bool Contains(E e) const { return (FBits & Bit(e)) != 0; }
  constexpr TSet& Include(E e) { FBits |= Bit(e); return *this; }
  constexpr TSet& Exclude(E e) { FBits &= ~Bit(e); return *this; }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr TSet operator+(TSet o) const { return FromBits(FBits | o.FBits); }
  constexpr TSet operator-(TSet o) const { return FromBits(FBits & ~o.FBits); }
  constexpr TSet operator*(TSet o) const { return FromBits(FBits & o.FBits); }
  friend constexpr bool operator==(TSet a, TSet b) { return a.FBits == b.FBits; }

 private:
  static constexpr std::uint64_t Bit(E e) { return std::uint64_t{1} << static_cast<int>(e); }
  std::uint64_t FBits = 0;
};

template <class T>
inline constexpr bool KvIsSet = false;
template <class E>
inline constexpr bool KvIsSet<TSet<E>> = true;

// ---------------------------------------------------------------------------------------
// The type information of a C++ type.

KV_API PTypeInfo KvMakeEnumType(const char* name, const char* identifiers);
KV_API PTypeInfo KvMakeSetType(const char* name, PTypeInfo element);
KV_API PTypeInfo KvMakeMethodType(const char* name, const std::type_info& signature);
KV_API PTypeInfo KvMakeClassType(const char* name, TClass (*getter)());
// The same type under another declared name (TColor for Integer ...), made once per name.
KV_API PTypeInfo KvNamedType(PTypeInfo base, const char* name);
// The built-in types by name ("Integer", "Boolean", "string" ...).
KV_API PTypeInfo KvBuiltinType(const char* name);

// Each type record and method record belongs to the module (the program or a library) whose
// code asked for it, and points into that module. When a library has been unloaded, the
// records it made go too (FreeLibrary calls this), so that no lookup reaches its code.
KV_API void KvForgetTypesOf(HINSTANCE module);
// How many records the registry holds now.
struct KvTypeRegistrySize {
  std::size_t Types = 0;
  std::size_t Methods = 0;
  bool operator==(const KvTypeRegistrySize&) const = default;
};
KV_API KvTypeRegistrySize KvTypeRegistryNow();

template <class T>
struct KvTypeOf {
  static PTypeInfo Get() {
    if constexpr (std::is_same_v<T, bool>) return KvBuiltinType("Boolean");
    else if constexpr (std::is_same_v<T, char>) return KvBuiltinType("Char");
    else if constexpr (std::is_same_v<T, char16_t>) return KvBuiltinType("WideChar");
    else if constexpr (std::is_same_v<T, std::int8_t>) return KvBuiltinType("Shortint");
    else if constexpr (std::is_same_v<T, std::uint8_t>) return KvBuiltinType("Byte");
    else if constexpr (std::is_same_v<T, std::int16_t>) return KvBuiltinType("Smallint");
    else if constexpr (std::is_same_v<T, std::uint16_t>) return KvBuiltinType("Word");
    else if constexpr (std::is_same_v<T, std::int32_t>) return KvBuiltinType("Integer");
    else if constexpr (std::is_same_v<T, std::uint32_t>) return KvBuiltinType("Cardinal");
    else if constexpr (std::is_same_v<T, std::int64_t>) return KvBuiltinType("Int64");
    else if constexpr (std::is_same_v<T, float>) return KvBuiltinType("Single");
    else if constexpr (std::is_same_v<T, double>) return KvBuiltinType("Double");
    else if constexpr (std::is_same_v<T, long double>) return KvBuiltinType("Extended");
    else if constexpr (std::is_same_v<T, AnsiString>) return KvBuiltinType("string");
    else if constexpr (std::is_same_v<T, WideString>) return KvBuiltinType("WideString");
    else if constexpr (std::is_same_v<T, Variant>) return KvBuiltinType("Variant");
    else if constexpr (KvIsSet<T>) {
      static const PTypeInfo t =
          KvMakeSetType(nullptr, KvTypeOf<typename T::Element>::Get());
      return t;
    } else if constexpr (KvIsEvent<T>) {
      static const PTypeInfo t = KvMakeMethodType("TMethod", typeid(typename T::Signature));
      return t;
    } else if constexpr (std::is_pointer_v<T> &&
                         std::is_base_of_v<TObject, std::remove_pointer_t<T>>) {
      using C = std::remove_cv_t<std::remove_pointer_t<T>>;
      static const PTypeInfo t = KvMakeClassType(C::KvClassName, &C::StaticClass);
      return t;
    } else {
      static_assert(!std::is_enum_v<T>, "register the enumeration with KV_ENUM");
      static_assert(std::is_enum_v<T>, "this C++ type cannot be a published property");
      return nullptr;
    }
  }
};

// Registers an enumeration type: its name and its identifiers, for values 0..n-1.
#define KV_ENUM(Type, ...) KV_ENUM_NAMED(Type, #Type, __VA_ARGS__)
#define KV_ENUM_NAMED(Type, Name, ...)                                      \
  template <>                                                               \
  struct KvTypeOf<Type> {                                                   \
    static PTypeInfo Get() {                                                \
      static const PTypeInfo t = KvMakeEnumType(Name, #__VA_ARGS__);        \
      return t;                                                             \
    }                                                                       \
  };
// Gives a set type (TSet<E>) its declared name.
#define KV_SET(Type)                                                        \
  template <>                                                               \
  struct KvTypeOf<Type> {                                                   \
    static PTypeInfo Get() {                                                \
      static const PTypeInfo t =                                            \
          KvMakeSetType(#Type, KvTypeOf<Type::Element>::Get());             \
      return t;                                                             \
    }                                                                       \
  };
// Gives an event type (an alias of KvEvent<...>) its declared name.
#define KV_EVENT_TYPE(Type)                                                 \
  template <>                                                               \
  struct KvTypeOf<Type> {                                                   \
    static PTypeInfo Get() {                                                \
      static const PTypeInfo t = KvMakeMethodType(#Type, typeid(Type::Signature)); \
      return t;                                                             \
    }                                                                       \
  };

// ---------------------------------------------------------------------------------------
// Published properties.

struct KV_API TPropInfo {
  AnsiString Name;
  PTypeInfo PropType = nullptr;
  TClass Owner = nullptr;  // the class that declares it
  bool HasDefault = false;
  Int64 Default = 0;
  bool StoredConst = true;
  KvFunction<bool(TObject*)> StoredFunc;
  bool Writable = true;

  // The accessors of the property's kind (the others stay empty).
  KvFunction<Int64(TObject*)> GetOrd;  // ordinal kinds, sets (bits) and tkInt64
  KvFunction<void(TObject*, Int64)> SetOrd;
  KvFunction<Extended(TObject*)> GetFloat;
  KvFunction<void(TObject*, Extended)> SetFloat;
  KvFunction<AnsiString(TObject*)> GetStr;
  KvFunction<void(TObject*, const AnsiString&)> SetStr;
  KvFunction<WideString(TObject*)> GetWStr;
  KvFunction<void(TObject*, const WideString&)> SetWStr;
  KvFunction<TObject*(TObject*)> GetObj;
  KvFunction<void(TObject*, TObject*)> SetObj;
  KvFunction<TMethod(TObject*)> GetMethod;
  KvFunction<void(TObject*, const TMethod&)> SetMethod;
  KvFunction<Variant(TObject*)> GetVar;
  KvFunction<void(TObject*, const Variant&)> SetVar;

  TTypeKind Kind() const { return PropType ? PropType->Kind : tkUnknown; }
};
using PPropInfo = const TPropInfo*;
using TPropList = std::vector<PPropInfo>;

// ---------------------------------------------------------------------------------------
// Automation members: the members an automation object (TAutoObject, comobj.h) answers to
// when it is called late-bound by name. A class declares them in its KV_IMPLEMENT_CLASS body
// beside its published members:
//
//   KV_IMPLEMENT_CLASS_UNREGISTERED(TSysValidator) {          // peers/sysobj
//     r.DispProp("ProductID", &TSysValidator::FProductID);      // a Variant, read and written
//     r.DispMethod("CheckValue", &TSysValidator::CheckValue);   // Variant CheckValue(KvDispArgs&)
//   }
//   KV_IMPLEMENT_CLASS_UNREGISTERED(KvSysObject) {
//     r.DispProp("VersionType", &KvSysObject::GetVersionType);   // Integer GetVersionType(): read-only
//   }
//
// A method is a member function (or a callable taking T*) of (KvDispArgs&) that returns a
// Variant, another value a Variant holds, or nothing (Unassigned). A property's getter is a
// data member, a const member function without arguments, or a member of (KvDispArgs&) that
// receives the index arguments; its setter is a data member, a member of (const Variant&) or
// of (KvDispArgs&, const Variant&), or nullptr for a read-only property. A data member given
// alone is read and written; a getter function given alone is read-only. Data members may
// be Variant, an integer, bool, a floating-point type, AnsiString or WideString.

class KvDispArgs;  // comobj.h: the arguments of one call

struct KV_API TDispMemberInfo {
  AnsiString Name;
  TClass Owner = nullptr;  // the class that declares it
  KvFunction<Variant(TObject*, KvDispArgs&)> Method;
  KvFunction<Variant(TObject*, KvDispArgs&)> Getter;
  KvFunction<void(TObject*, KvDispArgs&, const Variant&)> Setter;  // empty: read-only
};

// The value of a Variant as the C++ type of a data member.
template <class V>
V KvVariantTo(const Variant& v) {
  if constexpr (std::is_same_v<V, Variant>) return v;
  else if constexpr (std::is_same_v<V, bool>) return v.AsBoolean();
  else if constexpr (std::is_integral_v<V> && sizeof(V) <= sizeof(Integer))
    return static_cast<V>(v.AsInteger());
  else if constexpr (std::is_integral_v<V>) return static_cast<V>(v.AsInt64());
  else if constexpr (std::is_floating_point_v<V>) return static_cast<V>(v.AsDouble());
  else if constexpr (std::is_same_v<V, AnsiString>) return v.AsString();
  else if constexpr (std::is_same_v<V, WideString>) return v.AsWideString();
  else static_assert(std::is_same_v<V, Variant>, "this C++ type cannot be an automation value");
}

// The result of a member call as a Variant (nothing is Unassigned).
template <class F, class... A>
Variant KvInvokeToVariant(F& fn, A&&... args) {
  if constexpr (std::is_void_v<std::invoke_result_t<F&, A...>>) {
    std::invoke(fn, std::forward<A>(args)...);
    return Variant();
  } else {
    return Variant(std::invoke(fn, std::forward<A>(args)...));
  }
}

template <class V>
Int64 KvToOrd(const V& v) {
  if constexpr (KvIsSet<V>) return static_cast<Int64>(v.Bits());
  else return static_cast<Int64>(v);
}
template <class V>
V KvFromOrd(Int64 n) {
  if constexpr (KvIsSet<V>) return V::FromBits(static_cast<std::uint64_t>(n));
  else if constexpr (std::is_same_v<V, bool>) return n != 0;
  else return static_cast<V>(n);
}

template <class T>
class KvPropBuilder {
 public:
  explicit KvPropBuilder(TPropInfo* p) : P(p) {}
  template <class V>
  KvPropBuilder& Default(V v) {
    P->HasDefault = true;
    P->Default = KvToOrd(v);
    return *this;
  }
  KvPropBuilder& NoDefault() {
    P->HasDefault = false;
    return *this;
  }
  KvPropBuilder& Stored(bool stored) {
    P->StoredConst = stored;
    P->StoredFunc = nullptr;
    return *this;
  }
  template <class F>
    requires(!std::is_same_v<F, bool>)
  KvPropBuilder& Stored(F isStored) {
    P->StoredFunc = [isStored](TObject* o) {
      return static_cast<bool>(std::invoke(isStored, static_cast<T*>(o)));
    };
    return *this;
  }
  KvPropBuilder& TypeName(const char* name) {
    P->PropType = KvNamedType(P->PropType, name);
    return *this;
  }

 private:
  TPropInfo* P;
};

// The class a member function pointer belongs to.
template <class M>
struct KvMemberOwner;
template <class C, class R, class... A>
struct KvMemberOwner<R (C::*)(A...)> {
  using type = C;
};

template <class T>
class KvClassBuilder {
 public:
  explicit KvClassBuilder(TMetaClass* meta) : FMeta(meta) {}

  // True when T (a friend, so its own members are in reach) declares Notification itself
  // or inherits one that is not TComponent's. A component class whose Notification cannot
  // be named here has redeclared it out of reach: it counts as overriding.
  static constexpr bool OverridesNotification() {
    if constexpr (!std::is_base_of_v<TComponent, T>) {
      return false;
    } else if constexpr (requires { &T::Notification; }) {
      return !std::is_same_v<typename KvMemberOwner<decltype(&T::Notification)>::type, TComponent>;
    } else {
      return true;
    }
  }

  // A data member alone is read and written; a getter function alone is read-only.
  template <class G>
  KvPropBuilder<T> Prop(const char* name, G getter) {
    if constexpr (std::is_member_object_pointer_v<G>) return Prop(name, getter, getter);
    else return Prop(name, getter, nullptr);
  }

  template <class G, class S>
  KvPropBuilder<T> Prop(const char* name, G getter, S setter) {
    using V = std::remove_cvref_t<std::invoke_result_t<G, T*>>;
    auto p = std::make_unique<TPropInfo>();
    p->Name = name;
    p->PropType = KvTypeOf<V>::Get();
    p->Owner = FMeta;
    auto get = [getter](TObject* o) -> V { return std::invoke(getter, static_cast<T*>(o)); };
    KvFunction<void(TObject*, const V&)> set;
    if constexpr (std::is_same_v<S, std::nullptr_t>) {
      p->Writable = false;
      set = [name = p->Name](TObject*, const V&) {
        throw EPropertyError("Property " + name + " is read-only");
      };
    } else if constexpr (std::is_member_object_pointer_v<S>) {
      set = [setter](TObject* o, const V& v) { std::invoke(setter, static_cast<T*>(o)) = v; };
    } else {
      set = [setter](TObject* o, const V& v) { std::invoke(setter, static_cast<T*>(o), v); };
    }
    if constexpr (std::is_floating_point_v<V>) {
      p->GetFloat = [get](TObject* o) { return static_cast<Extended>(get(o)); };
      p->SetFloat = [set](TObject* o, Extended v) { set(o, static_cast<V>(v)); };
    } else if constexpr (std::is_same_v<V, AnsiString>) {
      p->GetStr = get;
      p->SetStr = set;
    } else if constexpr (std::is_same_v<V, WideString>) {
      p->GetWStr = get;
      p->SetWStr = set;
    } else if constexpr (std::is_pointer_v<V>) {
      p->GetObj = [get](TObject* o) -> TObject* { return get(o); };
      p->SetObj = [set](TObject* o, TObject* v) {
        using C = std::remove_pointer_t<V>;
        C* c = dynamic_cast<C*>(v);
        if (v && !c) throw EPropertyError("Invalid property value");
        set(o, c);
      };
    } else if constexpr (KvIsEvent<V>) {
      p->GetMethod = [get](TObject* o) { return get(o).AsMethod(); };
      p->SetMethod = [set](TObject* o, const TMethod& m) { set(o, V::FromMethod(m)); };
    } else if constexpr (std::is_same_v<V, Variant>) {
      p->GetVar = get;
      p->SetVar = set;
    } else {
      static_assert(std::is_arithmetic_v<V> || std::is_enum_v<V> || KvIsSet<V>);
      p->GetOrd = [get](TObject* o) { return KvToOrd(get(o)); };
      p->SetOrd = [set](TObject* o, Int64 v) { set(o, KvFromOrd<V>(v)); };
    }
    TPropInfo* raw = p.get();
    FMeta->AddProp(std::move(p));
    return KvPropBuilder<T>(raw);
  }

  // A published method, found by name when a form description binds an event to it.
  template <class M>
  KvClassBuilder& Method(const char* name, M member) {
    FMeta->AddMethod(name, KvMethodRecordOf(member));
    return *this;
  }

  // An automation method (see TDispMemberInfo above).
  template <class M>
  KvClassBuilder& DispMethod(const char* name, M method) {
    auto m = NewDispMember(name);
    m->Method = [method](TObject* o, KvDispArgs& a) {
      return KvInvokeToVariant(method, static_cast<T*>(o), a);
    };
    FMeta->AddDispMember(std::move(m));
    return *this;
  }

  // An automation property: a data member alone is read and written, a getter alone is
  // read-only.
  template <class G>
  KvClassBuilder& DispProp(const char* name, G getter) {
    if constexpr (std::is_member_object_pointer_v<G>) return DispProp(name, getter, getter);
    else return DispProp(name, getter, nullptr);
  }

  template <class G, class S>
  KvClassBuilder& DispProp(const char* name, G getter, S setter) {
    auto m = NewDispMember(name);
    if constexpr (std::is_invocable_v<G&, T*, KvDispArgs&>) {
      m->Getter = [getter](TObject* o, KvDispArgs& a) {
        return KvInvokeToVariant(getter, static_cast<T*>(o), a);
      };
    } else {
      m->Getter = [getter](TObject* o, KvDispArgs&) {
        return KvInvokeToVariant(getter, static_cast<T*>(o));
      };
    }
    if constexpr (std::is_same_v<S, std::nullptr_t>) {
      // Read-only: no setter.
    } else if constexpr (std::is_member_object_pointer_v<S>) {
      m->Setter = [setter](TObject* o, KvDispArgs&, const Variant& v) {
        auto& field = std::invoke(setter, static_cast<T*>(o));
        field = KvVariantTo<std::remove_cvref_t<decltype(field)>>(v);
      };
    } else if constexpr (std::is_invocable_v<S&, T*, KvDispArgs&, const Variant&>) {
      m->Setter = [setter](TObject* o, KvDispArgs& a, const Variant& v) {
        std::invoke(setter, static_cast<T*>(o), a, v);
      };
    } else {
      m->Setter = [setter](TObject* o, KvDispArgs&, const Variant& v) {
        std::invoke(setter, static_cast<T*>(o), v);
      };
    }
    FMeta->AddDispMember(std::move(m));
    return *this;
  }

 private:
  std::unique_ptr<TDispMemberInfo> NewDispMember(const char* name) {
    auto m = std::make_unique<TDispMemberInfo>();
    m->Name = name;
    m->Owner = FMeta;
    return m;
  }

  TMetaClass* FMeta;
};

template <class T>
const TMetaClass* KvBuildMetaClass(const char* name) {
  auto* meta = new TMetaClass(name, T::inherited::StaticClass(), KvFactoryFor<T>(), typeid(T), KV_THIS_IMAGE);
  meta->SetOverridesNotification(KvClassBuilder<T>::OverridesNotification() ||
                                 T::inherited::StaticClass()->OverridesNotification());
  KvClassBuilder<T> builder(meta);
  T::KvRegisterMembers(builder);
  return meta;
}

// Registers the class at load and removes it from the registry at unload. The metaclass
// is made when first asked for (StaticClass, or a lookup by name), not at load. Image is the
// image that implements the class (KV_THIS_IMAGE).
struct KV_API KvClassRegistration {
  KvClassRegistration(const char* name, TClass (*make)(), bool registerClass, const void* image);
  ~KvClassRegistration();
  const char* Name;
  TClass (*Make)();
  bool Registered;
};

// Holds a class's metaclass: made on first use, from any thread, and freed with the
// statics of the library that implements the class. It needs no initialisation at load
// (constant-initialised), so a metaclass asked for before its library's statics are set up
// is made all the same.
class KvMetaSlot {
 public:
  constexpr KvMetaSlot() = default;
  ~KvMetaSlot() { delete FMeta; }
  KvMetaSlot(const KvMetaSlot&) = delete;
  KvMetaSlot& operator=(const KvMetaSlot&) = delete;
  template <class T>
  TClass Get(const char* name) {
    std::call_once(FOnce, [&] { FMeta = KvBuildMetaClass<T>(name); });
    return FMeta;
  }

 private:
  std::once_flag FOnce;
  const TMetaClass* FMeta = nullptr;
};

// The metaclass is kept by the library that implements the class and freed when that library
// is unloaded (or the program ends), after the class has left the registry.
#define KV_IMPLEMENT_CLASS_EX(Class, Register)                                          \
  static_assert(KvDeclaresOwnClass<Class>, "KV_IMPLEMENT_CLASS of a class without KV_CLASS"); \
  static constinit KvMetaSlot kvMetaSlot_##Class;                                       \
  TClass Class::StaticClass() { return kvMetaSlot_##Class.Get<Class>(#Class); }          \
  static const KvClassRegistration kvClassRegistration_##Class(#Class, &Class::StaticClass, \
                                                               Register, KV_THIS_IMAGE); \
  void Class::KvRegisterMembers([[maybe_unused]] KvClassBuilder<Class>& r)

#define KV_IMPLEMENT_CLASS(Class) KV_IMPLEMENT_CLASS_EX(Class, true)
#define KV_IMPLEMENT_CLASS_UNREGISTERED(Class) KV_IMPLEMENT_CLASS_EX(Class, false)

// ---------------------------------------------------------------------------------------
// Access by property information or by name. Names are compared ignoring case.

KV_API PPropInfo GetPropInfo(TClass cls, const AnsiString& name);
KV_API PPropInfo GetPropInfo(const TObject* obj, const AnsiString& name);
// All published properties, inherited ones first, each in declared order. A property a
// descendant publishes again keeps its ancestor's place.
KV_API TPropList GetPropList(TClass cls);
KV_API TPropList GetPropList(const TObject* obj);
KV_API bool IsPublishedProp(const TObject* obj, const AnsiString& name);
KV_API bool IsPublishedProp(TClass cls, const AnsiString& name);
// True when the property's kind is kind. Raises EPropertyError for a missing property.
KV_API bool PropIsType(const TObject* obj, const AnsiString& name, TTypeKind kind);
KV_API TTypeKind PropType(const TObject* obj, const AnsiString& name);
// Whether the writer stores the property (its stored directive).
KV_API bool IsStoredProp(TObject* obj, PPropInfo prop);
// True when the property holds its default value (the writer then leaves it out).
KV_API bool IsDefaultPropValue(TObject* obj, PPropInfo prop);

// Typed access. A missing property raises EPropertyError "Unknown property: %s"; a property
// of another kind raises EPropertyError "Invalid property type: %s". Strings convert between
// narrow and wide through the system code page.
KV_API Int64 GetOrdProp(TObject* obj, PPropInfo prop);
KV_API Int64 GetOrdProp(TObject* obj, const AnsiString& name);
KV_API void SetOrdProp(TObject* obj, PPropInfo prop, Int64 value);
KV_API void SetOrdProp(TObject* obj, const AnsiString& name, Int64 value);
KV_API Int64 GetInt64Prop(TObject* obj, PPropInfo prop);
KV_API void SetInt64Prop(TObject* obj, PPropInfo prop, Int64 value);
KV_API AnsiString GetStrProp(TObject* obj, PPropInfo prop);
KV_API AnsiString GetStrProp(TObject* obj, const AnsiString& name);
KV_API void SetStrProp(TObject* obj, PPropInfo prop, const AnsiString& value);
KV_API void SetStrProp(TObject* obj, const AnsiString& name, const AnsiString& value);
KV_API WideString GetWideStrProp(TObject* obj, PPropInfo prop);
KV_API void SetWideStrProp(TObject* obj, PPropInfo prop, const WideString& value);
KV_API Extended GetFloatProp(TObject* obj, PPropInfo prop);
KV_API Extended GetFloatProp(TObject* obj, const AnsiString& name);
KV_API void SetFloatProp(TObject* obj, PPropInfo prop, Extended value);
KV_API void SetFloatProp(TObject* obj, const AnsiString& name, Extended value);
KV_API TObject* GetObjectProp(TObject* obj, PPropInfo prop);
KV_API TObject* GetObjectProp(TObject* obj, const AnsiString& name);
KV_API void SetObjectProp(TObject* obj, PPropInfo prop, TObject* value);
KV_API void SetObjectProp(TObject* obj, const AnsiString& name, TObject* value);
KV_API TMethod GetMethodProp(TObject* obj, PPropInfo prop);
KV_API TMethod GetMethodProp(TObject* obj, const AnsiString& name);
KV_API void SetMethodProp(TObject* obj, PPropInfo prop, const TMethod& value);
KV_API void SetMethodProp(TObject* obj, const AnsiString& name, const TMethod& value);
KV_API Variant GetVariantProp(TObject* obj, PPropInfo prop);
KV_API Variant GetVariantProp(TObject* obj, const AnsiString& name);
KV_API void SetVariantProp(TObject* obj, PPropInfo prop, const Variant& value);
KV_API void SetVariantProp(TObject* obj, const AnsiString& name, const Variant& value);

// Generic access through a Variant, as the class library's GetPropValue/SetPropValue:
// enumerations read as their identifier, sets as their text ("[fsBold,fsItalic]"), other
// ordinals as integers. SetPropValue turns texts into numbers, enumeration identifiers into
// ordinals and set texts into sets; a value that does not fit raises EPropertyConvertError.
KV_API Variant GetPropValue(TObject* obj, const AnsiString& name, bool preferStrings = true);
KV_API void SetPropValue(TObject* obj, const AnsiString& name, const Variant& value);
KV_API void SetPropValue(TObject* obj, PPropInfo prop, const Variant& value);

// Enumerations and sets.
KV_API AnsiString GetEnumName(PTypeInfo type, Int64 value);
// The ordinal of the identifier (ignoring case), -1 when the type has no such identifier.
KV_API Int64 GetEnumValue(PTypeInfo type, const AnsiString& name);
// "[fsBold,fsItalic]" style texts; brackets optional and blanks ignored when reading.
// StringToSet raises EPropertyConvertError "Invalid property element: %s".
KV_API AnsiString SetToString(PPropInfo prop, Int64 value, bool brackets = false);
KV_API AnsiString SetToString(PTypeInfo setType, Int64 value, bool brackets = false);
KV_API Int64 StringToSet(PTypeInfo setType, const AnsiString& text);

// Case-insensitive comparison of identifiers (ASCII letters).
KV_API bool KvSameIdent(std::string_view a, std::string_view b) noexcept;
