// Identifier maps: integer values that form descriptions and property paths write as
// identifiers (clBtnFace, crHourGlass, GB2312_CHARSET ...).
//
// A map belongs to a property type by its declared type name ("TColor", "TCursor",
// "TFontCharset"), compared ignoring case, so that the filer and the property-path setter
// find it from a property's type information. The three maps above are built in; other
// units add theirs with RegisterIntegerConsts.
#pragma once

#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/classes/typinfo.h"
#include "platform/rtl/types.h"

struct TIdentMapEntry {
  Integer Value;
  const char* Name;
};

using TIdentToInt = std::function<bool(const AnsiString& ident, Integer& value)>;
using TIntToIdent = std::function<bool(Integer value, AnsiString& ident)>;

// Looks the identifier up (ignoring case) / the value up (the first entry that has it).
KV_API bool IdentToInt(const AnsiString& ident, Integer& value,
                       const std::vector<TIdentMapEntry>& map);
KV_API bool IntToIdent(Integer value, AnsiString& ident, const std::vector<TIdentMapEntry>& map);

// Registers the converters of a property type. A later registration for the same type name
// takes the place of the earlier one.
KV_API void RegisterIntegerConsts(const AnsiString& typeName, TIdentToInt identToInt,
                                  TIntToIdent intToIdent);
KV_API void RegisterIntegerConsts(const AnsiString& typeName, std::vector<TIdentMapEntry> map);
// The converters of one property type, as registered. The filer looks them up on every
// identifier it reads: without a lock and without copying a function; a map given as
// entries is searched through its own index.
class KV_API KvIdentMap {
 public:
  bool ToInt(const AnsiString& ident, Integer& value) const;
  bool ToIdent(Integer value, AnsiString& ident) const;
  bool CanConvertToInt() const noexcept { return FIndexed || static_cast<bool>(FToInt); }
  bool CanConvertToIdent() const noexcept { return FIndexed || static_cast<bool>(FToIdent); }

 private:
  friend struct KvIdentMapRegistry;
  AnsiString FTypeName;
  TIdentToInt FToInt;
  TIntToIdent FToIdent;
  bool FIndexed = false;
  std::vector<TIdentMapEntry> FEntries;
  std::unordered_map<std::string_view, Integer, KvIdentHash, KvIdentEqual> FByName;
  const KvIdentMap* FNext = nullptr;  // the registration before this one
};
// The converters registered last for the type, nullptr when there are none. The answer
// stays valid for the life of the program.
KV_API const KvIdentMap* KvFindIdentMap(PTypeInfo type);
KV_API const KvIdentMap* KvFindIdentMap(std::string_view typeName);

// The converters registered for the type (empty functions when there are none).
KV_API TIdentToInt FindIdentToInt(PTypeInfo type);
KV_API TIntToIdent FindIntToIdent(PTypeInfo type);
KV_API TIdentToInt FindIdentToInt(const AnsiString& typeName);
KV_API TIntToIdent FindIntToIdent(const AnsiString& typeName);

// The built-in maps.
KV_API const std::vector<TIdentMapEntry>& ColorIdents();
KV_API const std::vector<TIdentMapEntry>& CursorIdents();
KV_API const std::vector<TIdentMapEntry>& CharsetIdents();
