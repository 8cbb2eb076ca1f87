// BaseGene: required fields and date fields. A report form names its required and date
// controls in comma lists; the form paints the required ones, checks them before the
// action buttons' own handlers run, and gives date fields their mask and check. The
// replaced handlers are kept and run after a passed check.
#include "framework/BaseGene.h"
#include "platform/classes/typinfo.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/buttons.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/mask.h"
#include "platform/ui/stdctrls.h"
#include "support/LibStrsDates.h"
#include "support/LibStrsFields.h"

#include "controls/KvSpin.h"
#include "controls/SelectPnl.h"

namespace {

// The colour of a required control: pale yellow.
constexpr TColor kRequiredColor = static_cast<TColor>(0x00AFFFFF);

// The items of a comma list, each trimmed; empty items are dropped.
std::vector<AnsiString> ListItems(const AnsiString& List) {
  std::vector<AnsiString> items;
  AnsiString rest = List;
  // SplitHead cuts the text before the comma off rest, so the loop ends once nothing is left:
  // "edA, ,edB" gives edA and edB.
  while (!rest.empty()) {
    const AnsiString item = Trim(SplitHead(rest, ","));
    if (!item.empty()) items.push_back(item);
  }
  return items;
}

// One item of the required list: Name[;Flag[;Part]].
struct KvRequiredItem {
  AnsiString Name;
  // When false, the control is still painted by SetRequiredFields but CheckRequired passes over
  // it.
  bool Tested = true;
  // 0 means the whole panel, 1 its begin edit, 2 its final edit, 3 its list. SetRequiredFields
  // reads it to choose what to paint; CheckRequired does not read it.
  int Part = 0;
};

// Takes up to three fields in order, and a missing one reads as empty and keeps its default.
// "pnlA;;2" gives a tested item with Part 2, and "edA;N" an untested one with Part 0.
KvRequiredItem ParseRequiredItem(const AnsiString& Item) {
  KvRequiredItem r;
  AnsiString rest = Item;
  r.Name = Trim(SplitHead(rest, ";"));
  const AnsiString flag = Trim(SplitHead(rest, ";"));
  const AnsiString part = Trim(SplitHead(rest, ";"));
  // "N" in either case, or a number other than -1, turns the test off. An empty flag or any other
  // word, such as "Y", leaves it on.
  if (SameText(flag, "N")) r.Tested = false;
  else if (!flag.empty() && StrToIntDef(flag, -1) != -1) r.Tested = false;
  r.Part = StrToIntDef(part, 0);
  // An unknown part falls back to the whole panel, so later code can rely on 0 to 3.
  if (r.Part < 0 || r.Part > 3) r.Part = 0;
  return r;
}

// Answers null for a null object as well as for one that is not a panel, so callers can use it
// directly as their test.
TSelectPanel* PanelOf(TObject* Object) {
  if (auto* p = dynamic_cast<TSelectPanel*>(Object)) return p;
  return nullptr;
}
// The panel a part belongs to (the part's owner).
TSelectPanel* OwningPanel(TComponent* Part) { return Part ? dynamic_cast<TSelectPanel*>(Part->Owner()) : nullptr; }

}  // namespace

// An empty handler leaves no entry; Find then answers an empty method, and restoring that clears
// the event again. Keeping the first entry stops a form hook met on a later save from replacing
// the control's own handler, which would make the hook call itself.
void KvSavedHandlers::Save(const AnsiString& Key, const TMethod& Handler) {
  if (Handler.IsEmpty()) return;
  for (const auto& item : FItems)
    if (SameText(item.first, Key)) return;
  FItems.emplace_back(Key, Handler);
}

// Compares keys ignoring case, as Save does, so at most one entry can match.
TMethod KvSavedHandlers::Find(const AnsiString& Key) const {
  for (const auto& item : FItems)
    if (SameText(item.first, Key)) return item.second;
  return {};
}

// ---------------------------------------------------------------------------------------
// Handlers by name

TMethod TfrmBaseGene::GetEventHandler(TComponent* Component, const AnsiString& EventName) const {
  // The order of the tests matters: the property's kind is asked for only once the component is
  // known to publish it.
  if (!Component || !IsPublishedProp(Component, EventName) || PropType(Component, EventName) != tkMethod) return {};
  return GetMethodProp(Component, EventName);
}

