// The identifier maps of colours, cursors and character sets, and the registry of maps.
#include "platform/classes/identmaps.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace {

// Sets the top bit above a system colour index, so SysColor(15) has the bit pattern 0x8000000F.
// The bit keeps indexes apart from plain colour values: SysColor(0), clScrollBar, is 0x80000000,
// while clBlack is 0. The OR is done unsigned and only the result is cast.
constexpr Integer SysColor(Integer index) {
  return static_cast<Integer>(0x80000000u | static_cast<std::uint32_t>(index));
}

}  // namespace

// The registrations, the latest first. Readers walk the chain without a lock: a map is
// published whole by one atomic store and is never changed or freed while the program
// runs.
struct KvIdentMapRegistry {
  std::mutex Lock;  // between registrations
  std::atomic<const KvIdentMap*> Latest{nullptr};

  // The built-in maps go in first and so end up last in the chain, where a later registration of
  // "TColor" hides the built-in one. This runs while the static in Registry() is being
  // initialised, so nothing called from here may go through Registry().
  KvIdentMapRegistry() {
    AddEntries("TColor", ColorIdents());
    AddEntries("TCursor", CursorIdents());
    AddEntries("TFontCharset", CharsetIdents());
  }
  // Runs at static destruction. Pointers from Find, and the functions that capture them, must not
  // be used after that.
  ~KvIdentMapRegistry() {
    for (const KvIdentMap* m = Latest.load(); m;) {
      // The link is read before the delete, since it lives in the node being freed.
      const KvIdentMap* next = m->FNext;
      delete m;
      m = next;
    }
  }

  // Only the entry table is copied, not the characters: the entries and the index keys both refer
  // to the caller's names, which must therefore outlive the map.
  void AddEntries(std::string_view typeName, std::vector<TIdentMapEntry> entries) {
    auto map = std::make_unique<KvIdentMap>();
    map->FTypeName = AnsiString(typeName);
    map->FIndexed = true;
    map->FEntries = std::move(entries);
    // try_emplace keeps the first of two entries with the same name, which agrees with the
    // front-to-back search in IdentToInt.
    for (const auto& e : map->FEntries) map->FByName.try_emplace(e.Name, e.Value);
    Publish(std::move(map));
  }

  // FIndexed stays false, which sends ToInt and ToIdent to these functions. Either may be empty;
  // the map still hides earlier ones of its type name, and that direction then has no conversion.
  void AddFunctions(std::string_view typeName, TIdentToInt toInt, TIntToIdent toIdent) {
    auto map = std::make_unique<KvIdentMap>();
    map->FTypeName = AnsiString(typeName);
    map->FToInt = std::move(toInt);
    map->FToIdent = std::move(toIdent);
    Publish(std::move(map));
  }

  // Takes ownership; the chain frees the map in the destructor. The map must be complete on entry,
  // because readers can see it as soon as Latest is stored.
  void Publish(std::unique_ptr<KvIdentMap> map) {
    std::lock_guard<std::mutex> guard(Lock);
    // Relaxed is enough because the lock already orders the writers. FNext has to be set before
    // the release store, which pairs with the acquire load in Find.
    map->FNext = Latest.load(std::memory_order_relaxed);
    Latest.store(map.release(), std::memory_order_release);
  }

  const KvIdentMap* Find(std::string_view typeName) const {
    for (const KvIdentMap* m = Latest.load(std::memory_order_acquire); m; m = m->FNext)
      if (KvSameIdent(m->FTypeName, typeName)) return m;
    return nullptr;
  }
};

namespace {

KvIdentMapRegistry& Registry() {
  // Built on the first call, so a registration made from another unit's static initialiser finds
  // the built-in maps already in place.
  static KvIdentMapRegistry registry;
  return registry;
}

}  // namespace

bool KvIdentMap::ToInt(const AnsiString& ident, Integer& value) const {
  if (!FIndexed) return FToInt && FToInt(ident, value);
  const auto it = FByName.find(std::string_view(ident));
  if (it == FByName.end()) return false;
  value = it->second;
  return true;
}

// Goes by entry order, not through the name index: with the cursor map, -22 gives "crSize",
// although "crSizeAll" also converts to -22.
bool KvIdentMap::ToIdent(Integer value, AnsiString& ident) const {
  if (!FIndexed) return FToIdent && FToIdent(value, ident);
  return IntToIdent(value, ident, FEntries);
}

const KvIdentMap* KvFindIdentMap(std::string_view typeName) { return Registry().Find(typeName); }

const KvIdentMap* KvFindIdentMap(PTypeInfo type) {
  return type ? KvFindIdentMap(std::string_view(type->Name)) : nullptr;
}

// Leaves value untouched when no entry matches.
bool IdentToInt(const AnsiString& ident, Integer& value, const std::vector<TIdentMapEntry>& map) {
  for (const auto& e : map) {
    if (KvSameIdent(e.Name, ident)) {
      value = e.Value;
      return true;
    }
  }
  return false;
}

bool IntToIdent(Integer value, AnsiString& ident, const std::vector<TIdentMapEntry>& map) {
  for (const auto& e : map) {
    if (e.Value == value) {
      ident = e.Name;
      return true;
    }
  }
  return false;
}

void RegisterIntegerConsts(const AnsiString& typeName, TIdentToInt identToInt,
                           TIntToIdent intToIdent) {
  Registry().AddFunctions(typeName, std::move(identToInt), std::move(intToIdent));
}

void RegisterIntegerConsts(const AnsiString& typeName, std::vector<TIdentMapEntry> map) {
  Registry().AddEntries(typeName, std::move(map));
}

