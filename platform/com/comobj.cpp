// Automation objects, late-bound calls and creation by ProgID (see comobj.h).
#include "platform/com/comobj.h"

#include <map>
#include <mutex>

#include "platform/os/dynlib.h"
#include "platform/os/registry.h"
#include "platform/rtl/sysutils.h"

// Runs members by name on reference-counted objects and creates such objects from a ProgID. The
// late-bound functions go through Call, which finds the IKvDispatch behind a Variant and invokes
// it; TAutoObject answers by looking the name up in its class's member table. Creation tries the
// registered factories first, then a library named in the registry, and either way Wrap turns the
// raw pointer into a Variant. Factories and loaded modules sit in one table behind one mutex.
IKvDispatch::~IKvDispatch() = default;

// ---------------------------------------------------------------------------------------
// Arguments

namespace {
const Variant kMissingArg{};
}

// An index out of range reads as an empty Variant instead of failing, so a member that must have
// its arguments calls Require first.
const Variant& KvDispArgs::Arg(int index) const {
  if (index < 0 || index >= Count()) return kMissingArg;
  return FArgs[static_cast<size_t>(index)].Deref();
}

// Throws where Arg would return an empty value, because the shared kMissingArg must not be handed
// out for writing.
Variant& KvDispArgs::Out(int index) {
  if (index < 0 || index >= Count())
    throw EOleException("Invalid number of parameters", DISP_E_BADPARAMCOUNT);
  return FArgs[static_cast<size_t>(index)].Deref();
}

void KvDispArgs::Require(int count, const AnsiString& member) const {
  if (Count() < count)
    throw EOleException("Invalid number of parameters for " + member, DISP_E_BADPARAMCOUNT);
}

// ---------------------------------------------------------------------------------------
// TAutoObject

KV_IMPLEMENT_CLASS_UNREGISTERED(TAutoObject) {}

TAutoObject::~TAutoObject() = default;

long TAutoObject::AddRef() { return ++FRefCount; }

long TAutoObject::Release() {
  // The new count is kept in a local because FRefCount is gone once the object deletes itself.
  const long n = --FRefCount;
  if (n == 0) delete this;
  return n;
}

bool TAutoObject::HasMember(const AnsiString& name) {
  return ClassType()->FindDispMember(name) != nullptr;
}

Variant TAutoObject::Invoke(const AnsiString& name, TDispKind kind, std::vector<Variant>& args) {
  const TDispMemberInfo* m = ClassType()->FindDispMember(name);
  if (!m) throw EOleException("Unknown name: " + name, DISP_E_UNKNOWNNAME, ClassName());
  // Keep the object alive while its member runs, even if the member drops the last outside
  // reference.
  KvInterfacePtr<TAutoObject> self(this);
  try {
    switch (kind) {
      case TDispKind::Method: {
        KvDispArgs a(args);
        if (m->Method) return m->Method(this, a);
        if (m->Getter) return m->Getter(this, a);  // a property read with call syntax
        break;
      }
      case TDispKind::PropertyGet: {
        KvDispArgs a(args);
        if (m->Getter) return m->Getter(this, a);
        if (m->Method) return m->Method(this, a);  // a method read as a property
        break;
      }
      case TDispKind::PropertyPut: {
        // A put without a setter or a value leaves the switch and ends in the member-not-found
        // error.
        if (!m->Setter || args.empty()) break;
        // The new value comes last, after any indexes: args {2, "x"} passes index 2 and value "x"
        // to the setter.
        Variant value = args.back().Deref();
        std::vector<Variant> index(args.begin(), args.end() - 1);
        KvDispArgs a(index);
        m->Setter(this, a, value);
        return Unassigned;
      }
    }
  } catch (const EOleException&) {
    // Rethrown as it is to keep its own error code; other exceptions become E_FAIL below.
    throw;
  } catch (const Exception& e) {
    throw EOleException(e.Message(), E_FAIL, ClassName());
  }
  throw EOleException("Member not found: " + name, DISP_E_MEMBERNOTFOUND, ClassName());
}

// ---------------------------------------------------------------------------------------
// Late-bound calls

bool VarIsDispatch(const Variant& obj) noexcept {
  const Variant& v = obj.Deref();
  if ((v.VType() & varTypeMask) != varDispatch) return false;
  IDispatch* d = nullptr;
  // The function is noexcept, so an exception escaping from AsDispatch would end the program.
  try {
    d = v.AsDispatch();
  } catch (...) {
    return false;
  }
  return d != nullptr && dynamic_cast<IKvDispatch*>(d) != nullptr;
}

