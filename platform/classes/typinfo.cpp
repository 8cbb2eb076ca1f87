// Run-time type information: type records, method records and property access.
#include "platform/classes/typinfo.h"

#include <deque>
#include <map>
#include <mutex>
#include <set>

#include "platform/classes/resources.h"
#include "platform/rtl/codepage.h"

namespace {

// Guards TypeStore. The KvMake* functions, KvNamedType and KvBuiltinType hold it while they add a
// record and fill it in. The mutex is not recursive, so none of them may be called with it already
// held. Being a function-local static, it is constructed on first use and so is ready even for
// metaclasses built during static initialisation.
std::mutex& TypeLock() {
  static std::mutex lock;
  return lock;
}

// The type records, by the module whose code made them. A record points into that module
// (its names, its class getter, its method signature), so the records a library made leave
// with it when it is unloaded (KvForgetTypesOf). Deques keep the records' addresses stable.
struct KvTypeRecords {
  std::map<HINSTANCE, std::deque<TTypeInfo>> ByModule;
  // A type under another declared name, by the record it copies and the name.
  std::map<std::pair<PTypeInfo, AnsiString>, PTypeInfo> Named;
};

KvTypeRecords& TypeStore() {
  static KvTypeRecords store;
  return store;
}

// A new record of the module; call with TypeLock held.
TTypeInfo& NewType(HINSTANCE module) { return TypeStore().ByModule[module].emplace_back(); }

// The module whose code called the platform: the records it asks for are its own.
#define KV_CALLING_MODULE() KvModuleOfAddress(__builtin_return_address(0))

// The method records, by class, member and signature, each with the module whose code it
// calls.
struct KvMethodRecords {
  std::mutex Lock;
  struct Entry {
    std::unique_ptr<KvMethodRecord> Record;
    HINSTANCE Module = nullptr;
  };
  std::map<std::pair<const std::type_info*, std::string>, Entry> Records;
};

KvMethodRecords& MethodStore() {
  static KvMethodRecords store;
  return store;
}

// Strips blanks and control characters from both ends. The result is a view into the argument, so
// the text behind it must outlive the result. The casts keep bytes of 128 and above from comparing
// as negative, and so being stripped, where char is signed.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

[[noreturn]] void UnknownProperty(const AnsiString& name) {
  throw EPropertyError("Unknown property: " + name);
}

[[noreturn]] void InvalidType(PPropInfo prop) {
  throw EPropertyError("Invalid property type: " + (prop->PropType ? prop->PropType->Name
                                                                    : AnsiString("?")));
}

// Lookup step of the by-name overloads: it returns a non-null property or raises EPropertyError,
// so they can pass the result on unchecked. A null object is reported in the same words as a
// missing property.
PPropInfo Need(TObject* obj, const AnsiString& name) {
  if (!obj) throw EPropertyError("Unknown property: " + name);
  PPropInfo p = GetPropInfo(obj, name);
  if (!p) UnknownProperty(name);
  return p;
}

}  // namespace

// ---------------------------------------------------------------------------------------

const KvMethodRecord* KvInternMethod(const KvMethodRecord& proto) {
  auto& store = MethodStore();
  std::lock_guard<std::mutex> guard(store.Lock);
  std::string key(reinterpret_cast<const char*>(proto.Member), proto.MemberSize);
  key += proto.Signature->name();
  auto& slot = store.Records[{proto.Class, key}];
  if (!slot.Record) {
    slot.Record = std::make_unique<KvMethodRecord>(proto);
    // The record's invoker is code of the module that named the member.
    slot.Module = KvModuleOfAddress(reinterpret_cast<const void*>(proto.Invoke));
  }
  return slot.Record.get();
}

