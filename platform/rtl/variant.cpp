// Variant: storage, conversions and arrays.
#include "platform/rtl/variant.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <new>
#include <utility>

#include "platform/rtl/codepage.h"
#include "platform/rtl/dateutils.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/formatsettings.h"
#include "platform/rtl/sysutils.h"

namespace kv::detail {

// A shared block behind a Variant: strings are never changed in place; arrays are copied
// before a change while another Variant shares them.
struct VarHeap {
  // The creator holds the first reference, so whoever adopts a new block through SetHeap must not
  // count it again.
  std::atomic<int> refs{1};
  VarHeap() = default;
  // A copied block starts with a single holder of its own; carrying the old count over would keep
  // the copy from ever being freed.
  VarHeap(const VarHeap&) : refs(1) {}
  virtual ~VarHeap() = default;
  virtual VarHeap* Clone() const = 0;
};

// The block behind varString: one AnsiString, read through VarAccess::Ansi.
struct VarAnsiHeap final : VarHeap {
  explicit VarAnsiHeap(AnsiString v) : s(std::move(v)) {}
  VarHeap* Clone() const override { return new VarAnsiHeap(*this); }
  AnsiString s;
};

// An OLE string is one block: the count, then the units right after it (and a zero), as
// the system's OLE strings keep them; a text converted for keeping is written straight
// into it.
struct VarWideHeap final : VarHeap {
  // A block with room for room units, holding none yet.
  static VarWideHeap* Make(size_t room) {
    // The header, the units and one closing zero must fit in size_t. Without this test a huge room
    // would wrap the multiplication below and yield a block too small for its text.
    if (room > (std::numeric_limits<size_t>::max() - sizeof(VarWideHeap)) / sizeof(char16_t) - 1) throw std::bad_alloc();
    // Header and units come from one allocation. Only the header is constructed; the units stay
    // uninitialised until SetText or a writer fills them.
    return new (::operator new(sizeof(VarWideHeap) + (room + 1) * sizeof(char16_t))) VarWideHeap;
  }
  static VarWideHeap* Of(std::u16string_view text) {
    VarWideHeap* h = Make(text.size());
    h->SetText(text.size(), text.data());
    return h;
  }
  // Blocks are allocated larger than sizeof(VarWideHeap), so deleting one through VarHeap's
  // virtual destructor has to reach this unsized form and not a delete that is told the class
  // size.
  static void operator delete(void* p) { ::operator delete(p); }  // whatever size the block has

  VarHeap* Clone() const override { return Of(Text()); }
  // The units begin directly behind the header, so the block must come from Make; an object
  // created any other way would have no storage there.
  char16_t* Units() { return reinterpret_cast<char16_t*>(this + 1); }
  const char16_t* Units() const { return reinterpret_cast<const char16_t*>(this + 1); }
  std::u16string_view Text() const { return {Units(), length}; }
  // The text is its first n units (copied from src when given).
  void SetText(size_t n, const char16_t* src = nullptr) {
    // n must not exceed the room given to Make; nothing here checks it. Without src the units are
    // expected to be in place already, and just the closing zero and the length are set.
    if (src) std::copy(src, src + n, Units());
    Units()[n] = u'\0';
    length = n;
  }

  // Counts units without the closing zero.
  size_t length = 0;

 private:
  // Private, so that outside code has to go through Make, which reserves the units behind the
  // object.
  VarWideHeap() = default;
};

// Elements are kept with the first index varying fastest, so that changing the last
// dimension's high bound keeps every remaining element in place.
struct VarArrayHeap final : VarHeap {
  VarHeap* Clone() const override { return new VarArrayHeap(*this); }
  TVarType elemType = varVariant;
  // Inclusive bounds, one entry per dimension, with dimension 1 at index 0. A high bound one below
  // the low bound marks an empty dimension.
  std::vector<int> lo, hi;
  std::vector<Variant> items;

  // Turns one index per dimension into a position in items. With bounds 0..2 and 1..4, the indices
  // {1, 3} give 1 from the first dimension, the stride becomes 3, and (3 - 1) * 3 brings the
  // position to 7.
  size_t Offset(const int* idx, size_t count) const {
    // A wrong number of indices is reported like an index out of range. The test also keeps the
    // loop below from reading past lo and hi.
    if (count != lo.size()) OutOfBounds();
    size_t off = 0, stride = 1;
    for (size_t k = 0; k < count; ++k) {
      if (idx[k] < lo[k] || idx[k] > hi[k]) OutOfBounds();
      off += static_cast<size_t>(idx[k] - lo[k]) * stride;
      stride *= static_cast<size_t>(hi[k] - lo[k] + 1);
    }
    return off;
  }
  [[noreturn]] static void OutOfBounds() { throw EVariantError("Variant or safe array index out of bounds"); }
};

// Reads the data behind a Variant (no reference is taken).
struct VarAccess {
  // FType also carries the internal kHeapFlag, which has to be stripped before the type is
  // compared or reported.
  static TVarType Type(const Variant& v) { return v.FType & ~Variant::kHeapFlag; }
  // The three readers below cast without a check: the caller must already know that the Variant
  // holds that kind of block. What they return lives no longer than the block.
  static const AnsiString& Ansi(const Variant& v) { return static_cast<const VarAnsiHeap*>(v.FData.heap)->s; }
  static std::u16string_view Wide(const Variant& v) { return static_cast<const VarWideHeap*>(v.FData.heap)->Text(); }
  static const VarArrayHeap& Arr(const Variant& v) { return *static_cast<const VarArrayHeap*>(v.FData.heap); }
  // A Variant holding the block h as type t.
  static Variant Holding(TVarType t, VarHeap* h) {
    Variant v;
    // The Variant takes over the caller's reference to h, so the count stays as it is and h is
    // freed with the last holder.
    v.SetHeap(t, h);
    return v;
  }
  // The array behind v, copied first when another Variant shares it.
  static VarArrayHeap* Detach(Variant& v) {
    // A count above 1 means that others would see the change. The acquire load pairs with the
    // releasing decrement of a former holder, so its last reads are over before the block is
    // changed in place.
    if (v.FData.heap->refs.load(std::memory_order_acquire) > 1) {
      // The copy is made before the old share is given up: if Clone throws, the Variant still
      // holds its old block. FType needs no change, because the copy is of the same type.
      VarHeap* copy = v.FData.heap->Clone();
      v.ReleaseData();
      v.FData.heap = copy;
    }
    return static_cast<VarArrayHeap*>(v.FData.heap);
  }
};

}  // namespace kv::detail

