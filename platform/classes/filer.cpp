// The filer: reading and writing components in the binary value stream.
#include "platform/classes/filer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>

#include "platform/classes/formtext.h"
#include "platform/classes/identmaps.h"
#include "platform/rtl/codepage.h"

namespace {

// Nesting deeper than this is not a form description but a broken or hostile stream.
constexpr int kMaxDepth = 200;

// vaInt64 is left out on purpose, so ReadInteger refuses a value that might not fit an Integer.
// Readers that can take one test for vaInt64 as well.
bool IsIntKind(TValueType v) { return v == vaInt8 || v == vaInt16 || v == vaInt32; }

// Dates share the tkFloat kind with ordinary numbers, so only the type's name tells them apart.
// WriteProperty uses this to choose vaDate over the other float tags.
bool IsDateType(PTypeInfo t) {
  return t && (KvSameIdent(t->Name, "TDateTime") || KvSameIdent(t->Name, "TDate") ||
               KvSameIdent(t->Name, "TTime"));
}

// The width of T is the width in the stream, so callers cast to the exact type first, as
// WriteInteger does with std::int8_t for vaInt8.
template <class T>
void PutLE(TWriter& w, T value) {
  Byte bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));  // the platform is little-endian, as the format
  w.Write(bytes, sizeof(T));
}

// While an inherited form reads its ancestors' descriptions, Loaded waits for the last one.
thread_local std::vector<TComponent*>* GlobalLoaded = nullptr;

}  // namespace

// Builds the 80-bit format by hand: 8 bytes of mantissa with an explicit leading one bit, then 2
// bytes of sign and exponent biased by 16383. For 1.0, frexp gives 0.5 and e = 1, so the exponent
// is 16383 (0x3FFF) and the mantissa 0x8000000000000000.
void ExtendedToBytes(Extended value, Byte out[10]) {
  std::uint64_t mant = 0;
  std::uint16_t se = std::signbit(value) ? 0x8000 : 0;
  if (std::isnan(value)) {
    se |= 0x7FFF;
    mant = 0xC000000000000000ull;
  } else if (std::isinf(value)) {
    se |= 0x7FFF;
    mant = 0x8000000000000000ull;
  } else if (value != 0) {
    int e = 0;
    long double m = std::frexp(std::fabs(value), &e);  // m in [0.5, 1)
    int exponent = e - 1 + 16383;
    mant = static_cast<std::uint64_t>(std::ldexp(m, 64));
    // Too small for a normal exponent, so the mantissa is shifted right and the exponent field set
    // to 0. That field has the same scale as field 1, hence the shift of 1 - exponent. Shifting a
    // 64-bit value by 64 or more is undefined in C++, so that case gives 0 directly.
    if (exponent <= 0) {
      int shift = 1 - exponent;
      mant = shift >= 64 ? 0 : mant >> shift;
      exponent = 0;
    } else if (exponent >= 0x7FFF) {
      exponent = 0x7FFF;
      mant = 0x8000000000000000ull;
    }
    se |= static_cast<std::uint16_t>(exponent);
  }
  std::memcpy(out, &mant, 8);
  std::memcpy(out + 8, &se, 2);
}

// The inverse of ExtendedToBytes. The mantissa is taken as a whole number, so the exponent is
// lowered by a further 63: for 1.0 it is 2^63, scaled by 16383 - 16383 - 63 = -63, which gives 1
// again.
Extended BytesToExtended(const Byte in[10]) {
  std::uint64_t mant;
  std::uint16_t se;
  std::memcpy(&mant, in, 8);
  std::memcpy(&se, in + 8, 2);
  bool negative = (se & 0x8000) != 0;
  int exponent = se & 0x7FFF;
  Extended v;
  if (exponent == 0x7FFF) {
    // The shift drops the explicit leading bit. If nothing is left the value is an infinity,
    // otherwise it is not a number.
    v = (mant << 1) == 0 ? HUGE_VALL : NAN;
  } else if (exponent == 0) {
    v = std::ldexp(static_cast<Extended>(mant), -16382 - 63);
  } else {
    v = std::ldexp(static_cast<Extended>(mant), exponent - 16383 - 63);
  }
  return negative ? -v : v;
}

// ---------------------------------------------------------------------------------------

TFiler::TFiler(TStream* stream) : FStream(stream) {}
TFiler::~TFiler() = default;

// ---------------------------------------------------------------------------------------

TReader::TReader(TStream* stream) : TFiler(stream) {
  FStart = stream ? stream->Position() : 0;
  // A memory stream whose reading is its own is read directly.
  if (stream && (typeid(*stream) == typeid(TMemoryStream) || typeid(*stream) == typeid(TStringStream)))
    FMemory = static_cast<TMemoryStream*>(stream);
}

TReader::~TReader() = default;

// Never returns. Functions such as ReadBoolean and ReadIdent end on an error call without a return
// value and depend on that.
void TReader::Error(const AnsiString& message) {
  throw EReadError(message + " at position " + std::to_string(Position()));
}

void TReader::PropValueError() { Error("Invalid property value"); }

void TReader::PropertyError(const AnsiString& name) {
  Error("Property " + name + " does not exist");
}

// Fills the whole buffer or raises. A byte held by NextValue is handed out first, so a peek may be
// followed by a read of any size: ReadPrefix peeks at what may be the length byte of the class
// name, and ReadStr then receives that same byte.
void TReader::Read(void* buffer, Longint count) {
  if (count <= 0) return;
  auto* out = static_cast<Byte*>(buffer);
  if (FPeeked) {
    FPeeked = false;
    *out++ = FPeekValue;
    --count;
    if (count == 0) return;
  }
  Longint n = FMemory ? FMemory->ReadMemory(out, count) : FStream->Read(out, count);
  // What did arrive is counted before a short read is reported, so the error names the place where
  // the data ran out. A peeked byte is not counted again here, since NextValue fetched it through
  // Read.
  if (n > 0) FPosition += n;
  if (n != count) Error("Stream read error");
}

TValueType TReader::ReadValue() {
  if (FPeeked) {
    FPeeked = false;
    return FPeekValue;
  }
  Byte b;
  Read(&b, 1);
  return static_cast<TValueType>(b);
}

// Holds one byte back without consuming it, so the underlying stream is one byte ahead while
// FPeeked is set. Code that compares FStream->Position() with the size must first have consumed
// the peeked byte.
TValueType TReader::NextValue() {
  if (!FPeeked) {
    Byte b;
    Read(&b, 1);
    FPeekValue = static_cast<TValueType>(b);
    FPeeked = true;
  }
  return FPeekValue;
}

void TReader::CheckValue(TValueType value) {
  if (ReadValue() != value) PropValueError();
}

// Only looks at the end mark. The caller still has to consume it with ReadListEnd, or the next
// read would start on it.
bool TReader::EndOfList() { return NextValue() == vaNull; }

void TReader::ReadListBegin() { CheckValue(vaList); }

void TReader::ReadListEnd() { CheckValue(vaNull); }

void TReader::ReadSignature() {
  char sig[4];
  Read(sig, 4);
  if (std::memcmp(sig, FilerSignature, 4) != 0) Error("Invalid stream format");
}

