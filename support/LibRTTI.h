// LibRTTI: reading and writing published properties of components by name.
//
// The framework treats controls of unrelated classes alike through these (every control
// with a "Caption", every control with an "OnExit" event), and the language reader applies
// property texts named in its files. Names compare ignoring case. The plain getters and
// setters never raise for a nil object, an empty name or a missing property: they answer
// the empty text, 0 or the empty method value, or do nothing. They do not check the kind of
// the property; callers pick the routine by what they know of it.
#pragma once

#include "platform/classes/typinfo.h"
#include "platform/com/msxml.h"
#include "platform/rtl/types.h"
#include "platform/rtl/variant.h"

class TControl;

// The published string property; "" for nil, an empty name or no such property.
AnsiString GetStrPropByName(TObject* component, const AnsiString& propName);
// Sets the published string property; nothing for nil, an empty name or no such property.
void SetStrPropByName(TObject* component, const AnsiString& propName, const AnsiString& value);
// The published ordinal property (integer, enumeration, set, character, Boolean); 0 for
// nil, an empty name or no such property.
Integer GetOrdPropByName(TObject* control, const AnsiString& propName);
void SetOrdPropByName(TObject* object, const AnsiString& propName, Integer value);
// The event property's method value; the empty method value when there is no such property.
TMethod GetMethodPropByName(TObject* object, const AnsiString& propName);
void SetMethodPropByName(TObject* object, const AnsiString& propName, const TMethod& value);
// True when the object is assigned, the name is not empty and the class publishes it.
bool HasPublishedProp(TObject* component, const AnsiString& propName);

// Presses the control from code: WM_LBUTTONDOWN, then WM_LBUTTONUP, both sent at once with
// the given parameters, so that the control runs its normal mouse handling. Answers the
// result of the second message (0 for nil).
LRESULT SimulateClick(TControl* control, WPARAM wParam, LPARAM lParam);

// Sets the property reached by a dotted path ("Font.Name"): each name before a "." is a
// class property whose object the walk continues on (a missing property or a nil object
// raises EPropertyError); the last name is looked up on the object reached, and nothing
// happens when it is missing. Integer properties of a type with an identifier map take
// mapped identifiers ("clRed"); enumeration and set properties take trimmed texts; the value
// is then set through SetPropValue (which raises when it does not fit).
void SetPropByPath(TObject* object, const AnsiString& path, const Variant& value);
// SetPropByPath; false on any failure (the failure is swallowed), true otherwise.
bool TrySetPropByPath(TObject* object, const AnsiString& path, const Variant& value);
// The object held by the published class property; nullptr when there is no such property
// or it is not of class type.
TObject* GetClassPropByName(TObject* object, const AnsiString& propName);

// The text of an attribute node (DOM node type 2), in the system code page; the empty text
// for any other node and for an empty handle.
AnsiString GetAttrNodeText(const IXMLDOMNode& node);