using kv::detail::VarAccess;
using kv::detail::VarAnsiHeap;
using kv::detail::VarArrayHeap;
using kv::detail::VarWideHeap;

namespace {

const AnsiString& AnsiOf(const Variant& v) { return VarAccess::Ansi(v); }
std::u16string_view WideOf(const Variant& v) { return VarAccess::Wide(v); }
const VarArrayHeap& ArrOf(const Variant& v) { return VarAccess::Arr(v); }

// Marked noreturn, as are the raisers below, so a switch branch can end in a call to one without a
// return value.
[[noreturn]] void RaiseCast(TVarType from, TVarType to) {
  throw EVariantError("Could not convert variant of type (" + VarTypeAsText(from) + ") into type (" +
                      VarTypeAsText(to) + ")");
}
[[noreturn]] void RaiseOverflow(TVarType from, TVarType to) {
  throw EVariantError("Overflow while converting variant of type (" + VarTypeAsText(from) + ") into type (" +
                      VarTypeAsText(to) + ")");
}
[[noreturn]] void RaiseInvalidOp() { throw EVariantError("Invalid variant operation"); }
[[noreturn]] void RaiseNotArray() { throw EVariantError("Variant is not an array"); }

bool IsTextType(TVarType t) { return t == varString || t == varOleStr; }
// Empty is included because AsInt64 reads it as 0. AsCurrency relies on this list for its exact
// path.
bool IsIntType(TVarType t) {
  return t == varSmallint || t == varInteger || t == varByte || t == varInt64 || t == varBoolean || t == varEmpty;
}

// The caller must have checked IsTextType: whatever is not varString is read as an OLE string
// block.
AnsiString TextOf(const Variant& v) { return v.VType() == varString ? AnsiOf(v) : WideToAnsi(WideOf(v)); }

// Text read as a number: an integer text exactly, any other through the decimal separator.
bool TextToDouble(const AnsiString& s, double& d) { return TryStrToFloat(s, d); }

// Writes a count of ten-thousandths as a decimal text: -12345 becomes "-1" with the remainder
// 2345, thus "-1.2345" with "." as separator; 15000 becomes "1.5" and 20000 just "2".
AnsiString CurrencyText(Int64 value) {
  const bool neg = value < 0;
  // Negated as unsigned, because the lowest Int64 has no positive counterpart and negating it as a
  // signed value would overflow.
  const unsigned long long mag = neg ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  AnsiString r = (neg ? "-" : "") + std::to_string(mag / 10000);
  unsigned frac = static_cast<unsigned>(mag % 10000);
  if (frac) {
    // Adding 10000 and dropping the leading 1 keeps the zeros after the point: 50 becomes 10050,
    // then "0050", and after trimming "005".
    AnsiString f = std::to_string(frac + 10000).substr(1);
    while (!f.empty() && f.back() == '0') f.pop_back();
    r += DecimalSeparator;
    r += f;
  }
  return r;
}

Int64 RoundToInt64(double d, TVarType from, TVarType to) {
  // NaN must be caught here, since both range comparisons below are false for it and the cast
  // would be undefined.
  if (!std::isfinite(d)) RaiseOverflow(from, to);
  // For example 2.5 gives 2 and 3.5 gives 4.
  const double r = std::nearbyint(d);  // to nearest, ties to even, as the class library rounds
  // The upper limit is 2 to the 63rd and is itself excluded: the largest Int64 cannot be written
  // exactly as a double, so a test against it would let this value through.
  if (r < -9223372036854775808.0 || r >= 9223372036854775808.0) RaiseOverflow(from, to);
  return static_cast<Int64>(r);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Storage

Currency Currency::FromDouble(double d) {
  // Scales to ten-thousandths and rounds there: 1.23456 becomes 12345.6 and is stored as 12346,
  // that is 1.2346. Testing the scaled value also catches a finite d that overflows in the
  // multiplication.
  const double scaled = std::nearbyint(d * 10000.0);
  if (!std::isfinite(scaled) || scaled < -9223372036854775808.0 || scaled >= 9223372036854775808.0)
    throw EVariantError("Overflow while converting variant of type (Double) into type (Currency)");
  return Currency{static_cast<Int64>(scaled)};
}

// Counts one more holder of whatever FData refers to; plain values and a null dispatch need
// nothing. Relaxed order is enough, because the caller copies from a Variant that already keeps
// the block alive.
void Variant::AddRefData() const noexcept {
  if (FType & kHeapFlag)
    FData.heap->refs.fetch_add(1, std::memory_order_relaxed);
  else if (FType == varDispatch && FData.disp)
    FData.disp->AddRef();
}

// Gives up this Variant's share but leaves FType and FData as they were. The caller must overwrite
// them or end the Variant's life, or the same share would be released twice.
void Variant::ReleaseData() noexcept {
  if (FType & kHeapFlag) {
    // A block held by this Variant alone cannot gain a holder meanwhile (a new holder copies
    // from one that holds it): it is freed without the locked decrement.
    std::atomic<int>& refs = FData.heap->refs;
    if (refs.load(std::memory_order_acquire) == 1 || refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
      delete FData.heap;
  } else if (FType == varDispatch && FData.disp) {
    FData.disp->Release();
  }
}

Variant& Variant::operator=(const Variant& o) noexcept {
  if (this != &o) {
    // The new share is taken before the old one goes, and the old data dies with tmp after the
    // swap. This matters when o is an element of the array held here: releasing first could
    // destroy o before it is read.
    Variant tmp(o);
    std::swap(FType, tmp.FType);
    std::swap(FData, tmp.FData);
  }
  return *this;
}

Variant& Variant::operator=(Variant&& o) noexcept {
  if (this != &o) {
    // The value is moved out of o before the old data is released, because o may lie inside the
    // array that this Variant holds.
    Variant tmp(std::move(o));
    std::swap(FType, tmp.FType);
    std::swap(FData, tmp.FData);
  }
  return *this;
}

// Adopts h together with its reference and does not release earlier data, so it may be called only
// on a Variant that holds nothing counted.
void Variant::SetHeap(TVarType t, kv::detail::VarHeap* h) noexcept {
  FType = t | kHeapFlag;
  FData.heap = h;
}

// Values up to 2147483647 stay Integer; 3000000000 would turn negative there and is kept as Int64.
Variant::Variant(unsigned v) noexcept {
  if (v <= static_cast<unsigned>(std::numeric_limits<Integer>::max())) {
    FType = varInteger;
    FData.i = static_cast<Integer>(v);
  } else {
    FType = varInt64;
    FData.i64 = v;
  }
}

// A null pointer gives an empty text, not an Empty or Null Variant; the char16_t form does the
// same.
Variant::Variant(const char* s) { SetHeap(varString, new VarAnsiHeap(s ? AnsiString(s) : AnsiString())); }
Variant::Variant(const AnsiString& s) { SetHeap(varString, new VarAnsiHeap(s)); }
Variant::Variant(AnsiString&& s) { SetHeap(varString, new VarAnsiHeap(std::move(s))); }
Variant::Variant(const char16_t* s) { SetHeap(varOleStr, VarWideHeap::Of(s ? std::u16string_view(s) : u"")); }
Variant::Variant(const WideString& s) { SetHeap(varOleStr, VarWideHeap::Of(s)); }
// The units are copied even from a temporary, since they must sit in the block right behind its
// header and the buffer of s cannot be adopted.
Variant::Variant(WideString&& s) { SetHeap(varOleStr, VarWideHeap::Of(s)); }

// Lets a writer produce its text directly in the block. It is told the room, without the closing
// zero, and returns the length it needs. With room 8 and an answer of 12 the first block is
// dropped and write runs again with room 12, so it must be repeatable and must never write beyond
// the room given.
Variant Variant::WriteOleStr(size_t room, size_t (*write)(void* context, char16_t* units, size_t room), void* context) {
  for (;;) {
    VarWideHeap* h = VarWideHeap::Make(room);
    Variant v = VarAccess::Holding(varOleStr, h);  // frees the block if write raises
    const size_t n = write(context, h->Units(), room);
    if (n <= room) {
      h->SetText(n);
      return v;
    }
    room = n;
  }
}

// A null pointer still makes a Dispatch Variant, which is not Empty; AddRefData and ReleaseData
// skip it.
Variant::Variant(IDispatch* d) noexcept : FType(varDispatch) {
  FData.disp = d;
  if (d) d->AddRef();
}

Variant Variant::FromDateTime(TDateTime d) noexcept {
  Variant v;
  v.FType = varDate;
  v.FData.d = d;
  return v;
}

Variant Variant::FromError(Integer code) noexcept {
  Variant v;
  v.FType = varError;
  v.FData.i = code;
  return v;
}

Variant Variant::ByRef(Variant& target) noexcept {
  Variant v;
  v.FType = varByRef | varVariant;
  // The target is resolved first, so a reference never points at another reference and Deref needs
  // a single step. Nothing is counted: the target must outlive this Variant.
  v.FData.ref = &target.Deref();
  return v;
}

const Variant& Variant::Deref() const noexcept { return IsByRef() ? *FData.ref : *this; }
Variant& Variant::Deref() noexcept { return IsByRef() ? *FData.ref : *this; }

bool Variant::IsEmpty() const noexcept { return Deref().VType() == varEmpty; }
bool Variant::IsNull() const noexcept { return Deref().VType() == varNull; }
bool Variant::IsArray() const noexcept { return (Deref().VType() & varArray) != 0; }
bool Variant::IsStr() const noexcept { return IsTextType(Deref().VType()); }

// Acts on this Variant without Deref: a reference is dropped while its target keeps its value.
void Variant::Clear() noexcept { *this = Variant(); }

// ---------------------------------------------------------------------------------------
// Conversions

void Variant::CastError(TVarType to) const { RaiseCast(Deref().VType(), to); }

// Reads the value as a whole number: fractions are rounded by RoundToInt64, True is -1 and Empty
// is 0. Null, Dispatch, Error and arrays end in the cast error.
Int64 Variant::AsInt64() const {
  const Variant& v = Deref();
  const TVarType t = v.VType();
  switch (t) {
    case varEmpty: return 0;
    case varSmallint: return v.FData.s;
    case varInteger: return v.FData.i;
    case varByte: return v.FData.b;
    case varInt64: return v.FData.i64;
    case varBoolean: return v.FData.bo ? -1 : 0;
    case varSingle: return RoundToInt64(v.FData.f, t, varInt64);
    case varDouble:
    case varDate: return RoundToInt64(v.FData.d, t, varInt64);
    // FData holds ten-thousandths, so 25000 is 2.5 and rounds to 2.
    case varCurrency: return RoundToInt64(static_cast<double>(v.FData.i64) / 10000.0, t, varInt64);
    case varString:
    case varOleStr: {
      const AnsiString s = TextOf(v);
      Int64 i;
      // The integer reader goes first, so a long integer text keeps digits that a double would
      // lose, and hex such as "$1F" is accepted. A text like "2.5" fails here and is read as a
      // float below.
      if (TryStrToInt64(s, i)) return i;
      double d;
      if (TextToDouble(s, d)) return RoundToInt64(d, t, varInt64);
      RaiseCast(t, varInt64);
    }
    default: RaiseCast(t, varInt64);
  }
}

Integer Variant::AsInteger() const {
  const Variant& v = Deref();
  const TVarType t = v.VType();
  if (t == varInteger) return v.FData.i;
  Int64 i;
  // AsInt64 would name Int64 as the target, so its errors are raised again with Integer. An
  // overflow inside it therefore shows as a cast error; the overflow error below is for values
  // that fit Int64 but not Integer.
  try {
    i = AsInt64();
  } catch (const EVariantError&) {
    RaiseCast(t, varInteger);
  }
  if (i < std::numeric_limits<Integer>::min() || i > std::numeric_limits<Integer>::max()) RaiseOverflow(t, varInteger);
  return static_cast<Integer>(i);
}

double Variant::AsDouble() const {
  const Variant& v = Deref();
  const TVarType t = v.VType();
  switch (t) {
    case varEmpty: return 0;
    case varSmallint: return v.FData.s;
    case varInteger: return v.FData.i;
    case varByte: return v.FData.b;
    case varInt64: return static_cast<double>(v.FData.i64);
    case varBoolean: return v.FData.bo ? -1 : 0;
    case varSingle: return v.FData.f;
    case varDouble:
    case varDate: return v.FData.d;
    case varCurrency: return static_cast<double>(v.FData.i64) / 10000.0;
    case varString:
    case varOleStr: {
      double d;
      // Only the float reader is used, so a hex text that AsInt64 accepts is a cast error here.
      if (TextToDouble(TextOf(v), d)) return d;
      RaiseCast(t, varDouble);
    }
    default: RaiseCast(t, varDouble);
  }
}

Currency Variant::AsCurrency() const {
  const Variant& v = Deref();
  if (v.VType() == varCurrency) return Currency{v.FData.i64};
  // Small integer types are scaled exactly, as even the largest Integer times 10000 fits Int64. An
  // Int64 could overflow in that product and goes through the range check of Currency::FromDouble
  // instead.
  if (IsIntType(v.VType()) && v.VType() != varInt64) return Currency{AsInt64() * 10000};
  try {
    return Currency::FromDouble(AsDouble());
  } catch (const EVariantError&) {
    RaiseCast(v.VType(), varCurrency);
  }
}

bool Variant::AsBoolean() const {
  const Variant& v = Deref();
  const TVarType t = v.VType();
  switch (t) {
    case varEmpty: return false;
    case varBoolean: return v.FData.bo;
    case varString:
    case varOleStr: {
      const AnsiString s = TextOf(v);
      // The two words are tried first, in any letter case; any other text must read as a number,
      // where nonzero is true: "0" gives false and "2" gives true.
      if (SameText(s, "True")) return true;
      if (SameText(s, "False")) return false;
      double d;
      if (TextToDouble(s, d)) return d != 0;
      RaiseCast(t, varBoolean);
    }
    case varNull:
    case varDispatch:
    case varError: RaiseCast(t, varBoolean);
    default:
      // Array types carry their element type in the low bits and so match no case above; testing
      // here makes the error name Boolean and not Double.
      if (t & varArray) RaiseCast(t, varBoolean);
      return AsDouble() != 0;
  }
}

TDateTime Variant::AsDateTime() const {
  const Variant& v = Deref();
  const TVarType t = v.VType();
  // A text goes to the date reader alone and is not tried as a number of days, while a numeric
  // Variant is taken as the day count directly.
  if (IsTextType(t)) {
    TDateTime d;
    if (TryStrToDateTime(TextOf(v), d)) return d;
    RaiseCast(t, varDate);
  }
  try {
    return AsDouble();
  } catch (const EVariantError&) {
    RaiseCast(t, varDate);
  }
}

// Null has no case and raises the cast error; VarToStr is the form that turns Null into an empty
// text.
AnsiString Variant::AsString() const {
  const Variant& v = Deref();
  const TVarType t = v.VType();
  switch (t) {
    case varEmpty: return {};
    case varString: return AnsiOf(v);
    case varOleStr: return WideToAnsi(WideOf(v));
    case varSmallint:
    case varInteger:
    case varByte:
    case varInt64: return IntToStr(v.AsInt64());
    case varBoolean: return v.FData.bo ? "True" : "False";
    // A Single carries about 7 significant digits. With the 15 used for a Double, 0.1 would show
    // as 0.100000001490116.
    case varSingle: return FloatToStrF(v.FData.f, ffGeneral, 7, 0);
    case varDouble: return FloatToStr(v.FData.d);
    case varCurrency: return CurrencyText(v.FData.i64);
    case varDate: return DateTimeToStr(v.FData.d);
    default: RaiseCast(t, varString);
  }
}

WideString Variant::AsWideString() const {
  const Variant& v = Deref();
  // OLE strings are returned directly, since a detour through AsString would lose characters that
  // the ANSI code page lacks.
  if (v.VType() == varOleStr) return WideString(WideOf(v));
  try {
    return AnsiToWide(v.AsString());
  } catch (const EVariantError&) {
    RaiseCast(v.VType(), varOleStr);
  }
}

// Gives the text without copying it. The view points into the shared block, so it ends when the
// last Variant holding that block lets go. Other types are not converted but raise.
std::u16string_view Variant::OleStrView() const {
  const Variant& v = Deref();
  if (v.VType() != varOleStr) RaiseCast(v.VType(), varOleStr);
  return WideOf(v);
}

// The pointer is returned without AddRef: a caller that keeps it longer than the Variant must take
// its own reference. Empty gives null.
IDispatch* Variant::AsDispatch() const {
  const Variant& v = Deref();
  if (v.VType() == varDispatch) return v.FData.disp;
  if (v.VType() == varEmpty) return nullptr;
  RaiseCast(v.VType(), varDispatch);
}

// Flags become prefixes, so varArray | varInteger reads "Array Integer". An unlisted code shares
// the text "Unknown" with varUnknown.
AnsiString VarTypeAsText(TVarType type) {
  AnsiString prefix;
  if (type & varArray) prefix += "Array ";
  if (type & varByRef) prefix += "ByRef ";
  switch (type & varTypeMask) {
    case varEmpty: return prefix + "Empty";
    case varNull: return prefix + "Null";
    case varSmallint: return prefix + "Smallint";
    case varInteger: return prefix + "Integer";
    case varSingle: return prefix + "Single";
    case varDouble: return prefix + "Double";
    case varCurrency: return prefix + "Currency";
    case varDate: return prefix + "Date";
    case varOleStr: return prefix + "OleStr";
    case varDispatch: return prefix + "Dispatch";
    case varError: return prefix + "Error";
    case varBoolean: return prefix + "Boolean";
    case varVariant: return prefix + "Variant";
    case varUnknown: return prefix + "Unknown";
    case varByte: return prefix + "Byte";
    case varInt64: return prefix + "Int64";
    case varString: return prefix + "String";
    default: return prefix + "Unknown";
  }
}

TVarType VarType(const Variant& v) noexcept { return v.VType(); }
bool VarIsEmpty(const Variant& v) noexcept { return v.IsEmpty(); }
bool VarIsNull(const Variant& v) noexcept { return v.IsNull(); }
bool VarIsArray(const Variant& v) noexcept { return v.IsArray(); }
bool VarIsStr(const Variant& v) noexcept { return v.IsStr(); }
// Boolean counts as numeric; dates, Empty and texts do not, even a text that reads as a number.
bool VarIsNumeric(const Variant& v) noexcept {
  switch (v.Deref().VType()) {
    case varSmallint: case varInteger: case varByte: case varInt64: case varSingle: case varDouble:
    case varCurrency: case varBoolean: return true;
    default: return false;
  }
}
void VarClear(Variant& v) noexcept { v.Clear(); }

AnsiString VarToStr(const Variant& v) { return v.IsNull() ? AnsiString() : v.AsString(); }
WideString VarToWideStr(const Variant& v) { return v.IsNull() ? WideString() : v.AsWideString(); }
TDateTime VarToDateTime(const Variant& v) { return v.AsDateTime(); }

Variant VarAsType(const Variant& src, TVarType type) {
  const Variant& v = src.Deref();
  // An equal type is returned unchanged before any conversion. This is the way arrays and Error
  // values pass, because the switch has no case for them.
  if (type == varVariant || type == v.VType()) return v;
  switch (type) {
    case varEmpty: return Variant();
    case varNull: return Null;
    case varSmallint: {
      const Integer i = v.AsInteger();
      // The conversion runs through Integer first, so 40000 is caught here instead of wrapping to
      // a negative Smallint.
      if (i < -32768 || i > 32767) RaiseOverflow(v.VType(), varSmallint);
      return Variant(static_cast<Smallint>(i));
    }
    case varInteger: return Variant(v.AsInteger());
    case varByte: {
      const Integer i = v.AsInteger();
      if (i < 0 || i > 255) RaiseOverflow(v.VType(), varByte);
      return Variant(static_cast<Byte>(i));
    }
    case varInt64: return Variant(v.AsInt64());
    case varSingle: return Variant(static_cast<float>(v.AsDouble()));
    case varDouble: return Variant(v.AsDouble());
    case varCurrency: return Variant(v.AsCurrency());
    case varDate: return Variant::FromDateTime(v.AsDateTime());
    case varBoolean: return Variant(v.AsBoolean());
    case varString: return Variant(v.AsString());
    case varOleStr: return Variant(v.AsWideString());
    case varDispatch: return Variant(v.AsDispatch());
    default: RaiseCast(v.VType(), type);
  }
}

// ---------------------------------------------------------------------------------------
// Arrays

namespace {

// The starting value of a new element. OLE strings and Dispatch need their own cases: converting
// the number 0 would give the text "0" for one and a cast error for the other.
Variant ZeroOf(TVarType t) {
  switch (t) {
    case varVariant: return Variant();
    case varOleStr: return Variant(WideString());
    case varDate: return Variant::FromDateTime(0);
    case varDispatch: return Variant(static_cast<IDispatch*>(nullptr));
    default: return VarAsType(Variant(0), t);
  }
}

// varString is left out, because arrays keep their texts as OLE strings; Empty and Null are no
// element types either.
bool ValidElemType(TVarType t) {
  switch (t) {
    case varSmallint: case varInteger: case varSingle: case varDouble: case varCurrency: case varDate:
    case varOleStr: case varDispatch: case varBoolean: case varVariant: case varByte: case varInt64:
      return true;
    default: return false;
  }
}

// An array stored into an element is a copy of its own, so that an array never ends up
// holding itself.
Variant Unshared(Variant&& r) {
  const TVarType t = VarAccess::Type(r);
  // A count of 1 means that r is the sole holder, so the block can be moved on without a copy.
  if (!(t & varArray) || VarAccess::Arr(r).refs.load(std::memory_order_acquire) <= 1) return std::move(r);
  return VarAccess::Holding(t, VarAccess::Arr(r).Clone());
}

}  // namespace

// Bounds come as low and high pairs, one pair per dimension: {0, 2, 1, 4} makes 3 * 4 = 12
// elements. An odd number of bounds or an unsupported element type raises.
Variant VarArrayCreate(const std::vector<int>& bounds, TVarType elemType) {
  if (bounds.empty() || bounds.size() % 2 != 0 || !ValidElemType(elemType))
    throw EVariantError("Error creating variant or safe array");
  auto* h = new VarArrayHeap;
  Variant result;
  // The block is handed to result before the bounds are checked, so each throw below frees it.
  result.SetHeap(varArray | elemType, h);
  size_t total = 1;
  for (size_t k = 0; k < bounds.size(); k += 2) {
    // Computed in 64 bits, since high minus low may exceed an int. A count of 0, as from the
    // bounds 0 and -1, is allowed and makes an empty array.
    const Int64 count = static_cast<Int64>(bounds[k + 1]) - bounds[k] + 1;
    if (count < 0 || count > (1 << 26)) throw EVariantError("Error creating variant or safe array");
    h->lo.push_back(bounds[k]);
    h->hi.push_back(bounds[k + 1]);
    total *= static_cast<size_t>(count);
    // Checked after every dimension: both factors are then at most 2 to the 26th, so the product
    // cannot wrap before it is tested.
    if (total > (1u << 26)) throw EVariantError("Error creating variant or safe array");
  }
  h->elemType = elemType;
  h->items.assign(total, ZeroOf(elemType));
  return result;
}

Variant VarArrayCreate(std::initializer_list<int> bounds, TVarType elemType) {
  return VarArrayCreate(std::vector<int>(bounds), elemType);
}

Variant VarArrayOf(const std::vector<Variant>& values) {
  // An empty list gives the bounds 0..-1, a one-dimensional array without elements.
  Variant a = VarArrayCreate({0, static_cast<int>(values.size()) - 1}, varVariant);
  for (size_t i = 0; i < values.size(); ++i) a.PutElement({static_cast<int>(i)}, values[i]);
  return a;
}

Variant VarArrayOf(std::initializer_list<Variant> values) { return VarArrayOf(std::vector<Variant>(values)); }

// Brings a value into the form an element must have before it is stored: converted to the element
// type, or, in a Variant array, with texts widened and arrays copied. The copy made for Unshared
// shares its block with src, so a nested array is cloned here.
Variant Variant::ForStore(const Variant& src, TVarType elemType) {
  const Variant& v = src.Deref();
  if (elemType != varVariant) return VarAsType(v, elemType);
  if (v.VType() == varString) return Variant(AnsiToWide(AnsiOf(v)));  // arrays keep their texts as OLE strings
  return Unshared(Variant(v));
}

Variant Variant::ForStore(Variant&& v, TVarType elemType) {
  // A reference, a conversion or a narrow text needs the copying form. Otherwise the value is
  // moved, and an array with no other holder goes in without a copy.
  if (v.IsByRef() || elemType != varVariant || v.VType() == varString) return ForStore(std::as_const(v), elemType);
  return Unshared(std::move(v));
}

// The reference points into the array's own storage and is valid only until the array is resized,
// replaced or released.
const Variant& Variant::ConstSlot(const int* indices, size_t count) const {
  const Variant& v = Deref();
  if (!(v.VType() & varArray)) RaiseNotArray();
  const VarArrayHeap& a = ArrOf(v);
  return a.items[a.Offset(indices, count)];
}

Variant* Variant::MutableSlot(const int* indices, size_t count, TVarType* elemType) {
  Variant& v = Deref();
  if (!(v.VType() & varArray)) RaiseNotArray();
  // Detaching must come before the slot is taken, because it may replace the block; a pointer into
  // the old one would write into the array that other Variants still share.
  VarArrayHeap* a = VarAccess::Detach(v);
  if (elemType) *elemType = a->elemType;
  return &a->items[a->Offset(indices, count)];
}

// Gives 0 for a value that is no array instead of raising, which lets VarArrayDimCount be
// noexcept.
int Variant::DimCount() const {
  const Variant& v = Deref();
  return (v.VType() & varArray) ? static_cast<int>(ArrOf(v).lo.size()) : 0;
}

int Variant::LowBound(int dim) const {
  const Variant& v = Deref();
  if (!(v.VType() & varArray)) RaiseNotArray();
  const VarArrayHeap& a = ArrOf(v);
  // Dimensions are numbered from 1, so 0 is refused here before the subtraction below.
  if (dim < 1 || dim > static_cast<int>(a.lo.size())) throw EVariantError("Variant or safe array index out of bounds");
  return a.lo[static_cast<size_t>(dim - 1)];
}

int Variant::HighBound(int dim) const {
  const Variant& v = Deref();
  if (!(v.VType() & varArray)) RaiseNotArray();
  const VarArrayHeap& a = ArrOf(v);
  if (dim < 1 || dim > static_cast<int>(a.hi.size())) throw EVariantError("Variant or safe array index out of bounds");
  return a.hi[static_cast<size_t>(dim - 1)];
}

TVarType Variant::ElementType() const {
  const Variant& v = Deref();
  if (!(v.VType() & varArray)) RaiseNotArray();
  return ArrOf(v).elemType;
}

Variant Variant::GetElement(std::initializer_list<int> indices) const { return ConstSlot(indices.begin(), indices.size()); }
Variant Variant::GetElement(const std::vector<int>& indices) const { return ConstSlot(indices.data(), indices.size()); }

void Variant::PutElement(std::initializer_list<int> indices, const Variant& value) {
  // The value is converted before the slot is looked up. It may be this array or one of its
  // elements, and a failed conversion leaves the array untouched.
  Variant stored = ForStore(value, Deref().IsArray() ? ElementType() : varVariant);
  *MutableSlot(indices.begin(), indices.size(), nullptr) = std::move(stored);
}

void Variant::PutElement(const std::vector<int>& indices, const Variant& value) {
  Variant stored = ForStore(value, Deref().IsArray() ? ElementType() : varVariant);
  *MutableSlot(indices.data(), indices.size(), nullptr) = std::move(stored);
}

void Variant::PutElement(std::initializer_list<int> indices, Variant&& value) {
  // The value is given up before the indices are checked, so the caller must not count on it after
  // an index error.
  Variant stored = ForStore(std::move(value), Deref().IsArray() ? ElementType() : varVariant);
  *MutableSlot(indices.begin(), indices.size(), nullptr) = std::move(stored);
}

void Variant::PutElement(const std::vector<int>& indices, Variant&& value) {
  Variant stored = ForStore(std::move(value), Deref().IsArray() ? ElementType() : varVariant);
  *MutableSlot(indices.data(), indices.size(), nullptr) = std::move(stored);
}

// Returns a proxy that remembers this Variant and the indices. The indices are checked against the
// array when the proxy is read or assigned, and this Variant must outlive it.
VariantElementRef Variant::Element(std::initializer_list<int> indices) {
  return VariantElementRef(this, indices.begin(), static_cast<int>(indices.size()));
}
VariantElementRef Variant::Element(const std::vector<int>& indices) {
  return VariantElementRef(this, indices.data(), static_cast<int>(indices.size()));
}
Variant Variant::operator[](int index) const { return ConstSlot(&index, 1); }
// On a non-const Variant the result is a proxy that can be assigned; the const form above returns
// a copy of the element.
VariantElementRef Variant::operator[](int index) { return VariantElementRef(this, &index, 1); }
const Variant& Variant::ElementAt(int index) const { return ConstSlot(&index, 1); }
const Variant& Variant::ElementAt(std::initializer_list<int> indices) const {
  return ConstSlot(indices.begin(), indices.size());
}

// Changes the high bound of the last dimension. For 0..2 by 0..3, a new bound of 4 gives inner 3
// and count 5: the 12 old elements stay in place and 3 zero values follow. A lower bound cuts
// elements off the end.
void VarArrayRedim(Variant& arr, int highBound) {
  Variant& v = arr.Deref();
  if (!v.IsArray()) RaiseNotArray();
  // Other Variants that share the block keep the array at its old size.
  VarArrayHeap* a = VarAccess::Detach(v);
  const size_t last = a->lo.size() - 1;
  const Int64 count = static_cast<Int64>(highBound) - a->lo[last] + 1;
  // Zero is allowed and empties the array: it is a high bound one below the low bound.
  if (count < 0) throw EVariantError("Variant array bounds error");
  size_t inner = 1;
  for (size_t k = 0; k < last; ++k) inner *= static_cast<size_t>(a->hi[k] - a->lo[k] + 1);
  if (static_cast<Int64>(inner) * count > (1 << 26)) throw EVariantError("Variant array bounds error");
  a->hi[last] = highBound;
  a->items.resize(inner * static_cast<size_t>(count), ZeroOf(a->elemType));
}

int VarArrayDimCount(const Variant& a) noexcept { return a.DimCount(); }
int VarArrayLowBound(const Variant& a, int dim) { return a.LowBound(dim); }
int VarArrayHighBound(const Variant& a, int dim) { return a.HighBound(dim); }

// FFirstDims fixes how many indices belong to the first array. Those that operator[] adds later
// raise only FCount and each step into a nested array.
VariantElementRef::VariantElementRef(Variant* owner, const int* indices, int count)
    : FOwner(owner), FIdx{}, FCount(count), FFirstDims(count) {
  if (count < 0 || count > kMaxPath) throw EVariantError("Variant or safe array index out of bounds");
  for (int k = 0; k < count; ++k) FIdx[k] = indices[k];
}

// Walks the path anew on every call. Element({1, 2})[3] has FFirstDims 2 and FCount 3: {1, 2}
// selects an element of the owner, which must itself be an array, and 3 selects within that.
const Variant& VariantElementRef::Get() const {
  const Variant* p = &FOwner->ConstSlot(FIdx, static_cast<size_t>(FFirstDims));
  for (int k = FFirstDims; k < FCount; ++k) p = &p->ConstSlot(&FIdx[k], 1);
  return *p;
}

VariantElementRef& VariantElementRef::operator=(const Variant& value) {
  // Resolve the path first on a copy of the value: the value may be (part of) this array.
  return *this = Variant(value);
}

VariantElementRef& VariantElementRef::operator=(Variant&& value) {
  // Held apart from the array first, because detaching or overwriting a slot below could change or
  // free the value's source.
  Variant keep(std::move(value));
  TVarType elemType = varVariant;
  Variant* p = FOwner->MutableSlot(FIdx, static_cast<size_t>(FFirstDims), &elemType);
  // Each level is detached in turn, so a nested array shared with another Variant is copied before
  // it is changed. At the end elemType belongs to the innermost array, the one that receives the
  // value.
  for (int k = FFirstDims; k < FCount; ++k) p = p->MutableSlot(&FIdx[k], 1, &elemType);
  *p = Variant::ForStore(std::move(keep), elemType);
  return *this;
}

// Copies the element's value; the reference itself is not pointed at another element.
VariantElementRef& VariantElementRef::operator=(const VariantElementRef& r) { return *this = r.Get(); }

VariantElementRef VariantElementRef::operator[](int index) const {
  // The longer path is a new proxy, so this one can go on being used for its own element.
  VariantElementRef r = *this;
  if (r.FCount >= kMaxPath) throw EVariantError("Variant or safe array index out of bounds");
  r.FIdx[r.FCount++] = index;
  return r;
}

TVarType VariantElementRef::VType() const { return Get().VType(); }
bool VariantElementRef::IsArray() const { return Get().IsArray(); }
AnsiString VariantElementRef::AsString() const { return Get().AsString(); }
WideString VariantElementRef::AsWideString() const { return Get().AsWideString(); }
Integer VariantElementRef::AsInteger() const { return Get().AsInteger(); }
double VariantElementRef::AsDouble() const { return Get().AsDouble(); }
bool VariantElementRef::AsBoolean() const { return Get().AsBoolean(); }

// ---------------------------------------------------------------------------------------
// Operators

namespace {

enum class NumClass { Int, Int64, Currency, Double, Date };

// Sorts operands for Arith and VarCompare. Empty counts as an integer and texts as Double; Null,
// Dispatch, Error and arrays raise.
NumClass ClassOf(const Variant& v) {
  switch (v.VType()) {
    case varEmpty: case varSmallint: case varInteger: case varByte: case varBoolean: return NumClass::Int;
    case varInt64: return NumClass::Int64;
    case varCurrency: return NumClass::Currency;
    case varDate: return NumClass::Date;
    case varSingle: case varDouble: case varString: case varOleStr: return NumClass::Double;
    default: RaiseInvalidOp();
  }
}

Variant FromInt64(Int64 r) {
  if (r >= std::numeric_limits<Integer>::min() && r <= std::numeric_limits<Integer>::max())
    return Variant(static_cast<Integer>(r));
  return Variant(r);
}

// Arithmetic on two numbers (texts already known to read as numbers): integers stay
// integers (growing to Int64 on overflow), Currency stays Currency, a date with a number
// stays a date, anything with a floating-point number or a text is a Double.
Variant Arith(const Variant& a, const Variant& b, char op) {
  const NumClass ca = ClassOf(a), cb = ClassOf(b);
  // Division is left out, so 7 / 2 gives the Double 3.5 even for two integers.
  if (op != '/' && (ca == NumClass::Int || ca == NumClass::Int64) && (cb == NumClass::Int || cb == NumClass::Int64)) {
    const Int64 x = a.AsInt64(), y = b.AsInt64();
    Int64 r;
    bool overflow = false;
    switch (op) {
      case '+': overflow = __builtin_add_overflow(x, y, &r); break;
      case '-': overflow = __builtin_sub_overflow(x, y, &r); break;
      default: overflow = __builtin_mul_overflow(x, y, &r); break;
    }
    // Two small operands give the narrowest fit: 2147483647 + 1 becomes an Int64. Once an operand
    // is Int64 the result stays Int64, however small it is.
    if (!overflow) return (ca == NumClass::Int64 || cb == NumClass::Int64) ? Variant(r) : FromInt64(r);
    // Falls through to floating point when even Int64 overflows.
  }
  const double x = a.AsDouble(), y = b.AsDouble();
  double r;
  switch (op) {
    case '+': r = x + y; break;
    case '-': r = x - y; break;
    case '*': r = x * y; break;
    default:
      // Tested explicitly, since a floating-point division by zero would otherwise quietly yield
      // an infinity or NaN.
      if (y == 0) throw EZeroDivide("Floating point division by zero");
      r = x / y;
      break;
  }
  if (op != '/' && ca != NumClass::Double && cb != NumClass::Double) {
    // Exactly one date keeps the result a date, as in date + 1. The difference of two dates is a
    // plain number of days and ends as a Double.
    if ((ca == NumClass::Date) != (cb == NumClass::Date) && op != '*') return Variant::FromDateTime(r);
    // AsDouble has removed the scaling, so 1.5 * 2 is computed as 3 and scaled again here. Working
    // on the raw ten-thousandths would scale a product twice.
    if (ca == NumClass::Currency || cb == NumClass::Currency) return Variant(Currency::FromDouble(r));
  }
  return Variant(r);
}

void CheckNumericText(const Variant& v) {
  if (v.IsStr()) {
    double d;
    if (!TextToDouble(TextOf(v), d)) RaiseCast(v.VType(), varDouble);
  }
}

Variant BinaryOp(const Variant& ra, const Variant& rb, char op) {
  const Variant& a = ra.Deref();
  const Variant& b = rb.Deref();
  // Null comes before the other checks, so Null with an array or an unreadable text gives Null and
  // no error.
  if (a.IsNull() || b.IsNull()) return Null;
  if (a.IsArray() || b.IsArray()) RaiseInvalidOp();
  CheckNumericText(a);
  CheckNumericText(b);
  return Arith(a, b, op);
}

}  // namespace

Variant operator+(const Variant& ra, const Variant& rb) {
  const Variant& a = ra.Deref();
  const Variant& b = rb.Deref();
  const bool ta = a.IsStr() || a.IsEmpty(), tb = b.IsStr() || b.IsEmpty();
  // Joins when both sides are text or Empty and at least one is text: "1" + "2" is "12", while "1"
  // + 2 is the Double 3. Empty + Empty goes on to the arithmetic and gives 0.
  if (ta && tb && (a.IsStr() || b.IsStr())) {
    // One OLE string is enough to make the result wide, so its characters do not pass through the
    // ANSI code page.
    if (a.VType() == varOleStr || b.VType() == varOleStr) return Variant(a.AsWideString() + b.AsWideString());
    return Variant(a.AsString() + b.AsString());
  }
  return BinaryOp(a, b, '+');
}

Variant operator-(const Variant& a, const Variant& b) { return BinaryOp(a, b, '-'); }
Variant operator*(const Variant& a, const Variant& b) { return BinaryOp(a, b, '*'); }
Variant operator/(const Variant& a, const Variant& b) { return BinaryOp(a, b, '/'); }

Variant operator-(const Variant& ra) {
  const Variant& a = ra.Deref();
  if (a.IsNull()) return Null;
  // Subtracting from 0 brings in the rules of Arith: the Integer -2147483648 grows to the Int64
  // 2147483648, and the text "5" gives the Double -5.
  return BinaryOp(Variant(0), a, '-');
}

int VarCompare(const Variant& ra, const Variant& rb) {
  const Variant& a = ra.Deref();
  const Variant& b = rb.Deref();
  // Two Nulls are equal, and Null sorts below everything else. This is handled first because
  // ClassOf would raise on Null.
  if (a.IsNull() || b.IsNull()) return a.IsNull() == b.IsNull() ? 0 : (a.IsNull() ? -1 : 1);
  if (a.IsArray() || b.IsArray()) RaiseInvalidOp();
  if (a.VType() == varDispatch || b.VType() == varDispatch) {
    if (a.VType() != b.VType()) RaiseInvalidOp();
    // Objects are compared by identity alone. Different ones give 1 in either order, so the result
    // tells equal from unequal but is no sort order.
    return a.AsDispatch() == b.AsDispatch() ? 0 : 1;
  }
  const bool ta = a.IsStr() || a.IsEmpty(), tb = b.IsStr() || b.IsEmpty();
  // Two texts compare unit by unit, so "10" sorts before "9", whereas "10" against the number 9
  // compares as numbers. Empty counts as an empty text here and as 0 beside a number.
  if (ta && tb) {
    int c;
    if (a.VType() == varOleStr || b.VType() == varOleStr)
      c = a.AsWideString().compare(b.AsWideString());
    else
      c = a.AsString().compare(b.AsString());
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  CheckNumericText(a);
  CheckNumericText(b);
  const NumClass ca = ClassOf(a), cb = ClassOf(b);
  // Integers are compared as Int64, because a double cannot tell apart neighbouring values beyond
  // 2 to the 53rd.
  if ((ca == NumClass::Int || ca == NumClass::Int64) && (cb == NumClass::Int || cb == NumClass::Int64)) {
    const Int64 x = a.AsInt64(), y = b.AsInt64();
    return x < y ? -1 : x > y ? 1 : 0;
  }
  const double x = a.AsDouble(), y = b.AsDouble();
  return x < y ? -1 : x > y ? 1 : 0;
}

// Raises where VarCompare does, for example when one side is an array and neither is Null.
bool operator==(const Variant& a, const Variant& b) { return VarCompare(a, b) == 0; }