// The prefix is optional and is known by its high four bits: 0xF1 gives flags 1. Any other byte
// stays peeked and becomes the length of the class name, so the two can be told apart only while
// class names are shorter than 240 characters.
void TReader::ReadPrefix(TFilerFlags& flags, Integer& childPos) {
  flags = 0;
  childPos = 0;
  if ((NextValue() & 0xF0) == 0xF0) {
    flags = static_cast<TFilerFlags>(ReadValue() & 0x0F);
    if (flags & ffChildPos) childPos = ReadInteger();
  }
}

// Expects the type byte to be consumed already. The locals are signed so that widening keeps the
// sign: the byte 0xFF under vaInt8 gives -1, not 255.
Int64 TReader::ReadIntegerValue(TValueType kind) {
  switch (kind) {
    case vaInt8: {
      std::int8_t v;
      Read(&v, 1);
      return v;
    }
    case vaInt16: {
      std::int16_t v;
      Read(&v, 2);
      return v;
    }
    case vaInt32: {
      std::int32_t v;
      Read(&v, 4);
      return v;
    }
    case vaInt64: {
      std::int64_t v;
      Read(&v, 8);
      return v;
    }
    default:
      PropValueError();
  }
}

Integer TReader::ReadInteger() {
  TValueType kind = ReadValue();
  if (!IsIntKind(kind)) PropValueError();
  return static_cast<Integer>(ReadIntegerValue(kind));
}

Int64 TReader::ReadInt64() {
  TValueType kind = ReadValue();
  if (!IsIntKind(kind) && kind != vaInt64) PropValueError();
  return ReadIntegerValue(kind);
}

bool TReader::ReadBoolean() {
  TValueType kind = ReadValue();
  if (kind == vaTrue) return true;
  if (kind == vaFalse) return false;
  PropValueError();
}

// A character is stored as a vaString of length one, which is what WriteChar produces. An empty or
// longer string is refused.
char TReader::ReadChar() {
  CheckValue(vaString);
  Byte len;
  Read(&len, 1);
  if (len != 1) PropValueError();
  char c;
  Read(&c, 1);
  return c;
}

// Accepts whole numbers too, so a float property may be stored as an integer. Currency is held in
// ten-thousandths: a stored 12345 reads as 1.2345.
Extended TReader::ReadFloat() {
  TValueType kind = ReadValue();
  switch (kind) {
    case vaExtended: {
      Byte b[10];
      Read(b, 10);
      return BytesToExtended(b);
    }
    case vaSingle: {
      float f;
      Read(&f, 4);
      return f;
    }
    case vaDate: {
      double d;
      Read(&d, 8);
      return d;
    }
    case vaCurrency: {
      Int64 c;
      Read(&c, 8);
      return static_cast<Extended>(c) / 10000;
    }
    default:
      if (IsIntKind(kind) || kind == vaInt64) return static_cast<Extended>(ReadIntegerValue(kind));
      PropValueError();
  }
}

// Apart from vaSingle only integer tags are accepted, through ReadInt64; a vaExtended raises.
// ReadCurrency and ReadDate follow the same pattern with their own tags.
float TReader::ReadSingle() {
  if (NextValue() == vaSingle) {
    ReadValue();
    float f;
    Read(&f, 4);
    return f;
  }
  return static_cast<float>(ReadInt64());
}

Currency TReader::ReadCurrency() {
  if (NextValue() == vaCurrency) {
    ReadValue();
    Currency c;
    Read(&c.Value, 8);
    return c;
  }
  // A plain integer is scaled to the ten-thousandths that Currency holds, so 5 becomes 50000.
  return Currency{ReadInt64() * 10000};
}

TDateTime TReader::ReadDate() {
  if (NextValue() == vaDate) {
    ReadValue();
    double d;
    Read(&d, 8);
    return d;
  }
  return static_cast<TDateTime>(ReadInt64());
}

// Reads the body of a string whose type byte is already consumed. Bytes come back as stored, with
// no code page conversion, except that vaWString is converted to ANSI. Callers handle vaUTF8String
// themselves.
AnsiString TReader::ReadStringOf(TValueType kind) {
  auto readLength = [this](std::uint32_t unit) -> std::uint32_t {
    std::uint32_t len;
    Read(&len, 4);
    // The length is checked against what is left in the stream before anything is allocated, so a
    // damaged length raises instead of asking for gigabytes. The product is taken in 64 bits,
    // where doubling a 32-bit length cannot wrap.
    Int64 left = FStream->Size() - FStream->Position();
    if (static_cast<Int64>(len) * unit > left) Error("Stream read error");
    return len;
  };
  switch (kind) {
    case vaString:
    case vaIdent: {
      Byte len;
      Read(&len, 1);
      AnsiString s(len, '\0');
      Read(s.data(), len);
      return s;
    }
    case vaLString:
    case vaUTF8String: {
      std::uint32_t len = readLength(1);
      AnsiString s(len, '\0');
      Read(s.data(), static_cast<Longint>(len));
      return s;
    }
    case vaWString: {
      std::uint32_t len = readLength(2);
      WideString w(len, u'\0');
      Read(w.data(), static_cast<Longint>(len * 2));
      return WideToAnsi(w);
    }
    default:
      PropValueError();
  }
}

AnsiString TReader::ReadString() {
  TValueType kind = ReadValue();
  // ReadStringOf would accept an identifier, since it has the layout of a short string, so it is
  // refused here to keep names from passing as text.
  if (kind == vaIdent) PropValueError();
  AnsiString s = ReadStringOf(kind);
  if (kind == vaUTF8String) return Utf8ToCodePage(s, GetACP());
  return s;
}

// Wide text is read straight into UTF-16 here. Going through ReadStringOf would convert it to ANSI
// and could lose characters outside that code page.
WideString TReader::ReadWideString() {
  TValueType kind = ReadValue();
  if (kind == vaWString) {
    std::uint32_t len;
    Read(&len, 4);
    Int64 left = FStream->Size() - FStream->Position();
    if (static_cast<Int64>(len) * 2 > left) Error("Stream read error");
    WideString w(len, u'\0');
    Read(w.data(), static_cast<Longint>(len * 2));
    return w;
  }
  // ReadStringOf leaves UTF-8 bytes undecoded, so they can go to UTF-16 directly, without the
  // detour through the ANSI code page that ReadString takes.
  if (kind == vaUTF8String) return Utf8ToUtf16(ReadStringOf(kind));
  if (kind == vaIdent) PropValueError();
  return AnsiToWide(ReadStringOf(kind));
}

// Turns the one-byte tags back into words, undoing WriteIdent. Callers that look names up, such as
// the enumeration case of ReadPropValue, therefore see "True" whether it was stored as a tag or as
// a name.
AnsiString TReader::ReadIdent() {
  TValueType kind = ReadValue();
  switch (kind) {
    case vaIdent:
      return ReadStringOf(vaIdent);
    case vaFalse:
      return "False";
    case vaTrue:
      return "True";
    case vaNil:
      return "nil";
    case vaNull:
      return "Null";
    default:
      PropValueError();
  }
}