PTypeInfo KvMakeEnumType(const char* name, const char* identifiers) {
  const HINSTANCE module = KV_CALLING_MODULE();
  std::lock_guard<std::mutex> guard(TypeLock());
  TTypeInfo& t = NewType(module);
  t.Kind = tkEnumeration;
  t.Name = name;
  std::string_view rest(identifiers);
  while (!rest.empty()) {
    auto comma = rest.find(',');
    t.EnumNames.emplace_back(Trim(rest.substr(0, comma)));
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  t.MinValue = 0;
  t.MaxValue = static_cast<Int64>(t.EnumNames.size()) - 1;
  t.OrdType = t.EnumNames.size() <= 256 ? otUByte : otUWord;
  return &t;
}

PTypeInfo KvMakeSetType(const char* name, PTypeInfo element) {
  const HINSTANCE module = KV_CALLING_MODULE();
  std::lock_guard<std::mutex> guard(TypeLock());
  TTypeInfo& t = NewType(module);
  t.Kind = tkSet;
  t.Name = name ? AnsiString(name) : "set of " + element->Name;
  t.CompType = element;
  t.OrdType = otULong;
  return &t;
}

PTypeInfo KvMakeMethodType(const char* name, const std::type_info& signature) {
  const HINSTANCE module = KV_CALLING_MODULE();
  std::lock_guard<std::mutex> guard(TypeLock());
  TTypeInfo& t = NewType(module);
  t.Kind = tkMethod;
  t.Name = name;
  t.MethodSig = &signature;
  return &t;
}

PTypeInfo KvMakeClassType(const char* name, TClass (*getter)()) {
  const HINSTANCE module = KV_CALLING_MODULE();
  std::lock_guard<std::mutex> guard(TypeLock());
  TTypeInfo& t = NewType(module);
  t.Kind = tkClass;
  t.Name = name;
  t.ClassGetter = getter;
  return &t;
}

PTypeInfo KvNamedType(PTypeInfo base, const char* name) {
  if (KvSameIdent(base->Name, name)) return base;
  const HINSTANCE module = KV_CALLING_MODULE();
  std::lock_guard<std::mutex> guard(TypeLock());
  auto& slot = TypeStore().Named[{base, AnsiString(name)}];
  if (!slot) {
    TTypeInfo& t = NewType(module);
    t = *base;
    t.Name = name;
    slot = &t;
  }
  return slot;
}

PTypeInfo KvBuiltinType(const char* name) {
  static const std::map<AnsiString, PTypeInfo> builtins = [] {
    std::map<AnsiString, PTypeInfo> m;
    // The built-in types are the platform's own.
    const HINSTANCE platform = KvModuleOfAddress(reinterpret_cast<const void*>(&KvBuiltinType));
    auto ord = [&](const char* n, TTypeKind kind, TOrdType ot, Int64 lo, Int64 hi) {
      TTypeInfo& t = NewType(platform);
      t.Kind = kind;
      t.Name = n;
      t.OrdType = ot;
      t.MinValue = lo;
      t.MaxValue = hi;
      m[n] = &t;
      return &t;
    };
    auto flt = [&](const char* n, TFloatType ft) {
      TTypeInfo& t = NewType(platform);
      t.Kind = tkFloat;
      t.Name = n;
      t.FloatType = ft;
      m[n] = &t;
    };
    auto plain = [&](const char* n, TTypeKind kind) {
      TTypeInfo& t = NewType(platform);
      t.Kind = kind;
      t.Name = n;
      m[n] = &t;
    };
    std::lock_guard<std::mutex> guard(TypeLock());
    TTypeInfo* b = ord("Boolean", tkEnumeration, otUByte, 0, 1);
    b->EnumNames = {"False", "True"};
    ord("Char", tkChar, otUByte, 0, 255);
    ord("WideChar", tkWChar, otUWord, 0, 65535);
    ord("Shortint", tkInteger, otSByte, -128, 127);
    ord("Byte", tkInteger, otUByte, 0, 255);
    ord("Smallint", tkInteger, otSWord, -32768, 32767);
    ord("Word", tkInteger, otUWord, 0, 65535);
    ord("Integer", tkInteger, otSLong, INT32_MIN, INT32_MAX);
    ord("Cardinal", tkInteger, otULong, 0, UINT32_MAX);
    ord("Int64", tkInt64, otSLong, INT64_MIN, INT64_MAX);
    flt("Single", ftSingle);
    flt("Double", ftDouble);
    flt("Extended", ftExtended);
    plain("string", tkLString);
    plain("WideString", tkWString);
    plain("Variant", tkVariant);
    return m;
  }();
  auto it = builtins.find(name);
  return it == builtins.end() ? nullptr : it->second;
}

void KvForgetTypesOf(HINSTANCE module) {
  if (!module) return;
  {
    std::lock_guard<std::mutex> guard(TypeLock());
    auto& store = TypeStore();
    if (auto it = store.ByModule.find(module); it != store.ByModule.end()) {
      std::set<PTypeInfo> gone;
      for (const TTypeInfo& t : it->second) gone.insert(&t);
      std::erase_if(store.Named, [&](const auto& n) { return gone.count(n.first.first) || gone.count(n.second); });
      store.ByModule.erase(it);
    }
  }
  auto& methods = MethodStore();
  std::lock_guard<std::mutex> guard(methods.Lock);
  std::erase_if(methods.Records, [&](const auto& m) { return m.second.Module == module; });
}

KvTypeRegistrySize KvTypeRegistryNow() {
  KvTypeRegistrySize size;
  {
    std::lock_guard<std::mutex> guard(TypeLock());
    for (const auto& [module, records] : TypeStore().ByModule) size.Types += records.size();
  }
  auto& methods = MethodStore();
  std::lock_guard<std::mutex> guard(methods.Lock);
  size.Methods = methods.Records.size();
  return size;
}

// ---------------------------------------------------------------------------------------

PPropInfo GetPropInfo(TClass cls, const AnsiString& name) {
  return cls ? cls->FindProp(name) : nullptr;
}

// A null object gives null, which PropType and PropIsType then report as an unknown property.
PPropInfo GetPropInfo(const TObject* obj, const AnsiString& name) {
  return obj ? obj->ClassType()->FindProp(name) : nullptr;
}

// Collects the classes from cls up to the root and walks them backwards, so ancestors come first.
// If a parent publishes A and B and its child publishes B and C, the list is A, the child's B, C.
// The pointers belong to the metaclasses and are valid only as long as those are.
TPropList GetPropList(TClass cls) {
  std::vector<TClass> chain;
  for (TClass c = cls; c; c = c->ClassParent()) chain.push_back(c);
  TPropList list;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    for (const auto& p : (*it)->OwnProps()) {
      auto same = std::find_if(list.begin(), list.end(),
                               [&](PPropInfo q) { return KvSameIdent(q->Name, p->Name); });
      if (same != list.end()) *same = p.get();
      else list.push_back(p.get());
    }
  }
  return list;
}