IKvDispatch* VarToDispatch(const Variant& obj) {
  const Variant& v = obj.Deref();
  IDispatch* d = nullptr;
  if ((v.VType() & varTypeMask) == varDispatch) d = v.AsDispatch();
  // An IDispatch that does not implement IKvDispatch fails here and gets the same error as a null
  // or non-object Variant.
  auto* k = d ? dynamic_cast<IKvDispatch*>(d) : nullptr;
  if (!k) throw EVariantError("Variant does not reference an automation object");
  return k;
}

namespace {
Variant Call(const Variant& obj, const AnsiString& name, TDispKind kind,
             std::vector<Variant>& args) {
  IKvDispatch* d = VarToDispatch(obj);
  // Holds a reference for the whole call, since the member may overwrite the very Variant the
  // object came from.
  KvInterfacePtr<IKvDispatch> hold(d);
  return d->Invoke(name, kind, args);
}
}  // namespace

Variant OleFunction(const Variant& obj, const AnsiString& name, std::vector<Variant> args) {
  return Call(obj, name, TDispKind::Method, args);
}

void OleProcedure(const Variant& obj, const AnsiString& name, std::vector<Variant> args) {
  Call(obj, name, TDispKind::Method, args);
}

Variant OlePropertyGet(const Variant& obj, const AnsiString& name, std::vector<Variant> args) {
  return Call(obj, name, TDispKind::PropertyGet, args);
}

void OlePropertySet(const Variant& obj, const AnsiString& name, const Variant& value) {
  std::vector<Variant> args{value};
  Call(obj, name, TDispKind::PropertyPut, args);
}

// ---------------------------------------------------------------------------------------
// ProgIDs

namespace {
struct FactoryTable {
  // Guards both maps; it is not recursive, so no factory or library code may run while it is held.
  std::mutex Lock;
  std::map<AnsiString, KvOleFactory> Factories;  // upper-case ProgID
  std::map<AnsiString, HMODULE> Libraries;      // upper-case library name, kept loaded
};

FactoryTable& Table() {
  static FactoryTable* t = new FactoryTable;  // never destroyed: libraries stay loaded
  return *t;
}

Variant Wrap(IDispatch* d, const AnsiString& progId) {
  if (!d) throw EOleSysError("Cannot create an object of class " + progId, E_FAIL);
  // The factory handed over one reference: the Variant takes its own, so drop the
  // factory's afterwards.
  Variant v(d);
  d->Release();
  return v;
}
}  // namespace

// Registering a ProgID again replaces its factory, and an empty factory removes the entry.
// Upper-casing the key makes lookups ignore case.
void RegisterOleFactory(const AnsiString& progId, KvOleFactory factory) {
  auto& t = Table();
  std::lock_guard lock(t.Lock);
  if (factory)
    t.Factories[UpperCase(progId)] = std::move(factory);
  else
    t.Factories.erase(UpperCase(progId));
}

void UnregisterOleFactory(const AnsiString& progId) { RegisterOleFactory(progId, {}); }

Variant CreateOleObject(const AnsiString& progId) {
  auto& t = Table();
  // Copied out under the lock and called after it is released, so a factory may itself register or
  // create objects.
  KvOleFactory factory;
  {
    std::lock_guard lock(t.Lock);
    auto it = t.Factories.find(UpperCase(progId));
    if (it != t.Factories.end()) factory = it->second;
  }
  if (factory) return Wrap(factory(), progId);

  AnsiString library, entry;
  {
    TRegistry reg(KEY_READ);
    reg.RootKey = HKEY_CLASSES_ROOT;
    if (!progId.empty() && reg.OpenKeyReadOnly("\\" + progId + "\\InprocServer32")) {
      library = reg.ReadString("");
      entry = reg.ReadString("Entry");
    }
  }
  // Both the library and the name of its entry function are needed; a missing key leaves both
  // empty and ends here too.
  if (library.empty() || entry.empty())
    throw EOleSysError("Invalid class string", CO_E_CLASSSTRING);

  HMODULE module = nullptr;
  {
    std::lock_guard lock(t.Lock);
    auto it = t.Libraries.find(UpperCase(library));
    if (it != t.Libraries.end()) module = it->second;
  }
  if (!module) {
    // Loaded outside the lock, so two threads may both load the same library; the later one's
    // handle stays in the table.
    module = LoadLibrary(library);
    if (!module)
      throw EOleSysError("Cannot load the library of class " + progId + ": " + library, E_FAIL);
    std::lock_guard lock(t.Lock);
    t.Libraries[UpperCase(library)] = module;
  }
  auto fn = reinterpret_cast<KvOleLibraryEntry>(GetProcAddress(module, entry.c_str()));
  if (!fn) throw EOleSysError("No entry " + entry + " in " + library, E_NOINTERFACE);
  // Only the module is cached: the entry function is looked up and called for each new object, and
  // a null result becomes an error in Wrap.
  return Wrap(fn(progId.c_str()), progId);
}