AnsiString TReader::ReadStr() {
  Byte len;
  Read(&len, 1);
  AnsiString s(len, '\0');
  Read(s.data(), len);
  return s;
}

// A set is a run of element names closed by an empty one. Each name sets the bit of its ordinal,
// so elements 0 and 3 give 1 + 8 = 9. Ordinals must lie in 0 to 63, the width of the mask.
Int64 TReader::ReadSet(PTypeInfo setType) {
  CheckValue(vaSet);
  PTypeInfo elem = setType ? setType->CompType : nullptr;
  std::uint64_t bits = 0;
  for (;;) {
    AnsiString name = ReadStr();
    if (name.empty()) break;
    Int64 v = GetEnumValue(elem, name);
    if (v < 0 || v >= 64) PropValueError();
    bits |= std::uint64_t{1} << v;
  }
  return static_cast<Int64>(bits);
}

// Peeks at the tag, since the typed readers it calls consume the tag themselves; the cases without
// such a reader call ReadValue first. vaNil gives an empty variant and vaNull a Null one.
Variant TReader::ReadVariant() {
  TValueType kind = NextValue();
  switch (kind) {
    case vaNil:
      ReadValue();
      return Variant();
    case vaNull:
      ReadValue();
      return Variant::MakeNull();
    case vaInt8:
    case vaInt16:
    case vaInt32:
      return Variant(ReadInteger());
    case vaInt64:
      return Variant(static_cast<long long>(ReadInt64()));
    case vaExtended:
      return Variant(static_cast<double>(ReadFloat()));
    case vaSingle:
      return Variant(ReadSingle());
    case vaCurrency:
      return Variant(ReadCurrency());
    case vaDate:
      return Variant::FromDateTime(ReadDate());
    case vaString:
    case vaLString:
    case vaUTF8String:
      return Variant(ReadString());
    case vaWString:
      return Variant(ReadWideString());
    case vaFalse:
    case vaTrue:
      return Variant(ReadValue() == vaTrue);
    case vaList: {
      ReadValue();
      // FDepth is shared with SkipValue, ReadComponent and ReadCollection, so mixed nesting adds
      // up to one total. The limit stops recursion before it can exhaust the stack.
      if (++FDepth > kMaxDepth) Error("Invalid stream format");
      std::vector<Variant> items;
      while (!EndOfList()) items.push_back(ReadVariant());
      ReadListEnd();
      --FDepth;
      return VarArrayOf(items);
    }
    default:
      PropValueError();
  }
}

// Steps over one whole value of whatever type, descending into lists and collections, and leaves
// the reader on the byte after it.
void TReader::SkipValue() {
  TValueType kind = ReadValue();
  // Skips by reading instead of seeking, so that FPosition stays in step. The size is checked
  // first because the buffer is allocated to match.
  auto skipBytes = [this](Int64 n) {
    Int64 left = FStream->Size() - FStream->Position();
    if (n < 0 || n > left) Error("Stream read error");
    std::vector<Byte> buf(static_cast<std::size_t>(n));
    Read(buf.data(), static_cast<Longint>(n));
  };
  switch (kind) {
    case vaNull:
    case vaFalse:
    case vaTrue:
    case vaNil:
      return;
    case vaList:
      if (++FDepth > kMaxDepth) Error("Invalid stream format");
      while (!EndOfList()) SkipValue();
      ReadListEnd();
      --FDepth;
      return;
    case vaInt8:
      return skipBytes(1);
    case vaInt16:
      return skipBytes(2);
    case vaInt32:
    case vaSingle:
      return skipBytes(4);
    case vaInt64:
    case vaCurrency:
    case vaDate:
      return skipBytes(8);
    case vaExtended:
      return skipBytes(10);
    case vaString:
    case vaIdent:
      // Identifiers and short strings have the same layout, a length byte and then the text, so
      // one tag serves for both.
      ReadStringOf(vaString);
      return;
    case vaBinary:
    case vaLString:
    case vaUTF8String: {
      std::uint32_t len;
      Read(&len, 4);
      return skipBytes(len);
    }
    case vaWString: {
      std::uint32_t len;
      Read(&len, 4);
      return skipBytes(static_cast<Int64>(len) * 2);
    }
    case vaSet:
      while (!ReadStr().empty()) {
      }
      return;
    // Each item is an optional integer followed by a list of name and value pairs. A name has no
    // type byte, so it is taken with ReadStr, while its value goes back through SkipValue.
    case vaCollection:
      if (++FDepth > kMaxDepth) Error("Invalid stream format");
      while (!EndOfList()) {
        if (IsIntKind(NextValue())) SkipValue();
        ReadListBegin();
        while (!EndOfList()) {
          ReadStr();
          SkipValue();
        }
        ReadListEnd();
      }
      ReadListEnd();
      --FDepth;
      return;
    default:
      Error("Invalid stream format");
  }
}

// ---------------------------------------------------------------------------------------

TClass TReader::FindComponentClass(const AnsiString& className) {
  // The root's own library's class first: another library of the suite may have registered
  // its copy of the same name.
  TClass cls = KvGetClassNear(className, FRoot ? FRoot->ClassType() : nullptr);
  // The handler runs before the null test, so it hears of an unregistered name before
  // EClassNotFound is raised.
  if (OnFindComponentClass) OnFindComponentClass(this, className, cls);
  if (!cls) throw EClassNotFound("Class " + className + " not found at position " +
                                 std::to_string(Position()));
  // Tested after the handler and before Create, so nothing is built from an abstract class or from
  // one that is not a component.
  if (!cls->InheritsFrom(TComponent::StaticClass()) || cls->IsAbstract())
    Error("Invalid stream format: " + className + " is not a component class");
  return cls;
}

// Looks the name up among the root's methods. The handler is called even when the method was
// found, and the result counts only if no error is flagged and there is code; otherwise the read
// fails.
const KvMethodRecord* TReader::FindMethod(const AnsiString& name) {
  const KvMethodRecord* code = FRoot ? FRoot->MethodAddress(name) : nullptr;
  bool error = code == nullptr;
  if (OnFindMethod) OnFindMethod(this, name, code, error);
  if (error || !code) PropValueError();
  return code;
}

