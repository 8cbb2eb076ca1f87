// The identifier maps of colours, cursors and character sets, and the registry of maps.
#include "platform/classes/identmaps.h"

#include <map>
#include <mutex>

namespace {

constexpr Integer SysColor(Integer index) {
  return static_cast<Integer>(0x80000000u | static_cast<std::uint32_t>(index));
}

struct Converters {
  TIdentToInt ToInt;
  TIntToIdent ToIdent;
};

struct MapRegistry {
  std::mutex Lock;
  std::vector<std::pair<AnsiString, Converters>> Maps;
  MapRegistry() {
    auto add = [this](const char* name, const std::vector<TIdentMapEntry>& map) {
      Maps.push_back({name,
                      {[&map](const AnsiString& i, Integer& v) { return IdentToInt(i, v, map); },
                       [&map](Integer v, AnsiString& i) { return IntToIdent(v, i, map); }}});
    };
    add("TColor", ColorIdents());
    add("TCursor", CursorIdents());
    add("TFontCharset", CharsetIdents());
  }
};

MapRegistry& Registry() {
  static MapRegistry registry;
  return registry;
}

const Converters* Find(MapRegistry& r, const AnsiString& typeName) {
  for (auto it = r.Maps.rbegin(); it != r.Maps.rend(); ++it)
    if (KvSameIdent(it->first, typeName)) return &it->second;
  return nullptr;
}

}  // namespace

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
  auto& r = Registry();
  std::lock_guard<std::mutex> guard(r.Lock);
  r.Maps.push_back({typeName, {std::move(identToInt), std::move(intToIdent)}});
}

void RegisterIntegerConsts(const AnsiString& typeName, std::vector<TIdentMapEntry> map) {
  auto shared = std::make_shared<const std::vector<TIdentMapEntry>>(std::move(map));
  RegisterIntegerConsts(
      typeName, [shared](const AnsiString& i, Integer& v) { return IdentToInt(i, v, *shared); },
      [shared](Integer v, AnsiString& i) { return IntToIdent(v, i, *shared); });
}

TIdentToInt FindIdentToInt(const AnsiString& typeName) {
  auto& r = Registry();
  std::lock_guard<std::mutex> guard(r.Lock);
  const Converters* c = Find(r, typeName);
  return c ? c->ToInt : TIdentToInt{};
}

TIntToIdent FindIntToIdent(const AnsiString& typeName) {
  auto& r = Registry();
  std::lock_guard<std::mutex> guard(r.Lock);
  const Converters* c = Find(r, typeName);
  return c ? c->ToIdent : TIntToIdent{};
}

TIdentToInt FindIdentToInt(PTypeInfo type) {
  return type ? FindIdentToInt(type->Name) : TIdentToInt{};
}

TIntToIdent FindIntToIdent(PTypeInfo type) {
  return type ? FindIntToIdent(type->Name) : TIntToIdent{};
}

const std::vector<TIdentMapEntry>& ColorIdents() {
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