TPropList GetPropList(const TObject* obj) {
  return obj ? GetPropList(obj->ClassType()) : TPropList{};
}

bool IsPublishedProp(const TObject* obj, const AnsiString& name) {
  return GetPropInfo(obj, name) != nullptr;
}

bool IsPublishedProp(TClass cls, const AnsiString& name) {
  return GetPropInfo(cls, name) != nullptr;
}

TTypeKind PropType(const TObject* obj, const AnsiString& name) {
  PPropInfo p = GetPropInfo(obj, name);
  if (!p) UnknownProperty(name);
  return p->Kind();
}

bool PropIsType(const TObject* obj, const AnsiString& name, TTypeKind kind) {
  return PropType(obj, name) == kind;
}

// A stored function takes precedence over the constant. KvPropBuilder::Stored(bool) clears the
// function, so the last Stored call in a registration decides.
bool IsStoredProp(TObject* obj, PPropInfo prop) {
  if (prop->StoredFunc) return prop->StoredFunc(obj);
  return prop->StoredConst;
}

// Compares the current value with the declared default or, for kinds without one, with the empty
// value. Sets compare as bits: a default holding only the element with ordinal 1 is kept as 2.
bool IsDefaultPropValue(TObject* obj, PPropInfo prop) {
  switch (prop->Kind()) {
    case tkInteger:
    case tkChar:
    case tkWChar:
    case tkEnumeration:
    case tkSet:
      // Without a declared default the answer is false even for zero, so the value gets written.
      return prop->HasDefault && prop->GetOrd(obj) == prop->Default;
    case tkInt64:
      // Unlike the smaller ordinals, an Int64 property without a declared default treats 0 as its
      // default.
      return prop->GetOrd(obj) == (prop->HasDefault ? prop->Default : 0);
    case tkFloat:
      return prop->GetFloat(obj) == 0;
    case tkLString:
    case tkString:
      return prop->GetStr(obj).empty();
    case tkWString:
      return prop->GetWStr(obj).empty();
    case tkClass:
      return prop->GetObj(obj) == nullptr;
    case tkMethod:
      return prop->GetMethod(obj).Code == nullptr;
    case tkVariant:
      return prop->GetVar(obj).IsEmpty();
    default:
      // Kinds not handled above never count as default.
      return false;
  }
}