// Reads one component with its whole subtree. A component passed in is used as it is, and the
// class and name in the stream are not applied to it. Otherwise an inherited entry is looked up by
// name, and any other entry creates a new object owned by FOwner. The chosen component then reads
// its own contents through ReadState.
TComponent* TReader::ReadComponent(TComponent* component) {
  if (++FDepth > kMaxDepth) Error("Invalid stream format");
  TFilerFlags flags;
  Integer childPos;
  ReadPrefix(flags, childPos);
  AnsiString className = ReadStr();
  AnsiString name = ReadStr();
  TComponent* result = component;
  if (!result) {
    if (flags & ffInherited) {
      // The current owner is searched before the root, so within a nested owner its own component
      // wins over one of the same name in the form.
      if (FOwner) result = FOwner->FindComponent(name);
      if (!result && FRoot) result = FRoot->FindComponent(name);
      if (!result) Error("Ancestor for '" + name + "' not found");
    } else {
      TClass cls = FindComponentClass(className);
      TObject* obj = cls->Create(FOwner);
      result = dynamic_cast<TComponent*>(obj);
      // The object is not in FCreated yet, so no clean-up further out would free it; it has to be
      // deleted here before raising.
      if (!result) {
        delete obj;
        Error("Invalid stream format");
      }
      // Recorded before SetName and the reading that follows, so that if any of them raises, the
      // catch block of the outer read deletes it.
      FCreated.push_back(result);
      result->IncludeState(csLoading);
      result->IncludeState(csReading);
      if (!name.empty()) result->SetName(name);
    }
  }
  // Needed for components that were found or passed in. For a new one it repeats what was done
  // above, where the states had to be set before SetName.
  result->IncludeState(csLoading);
  result->IncludeState(csReading);
  if (flags & ffInline) result->SetInline(true);
  // Each component is listed once, since Loaded is later called once for each entry.
  if (std::find(FLoaded.begin(), FLoaded.end(), result) == FLoaded.end())
    FLoaded.push_back(result);
  // The parent is set before ReadState, so properties are read with the parent in place. The child
  // order comes after it, because it positions the component among that parent's children.
  if (FParent && result->HasParent()) result->SetParentComponent(FParent);
  if ((flags & ffChildPos) && FParent) FParent->SetChildOrder(result, childPos);
  result->ReadState(this);
  --FDepth;
  return result;
}

void TReader::ReadData(TComponent* instance) { ReadDataInner(instance); }

// The contents are two lists, properties and then child components, each closed by its own end
// mark. WriteData writes them in the same order.
void TReader::ReadDataInner(TComponent* instance) {
  while (!EndOfList()) ReadProperty(instance);
  ReadListEnd();
  // Children are read under this instance's parent and owner, and both are put back afterwards so
  // that its siblings go to the right place. They are asked for only once the properties are read.
  // Without a child owner, the root owns the children.
  TComponent* oldParent = FParent;
  TComponent* oldOwner = FOwner;
  FParent = instance->GetChildParent();
  FOwner = instance->GetChildOwner();
  if (!FOwner) FOwner = FRoot;
  try {
    while (!EndOfList()) ReadComponent(nullptr);
    ReadListEnd();
  } catch (...) {
    // FParent and FOwner are restored on failure too, so a caller that catches the exception does
    // not go on with those of this instance.
    FParent = oldParent;
    FOwner = oldOwner;
    throw;
  }
  FParent = oldParent;
  FOwner = oldOwner;
}

// Resolves a possibly dotted name and reads its value. The last part is either a published
// property or one that the object claims in DefineProperties.
void TReader::ReadProperty(TPersistent* instance) {
  AnsiString path = ReadStr();
  try {
    TPersistent* obj = instance;
    std::string_view rest(path);
    // Each part before a dot must be a class property holding a persistent object, and the walk
    // moves into that object. For "Font.Size" the loop enters the object in Font and leaves "Size"
    // as the name to read.
    for (auto dot = rest.find('.'); dot != std::string_view::npos; dot = rest.find('.')) {
      AnsiString head(rest.substr(0, dot));
      rest.remove_prefix(dot + 1);
      PPropInfo p = GetPropInfo(obj, head);
      if (!p || p->Kind() != tkClass) PropertyError(head);
      auto* next = dynamic_cast<TPersistent*>(GetObjectProp(obj, p));
      if (!next) PropertyError(head);
      obj = next;
    }
    AnsiString name(rest);
    PPropInfo p = GetPropInfo(obj, name);
    if (p) {
      ReadPropValue(obj, p);
    } else {
      // FPropName carries the wanted name into DefineProperties. The DefineProperty call that
      // matches clears it, so a name still set afterwards means that nobody claimed it.
      FPropName = name;
      obj->DefineProperties(this);
      if (!FPropName.empty()) {
        // Cleared before raising, so the stale name cannot match in a later DefineProperties call.
        FPropName.clear();
        PropertyError(name);
      }
    }
  } catch (Exception& e) {
    // The message is extended and the same exception rethrown, so its class is kept. Nested reads
    // add a prefix at each level on the way out, which shows the path down to the failing
    // property. An instance without a name is given by its class.
    AnsiString owner;
    if (auto* c = dynamic_cast<TComponent*>(instance)) owner = c->Name();
    if (owner.empty()) owner = instance->ClassName();
    e.SetMessage("Error reading " + owner + "." + path + ": " + e.Message());
    throw;
  }
}

void TReader::ReadPropValue(TPersistent* instance, PPropInfo prop) {
  // A class property without a setter is let through, because a collection is filled in place and
  // never assigned. The cases below that do need a setter check for it or leave it to the property
  // call.
  if (!prop->Writable && prop->Kind() != tkClass) Error("Property is read-only");
  switch (prop->Kind()) {
    case tkInteger:
      // An integer may be stored as a symbolic name. It is accepted only if an identifier map
      // exists for the property's type and knows the name.
      if (NextValue() == vaIdent) {
        AnsiString ident = ReadIdent();
        Integer value = 0;
        const KvIdentMap* map = KvFindIdentMap(prop->PropType);
        if (!map || !map->ToInt(ident, value)) PropValueError();
        SetOrdProp(instance, prop, value);
      } else {
        SetOrdProp(instance, prop, ReadInteger());
      }
      return;
    case tkChar:
      // The cast keeps characters above 127 positive: 0xE9 is stored as 233, where a signed char
      // would give -23.
      SetOrdProp(instance, prop, static_cast<unsigned char>(ReadChar()));
      return;
    case tkWChar: {
      if (NextValue() == vaWString) {
        WideString w = ReadWideString();
        if (w.size() != 1) PropValueError();
        SetOrdProp(instance, prop, w[0]);
      } else {
        SetOrdProp(instance, prop, static_cast<unsigned char>(ReadChar()));
      }
      return;
    }
    case tkEnumeration: {
      Int64 v = GetEnumValue(prop->PropType, ReadIdent());
      if (v < 0) PropValueError();
      SetOrdProp(instance, prop, v);
      return;
    }
    case tkSet:
      SetOrdProp(instance, prop, ReadSet(prop->PropType));
      return;
    case tkInt64:
      SetOrdProp(instance, prop, ReadInt64());
      return;
    case tkFloat:
      SetFloatProp(instance, prop, ReadFloat());
      return;
    case tkLString:
    case tkString:
      SetStrProp(instance, prop, ReadString());
      return;
    case tkWString:
      SetWideStrProp(instance, prop, ReadWideString());
      return;
    case tkVariant:
      SetVariantProp(instance, prop, ReadVariant());
      return;
    case tkMethod: {
      if (NextValue() == vaNil) {
        ReadValue();
        SetMethodProp(instance, prop, TMethod{});
        return;
      }
      const KvMethodRecord* code = FindMethod(ReadIdent());
      // If the property's type carries a signature, the method must match it exactly. This is
      // checked before the assignment, since calling a handler through the wrong signature would
      // be undefined.
      const std::type_info* sig = prop->PropType->MethodSig;
      if (sig && *code->Signature != *sig) PropValueError();
      // Only the method's name is in the stream, so the handler is bound to the root, the object
      // whose methods were searched.
      SetMethodProp(instance, prop, TMethod{code, FRoot});
      return;
    }
    case tkClass: {
      switch (NextValue()) {
        case vaNil:
          ReadValue();
          SetObjectProp(instance, prop, nullptr);
          return;
        case vaCollection: {
          ReadValue();
          auto* coll = dynamic_cast<TCollection*>(GetObjectProp(instance, prop));
          if (!coll) PropValueError();
          ReadCollection(coll);
          return;
        }
        case vaIdent:
          if (!prop->Writable) PropValueError();
          // The component named may appear later in the stream, so the name is kept and resolved
          // by FixupReferences once the tree is complete. Until then the instance must stay alive,
          // as the entry holds a plain pointer to it.
          FFixups.push_back({instance, prop, ReadIdent()});
          return;
        default:
          PropValueError();
      }
    }
    default:
      PropValueError();
  }
}

