// LibRTTI: property access by name and by dotted path, and the simulated click.
#include "support/LibRTTI.h"

#include "platform/classes/identmaps.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/controls.h"
#include "platform/ui/messages.h"

namespace {

// Lookups by plain name pass through this helper, which folds a nil object, an empty name and an
// unknown property into one null result, so each caller needs a single test before touching the
// property. The dotted-path setter calls GetPropInfo itself, because it must tell a nil object,
// which raises, from a missing last name, which is ignored. It recurses once per dot, then fits
// the value to the property's kind before storing it. No state is kept between calls.
PPropInfo Find(TObject* object, const AnsiString& propName) {
  if (!object || propName.empty()) return nullptr;
  return GetPropInfo(object, propName);
}

// The casts to unsigned keep bytes from 0x80 up, as in double-byte characters, from comparing as
// negative and being cut as blanks. For an all-blank text b reaches e and the result is empty.
AnsiString Trimmed(const AnsiString& s) {
  std::size_t b = 0;
  std::size_t e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

bool IsIntegerVariant(const Variant& v) {
  switch (VarType(v) & varTypeMask) {
    case varSmallint:
    case varInteger:
    case varByte:
    case varInt64:
      return true;
    default:
      return false;
  }
}

}  // namespace

AnsiString GetStrPropByName(TObject* component, const AnsiString& propName) {
  PPropInfo p = Find(component, propName);
  return p ? GetStrProp(component, p) : AnsiString();
}

void SetStrPropByName(TObject* component, const AnsiString& propName, const AnsiString& value) {
  if (PPropInfo p = Find(component, propName)) SetStrProp(component, p, value);
}

Integer GetOrdPropByName(TObject* control, const AnsiString& propName) {
  PPropInfo p = Find(control, propName);
  return p ? static_cast<Integer>(GetOrdProp(control, p)) : 0;
}

void SetOrdPropByName(TObject* object, const AnsiString& propName, Integer value) {
  if (PPropInfo p = Find(object, propName)) SetOrdProp(object, p, value);
}

TMethod GetMethodPropByName(TObject* object, const AnsiString& propName) {
  PPropInfo p = Find(object, propName);
  return p ? GetMethodProp(object, p) : TMethod{};
}

void SetMethodPropByName(TObject* object, const AnsiString& propName, const TMethod& value) {
  if (PPropInfo p = Find(object, propName)) SetMethodProp(object, p, value);
}

bool HasPublishedProp(TObject* component, const AnsiString& propName) {
  return Find(component, propName) != nullptr;
}

LRESULT SimulateClick(TControl* control, WPARAM wParam, LPARAM lParam) {
  if (!control) return 0;
  if (auto* win = dynamic_cast<TWinControl*>(control)) {
    HWND handle = win->Handle();
    // SendMessage returns only after the window has handled the message, so the press is finished
    // before the release goes out.
    SendMessage(handle, WM_LBUTTONDOWN, wParam, lParam);
    return SendMessage(handle, WM_LBUTTONUP, wParam, lParam);
  }
  // A control without a window of its own gets the messages through its window procedure.
  control->Perform(WM_LBUTTONDOWN, wParam, lParam);
  return control->Perform(WM_LBUTTONUP, wParam, lParam);
}

void SetPropByPath(TObject* object, const AnsiString& path, const Variant& value) {
  if (!object) throw EPropertyError("Cannot set " + path + " of nil");
  auto dot = path.find('.');
  if (dot != AnsiString::npos) {
    AnsiString head = path.substr(0, dot);
    PPropInfo p = GetPropInfo(object, head);
    // The kind is checked before GetObjectProp, which would otherwise read a non-object value as
    // an object.
    if (!p || p->Kind() != tkClass) throw EPropertyError("Unknown property: " + head);
    TObject* next = GetObjectProp(object, p);
    if (!next) throw EPropertyError("Property " + head + " holds no object");
    // For "Font.Name" dot is 4, so the object held by "Font" receives the path "Name".
    SetPropByPath(next, path.substr(dot + 1), value);
    return;
  }
  PPropInfo p = GetPropInfo(object, path);
  // A missing last name is no failure, so TrySetPropByPath answers true for it.
  if (!p) return;
  Variant v = value;
  TTypeKind kind = p->Kind();
  if (kind == tkInteger) {
    if (TIdentToInt toInt = FindIdentToInt(p->PropType)) {
      Integer mapped = 0;
      // A text the map does not know falls through to SetPropValue with the original value.
      if (toInt(VarToStr(value), mapped)) {
        SetOrdProp(object, p, mapped);
        return;
      }
    }
  } else if ((kind == tkEnumeration || kind == tkSet) && !IsIntegerVariant(value)) {
    // Integer values skip this step and reach SetPropValue as numbers; " alClient " becomes
    // "alClient".
    v = Variant(Trimmed(VarToStr(value)));
  }
  SetPropValue(object, p, v);
}

bool TrySetPropByPath(TObject* object, const AnsiString& path, const Variant& value) {
  try {
    SetPropByPath(object, path, value);
    return true;
  } catch (...) {
    // Nothing is rolled back: whatever a property setter changed before raising stays changed.
    return false;
  }
}

TObject* GetClassPropByName(TObject* object, const AnsiString& propName) {
  PPropInfo p = Find(object, propName);
  // A null result can also mean that the property exists but holds no object.
  if (!p || p->Kind() != tkClass) return nullptr;
  return GetObjectProp(object, p);
}

AnsiString GetAttrNodeText(const IXMLDOMNode& node) {
  if (node.nodeType() != NODE_ATTRIBUTE) return {};
  return WideToAnsi(node.text());
}