TMethod TfrmBaseGene::FindSavedHandler(const KvSavedHandlers* List, TComponent* Component,
                                       const AnsiString& EventName) const {
  if (!List || !Component) return {};
  // The key must be built exactly as the hooking methods build it, for example "btnOk.OnClick".
  return List->Find(Component->Name() + "." + EventName);
}

namespace {
// Skips an empty method and one TNotifyEvent does not accept, so callers can pass the result of a
// lookup without testing it.
void RunNotify(const TMethod& Handler, TObject* Sender) {
  if (Handler.IsEmpty() || !TNotifyEvent::Accepts(Handler)) return;
  TNotifyEvent::FromMethod(Handler)(Sender);
}
}  // namespace

// Runs the handler installed now, not the one in the saved lists. For a hooked date field that is
// the form's hook, which does the check and then runs the saved handler itself.
void TfrmBaseGene::CallSavedHandler(TControl* Control, const AnsiString& EventName) {
  TComponent* target = Control;
  // Hooks sit on the panel rather than on its inner edits, so a part is replaced by its owner,
  // which is also passed as Sender.
  if (TSelectPanel* panel = OwningPanel(Control)) target = panel;
  // Cleared first, so that afterwards the flag tells only what this run found.
  CheckFailed = false;
  RunNotify(GetEventHandler(target, EventName), target);
}

// ---------------------------------------------------------------------------------------
// Colours

void TfrmBaseGene::SaveColors(TWinControl* Control) {
  // The snapshot has to be taken before SetRequiredFields paints anything; taken later, it would
  // record the required colour as the original one.
  if (!SavedColors) SavedColors = std::make_unique<TStringList>();
  for (TWinControl* child : Control->WinControls()) {
    if (TSelectPanel* p = PanelOf(child)) {
      // A panel's parts are stored under the panel's name with fixed suffixes. RestoreColors must
      // use the same three keys.
      SavedColors->Add(p->Name() + ".edBegin=" + IntToStr(p->BeginMaskEdit->Color()));
      SavedColors->Add(p->Name() + ".edFinal=" + IntToStr(p->FinalMaskEdit->Color()));
      SavedColors->Add(p->Name() + ".ListBox=" + IntToStr(p->ListView->Color()));
      continue;
    }
    // A container is walked into and its own colour is not recorded. A spin edit has inner
    // controls too but counts as a single control.
    if (!child->WinControls().empty() && !dynamic_cast<TKvSpinEdit*>(child)) {
      SaveColors(child);
      continue;
    }
    if (!child->Name().empty() && IsPublishedProp(child, "Color"))
      SavedColors->Add(child->Name() + "=" + IntToStr(child->Color()));
  }
}

// Walks the controls in the same way as SaveColors, so that every key it asks for has the form
// that was written. Without a snapshot nothing changes.
void TfrmBaseGene::RestoreColors(TWinControl* Control) {
  if (!SavedColors) return;
  auto restore = [&](TControl* c, const AnsiString& key) {
    const AnsiString v = Trim(SavedColors->Values(key));
    // A control missing from the snapshot keeps its present colour, and so does one whose stored
    // text is not a number.
    if (!v.empty()) c->SetColor(static_cast<TColor>(StrToIntDef(v, c->Color())));
  };
  for (TWinControl* child : Control->WinControls()) {
    if (TSelectPanel* p = PanelOf(child)) {
      restore(p->BeginMaskEdit, p->Name() + ".edBegin");
      restore(p->FinalMaskEdit, p->Name() + ".edFinal");
      restore(p->ListView, p->Name() + ".ListBox");
      continue;
    }
    if (!child->WinControls().empty() && !dynamic_cast<TKvSpinEdit*>(child)) {
      RestoreColors(child);
      continue;
    }
    if (!child->Name().empty()) restore(child, child->Name());
  }
}

// ---------------------------------------------------------------------------------------
// Required fields