// Fills an existing collection between BeginUpdate and EndUpdate. EndUpdate is called on failure
// as well, so the collection is not left in its updating state.
void TReader::ReadCollection(TCollection* collection) {
  if (++FDepth > kMaxDepth) Error("Invalid stream format");
  collection->BeginUpdate();
  try {
    // Existing items are dropped only when the stream has items to replace them; an empty list
    // leaves the collection as it was.
    if (!EndOfList()) collection->Clear();
    while (!EndOfList()) {
      // An item may carry an index, which is read and dropped: items take the order in which they
      // stand in the stream.
      if (IsIntKind(NextValue())) ReadInteger();
      TCollectionItem* item = collection->Add();
      ReadListBegin();
      while (!EndOfList()) ReadProperty(item);
      ReadListEnd();
    }
    ReadListEnd();
  } catch (...) {
    collection->EndUpdate();
    throw;
  }
  collection->EndUpdate();
  --FDepth;
}

void TReader::DefineProperty(const AnsiString& name, const TReaderProc& readData,
                             const TWriterProc&, bool) {
  if (!FPropName.empty() && readData && KvSameIdent(name, FPropName)) {
    // Cleared before the callback runs. The callback may read properties itself, and a name still
    // set on return would be taken by ReadProperty as unclaimed.
    FPropName.clear();
    readData(this);
  }
}

void TReader::DefineBinaryProperty(const AnsiString& name, const TStreamProc& readData,
                                   const TStreamProc&, bool) {
  if (FPropName.empty() || !readData || !KvSameIdent(name, FPropName)) return;
  FPropName.clear();
  CheckValue(vaBinary);
  std::uint32_t len;
  Read(&len, 4);
  Int64 left = FStream->Size() - FStream->Position();
  if (static_cast<Int64>(len) > left) Error("Stream read error");
  // The callback gets its own stream holding just this block, rewound to the start. However much
  // of it the callback reads, the reader already stands behind the block.
  TMemoryStream data;
  data.SetSize(len);
  Read(data.Memory(), static_cast<Longint>(len));
  data.SetPosition(0);
  readData(&data);
}

// Resolves the names that ComponentReference writes. "Owner" is the root, a plain name is looked
// up in the root, and a dotted one is followed part by part: "Frame1.Edit1" finds Frame1 in the
// root, then Edit1 in Frame1. A part that is not found ends the walk with nullptr.
TComponent* TReader::FindRootComponent(const AnsiString& name) {
  if (!FRoot) return nullptr;
  if (KvSameIdent(name, "Owner")) return FRoot;
  auto dot = name.find('.');
  if (dot == AnsiString::npos) return FRoot->FindComponent(name);
  AnsiString head = name.substr(0, dot);
  AnsiString rest = name.substr(dot + 1);
  TComponent* base = nullptr;
  if (KvSameIdent(head, FRoot->Name()) || KvSameIdent(head, "Owner")) base = FRoot;
  else base = FRoot->FindComponent(head);
  while (base && !rest.empty()) {
    dot = rest.find('.');
    AnsiString part = rest.substr(0, dot);
    base = base->FindComponent(part);
    rest = dot == AnsiString::npos ? AnsiString() : rest.substr(dot + 1);
  }
  return base;
}

void TReader::FixupReferences() {
  // The list is moved out first, so a setter that causes more fixups to be recorded cannot disturb
  // the loop.
  auto fixups = std::move(FFixups);
  FFixups.clear();
  for (const Fixup& f : fixups) {
    TComponent* target = FindRootComponent(f.Name);
    if (!target) continue;  // a reference to a component outside this form stays unset
    try {
      SetObjectProp(f.Instance, f.Prop, target);
    } catch (const EPropertyError&) {
      // A component of the wrong class for the property is left out, as an unresolved name.
    }
  }
}

// Reads a whole form, either into the given root or into a new one that has no owner and passes to
// the caller. The order is: header, contents, references, and then Loaded for the components read.
// If anything raises, what was created is freed and a root passed in is left to its caller.
TComponent* TReader::ReadRootComponent(TComponent* root) {
  FLoaded.clear();
  FCreated.clear();
  FFixups.clear();
  try {
    ReadSignature();
    TFilerFlags flags;
    Integer childPos;
    ReadPrefix(flags, childPos);
    AnsiString className = ReadStr();
    AnsiString name = ReadStr();
    if (!root) {
      TClass cls = FindComponentClass(className);
      root = dynamic_cast<TComponent*>(cls->Create(nullptr));
      if (!root) Error("Invalid stream format");
      FCreated.push_back(root);
      root->IncludeState(csLoading);
      root->IncludeState(csReading);
      root->SetName(name);
    } else {
      root->IncludeState(csLoading);
      root->IncludeState(csReading);
      // Each description read into a root names it: of a chain of inherited descriptions,
      // the most derived one's name stays.
      if (!root->ComponentState().Contains(csDesigning)) root->SetName(name);
    }
    // The lookups during the read start from these fields: methods and references from FRoot, new
    // children from FOwner. They must be set before ReadState.
    FRoot = root;
    FLookupRoot = root;
    FOwner = root;
    FLoaded.push_back(root);
    root->ReadState(this);
    FixupReferences();
  } catch (...) {
    // Free what this read built, newest first (children before their owners).
    for (auto it = FCreated.rbegin(); it != FCreated.rend(); ++it) delete *it;
    // Components that existed before the read are kept and only lose their loading states. Those
    // in FCreated have just been freed, so they are recognised by pointer value alone and not
    // touched.
    for (TComponent* c : FLoaded) {
      if (std::find(FCreated.begin(), FCreated.end(), c) != FCreated.end()) continue;
      c->ExcludeState(csReading);
      c->ExcludeState(csLoading);
    }
    FCreated.clear();
    FLoaded.clear();
    FFixups.clear();
    FRoot = FLookupRoot = FOwner = nullptr;
    throw;
  }
  // The lists are taken over and emptied before any Loaded runs, so the reader holds no entries
  // from this read while component code executes.
  std::vector<TComponent*> loaded = std::move(FLoaded);
  FLoaded.clear();
  FCreated.clear();
  // csReading is dropped for the whole set before the first Loaded, so no component sees another
  // of this set still reading.
  for (TComponent* c : loaded) c->ExcludeState(csReading);
  // With a global list active, Loaded is put off and csLoading stays set. A component met in
  // several descriptions is entered once, so that it is loaded once.
  if (GlobalLoaded) {
    for (TComponent* c : loaded)
      if (std::find(GlobalLoaded->begin(), GlobalLoaded->end(), c) == GlobalLoaded->end())
        GlobalLoaded->push_back(c);
  } else {
    for (TComponent* c : loaded) {
      c->Loaded();
      // Dropped only after Loaded, so the component still reports csLoading while its Loaded runs.
      c->ExcludeState(csLoading);
    }
  }
  return root;
}