// ---------------------------------------------------------------------------------------

Int64 GetOrdProp(TObject* obj, PPropInfo prop) {
  if (prop->GetOrd) return prop->GetOrd(obj);
  // An object property reads as the address of its object; GetPropValue relies on this for
  // tkClass. There is no such fallback for writing, which goes through SetObjectProp.
  if (prop->GetObj) return reinterpret_cast<std::intptr_t>(prop->GetObj(obj));
  InvalidType(prop);
}
Int64 GetOrdProp(TObject* obj, const AnsiString& name) { return GetOrdProp(obj, Need(obj, name)); }

// No range check happens here; KvFromOrd casts to the property's C++ type, so 300 written to a
// Byte property arrives as 44. A read-only property does have a setter, one that raises its own
// "is read-only" error, so it passes the test below.
void SetOrdProp(TObject* obj, PPropInfo prop, Int64 value) {
  if (!prop->SetOrd) InvalidType(prop);
  prop->SetOrd(obj, value);
}
void SetOrdProp(TObject* obj, const AnsiString& name, Int64 value) {
  SetOrdProp(obj, Need(obj, name), value);
}

// The 64-bit functions share the ordinal accessors, which already carry Int64.
Int64 GetInt64Prop(TObject* obj, PPropInfo prop) { return GetOrdProp(obj, prop); }
void SetInt64Prop(TObject* obj, PPropInfo prop, Int64 value) { SetOrdProp(obj, prop, value); }

// The builder fills either the narrow or the wide accessor, never both; the matching one is tried
// first and the other is converted.
AnsiString GetStrProp(TObject* obj, PPropInfo prop) {
  if (prop->GetStr) return prop->GetStr(obj);
  if (prop->GetWStr) return WideToAnsi(prop->GetWStr(obj));
  InvalidType(prop);
}
AnsiString GetStrProp(TObject* obj, const AnsiString& name) {
  return GetStrProp(obj, Need(obj, name));
}

void SetStrProp(TObject* obj, PPropInfo prop, const AnsiString& value) {
  if (prop->SetStr) return prop->SetStr(obj, value);
  if (prop->SetWStr) return prop->SetWStr(obj, AnsiToWide(value));
  InvalidType(prop);
}
void SetStrProp(TObject* obj, const AnsiString& name, const AnsiString& value) {
  SetStrProp(obj, Need(obj, name), value);
}

// Takes the wide accessor first, so a wide property's text does not pass through the code page.
WideString GetWideStrProp(TObject* obj, PPropInfo prop) {
  if (prop->GetWStr) return prop->GetWStr(obj);
  if (prop->GetStr) return AnsiToWide(prop->GetStr(obj));
  InvalidType(prop);
}