TIdentToInt FindIdentToInt(const AnsiString& typeName) {
  const KvIdentMap* m = KvFindIdentMap(std::string_view(typeName));
  if (!m || !m->CanConvertToInt()) return {};
  // The function is bound to the map found now. A registration made later for the same type name
  // does not reach it, so a caller that needs the latest must look it up again.
  return [m](const AnsiString& i, Integer& v) { return m->ToInt(i, v); };
}

TIntToIdent FindIntToIdent(const AnsiString& typeName) {
  const KvIdentMap* m = KvFindIdentMap(std::string_view(typeName));
  if (!m || !m->CanConvertToIdent()) return {};
  return [m](Integer v, AnsiString& i) { return m->ToIdent(v, i); };
}

TIdentToInt FindIdentToInt(PTypeInfo type) {
  return type ? FindIdentToInt(type->Name) : TIdentToInt{};
}

TIntToIdent FindIntToIdent(PTypeInfo type) {
  return type ? FindIntToIdent(type->Name) : TIntToIdent{};
}

const std::vector<TIdentMapEntry>& ColorIdents() {
  // Plain colours hold red in the lowest byte: clRed is 0x0000FF and clBlue 0xFF0000.
  static const std::vector<TIdentMapEntry> map = {
      {0x000000, "clBlack"},
      {0x000080, "clMaroon"},
      {0x008000, "clGreen"},
      {0x008080, "clOlive"},
      {0x800000, "clNavy"},
      {0x800080, "clPurple"},
      {0x808000, "clTeal"},
      {0x808080, "clGray"},
      {0xC0C0C0, "clSilver"},
      {0x0000FF, "clRed"},
      {0x00FF00, "clLime"},
      {0x00FFFF, "clYellow"},
      {0xFF0000, "clBlue"},
      {0xFF00FF, "clFuchsia"},
      {0xFFFF00, "clAqua"},
      {0xFFFFFF, "clWhite"},
      {0xC0DCC0, "clMoneyGreen"},
      {0xF0CAA6, "clSkyBlue"},
      {0xF0FBFF, "clCream"},
      {0xA4A0A0, "clMedGray"},
      {SysColor(10), "clActiveBorder"},
      {SysColor(2), "clActiveCaption"},
      {SysColor(12), "clAppWorkSpace"},
      {SysColor(1), "clBackground"},
      {SysColor(15), "clBtnFace"},
      {SysColor(20), "clBtnHighlight"},
      {SysColor(16), "clBtnShadow"},
      {SysColor(18), "clBtnText"},
      {SysColor(9), "clCaptionText"},
      {0x20000000, "clDefault"},
      {SysColor(27), "clGradientActiveCaption"},
      {SysColor(28), "clGradientInactiveCaption"},
      {SysColor(17), "clGrayText"},
      {SysColor(13), "clHighlight"},
      {SysColor(14), "clHighlightText"},
      {SysColor(26), "clHotLight"},
      {SysColor(11), "clInactiveBorder"},
      {SysColor(3), "clInactiveCaption"},
      {SysColor(19), "clInactiveCaptionText"},
      {SysColor(24), "clInfoBk"},
      {SysColor(23), "clInfoText"},
      {SysColor(4), "clMenu"},
      {SysColor(30), "clMenuBar"},
      {SysColor(29), "clMenuHighlight"},
      {SysColor(7), "clMenuText"},
      {0x1FFFFFFF, "clNone"},
      {SysColor(0), "clScrollBar"},
      {SysColor(21), "cl3DDkShadow"},
      {SysColor(22), "cl3DLight"},
      {SysColor(5), "clWindow"},
      {SysColor(6), "clWindowFrame"},
      {SysColor(8), "clWindowText"},
  };
  return map;
}

const std::vector<TIdentMapEntry>& CursorIdents() {
  // Order matters for the two names of -22: "crSize" stands first and is the one written, while
  // both can be read.
  static const std::vector<TIdentMapEntry> map = {
      {0, "crDefault"},      {-2, "crArrow"},      {-3, "crCross"},     {-4, "crIBeam"},
      {-22, "crSize"},       {-6, "crSizeNESW"},   {-7, "crSizeNS"},    {-8, "crSizeNWSE"},
      {-9, "crSizeWE"},      {-10, "crUpArrow"},   {-11, "crHourGlass"}, {-12, "crDrag"},
      {-13, "crNoDrop"},     {-14, "crHSplit"},    {-15, "crVSplit"},   {-16, "crMultiDrag"},
      {-17, "crSQLWait"},    {-18, "crNo"},        {-19, "crAppStart"}, {-20, "crHelp"},
      {-21, "crHandPoint"},  {-22, "crSizeAll"},   {-1, "crNone"},
  };
  return map;
}

const std::vector<TIdentMapEntry>& CharsetIdents() {
  static const std::vector<TIdentMapEntry> map = {
      {0, "ANSI_CHARSET"},         {1, "DEFAULT_CHARSET"},     {2, "SYMBOL_CHARSET"},
      {77, "MAC_CHARSET"},         {128, "SHIFTJIS_CHARSET"},  {129, "HANGEUL_CHARSET"},
      {130, "JOHAB_CHARSET"},      {134, "GB2312_CHARSET"},    {136, "CHINESEBIG5_CHARSET"},
      {161, "GREEK_CHARSET"},      {162, "TURKISH_CHARSET"},   {163, "VIETNAMESE_CHARSET"},
      {177, "HEBREW_CHARSET"},     {178, "ARABIC_CHARSET"},    {186, "BALTIC_CHARSET"},
      {204, "RUSSIAN_CHARSET"},    {222, "THAI_CHARSET"},      {238, "EASTEUROPE_CHARSET"},
      {255, "OEM_CHARSET"},
  };
  return map;
}