// Reads a list of components, each with its own signature, into an existing owner and parent. On
// failure the ones created so far are deleted, newest first.
void TReader::ReadComponents(TComponent* owner, TComponent* parent,
                             const std::function<void(TComponent*)>& proc) {
  FRoot = owner;
  FLookupRoot = owner;
  FOwner = owner;
  FParent = parent;
  FLoaded.clear();
  FCreated.clear();
  std::vector<TComponent*> read;
  try {
    // The peek takes the first byte of the next signature, and ReadSignature then gets it back
    // through Read.
    while (!EndOfList()) {
      ReadSignature();
      read.push_back(ReadComponent(nullptr));
    }
    ReadListEnd();
    FixupReferences();
  } catch (...) {
    for (auto it = FCreated.rbegin(); it != FCreated.rend(); ++it) delete *it;
    FCreated.clear();
    FLoaded.clear();
    throw;
  }
  auto loaded = std::move(FLoaded);
  FLoaded.clear();
  FCreated.clear();
  for (TComponent* c : loaded) c->ExcludeState(csReading);
  for (TComponent* c : loaded) {
    c->Loaded();
    c->ExcludeState(csLoading);
  }
  // Called only once the whole set has been loaded, with the top-level components in stream order
  // and without their children.
  if (proc)
    for (TComponent* c : read) proc(c);
}

// Helpers for inherited forms: Loaded runs once, after the last description.
void KvBeginGlobalLoading(std::vector<TComponent*>* list) { GlobalLoaded = list; }
// Only forgets the list, and only on this thread, as the pointer is thread_local. Calling Loaded
// and clearing csLoading for the collected components is left to whoever owns the list.
void KvEndGlobalLoading() { GlobalLoaded = nullptr; }
std::vector<TComponent*>* KvGlobalLoading() { return GlobalLoaded; }

// ---------------------------------------------------------------------------------------

TWriter::TWriter(TStream* stream) : TFiler(stream) {}
TWriter::~TWriter() = default;

void TWriter::Write(const void* buffer, Longint count) { FStream->WriteBuffer(buffer, count); }

void TWriter::WriteValue(TValueType value) {
  Byte b = value;
  Write(&b, 1);
}

void TWriter::WriteSignature() { Write(FilerSignature, 4); }

// Writes nothing for zero flags, which ReadPrefix recognises by the missing 0xF0 bits. The
// position follows only if ffChildPos is set.
void TWriter::WritePrefix(TFilerFlags flags, Integer childPos) {
  if (flags == 0) return;
  Byte b = static_cast<Byte>(0xF0 | flags);
  Write(&b, 1);
  if (flags & ffChildPos) WriteInteger(childPos);
}

// Picks the smallest tag that holds the value: 100 takes vaInt8, 200 is over 127 and takes
// vaInt16, and 40000 takes vaInt32.
void TWriter::WriteInteger(Integer value) {
  if (value >= -128 && value <= 127) {
    WriteValue(vaInt8);
    PutLE(*this, static_cast<std::int8_t>(value));
  } else if (value >= -32768 && value <= 32767) {
    WriteValue(vaInt16);
    PutLE(*this, static_cast<std::int16_t>(value));
  } else {
    WriteValue(vaInt32);
    PutLE(*this, static_cast<std::int32_t>(value));
  }
}

void TWriter::WriteInteger(Int64 value) {
  // A value that fits 32 bits uses the narrower tags, which ReadInteger can read as well.
  // 2147483648 is the first positive value that needs vaInt64.
  if (value >= INT32_MIN && value <= INT32_MAX) return WriteInteger(static_cast<Integer>(value));
  WriteValue(vaInt64);
  PutLE(*this, value);
}

void TWriter::WriteChar(char value) { WriteString(AnsiString(1, value)); }

void TWriter::WriteFloat(Extended value) {
  WriteValue(vaExtended);
  Byte b[10];
  ExtendedToBytes(value, b);
  Write(b, 10);
}

void TWriter::WriteSingle(float value) {
  WriteValue(vaSingle);
  PutLE(*this, value);
}

void TWriter::WriteCurrency(Currency value) {
  WriteValue(vaCurrency);
  // The scaled integer is written as it stands, so 1.5 goes out as 15000 and no rounding takes
  // place.
  PutLE(*this, value.Value);
}

void TWriter::WriteDate(TDateTime value) {
  WriteValue(vaDate);
  PutLE(*this, static_cast<double>(value));
}

void TWriter::WriteString(const AnsiString& value) {
  // A short string has a single length byte, so 255 characters is the most it can hold. From 256
  // on the length takes four bytes under vaLString.
  if (value.size() <= 255) {
    WriteValue(vaString);
    Byte len = static_cast<Byte>(value.size());
    Write(&len, 1);
  } else {
    WriteValue(vaLString);
    PutLE(*this, static_cast<std::uint32_t>(value.size()));
  }
  Write(value.data(), static_cast<Longint>(value.size()));
}

void TWriter::WriteWideString(const WideString& value) {
  WriteValue(vaWString);
  // The length counts UTF-16 units, not bytes, and the readers double it. A character outside the
  // basic plane counts as two.
  PutLE(*this, static_cast<std::uint32_t>(value.size()));
  for (char16_t c : value) PutLE(*this, static_cast<std::uint16_t>(c));
}

void TWriter::WriteUTF8String(const std::string& value) {
  WriteValue(vaUTF8String);
  PutLE(*this, static_cast<std::uint32_t>(value.size()));
  Write(value.data(), static_cast<Longint>(value.size()));
}

// Four words have one-byte tags of their own and are written without text; ReadIdent turns them
// back into names.
void TWriter::WriteIdent(const AnsiString& ident) {
  if (KvSameIdent(ident, "False")) return WriteValue(vaFalse);
  if (KvSameIdent(ident, "True")) return WriteValue(vaTrue);
  if (KvSameIdent(ident, "nil")) return WriteValue(vaNil);
  if (KvSameIdent(ident, "Null")) return WriteValue(vaNull);
  WriteValue(vaIdent);
  WriteStr(ident);
}

// Writes a bare name with no type byte, as class names, component names and property names are
// stored. Anything beyond 255 characters is cut off, since the length is a single byte.
void TWriter::WriteStr(const AnsiString& value) {
  Byte len = static_cast<Byte>(std::min<std::size_t>(value.size(), 255));
  Write(&len, 1);
  Write(value.data(), len);
}

