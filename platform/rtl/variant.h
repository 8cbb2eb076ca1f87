// Variant: the automation-style value of the class library.
//
// A Variant holds one of: Empty (Unassigned), Null, Smallint, Integer, Byte, Single, Double,
// Currency, Date, Boolean, a narrow string (varString, bytes in the system code page), an
// OLE string (varOleStr, UTF-16), an automation object (varDispatch), Int64, an array of
// Variants with one or more dimensions and any bounds, or a reference to another Variant
// (varByRef, for the by-reference arguments of late-bound calls).
//
// Value semantics: copying a Variant that holds a string or an array shares the data until
// one of the copies changes it (copy on write); scalars copy as plain bytes.
//
// Conversions follow the class library: numbers and dates become text through the format
// settings (decimal separator, short date format); text becomes a number when it reads as
// one and otherwise raises EVariantError "Could not convert variant of type (String) into
// type (Double)"; Null raises for every type except through VarToStr (which gives "");
// Empty converts to 0, False or "".
//
// Arrays of Variant hold their texts as OLE strings: a narrow text stored into an element
// becomes an OLE string through the system code page, and reading the element as narrow
// text converts it back through the same code page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <type_traits>
#include <vector>

#include "platform/rtl/dispatch.h"
#include "platform/rtl/types.h"

using TVarType = Word;

constexpr TVarType varEmpty = 0x0000;
constexpr TVarType varNull = 0x0001;
constexpr TVarType varSmallint = 0x0002;
constexpr TVarType varInteger = 0x0003;
constexpr TVarType varSingle = 0x0004;
constexpr TVarType varDouble = 0x0005;
constexpr TVarType varCurrency = 0x0006;
constexpr TVarType varDate = 0x0007;
constexpr TVarType varOleStr = 0x0008;
constexpr TVarType varDispatch = 0x0009;
constexpr TVarType varError = 0x000A;
constexpr TVarType varBoolean = 0x000B;
constexpr TVarType varVariant = 0x000C;
constexpr TVarType varUnknown = 0x000D;
constexpr TVarType varByte = 0x0011;
constexpr TVarType varInt64 = 0x0014;
constexpr TVarType varString = 0x0100;
constexpr TVarType varTypeMask = 0x0FFF;
constexpr TVarType varArray = 0x2000;
constexpr TVarType varByRef = 0x4000;

// A fixed-point number with four decimals, held as its value times 10000.
struct Currency {
  Int64 Value = 0;  // the amount times 10000
  static Currency FromDouble(double d);
  double ToDouble() const { return static_cast<double>(Value) / 10000.0; }
  friend bool operator==(Currency a, Currency b) { return a.Value == b.Value; }
};

namespace kv::detail {
struct VarHeap;
struct VarAccess;
}

class Variant;

// An element of a Variant array, as v[i] or v.Element({i, j}) give it: reading gives the
// element (the array is not copied), assigning stores with the array's element rules and
// copies a shared array first (copy on write).
class KV_API VariantElementRef {
 public:
  VariantElementRef(Variant* owner, const int* indices, int count);
  VariantElementRef(const VariantElementRef&) = default;
  VariantElementRef& operator=(const Variant& v);
  VariantElementRef& operator=(Variant&& v);  // the value moves in: no count is taken
  VariantElementRef& operator=(const VariantElementRef& r);
  operator const Variant&() const { return Get(); }  // NOLINT: reads as the element
  const Variant& Get() const;

  // Nested arrays: the element of an element (one-dimensional).
  VariantElementRef operator[](int index) const;

  TVarType VType() const;
  bool IsArray() const;
  AnsiString AsString() const;
  WideString AsWideString() const;
  Integer AsInteger() const;
  double AsDouble() const;
  bool AsBoolean() const;

 private:
  static constexpr int kMaxPath = 8;
  Variant* FOwner;
  int FIdx[kMaxPath];
  int FCount;      // indices in FIdx
  int FFirstDims;  // how many of them index the owner itself; the rest index nested arrays
};

class KV_API Variant {
 public:
  constexpr Variant() noexcept {}
  Variant(const Variant& o) noexcept : FType(o.FType), FData(o.FData) {
    if ((FType & kHeapFlag) || FType == varDispatch) AddRefData();
  }
  Variant(Variant&& o) noexcept : FType(o.FType), FData(o.FData) { o.FType = varEmpty; }
  Variant& operator=(const Variant& o) noexcept;
  Variant& operator=(Variant&& o) noexcept;
  constexpr ~Variant() {
    if ((FType & kHeapFlag) || FType == varDispatch) ReleaseData();
  }

