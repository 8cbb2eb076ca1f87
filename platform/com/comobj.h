// Automation objects: late-bound calls on a Variant that holds an IDispatch, a base class
// for objects whose members their class declares, and creation by ProgID.
//
// A late-bound call names a member; names are compared ignoring case. A member is a method
// (called with positional arguments) or a property (read with or without index arguments,
// written with a value). An argument made with VarByRef(x) is passed by reference: the
// member writes through it and the caller sees the new value in x.
//
// Any failure of a call raises EOleException: an unknown member name ("Unknown name",
// DISP_E_UNKNOWNNAME), a property put on a read-only property (DISP_E_MEMBERNOTFOUND), and
// every Exception the member itself raises (its message, E_FAIL, the object's class name as
// the source). A call on a Variant that holds no automation object raises EVariantError
// "Variant does not reference an automation object".
//
//   Variant sys = ...;                                   // an IDispatch from the host
//   AnsiString text = VarToStr(OleFunction(sys, "GetMessage", {"E", "000038"}));
//   Integer t = OlePropertyGet(sys, "VersionType").AsInteger();
//   OlePropertySet(validator, "ProductID", 3);
//   Variant row;
//   OleFunction(validator, "CheckValue", {VarByRef(table), ..., VarByRef(row)});
//
// ProgIDs: CreateOleObject(ProgID) creates an object in this process. It looks first at the
// factories registered in this process (RegisterOleFactory), then at the registry store:
// key HKEY_CLASSES_ROOT "<ProgID>\InprocServer32", its default value (the shared library, a
// Windows or native path; LoadLibrary's search rules apply) and its value "Entry" (the name
// of an exported function `extern "C" IDispatch* Entry(const char* progId)` that returns a new
// object holding one reference for the caller, or nullptr). An unknown ProgID raises
// EOleSysError "Invalid class string" (CO_E_CLASSSTRING). A library loaded for a ProgID
// stays loaded for the life of the process, as COM keeps its in-process servers.
#pragma once

#include <atomic>
#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/classes/typinfo.h"
#include "platform/rtl/dispatch.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/variant.h"

constexpr std::int32_t S_OK = 0;
constexpr std::int32_t E_FAIL = static_cast<std::int32_t>(0x80004005u);
constexpr std::int32_t E_NOINTERFACE = static_cast<std::int32_t>(0x80004002u);
constexpr std::int32_t DISP_E_MEMBERNOTFOUND = static_cast<std::int32_t>(0x80020003u);
constexpr std::int32_t DISP_E_UNKNOWNNAME = static_cast<std::int32_t>(0x80020006u);
constexpr std::int32_t DISP_E_BADPARAMCOUNT = static_cast<std::int32_t>(0x8002000Eu);
constexpr std::int32_t CO_E_CLASSSTRING = static_cast<std::int32_t>(0x800401F3u);

// How a member is invoked.
enum class TDispKind { Method, PropertyGet, PropertyPut };

// An automation object that can be called late-bound.
class KV_API IKvDispatch : public IDispatch {
 public:
  // Invokes the member Name. For PropertyPut the value to store is the last argument.
  // Raises EOleException on failure.
  virtual Variant Invoke(const AnsiString& name, TDispKind kind, std::vector<Variant>& args) = 0;
  // True when the object has a member of that name (ignoring case).
  virtual bool HasMember(const AnsiString& name) = 0;

 protected:
  ~IKvDispatch() override;
};

// The arguments of one call as a member sees them. Arg(i) reads through a by-reference
// argument; Out(i) is the Variant a by-reference argument refers to (or the argument
// itself), for a member that writes back.
class KV_API KvDispArgs {
 public:
  explicit KvDispArgs(std::vector<Variant>& args) : FArgs(args) {}
  int Count() const { return static_cast<int>(FArgs.size()); }
  // The argument's value; Unassigned past the end (optional arguments).
  const Variant& Arg(int index) const;
  // The argument to write to; raises EOleException DISP_E_BADPARAMCOUNT past the end.
  Variant& Out(int index);
  // Raises EOleException DISP_E_BADPARAMCOUNT unless at least Count arguments were given.
  void Require(int count, const AnsiString& member) const;

 private:
  std::vector<Variant>& FArgs;
};

// A reference-counted automation object. Its members are declared once per class, in the
// class's metaclass, with the same builder as published properties (typinfo.h):
//
//   class KvSysObject : public TAutoObject {            // peers/sysobj
//     KV_CLASS(KvSysObject, TAutoObject)
//    public:
//     Integer GetVersionType();
//     Variant GetMessage(KvDispArgs& a);
//    protected:
//     ~KvSysObject() override;
//   };
//
//   KV_IMPLEMENT_CLASS_UNREGISTERED(KvSysObject) {
//     r.DispProp("VersionType", &KvSysObject::GetVersionType);
//     r.DispMethod("GetMessage", &KvSysObject::GetMessage);
//   }
//
// A call looks the name up from the object's own class up its ancestors. A method may also
// be read as a property and a property read with call syntax, as late binding allows. The
// object's class name is the source of the EOleException a failing call raises.
//
// A new object has a reference count of 0; the first Variant (or KvInterfacePtr) that holds
// it takes the first reference, and the last Release frees it.
class KV_API TAutoObject : public TObject, public IKvDispatch {
  KV_CLASS(TAutoObject, TObject)
 public:
  TAutoObject() = default;

  long AddRef() override;
  long Release() override;
  Variant Invoke(const AnsiString& name, TDispKind kind, std::vector<Variant>& args) override;
  bool HasMember(const AnsiString& name) override;

  long RefCount() const { return FRefCount.load(); }

 protected:
  ~TAutoObject() override;

 private:
  std::atomic<long> FRefCount{0};
};

// The automation object a Variant holds (through a reference too); raises EVariantError
// "Variant does not reference an automation object" when it holds none.
KV_API IKvDispatch* VarToDispatch(const Variant& obj);
// True when the Variant holds an automation object.
KV_API bool VarIsDispatch(const Variant& obj) noexcept;

// Late-bound calls (the class library's Variant.OleFunction / OleProcedure / OlePropertyGet
// / OlePropertySet).
KV_API Variant OleFunction(const Variant& obj, const AnsiString& name,
                           std::vector<Variant> args = {});
KV_API void OleProcedure(const Variant& obj, const AnsiString& name,
                         std::vector<Variant> args = {});
KV_API Variant OlePropertyGet(const Variant& obj, const AnsiString& name,
                              std::vector<Variant> args = {});
KV_API void OlePropertySet(const Variant& obj, const AnsiString& name, const Variant& value);

// A factory of an in-process automation class: a new object, or nullptr.
using KvOleFactory = std::function<IDispatch*()>;
// The exported entry of a library that serves ProgIDs (see the header comment).
using KvOleLibraryEntry = IDispatch* (*)(const char* progId);

// Registers (or, with an empty factory, removes) a ProgID served in this process.
KV_API void RegisterOleFactory(const AnsiString& progId, KvOleFactory factory);
KV_API void UnregisterOleFactory(const AnsiString& progId);
// Creates the object of a ProgID (names ignore case) and returns it in a Variant.
KV_API Variant CreateOleObject(const AnsiString& progId);