void SetWideStrProp(TObject* obj, PPropInfo prop, const WideString& value) {
  if (prop->SetWStr) return prop->SetWStr(obj, value);
  if (prop->SetStr) return prop->SetStr(obj, WideToAnsi(value));
  InvalidType(prop);
}

// There is no fallback to the ordinal accessor: reading an Integer property as a float raises
// EPropertyError.
Extended GetFloatProp(TObject* obj, PPropInfo prop) {
  if (!prop->GetFloat) InvalidType(prop);
  return prop->GetFloat(obj);
}
Extended GetFloatProp(TObject* obj, const AnsiString& name) {
  return GetFloatProp(obj, Need(obj, name));
}

void SetFloatProp(TObject* obj, PPropInfo prop, Extended value) {
  if (!prop->SetFloat) InvalidType(prop);
  prop->SetFloat(obj, value);
}
void SetFloatProp(TObject* obj, const AnsiString& name, Extended value) {
  SetFloatProp(obj, Need(obj, name), value);
}

TObject* GetObjectProp(TObject* obj, PPropInfo prop) {
  if (!prop->GetObj) InvalidType(prop);
  return prop->GetObj(obj);
}
TObject* GetObjectProp(TObject* obj, const AnsiString& name) {
  return GetObjectProp(obj, Need(obj, name));
}

// The setter made by KvClassBuilder::Prop checks value with dynamic_cast and raises EPropertyError
// for an object of the wrong class. Null is accepted and clears the reference.
void SetObjectProp(TObject* obj, PPropInfo prop, TObject* value) {
  if (!prop->SetObj) InvalidType(prop);
  prop->SetObj(obj, value);
}
void SetObjectProp(TObject* obj, const AnsiString& name, TObject* value) {
  SetObjectProp(obj, Need(obj, name), value);
}

TMethod GetMethodProp(TObject* obj, PPropInfo prop) {
  if (!prop->GetMethod) InvalidType(prop);
  return prop->GetMethod(obj);
}
TMethod GetMethodProp(TObject* obj, const AnsiString& name) {
  return GetMethodProp(obj, Need(obj, name));
}

// The signature is checked in KvEvent::FromMethod, called by the setter; a method value without
// code passes and empties the event.
void SetMethodProp(TObject* obj, PPropInfo prop, const TMethod& value) {
  if (!prop->SetMethod) InvalidType(prop);
  prop->SetMethod(obj, value);
}
void SetMethodProp(TObject* obj, const AnsiString& name, const TMethod& value) {
  SetMethodProp(obj, Need(obj, name), value);
}

Variant GetVariantProp(TObject* obj, PPropInfo prop) {
  if (!prop->GetVar) InvalidType(prop);
  return prop->GetVar(obj);
}
Variant GetVariantProp(TObject* obj, const AnsiString& name) {
  return GetVariantProp(obj, Need(obj, name));
}

void SetVariantProp(TObject* obj, PPropInfo prop, const Variant& value) {
  if (!prop->SetVar) InvalidType(prop);
  prop->SetVar(obj, value);
}
void SetVariantProp(TObject* obj, const AnsiString& name, const Variant& value) {
  SetVariantProp(obj, Need(obj, name), value);
}

// ---------------------------------------------------------------------------------------

AnsiString GetEnumName(PTypeInfo type, Int64 value) {
  if (!type) return {};
  if (type->Kind == tkEnumeration && value >= type->MinValue && value <= type->MaxValue &&
      value - type->MinValue < static_cast<Int64>(type->EnumNames.size()))
    return type->EnumNames[static_cast<std::size_t>(value - type->MinValue)];
  if (type->Kind == tkEnumeration) return {};
  return std::to_string(value);
}

Int64 GetEnumValue(PTypeInfo type, const AnsiString& name) {
  if (!type || type->Kind != tkEnumeration) return -1;
  for (std::size_t i = 0; i < type->EnumNames.size(); ++i)
    if (KvSameIdent(type->EnumNames[i], name)) return type->MinValue + static_cast<Int64>(i);
  return -1;
}