  Variant(int v) noexcept : FType(varInteger) { FData.i = v; }
  Variant(Smallint v) noexcept : FType(varSmallint) { FData.s = v; }
  Variant(Byte v) noexcept : FType(varByte) { FData.b = v; }
  Variant(long v) noexcept : FType(varInt64) { FData.i64 = v; }
  Variant(long long v) noexcept : FType(varInt64) { FData.i64 = v; }
  Variant(unsigned v) noexcept;
  Variant(unsigned long v) noexcept : FType(varInt64) { FData.i64 = static_cast<Int64>(v); }
  Variant(unsigned long long v) noexcept : FType(varInt64) { FData.i64 = static_cast<Int64>(v); }
  Variant(float v) noexcept : FType(varSingle) { FData.f = v; }
  Variant(double v) noexcept : FType(varDouble) { FData.d = v; }
  Variant(long double v) noexcept : FType(varDouble) { FData.d = static_cast<double>(v); }
  Variant(Currency v) noexcept : FType(varCurrency) { FData.i64 = v.Value; }
  template <class T>
    requires std::is_same_v<T, bool>
  Variant(T v) noexcept : FType(varBoolean) {
    FData.bo = v;
  }
  // A character is a one-character text, as the class library makes it ('\x04' is #4).
  Variant(char c) : Variant(AnsiString(1, c)) {}
  Variant(const char* s);
  Variant(const AnsiString& s);
  Variant(AnsiString&& s);
  Variant(std::string_view s) : Variant(AnsiString(s)) {}
  Variant(const char16_t* s);
  Variant(std::u16string_view s) : Variant(WideString(s)) {}
  Variant(const WideString& s);
  Variant(WideString&& s);
  Variant(IDispatch* d) noexcept;

  // An OLE string written in place, for a text made only to be kept (a conversion's result):
  // write(units, room) writes the text into room units and answers its length; a length
  // over room asks for that much room, and write is called again.
  template <class Write>
  static Variant OleStrWritten(std::size_t room, Write&& write) {
    return WriteOleStr(
        room,
        [](void* w, char16_t* units, std::size_t n) -> std::size_t {
          return (*static_cast<std::remove_reference_t<Write>*>(w))(units, n);
        },
        &write);
  }

  // Named constructors for the kinds a C++ type cannot tell apart.
  static constexpr Variant MakeNull() noexcept { return Variant(varNull, 0); }
  static Variant FromDateTime(TDateTime d) noexcept;
  static Variant FromError(Integer code) noexcept;
  // A reference to target (varByRef | varVariant): conversions read through it, and
  // Deref() gives the target a callee writes to. The target must outlive the reference.
  static Variant ByRef(Variant& target) noexcept;

  // The type code; varArray | varVariant for an array, varByRef | varVariant for a reference.
  TVarType VType() const noexcept { return FType & ~kHeapFlag; }
  bool IsEmpty() const noexcept;
  bool IsNull() const noexcept;
  bool IsArray() const noexcept;
  bool IsStr() const noexcept;
  bool IsByRef() const noexcept { return (FType & varByRef) != 0; }

  // The Variant a reference points to (or this Variant itself).
  const Variant& Deref() const noexcept;
  Variant& Deref() noexcept;

  void Clear() noexcept;

  Integer AsInteger() const;
  Int64 AsInt64() const;
  double AsDouble() const;
  Currency AsCurrency() const;
  bool AsBoolean() const;
  TDateTime AsDateTime() const;
  AnsiString AsString() const;  // narrow text; OLE strings through the system code page
  WideString AsWideString() const;
  // The text of an OLE string (varOleStr, also through a reference) as it is kept, without a
  // copy, a zero after its last unit: valid while the Variant keeps that text. Any other type
  // raises as AsWideString cannot convert it.
  std::u16string_view OleStrView() const;
  IDispatch* AsDispatch() const;  // no new reference is taken

  // Arrays.
  int DimCount() const;  // 0 when not an array
  int LowBound(int dim) const;
  int HighBound(int dim) const;
  TVarType ElementType() const;  // varVariant, varInteger ... of the array's elements
  Variant GetElement(std::initializer_list<int> indices) const;
  Variant GetElement(const std::vector<int>& indices) const;
  void PutElement(std::initializer_list<int> indices, const Variant& value);
  void PutElement(const std::vector<int>& indices, const Variant& value);
  void PutElement(std::initializer_list<int> indices, Variant&& value);
  void PutElement(const std::vector<int>& indices, Variant&& value);
  VariantElementRef Element(std::initializer_list<int> indices);
  VariantElementRef Element(const std::vector<int>& indices);
  Variant operator[](int index) const;
  VariantElementRef operator[](int index);

  // Direct read access to an array's element (no copy).
  const Variant& ElementAt(int index) const;
  const Variant& ElementAt(std::initializer_list<int> indices) const;

 private:
  friend class VariantElementRef;
  friend struct kv::detail::VarAccess;
  friend KV_API Variant VarArrayCreate(std::initializer_list<int> bounds, TVarType elemType);
  friend KV_API Variant VarArrayCreate(const std::vector<int>& bounds, TVarType elemType);
  friend KV_API void VarArrayRedim(Variant& a, int highBound);