void TfrmBaseGene::SetRequiredFields(const AnsiString& Fields) {
  const AnsiString fields = Trim(Fields);
  // The previous list is undone before the new one is applied; otherwise controls that are no
  // longer required would stay painted and the buttons would stay hooked. An empty new list
  // therefore just removes the old one.
  if (!RequiredFieldList.empty()) {
    RestoreColors(this);
    RestoreButtonHandlers(RequiredFieldList);
  }
  RequiredFieldList = fields;
  bool any = false;
  for (const AnsiString& text : ListItems(fields)) {
    const KvRequiredItem item = ParseRequiredItem(text);
    TComponent* c = FindComponent(item.Name);
    if (!c) continue;
    // Only names found on the form count. If none is found, the buttons are not hooked.
    any = true;
    if (TSelectPanel* p = PanelOf(c)) {
      // Part 0 paints all three parts, any other value just its own: "pnlA;;2" colours the final
      // edit alone.
      if (item.Part == 0 || item.Part == 1) p->BeginMaskEdit->SetColor(kRequiredColor);
      if (item.Part == 0 || item.Part == 2) p->FinalMaskEdit->SetColor(kRequiredColor);
      if (item.Part == 0 || item.Part == 3) p->ListView->SetColor(kRequiredColor);
      continue;
    }
    if (IsPublishedProp(c, "Color")) SetOrdProp(c, "Color", kRequiredColor);
  }
  if (any) HookActionButtons(fields);
}

// The names are not used: the same four buttons are hooked whatever the list holds, and those the
// form lacks are skipped.
void TfrmBaseGene::HookActionButtons(const AnsiString& /*Names*/) {
  if (!SavedButtonHandlers) SavedButtonHandlers = std::make_unique<KvSavedHandlers>();
  for (const char* name : {"btnOk", "btnQuery", "btnDesign", "btnPeriod"}) {
    TComponent* b = FindComponent(name);
    if (!b || !IsPublishedProp(b, "OnClick")) continue;
    // Must come before the next statement, which overwrites the handler being saved.
    SavedButtonHandlers->Save(b->Name() + ".OnClick", GetMethodProp(b, "OnClick"));
    SetMethodProp(b, "OnClick", OnRequiredExit.AsMethod());
  }
}

// Covers the same four buttons as HookActionButtons. A button that had no handler when it was
// hooked gets an empty event back.
void TfrmBaseGene::RestoreButtonHandlers(const AnsiString& /*Names*/) {
  for (const char* name : {"btnOk", "btnQuery", "btnDesign", "btnPeriod"}) {
    TComponent* b = FindComponent(name);
    if (!b || !IsPublishedProp(b, "OnClick")) continue;
    SetMethodProp(b, "OnClick", FindSavedHandler(SavedButtonHandlers.get(), b, "OnClick"));
  }
}

// Installed as the OnClick of the action buttons through OnRequiredExit, despite its name. The
// event name it passes on is not read.
void TfrmBaseGene::RequiredExit(TObject* Sender) {
  CheckFailed = false;
  if (dynamic_cast<TControl*>(Sender)) RequiredCheckEvent(Sender, "OnExit");
}

// Decides from the sender whether the required fields are checked, then runs the button's saved
// OnClick unless the check failed. A click that calls for no check leaves CheckFailed false and so
// goes straight to the saved handler.
void TfrmBaseGene::RequiredCheckEvent(TObject* Sender, const AnsiString& /*EventName*/) {
  // The handler run afterwards is always the button's saved OnClick.
  auto* sender = dynamic_cast<TComponent*>(Sender);
  auto* period = dynamic_cast<TSpeedButton*>(FindComponent("btnPeriod"));
  const bool isOk = Sender == btnOk;
  // With btnPeriod on the form, the check is made for OK and also for any hooked button while
  // btnPeriod is down. Without it, only OK is checked here.
  if (FindComponent("btnPeriod")) {
    if (isOk || (period && period->Down())) CheckFailed = CheckRequired(RequiredFieldList);
  } else if (isOk) {
    CheckFailed = CheckRequired(RequiredFieldList);
  }
  // These two buttons are checked in every case, and this result replaces the one from above.
  if (sender && (sender == FindComponent("btnQuery") || sender == FindComponent("btnDesign")))
    CheckFailed = CheckRequired(RequiredFieldList);
  if (FindComponent("btnPeriod")) {
    if (!CheckFailed) {
      RunNotify(FindSavedHandler(SavedButtonHandlers.get(), sender, "OnClick"), Sender);
    } else if (pgOption && pgOption->PageCount() > 0 &&
               pgOption->ActivePage() != pgOption->Pages(pgOption->PageCount() - 1)) {
      // After a failed check on any page but the last, the period button is released and the last
      // page hidden again. On the last page both stay as they are.
      if (period) period->SetDown(false);
      pgOption->Pages(pgOption->PageCount() - 1)->SetTabVisible(false);
    }
  } else if (!CheckFailed) {
    RunNotify(FindSavedHandler(SavedButtonHandlers.get(), sender, "OnClick"), Sender);
  }
}