// A one-dimensional array is written as a list of its elements, from the low to the high bound;
// the bounds themselves are not stored. Arrays with more dimensions and variant types not listed
// here raise EWriteError.
void TWriter::WriteVariant(const Variant& value) {
  const Variant& v = value.Deref();
  if (v.IsArray()) {
    if (v.DimCount() != 1) throw EWriteError("Invalid variant type");
    WriteListBegin();
    for (int i = v.LowBound(1); i <= v.HighBound(1); ++i) WriteVariant(v.GetElement({i}));
    WriteListEnd();
    return;
  }
  switch (v.VType()) {
    case varEmpty:
      return WriteValue(vaNil);
    case varNull:
      return WriteValue(vaNull);
    case varSmallint:
    case varInteger:
    case varByte:
      return WriteInteger(v.AsInteger());
    case varInt64:
      return WriteInteger(v.AsInt64());
    case varSingle:
      return WriteSingle(static_cast<float>(v.AsDouble()));
    case varDouble:
      return WriteFloat(v.AsDouble());
    case varCurrency:
      return WriteCurrency(v.AsCurrency());
    case varDate:
      return WriteDate(v.AsDateTime());
    case varBoolean:
      return WriteBoolean(v.AsBoolean());
    case varString:
      return WriteString(v.AsString());
    case varOleStr:
      return WriteWideString(v.AsWideString());
    default:
      throw EWriteError("Invalid variant type");
  }
}

// Items are written as bare property lists without an index, which ReadCollection accepts. A null
// collection comes out as an empty one.
void TWriter::WriteCollection(TCollection* collection) {
  WriteValue(vaCollection);
  if (collection) {
    AnsiString savedPath = FPropPath;
    TPersistent* savedAncestor = FAncestor;
    // Property names inside an item are relative to that item, so the outer path must not be put
    // before them. Items have no counterpart in an ancestor and are compared with their defaults.
    FPropPath.clear();
    FAncestor = nullptr;
    for (int i = 0; i < collection->Count(); ++i) {
      WriteListBegin();
      WriteProperties(collection->Items(i));
      WriteListEnd();
    }
    FPropPath = savedPath;
    FAncestor = savedAncestor;
  }
  WriteListEnd();
}

void TWriter::WritePropName(const AnsiString& name) { WriteStr(FPropPath + name); }

// Names a component as seen from the form: "Edit1" if the lookup root owns it, "Owner" for the
// root itself, "Data1.Query1" if another named component owns it, and "Form2.Owner" for a named
// one without such an owner. An empty result means it cannot be named, and WriteProperty then
// leaves the property out.
AnsiString TWriter::ComponentReference(TComponent* c) {
  if (c->Owner() == FLookupRoot) return c->Name();
  if (c == FLookupRoot) return "Owner";
  if (c->Owner() && !c->Owner()->Name().empty() && !c->Name().empty())
    return c->Owner()->Name() + "." + c->Name();
  if (!c->Name().empty()) return c->Name() + ".Owner";
  return {};
}

// Writes one property if it differs from the ancestor's value or, without an ancestor, from its
// default. A value left out is restored on reading by the ancestor's description or by the
// constructor.
void TWriter::WriteProperty(TPersistent* instance, PPropInfo p) {
  TPersistent* ancestor = FAncestor;
  // The property's accessors are applied to the ancestor too, which works only if the instance is
  // of the ancestor's class or descends from it. Otherwise the defaults are used.
  if (ancestor && ancestor->ClassType() != instance->ClassType() &&
      !instance->InheritsFrom(ancestor->ClassType()))
    ancestor = nullptr;
  switch (p->Kind()) {
    case tkInteger:
    case tkChar:
    case tkWChar:
    case tkEnumeration:
    case tkSet:
    case tkInt64: {
      Int64 v = p->GetOrd(instance);
      // With an ancestor the default plays no part. If the ancestor has Visible false and this
      // instance has true, the value must be written even though true is the default.
      if (ancestor) {
        if (v == p->GetOrd(ancestor)) return;
      } else if (IsDefaultPropValue(instance, p)) {
        return;
      }
      WritePropName(p->Name);
      switch (p->Kind()) {
        case tkInteger: {
          AnsiString ident;
          const KvIdentMap* map = KvFindIdentMap(p->PropType);
          if (map && map->ToIdent(static_cast<Integer>(v), ident)) return WriteIdent(ident);
          return WriteInteger(static_cast<Integer>(v));
        }
        case tkInt64:
          return WriteInteger(v);
        case tkChar:
          return WriteChar(static_cast<char>(v));
        case tkWChar:
          return WriteWideString(WideString(1, static_cast<char16_t>(v)));
        case tkEnumeration:
          return WriteIdent(GetEnumName(p->PropType, v));
        default: {  // tkSet
          WriteValue(vaSet);
          PTypeInfo elem = p->PropType->CompType;
          // Names the bits that are set, lowest first, and closes with an empty name, which is
          // where ReadSet stops.
          for (int i = 0; i < 64; ++i)
            if (static_cast<std::uint64_t>(v) & (std::uint64_t{1} << i))
              WriteStr(GetEnumName(elem, i));
          WriteStr(AnsiString());
          return;
        }
      }
    }
    case tkFloat: {
      Extended v = p->GetFloat(instance);
      // Without an ancestor, zero counts as the default of a float and is not written.
      if (ancestor ? v == p->GetFloat(ancestor) : v == 0) return;
      WritePropName(p->Name);
      if (IsDateType(p->PropType)) return WriteDate(static_cast<TDateTime>(v));
      if (p->PropType->FloatType == ftSingle) return WriteSingle(static_cast<float>(v));
      // Rounded and not truncated, because a binary fraction times 10000 may land just below the
      // whole number meant.
      if (p->PropType->FloatType == ftCurr)
        return WriteCurrency(Currency{static_cast<Int64>(std::llround(v * 10000))});
      return WriteFloat(v);
    }
    case tkLString:
    case tkString: {
      AnsiString v = p->GetStr(instance);
      if (ancestor ? v == p->GetStr(ancestor) : v.empty()) return;
      WritePropName(p->Name);
      return WriteString(v);
    }
    case tkWString: {
      WideString v = p->GetWStr(instance);
      if (ancestor ? v == p->GetWStr(ancestor) : v.empty()) return;
      WritePropName(p->Name);
      return WriteWideString(v);
    }
    case tkVariant: {
      Variant v = p->GetVar(instance);
      if (ancestor) {
        Variant a = p->GetVar(ancestor);
        // Both type and text must agree, so the number 1 and the string "1" count as different.
        if (VarType(a) == VarType(v) && VarToStr(a) == VarToStr(v)) return;
      } else if (v.IsEmpty()) {
        return;
      }
      WritePropName(p->Name);
      return WriteVariant(v);
    }
    case tkMethod: {
      TMethod m = p->GetMethod(instance);
      TMethod a = ancestor ? p->GetMethod(ancestor) : TMethod{};
      // Only the code is compared. The object part is not stored, and the reader binds the handler
      // to its own root.
      if (m.Code == a.Code) return;
      // The ancestor has a handler and this instance has none. An explicit nil is needed, or
      // reading the descendant would keep the ancestor's handler.
      if (!m.Code) {
        WritePropName(p->Name);
        return WriteValue(vaNil);
      }
      AnsiString name = FLookupRoot ? FLookupRoot->MethodName(m.Code) : AnsiString();
      if (name.empty()) return;  // not a published method of the form: cannot be stored
      WritePropName(p->Name);
      return WriteIdent(name);
    }
    case tkClass: {
      TObject* obj = p->GetObj(instance);
      TObject* anc = ancestor ? p->GetObj(ancestor) : nullptr;
      auto* comp = dynamic_cast<TComponent*>(obj);
      // An ordinary component is stored as a reference by name. A sub-component belongs to its
      // holder, so it falls through and has its properties written in place.
      if (comp && !comp->ComponentStyle().Contains(csSubComponent)) {
        AnsiString ref = ComponentReference(comp);
        auto* ancComp = dynamic_cast<TComponent*>(anc);
        // The ancestor's form holds a different object, so pointers cannot be compared; the same
        // name means the same reference.
        if (ancComp && KvSameIdent(ancComp->Name(), comp->Name())) return;
        if (ref.empty()) return;
        WritePropName(p->Name);
        return WriteIdent(ref);
      }
      if (!obj) {
        // An explicit nil is written only to undo an object that the ancestor has, and only if the
        // property can be assigned.
        if (!anc || !p->Writable) return;
        WritePropName(p->Name);
        return WriteValue(vaNil);
      }
      if (auto* coll = dynamic_cast<TCollection*>(obj)) {
        WritePropName(p->Name);
        return WriteCollection(coll);
      }
      if (auto* pers = dynamic_cast<TPersistent*>(obj)) {
        AnsiString savedPath = FPropPath;
        TPersistent* savedAncestor = FAncestor;
        // The properties of the nested object go out under a dotted path, such as "Font." and then
        // "Size", which ReadProperty follows back. They are compared with the ancestor's own
        // nested object or, if it has none, with the defaults.
        FPropPath += p->Name + ".";
        FAncestor = dynamic_cast<TPersistent*>(anc);
        try {
          WriteProperties(pers);
        } catch (...) {
          FPropPath = savedPath;
          FAncestor = savedAncestor;
          throw;
        }
        FPropPath = savedPath;
        FAncestor = savedAncestor;
      }
      return;
    }
    default:
      return;
  }
}