// Bit i stands for the element with ordinal i. With elements alLeft, alRight, alCenter the value 5
// has bits 0 and 2 and gives "alLeft,alCenter". A bit without a name is written as its number, and
// an empty set gives "" or "[]".
AnsiString SetToString(PTypeInfo setType, Int64 value, bool brackets) {
  AnsiString out;
  PTypeInfo elem = setType ? setType->CompType : nullptr;
  for (int i = 0; i < 64; ++i) {
    if (!(static_cast<std::uint64_t>(value) & (std::uint64_t{1} << i))) continue;
    if (!out.empty()) out += ',';
    AnsiString name = GetEnumName(elem, i);
    out += name.empty() ? std::to_string(i) : name;
  }
  return brackets ? "[" + out + "]" : out;
}

AnsiString SetToString(PPropInfo prop, Int64 value, bool brackets) {
  return SetToString(prop->PropType, value, brackets);
}

// Reads "[msBold, msFrame]" as bits 0 and 1, which is 3. Empty text or "[]" gives 0, and a
// repeated element changes nothing.
Int64 StringToSet(PTypeInfo setType, const AnsiString& text) {
  std::string_view s = Trim(text);
  if (!s.empty() && s.front() == '[') {
    s.remove_prefix(1);
    // An opening bracket requires a closing one. The test for empty comes first because a lone "["
    // leaves nothing for back() to read.
    if (s.empty() || s.back() != ']')
      throw EPropertyConvertError("Invalid property element: " + text);
    s.remove_suffix(1);
  }
  std::uint64_t bits = 0;
  PTypeInfo elem = setType ? setType->CompType : nullptr;
  // Ends on blank remaining text, so a trailing comma is accepted. An empty item between two
  // commas is looked up like any other and raises.
  while (!Trim(s).empty()) {
    auto comma = s.find(',');
    AnsiString item(Trim(s.substr(0, comma)));
    Int64 v = GetEnumValue(elem, item);
    // The upper bound also protects the shift below, which is undefined for 64 or more.
    if (v < 0 || v >= 64) throw EPropertyConvertError("Invalid property element: " + item);
    bits |= std::uint64_t{1} << v;
    if (comma == std::string_view::npos) break;
    s.remove_prefix(comma + 1);
  }
  return static_cast<Int64>(bits);
}

// ---------------------------------------------------------------------------------------

Variant GetPropValue(TObject* obj, const AnsiString& name, bool preferStrings) {
  PPropInfo p = Need(obj, name);
  switch (p->Kind()) {
    case tkInteger:
    case tkChar:
    case tkWChar:
      return Variant(static_cast<Integer>(GetOrdProp(obj, p)));
    case tkInt64:
      return Variant(static_cast<long long>(GetOrdProp(obj, p)));
    case tkEnumeration:
      // Boolean is recognised by type name and gives a Boolean variant whatever preferStrings
      // says. A bool property renamed through TypeName is treated as an ordinary enumeration
      // instead.
      if (KvSameIdent(p->PropType->Name, "Boolean")) return Variant(GetOrdProp(obj, p) != 0);
      if (preferStrings) return Variant(GetEnumName(p->PropType, GetOrdProp(obj, p)));
      return Variant(static_cast<Integer>(GetOrdProp(obj, p)));
    case tkSet:
      if (preferStrings) return Variant(SetToString(p, GetOrdProp(obj, p)));
      return Variant(static_cast<Integer>(GetOrdProp(obj, p)));
    case tkFloat:
      // Dates are stored as plain floats, so only the declared type name tells them apart; without
      // TypeName the property reads as a number.
      if (KvSameIdent(p->PropType->Name, "TDateTime") || KvSameIdent(p->PropType->Name, "TDate") ||
          KvSameIdent(p->PropType->Name, "TTime"))
        return Variant::FromDateTime(static_cast<TDateTime>(GetFloatProp(obj, p)));
      return Variant(static_cast<double>(GetFloatProp(obj, p)));
    case tkLString:
    case tkString:
      return Variant(GetStrProp(obj, p));
    case tkWString:
      return Variant(GetWideStrProp(obj, p));
    case tkVariant:
      return GetVariantProp(obj, p);
    case tkClass:
      return Variant(static_cast<long long>(GetOrdProp(obj, p)));
    default:
      throw EPropertyError("Invalid property type: " + p->PropType->Name);
  }
}