// A component without a published Text is never blank, so it cannot fail the required check.
bool TfrmBaseGene::IsBlankMasked(TComponent* Component) {
  if (!Component || !IsPublishedProp(Component, "Text")) return false;
  const AnsiString text = GetStrProp(Component, "Text");
  AnsiString blank;
  if (IsPublishedProp(Component, "EditMask")) {
    // The mask's second field tells whether the text keeps the literals. With "9999/99/99;1; " an
    // untouched edit holds "    /  /  ", which must count as blank; otherwise the blank text is
    // simply empty.
    const AnsiString mask = GetStrProp(Component, "EditMask");
    // The text an edit with this mask shows with nothing typed, the literals kept.
    if (ExtractField(mask, ";", 2) == "1") blank = FormatMaskText(mask, "");
  }
  // Both sides are trimmed, so the example above compares "/  /" with "/  /".
  return Trim(text) == Trim(blank);
}

// Returns true when a field is missing, not when all is well. It stops at the first missing one,
// so one message is shown per call. Untested items and unknown names are skipped.
bool TfrmBaseGene::CheckRequired(const AnsiString& List) {
  for (const AnsiString& text : ListItems(List)) {
    const KvRequiredItem item = ParseRequiredItem(text);
    if (!item.Tested) continue;
    TComponent* c = FindComponent(item.Name);
    if (!c) continue;
    TWinControl* focus = dynamic_cast<TWinControl*>(c);
    bool empty = false;
    if (TSelectPanel* p = PanelOf(c)) {
      if (IsRangePanel(p)) {
        // A range needs both ends. The focus goes to the begin edit even when only the final one
        // is blank.
        empty = IsBlankMasked(p->BeginMaskEdit) || IsBlankMasked(p->FinalMaskEdit);
        focus = p->BeginMaskEdit;
      } else {
        // A panel that is not a range counts as filled once its list has a row.
        empty = p->ListView->Items()->Count() == 0;
        focus = p->ListView;
      }
    } else
      empty = IsBlankMasked(c);
    if (!empty) continue;
    ReportMessage("E;000037");
    // Brings the nearest enclosing tab sheet to the front. This must precede the focus step below,
    // because a control on a hidden page cannot take the focus. The walk ends at the form.
    for (TControl* parent = dynamic_cast<TControl*>(c); parent; parent = parent->Parent()) {
      if (auto* sheet = dynamic_cast<TTabSheet*>(parent)) {
        if (sheet->PageControl()) sheet->PageControl()->SetActivePage(sheet);
        break;
      }
      if (dynamic_cast<TCustomForm*>(parent)) break;
    }
    auto* control = dynamic_cast<TControl*>(c);
    if (control && control->Enabled() && focus && focus->CanFocus()) {
      // A failure to set the focus is swallowed, since the field is missing either way and the
      // caller must still get true.
      try {
        focus->SetFocus();
      } catch (const Exception&) {
      }
    }
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------
// Date masks and date texts

namespace {
// Style 4 writes the year with two digits, style 5 with three, any other with four.
AnsiString YearDigits(int Style) { return Style == 4 ? "99" : Style == 5 ? "999" : "9999"; }
}  // namespace

// With "/" as separator, style 1 gives "9999/99/99;1; ", styles 2 and 3 "99/99/9999;1; " and style
// 5 "999/99/99;1; ". The "1" keeps the separators in the edit's text, and NormalizeDate needs them
// to split it.
AnsiString TfrmBaseGene::GetDateMask() {
  const int style = GetDateType();
  AnsiString s;
  GetDateSeparator(s);
  const AnsiString y = YearDigits(style);
  return (style == 2 || style == 3 ? "99" + s + "99" + s + y : y + s + "99" + s + "99") + ";1; ";
}

AnsiString TfrmBaseGene::GetYearMonthMask() {
  const int style = GetDateType();
  AnsiString s;
  GetDateSeparator(s);
  const AnsiString y = YearDigits(style);
  return (style == 2 || style == 3 ? "99" + s + y : y + s + "99") + ";1; ";
}

// The same layout as GetDateMask with a space for each digit, so the two must change together.
// NormalizeDate compares against it to recognise an untouched field.
AnsiString TfrmBaseGene::GetDateBlankText() {
  const int style = GetDateType();
  AnsiString s;
  GetDateSeparator(s);
  const AnsiString yb(YearDigits(style).size(), ' ');
  return style == 2 || style == 3 ? "  " + s + "  " + s + yb : yb + s + "  " + s + "  ";
}

// Mirrors GetYearMonthMask in the same way; style 1 with "/" gives four spaces, "/" and two
// spaces.
AnsiString TfrmBaseGene::GetYearMonthBlankText() {
  const int style = GetDateType();
  AnsiString s;
  GetDateSeparator(s);
  const AnsiString yb(YearDigits(style).size(), ' ');
  return style == 2 || style == 3 ? "  " + s + yb : yb + s + "  ";
}

namespace {
// The pieces of a date text split at the separator, each read as a number (-1 when not).
std::vector<int> DatePieces(AnsiString Text, const AnsiString& Sep, int Count) {
  std::vector<int> pieces;
  // The result has Count entries whatever the text holds: "2024/3" read for three pieces gives
  // 2024, 3 and -1.
  for (int i = 0; i < Count; ++i) pieces.push_back(StrToIntDef(Trim(SplitHead(Text, Sep)), -1));
  return pieces;
}
}  // namespace

// Has three kinds of answer: empty for a blank field, the compact date, or the trimmed text itself
// when it cannot be read. Under style 2 "3/5/2024" becomes "20240305".
AnsiString TfrmBaseGene::NormalizeDate(const AnsiString& Text) {
  const AnsiString t = Trim(Text);
  try {
    if (t.empty() || t == Trim(GetDateBlankText())) return "";
    AnsiString sep;
    GetDateSeparator(sep);
    const std::vector<int> p = DatePieces(t, sep, 3);
    // A missing or non-numeric piece returns the text unchanged. That also covers text already in
    // compact form: "20240305" has no separator and comes back as it is.
    for (int v : p)
      if (v == -1) return t;
    int year = 0, month = 0, day = 0;
    switch (GetDateType()) {
      case 1: year = p[0], month = p[1], day = p[2]; break;
      case 2: month = p[0], day = p[1], year = p[2]; break;
      case 3: day = p[0], month = p[1], year = p[2]; break;
      case 4:
      // Styles 4 and 5 count years from 1911, so "113/03/05" under style 5 becomes "20240305".
      case 5: year = p[0] + 1911, month = p[1], day = p[2]; break;
      // A style outside 1 to 5 gives the same empty answer as a blank field.
      default: return "";
    }
    // A number that cannot be a year, month or day is no date: the text stays as typed
    // (and fails the date check) rather than becoming another date.
    if (year > 9999 || month > 99 || day > 99) return t;
    // Month and day are padded to two digits but the year is not, so a year below 1000 gives fewer
    // than eight characters.
    return Format("%d%.2d%.2d", {year, month, day});
  } catch (const Exception&) {
    return t;
  }
}

AnsiString TfrmBaseGene::NormalizeYearMonth(const AnsiString& Text) {
  const AnsiString t = Trim(Text);
  try {
    if (t.empty() || t == Trim(GetYearMonthBlankText())) return "";
    AnsiString sep;
    GetDateSeparator(sep);
    const std::vector<int> p = DatePieces(t, sep, 2);
    // Unlike NormalizeDate, this also refuses a zero. Under styles 4 and 5 a year of 0 would
    // otherwise turn into 1911.
    for (int v : p)
      if (v == 0 || v == -1) return t;
    int year = 0, month = 0;
    switch (GetDateType()) {
      case 1: year = p[0], month = p[1]; break;
      case 2:
      case 3: month = p[0], year = p[1]; break;
      case 4:
      // "113/3" under style 5 gives "202403".
      case 5: year = p[0] + 1911, month = p[1]; break;
      default: return "";
    }
    if (year > 9999 || month > 99) return t;
    return Format("%d%.2d", {year, month});
  } catch (const Exception&) {
    return t;
  }
}

// ---------------------------------------------------------------------------------------
// Date fields

void TfrmBaseGene::SetDateFields(const AnsiString& Names) {
  AnsiString names = Trim(Names);
  // An unchanged list is left alone, so its fields are not unhooked and hooked again.
  if (names == DateFields) return;
  if (!DateFields.empty()) {
    UnhookDateFields(DateFields);
    // A new list that does not mention edPrintDate is added to the old one instead of replacing
    // it: "edB" after "edPrintDate,edA" gives "edB,edPrintDate,edA".
    if (names.find("edPrintDate") == AnsiString::npos) names += "," + DateFields;
  }
  DateFields = names;
  HookDateFields(names);
}

void TfrmBaseGene::HookDateFields(const AnsiString& Names) {
  if (!SavedDateHandlers) SavedDateHandlers = std::make_unique<KvSavedHandlers>();
  for (const AnsiString& name : ListItems(Names)) {
    TComponent* c = FindComponent(name);
    if (!c) continue;
    // Each event is tested separately, so a component that publishes only one of them is still
    // hooked for that one.
    if (IsPublishedProp(c, "OnEnter")) {
      SavedDateHandlers->Save(c->Name() + ".OnEnter", GetMethodProp(c, "OnEnter"));
      SetMethodProp(c, "OnEnter", OnDateFieldEnter.AsMethod());
    }
    if (IsPublishedProp(c, "OnExit")) {
      SavedDateHandlers->Save(c->Name() + ".OnExit", GetMethodProp(c, "OnExit"));
      SetMethodProp(c, "OnExit", OnDateFieldExit.AsMethod());
    }
    if (TSelectPanel* p = PanelOf(c)) {
      // A panel is also told the separator and date style itself, besides the mask it gets on
      // entry.
      p->SetValueType(vt_Date);
      AnsiString sep;
      GetDateSeparator(sep);
      p->SetDateSign(sep);
      const int style = GetDateType();
      // The cast relies on TDateType numbering its styles 1 to 5 as GetDateType does; any other
      // style becomes dt_NoneCare.
      p->SetDateType(style >= 1 && style <= 5 ? static_cast<TDateType>(style) : dt_NoneCare);
    }
  }
}

// Gives back the handlers only; an edit mask or a panel's date settings stay as they were set.
void TfrmBaseGene::UnhookDateFields(const AnsiString& Names) {
  for (const AnsiString& name : ListItems(Names)) {
    TComponent* c = FindComponent(name);
    if (!c) continue;
    if (IsPublishedProp(c, "OnEnter"))
      SetMethodProp(c, "OnEnter", FindSavedHandler(SavedDateHandlers.get(), c, "OnEnter"));
    if (IsPublishedProp(c, "OnExit"))
      SetMethodProp(c, "OnExit", FindSavedHandler(SavedDateHandlers.get(), c, "OnExit"));
  }
}

void TfrmBaseGene::DateFieldEnter(TObject* Sender) {
  CheckFailed = false;
  if (dynamic_cast<TWinControl*>(Sender)) DateFieldEvent(Sender, "OnEnter");
}

void TfrmBaseGene::DateFieldExit(TObject* Sender) {
#if KV_BUILD == 90
  // Leaving towards Cancel checks nothing and runs nothing of the field.
  if (btnCancel && ActiveControl() == btnCancel) return;
#endif
  // Cleared here because DateFieldEvent skips its check while the flag is set.
  CheckFailed = false;
  if (dynamic_cast<TWinControl*>(Sender)) DateFieldEvent(Sender, "OnExit");
}

void TfrmBaseGene::DateFieldEvent(TObject* Sender, const AnsiString& EventName) {
  auto* control = dynamic_cast<TControl*>(Sender);
  if (!control) return;
  const AnsiString name = control->Name();
  const bool entering = EventName == "OnEnter";
  // A name is matched as a whole item of the list, so that a field whose name is part of
  // another's is not taken for it.
  auto inList = [&](const AnsiString& list) {
    for (const AnsiString& item : ListItems(list))
      if (SameText(item, name)) return true;
    return false;
  };
  // DateFields is looked at first, so a name in both lists is checked as a full date. A field in
  // neither list goes straight to its saved handler.
  if (inList(DateFields))
    CheckFailed = CheckFailed || !CheckDateField(control, entering);
  else if (inList(YearMonthFields))
    CheckFailed = CheckFailed || !CheckYearMonthField(control, entering);
  // On entry the mask is already in place when the control's own handler runs; on exit that
  // handler runs only for a valid value.
  if (!CheckFailed) RunNotify(FindSavedHandler(SavedDateHandlers.get(), control, EventName), Sender);
}

namespace {
// The edits of a date control: a panel's two masked edits, or the control itself.
std::vector<TCustomEdit*> DateEdits(TControl* Control) {
  if (TSelectPanel* p = PanelOf(Control)) return {p->BeginMaskEdit, p->FinalMaskEdit};
  if (auto* e = dynamic_cast<TCustomEdit*>(Control)) return {e};
  return {};
}

bool IsDateControlKind(TControl* Control) {
  if (PanelOf(Control)) return true;
  return dynamic_cast<TMaskEdit*>(Control) || dynamic_cast<TEdit*>(Control);
}
}  // namespace

// On entry prepares the control for typing, on exit checks what was typed. Returns true when all
// is well, the opposite sense to CheckRequired.
bool TfrmBaseGene::CheckDateKind(TControl* Control, bool Entering, bool YearMonth) {
  if (!IsDateControlKind(Control)) {
    const AnsiString text =
        YearMonth ? LangText("sYMPramError", DesignText("判断年月的函数第一个参数错误, 只能传下列三种物件:"), true)
                  : LangText("sDatePramError", DesignText("判断日期的函数第一个参数错误, 只能传下列三种物件:"), true);
    ShowMessage(text + "\r" + "TSelectPanel, TMaskedit, TEdit");
    return false;
  }
  if (Entering) {
    // Built anew at each entry, so the mask follows the style and separator in force at that
    // moment.
    const AnsiString mask = YearMonth ? GetYearMonthMask() : GetDateMask();
    if (TSelectPanel* p = PanelOf(Control)) {
      p->SetEditMask(mask);
      return true;
    }
    // A masked edit gets the mask; a plain TEdit gets the blank pattern as its text instead.
    if (auto* m = dynamic_cast<TMaskEdit*>(Control)) m->SetEditMask(mask);
    else if (auto* e = dynamic_cast<TEdit*>(Control)) e->SetText(YearMonth ? GetYearMonthBlankText() : GetDateBlankText());
    return true;
  }
  AnsiString sep;
  GetDateSeparator(sep);
  for (TCustomEdit* edit : DateEdits(Control)) {
    bool valid = true;
    if (YearMonth) {
      const AnsiString t = Trim(edit->Text());
      // Blank must be ruled out first, since only "01" would be left to test; an untouched masked
      // edit trims down to the bare separator. Otherwise "01" completes the date: "2024/03"
      // becomes "202403" and is tested as "20240301".
      valid = t.empty() || t == sep || IsValidCompactDate(NormalizeYearMonth(t) + "01");
    } else {
      const AnsiString n = NormalizeDate(edit->Text());
      // An empty date passes here; whether the field must be filled is left to CheckRequired.
      valid = n.empty() || IsValidCompactDate(n);
    }
    if (valid) continue;
    // The first failing edit gets the focus, then the message.
    if (edit->CanFocus()) {
      try {
        edit->SetFocus();
      } catch (const Exception&) {
      }
    }
    ReportMessage("E;000005");
    return false;
  }
  return true;
}

bool TfrmBaseGene::CheckDateField(TControl* Control, bool Entering) { return CheckDateKind(Control, Entering, false); }

bool TfrmBaseGene::CheckYearMonthField(TControl* Control, bool Entering) {
  return CheckDateKind(Control, Entering, true);
}