void TWriter::WriteProperties(TPersistent* instance) {
  for (PPropInfo p : GetPropList(instance)) {
    // A property without a setter could not be read back, except for an object whose contents are
    // filled in place.
    if (!p->Writable && p->Kind() != tkClass) continue;
    if (!IsStoredProp(instance, p)) continue;
    WriteProperty(instance, p);
  }
  // Defined properties come after the published ones but in the same list, so this must run before
  // the caller writes the end mark.
  instance->DefineProperties(this);
}

void TWriter::DefineProperty(const AnsiString& name, const TReaderProc&,
                             const TWriterProc& writeData, bool hasData) {
  if (!hasData || !writeData) return;
  // The callback writes just the value, so the name has to go out first. Nothing at all is written
  // when there is no data.
  WritePropName(name);
  writeData(this);
}

void TWriter::DefineBinaryProperty(const AnsiString& name, const TStreamProc&,
                                   const TStreamProc& writeData, bool hasData) {
  if (!hasData || !writeData) return;
  WritePropName(name);
  // The length stands before the data, so the callback's output is collected in memory until its
  // size is known.
  TMemoryStream data;
  writeData(&data);
  WriteValue(vaBinary);
  PutLE(*this, static_cast<std::uint32_t>(data.Size()));
  Write(data.Memory(), static_cast<Longint>(data.Size()));
}

// Writes the header, the property list and the child list, in the order in which ReadComponent and
// ReadDataInner take them. A component with an ancestor is marked as inherited, so the reader
// looks it up instead of creating it.
void TWriter::WriteData(TComponent* instance) {
  TFilerFlags flags = 0;
  if (FAncestor) flags |= ffInherited;
  if (instance->ComponentState().Contains(csInline)) flags |= ffInline;
  WritePrefix(flags, 0);
  WriteStr(instance->ClassName());
  WriteStr(instance->Name());
  AnsiString savedPath = FPropPath;
  FPropPath.clear();
  WriteProperties(instance);
  FPropPath = savedPath;
  WriteListEnd();
  // The end mark after this block is written even when children are skipped, because the reader
  // always expects a second list.
  if (!FIgnoreChildren) {
    TPersistent* savedAncestor = FAncestor;
    auto* ancestorRoot = dynamic_cast<TComponent*>(FAncestor);
    instance->GetChildren(
        [&](TComponent* child) {
          // Each child is compared with the component of the same name in the ancestor. A child
          // shown inside a container may be owned by the form instead, so the container's owner is
          // searched as well. Without a match the child is written in full.
          FAncestor = ancestorRoot ? ancestorRoot->FindComponent(child->Name()) : nullptr;
          if (!FAncestor && ancestorRoot && ancestorRoot->Owner())
            FAncestor = ancestorRoot->Owner()->FindComponent(child->Name());
          WriteComponent(child);
        },
        FRoot);
    FAncestor = savedAncestor;
  }
  WriteListEnd();
}

void TWriter::WriteComponent(TComponent* component) {
  // The state is removed on both ways out, so a failed write does not leave the component marked
  // as writing.
  component->IncludeState(csWriting);
  try {
    component->WriteState(this);
  } catch (...) {
    component->ExcludeState(csWriting);
    throw;
  }
  component->ExcludeState(csWriting);
}

// Stores only what differs from the ancestor; with nullptr the form is written in full.
// FLookupRoot must be set before writing starts, since component references and method names are
// worked out from it.
void TWriter::WriteDescendent(TComponent* root, TComponent* ancestor) {
  FRoot = root;
  FLookupRoot = root;
  FAncestor = ancestor;
  WriteSignature();
  WriteComponent(root);
}

void TWriter::WriteRootComponent(TComponent* root) { WriteDescendent(root, nullptr); }

// ---------------------------------------------------------------------------------------

void WriteComponentToStream(TStream* stream, TComponent* instance) {
  TWriter writer(stream);
  writer.WriteRootComponent(instance);
}

// Passing nullptr for the instance makes the reader create the root from the class named in the
// stream.
TComponent* ReadComponentFromStream(TStream* stream, TComponent* instance) {
  TReader reader(stream);
  return reader.ReadRootComponent(instance);
}

// Accepts both forms of a description: data that begins with the signature is taken as binary, and
// anything else is converted as text first. The size is tested before the four bytes are compared,
// so shorter input goes the text way.
TComponent* ReadComponentData(std::string_view data, TComponent* instance) {
  TMemoryStream binary;
  if (data.size() >= 4 && std::memcmp(data.data(), FilerSignature, 4) == 0) {
    binary.Write(data.data(), static_cast<Longint>(data.size()));
  } else {
    ObjectTextToBinary(data, &binary);
  }
  // Both branches leave the position behind the data written, so it has to be rewound before
  // reading.
  binary.SetPosition(0);
  return ReadComponentFromStream(&binary, instance);
}