void SetPropValue(TObject* obj, PPropInfo p, const Variant& v) {
  // Turns any failed integer conversion into EPropertyConvertError with the offending value in its
  // text.
  auto toInt = [&](const Variant& value) -> Int64 {
    try {
      return value.AsInt64();
    } catch (const Exception&) {
      throw EPropertyConvertError("Invalid property value: " + VarToStr(value));
    }
  };
  switch (p->Kind()) {
    case tkInteger:
    case tkInt64:
      return SetOrdProp(obj, p, toInt(v));
    case tkChar:
    case tkWChar:
      if (v.IsStr()) {
        AnsiString s = v.AsString();
        // A one-character string is taken as the character itself, so "7" stores 55 and not 7.
        // Longer strings fall through to the numeric conversion, so "65" stores 65.
        if (s.size() == 1) return SetOrdProp(obj, p, static_cast<unsigned char>(s[0]));
      }
      return SetOrdProp(obj, p, toInt(v));
    case tkEnumeration: {
      if (v.IsStr()) {
        AnsiString s(Trim(v.AsString()));
        // Text is tried as an identifier first and as a number second. For alLeft, alRight,
        // alCenter both "alright" and "1" store 1, while "3" fails the range test below.
        Int64 e = GetEnumValue(p->PropType, s);
        if (e < 0) {
          Int64 n = 0;
          try {
            n = Variant(s).AsInt64();
          } catch (const Exception&) {
            throw EPropertyConvertError("Invalid property value: " + s);
          }
          e = n;
        }
        if (e < p->PropType->MinValue || e > p->PropType->MaxValue)
          throw EPropertyConvertError("Invalid property value: " + s);
        return SetOrdProp(obj, p, e);
      }
      // Stored as 0 or 1 explicitly, so the result does not depend on how a Variant converts True
      // to an integer.
      if (VarType(v) == varBoolean) return SetOrdProp(obj, p, v.AsBoolean() ? 1 : 0);
      Int64 n = toInt(v);
      if (n < p->PropType->MinValue || n > p->PropType->MaxValue)
        throw EPropertyConvertError("Invalid property value: " + VarToStr(v));
      return SetOrdProp(obj, p, n);
    }
    // Text is checked element by element; a number is taken as the set's bits without a check.
    case tkSet:
      if (v.IsStr()) return SetOrdProp(obj, p, StringToSet(p->PropType, v.AsString()));
      return SetOrdProp(obj, p, toInt(v));
    case tkFloat:
      try {
        return SetFloatProp(obj, p, v.AsDouble());
      } catch (const EPropertyError&) {
        // Property errors from SetFloatProp, such as a read-only property, go on unchanged. The
        // handler below turns other exceptions, from the conversion or from the property's own
        // setter, into EPropertyConvertError.
        throw;
      } catch (const Exception&) {
        throw EPropertyConvertError("Invalid property value: " + VarToStr(v));
      }
    case tkLString:
    case tkString:
      return SetStrProp(obj, p, VarToStr(v));
    case tkWString:
      return SetWideStrProp(obj, p, VarToWideStr(v));
    case tkVariant:
      return SetVariantProp(obj, p, v);
    // Object and event properties end here: they cannot be set from a Variant.
    default:
      throw EPropertyError("Invalid property type: " + p->PropType->Name);
  }
}

void SetPropValue(TObject* obj, const AnsiString& name, const Variant& value) {
  SetPropValue(obj, Need(obj, name), value);
}