  static constexpr TVarType kHeapFlag = 0x8000;  // the data is a shared heap block

  constexpr Variant(TVarType t, int) noexcept : FType(t) {}
  static Variant WriteOleStr(std::size_t room, std::size_t (*write)(void* context, char16_t* units, std::size_t room),
                             void* context);
  void AddRefData() const noexcept;
  void ReleaseData() noexcept;
  void SetHeap(TVarType t, kv::detail::VarHeap* h) noexcept;
  kv::detail::VarHeap* Heap() const noexcept { return FData.heap; }
  // The element at indices; MutableSlot copies a shared array first and tells the array's
  // element type.
  Variant* MutableSlot(const int* indices, size_t count, TVarType* elemType);
  const Variant& ConstSlot(const int* indices, size_t count) const;
  // The value as an array element of type elemType stores it.
  static Variant ForStore(const Variant& v, TVarType elemType);
  static Variant ForStore(Variant&& v, TVarType elemType);
  [[noreturn]] void CastError(TVarType to) const;

  TVarType FType = varEmpty;
  union Data {
    Smallint s;
    Integer i;
    Byte b;
    float f;
    double d;
    Int64 i64;
    bool bo;
    IDispatch* disp;
    Variant* ref;
    kv::detail::VarHeap* heap;
  } FData{};
};

// The Null and Unassigned values.
inline constexpr Variant Null = Variant::MakeNull();
inline constexpr Variant Unassigned{};

inline Variant VarFromDateTime(TDateTime d) { return Variant::FromDateTime(d); }
inline Variant VarByRef(Variant& target) { return Variant::ByRef(target); }

KV_API TVarType VarType(const Variant& v) noexcept;
KV_API bool VarIsEmpty(const Variant& v) noexcept;
KV_API bool VarIsNull(const Variant& v) noexcept;
KV_API bool VarIsArray(const Variant& v) noexcept;
KV_API bool VarIsStr(const Variant& v) noexcept;
KV_API bool VarIsNumeric(const Variant& v) noexcept;
KV_API void VarClear(Variant& v) noexcept;
// The text of v; "" for Null and Empty.
KV_API AnsiString VarToStr(const Variant& v);
KV_API WideString VarToWideStr(const Variant& v);
KV_API TDateTime VarToDateTime(const Variant& v);
// v converted to the type code (varInteger, varString, varOleStr, varDate ...).
KV_API Variant VarAsType(const Variant& v, TVarType type);
// The class library's name of a type code: "String", "Double", "OleStr" ...
KV_API AnsiString VarTypeAsText(TVarType type);

// Arrays: bounds are pairs {low, high} per dimension.
KV_API Variant VarArrayCreate(std::initializer_list<int> bounds, TVarType elemType);
KV_API Variant VarArrayCreate(const std::vector<int>& bounds, TVarType elemType);
// A 0-based one-dimensional array of Variants holding the values.
KV_API Variant VarArrayOf(std::initializer_list<Variant> values);
KV_API Variant VarArrayOf(const std::vector<Variant>& values);
// Changes the high bound of the last dimension, keeping the elements that stay.
KV_API void VarArrayRedim(Variant& a, int highBound);
KV_API int VarArrayDimCount(const Variant& a) noexcept;
KV_API int VarArrayLowBound(const Variant& a, int dim);
KV_API int VarArrayHighBound(const Variant& a, int dim);

// Operators: + concatenates two texts (wide when either is wide) and adds otherwise (a text
// operand must read as a number); Null with anything gives Null.
KV_API Variant operator+(const Variant& a, const Variant& b);
KV_API Variant operator-(const Variant& a, const Variant& b);
KV_API Variant operator*(const Variant& a, const Variant& b);
KV_API Variant operator/(const Variant& a, const Variant& b);
KV_API Variant operator-(const Variant& a);
inline Variant& operator+=(Variant& a, const Variant& b) { return a = a + b; }

// Comparison: two texts compare as texts (case-sensitive), a text and a number as numbers;
// Null equals only Null and orders before everything.
KV_API int VarCompare(const Variant& a, const Variant& b);
KV_API bool operator==(const Variant& a, const Variant& b);
inline bool operator!=(const Variant& a, const Variant& b) { return !(a == b); }
inline bool operator<(const Variant& a, const Variant& b) { return VarCompare(a, b) < 0; }
inline bool operator>(const Variant& a, const Variant& b) { return VarCompare(a, b) > 0; }
inline bool operator<=(const Variant& a, const Variant& b) { return VarCompare(a, b) <= 0; }
inline bool operator>=(const Variant& a, const Variant& b) { return VarCompare(a, b) >= 0; }
