// CodeConverter: the window and value conversions between GB2312 and BIG5 (see
// CodeConverter.h).
#include "support/CodeConverter.h"

#include <algorithm>

#include "platform/rtl/sysutils.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/grids.h"
#include "platform/ui/menus.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/tabs.h"
#include "support/LibRTTI.h"
#include "support/TrevaloINI.h"

// Converts the texts of a window, and single values, between GB2312 and BIG5. The constructor
// loads the code pages and the two modes from a profile and makes the conversion library if either
// mode is not 0; the value and text conversions give their input back unchanged without it.
// ConvertForm drives the window side: per-property converters look up published properties by name
// and type, then a class rule handles texts those cannot reach, such as tree nodes and grid cells.
// The rule table is shared by all converters, while modes and library belong to one converter.
KV_IMPLEMENT_CLASS(TCodeConverter) {
  r.Prop("DesignType", &TCodeConverter::DesignType, &TCodeConverter::SetDesignType);
}

// LoadCodePages has to come first, because the modes it fills decide whether the library is made.
// Mode 4 makes it too, although that mode converts no text, since ConvertForm returns early
// without a library. LoadCodePages by itself neither makes nor drops the library.
TCodeConverter::TCodeConverter(TComponent* AOwner) : TComponent(AOwner) {
  LoadCodePages();
  // The library is needed by the design texts (UIConvertMode) and by the database values
  // (DBConvertMode): a GB2312 interface over a BIG5 database converts values only.
  if (FUIConvertMode != 0 || FDBConvertMode != 0) FTranslator = std::make_unique<TTranslator>();
}

TCodeConverter::~TCodeConverter() { FTranslator.reset(); }

// During construction FDesignType still has its initial dtClient, so the client profile is read. A
// dtServer stored later counts only when this method is called again.
void TCodeConverter::LoadCodePages() {
  // Generic because the two profiles are different types; either fits as long as it has these five
  // members. The values are copied, so the temporary profile object need not outlive the call.
  auto copy = [this](const auto& ini) {
    FSystemCodePage = ini.SystemCodePage;
    FUICodePage = ini.UICodePage;
    FDBCodePage = ini.DBCodePage;
    FUIConvertMode = ini.UIConvertMode;
    FDBConvertMode = ini.DBConvertMode;
  };
  if (FDesignType == dtServer) copy(TTrevaloIniS());
  else copy(TTrevaloIniC());
}

// ---------------------------------------------------------------------------------------
// Values.

Variant TCodeConverter::ConvertValue(Byte Kind, const Variant& V) const {
  // Empty and Null come back as they are rather than as empty text, so a missing database value
  // stays distinguishable. With kind 1 or 2 any other scalar passes through VarToStr: the number
  // 12 returns as the text "12". With kind 4 it keeps its type.
  Variant result = V;
  if (Kind == 0 || !FTranslator || VarIsEmpty(V) || VarIsNull(V)) return result;
  if (VarIsArray(V)) return ConvertVarArray(Kind, V);
  if (Kind == 1) return Variant(FTranslator->Big5ToGb(VarToStr(V)));
  if (Kind == 2) return Variant(FTranslator->GbToBig5(VarToStr(V)));
  return result;
}

// Works on a copy and keeps the bounds of the array. Elements of a one-dimensional array may be
// arrays themselves and are converted recursively, so a list of rows works. An array of three or
// more dimensions comes back unconverted.
Variant TCodeConverter::ConvertVarArray(Byte Kind, const Variant& A) const {
  Variant result = A;
  const int dims = VarArrayDimCount(A);
  if (dims == 1) {
    for (int i = VarArrayLowBound(A, 1); i <= VarArrayHighBound(A, 1); ++i) {
      const Variant e = A.GetElement({i});
      result.PutElement({i}, VarIsArray(e) ? ConvertVarArray(Kind, e) : ConvertValue(Kind, e));
    }
  } else if (dims == 2) {
    for (int i = VarArrayLowBound(A, 1); i <= VarArrayHighBound(A, 1); ++i)
      for (int j = VarArrayLowBound(A, 2); j <= VarArrayHighBound(A, 2); ++j)
        result.PutElement({i, j}, ConvertValue(Kind, A.GetElement({i, j})));
  }
  return result;
}

namespace {
// The kind that undoes a mode: 1 for mode 2, 2 for mode 1, none for the others.
Byte ReverseKind(Byte mode) { return mode == 1 ? 2 : mode == 2 ? 1 : 0; }
}  // namespace

// Back to the code page a mode converts from; a failure answers the value unchanged.
Variant TCodeConverter::ConvertBack(Byte Mode, const Variant& V) const {
  // A mode names the direction towards the display, so the way back needs the opposite kind: with
  // mode 1 (BIG5 to GB2312) a value returns with kind 2. Modes 0 and 4 changed no text and have
  // nothing to undo.
  const Byte kind = ReverseKind(Mode);
  if (kind == 0) return V;
  try {
    return ConvertValue(kind, V);
  } catch (...) {
    // For an array this gives back the whole original: a failure in one element discards the
    // elements already converted, so the caller never gets a mix of code pages.
    return V;
  }
}

// A mode serves directly as the kind on the way to the display; only the two opposite directions
// go through ConvertBack, which also catches failures.
Variant TCodeConverter::ConvertFromDB(const Variant& V) const { return ConvertValue(FDBConvertMode, V); }
Variant TCodeConverter::ConvertToDB(const Variant& V) const { return ConvertBack(FDBConvertMode, V); }
Variant TCodeConverter::ConvertToUI(const Variant& V) const { return ConvertValue(FUIConvertMode, V); }
Variant TCodeConverter::ConvertFromUI(const Variant& V) const { return ConvertBack(FUIConvertMode, V); }

AnsiString TCodeConverter::GbToBig5(const AnsiString& S) const {
  if (S.empty() || !FTranslator) return S;
  return FTranslator->GbToBig5(S);
}

AnsiString TCodeConverter::Big5ToGb(const AnsiString& S) const {
  if (S.empty() || !FTranslator) return S;
  return FTranslator->Big5ToGb(S);
}

AnsiString TCodeConverter::ConvertText(Byte Kind, const AnsiString& S) const {
  if (Kind == 1) return Big5ToGb(S);
  if (Kind == 2) return GbToBig5(S);
  return S;
}

// ---------------------------------------------------------------------------------------
// Per-property converters.

bool PropIsOfType(TObject* Component, const AnsiString& PropName, const AnsiString& TypeName) {
  if (PropName.empty() || !Component) return false;
  PPropInfo p = GetPropInfo(Component, PropName);
  // Compares the declared type's own name, so a property declared with a descendant of TypeName
  // does not match.
  return p && p->PropType && SameText(p->PropType->Name, TypeName);
}

namespace {

// A string property converted by the single-value rule, when it is not empty.
void ConvertStrProp(const TCodeConverter& c, TComponent* comp, const char* name, Byte kind) {
  // The existence test comes before the type test, and only long-string properties pass. Callers
  // can therefore name a property without knowing whether the component has it.
  if (!HasPublishedProp(comp, name) || !PropIsType(comp, name, tkLString)) return;
  const AnsiString s = GetStrPropByName(comp, name);
  if (s.empty()) return;
  SetStrPropByName(comp, name, VarToStr(c.ConvertValue(kind, Variant(s))));
}

TStrings* StringsProp(TComponent* comp, const char* name) {
  // A property called Items may have another type, such as the TListItems of a list view; the type
  // test leaves those to the class rules.
  if (!PropIsOfType(comp, name, "TStrings")) return nullptr;
  return dynamic_cast<TStrings*>(GetClassPropByName(comp, name));
}

void ConvertStringsText(const TCodeConverter& c, TStrings* s, Byte kind) {
  // The list is converted as one text and filled again from it, so a selection that depends on the
  // entries must be saved by the caller, as ConvertItems does for combo boxes.
  s->SetText(VarToStr(c.ConvertValue(kind, Variant(s->Text()))));
}

}  // namespace

void TCodeConverter::ConvertCaption(TComponent* Component, Byte Kind) const {
  ConvertStrProp(*this, Component, "Caption", Kind);
}

void TCodeConverter::ConvertHint(TComponent* Component, Byte Kind) const {
  ConvertStrProp(*this, Component, "Hint", Kind);
  ConvertStrProp(*this, Component, "ButtonHint", Kind);
}

void TCodeConverter::ConvertFont(TComponent* Component, Byte Kind) const {
  if (!PropIsOfType(Component, "Font", "TFont")) return;
  if (auto* f = dynamic_cast<TFont*>(GetClassPropByName(Component, "Font"))) ApplyFontCharset(Kind, f);
}

void TCodeConverter::ConvertTitleFont(TComponent* Component, Byte Kind) const {
  if (!PropIsOfType(Component, "TitleFont", "TFont")) return;
  if (auto* f = dynamic_cast<TFont*>(GetClassPropByName(Component, "TitleFont"))) ApplyFontCharset(Kind, f);
}

void TCodeConverter::ConvertItems(TComponent* Component, Byte Kind) const {
  TStrings* items = StringsProp(Component, "Items");
  if (!items) return;
  auto* combo = dynamic_cast<TComboBox*>(Component);
  const bool keepIndex = combo && items->Count() > 0;
  const Integer index = keepIndex ? combo->ItemIndex() : -1;
  ConvertStringsText(*this, items, Kind);
  if (keepIndex) combo->SetItemIndex(index);
}

void TCodeConverter::ConvertLines(TComponent* Component, Byte Kind) const {
  if (TStrings* lines = StringsProp(Component, "Lines")) ConvertStringsText(*this, lines, Kind);
}

void TCodeConverter::ConvertStyle(TComponent* Component, Byte Kind) const {
  if (Kind == 0) return;
  if (PropIsOfType(Component, "Style", "TComboBoxStyle")) {
    auto* combo = dynamic_cast<TComboBox*>(Component);
    // The selection is noted before the style changes and put back below only if the change lost
    // it and there are items to select.
    const Integer before = combo ? combo->ItemIndex() : -1;
    const Int64 style = GetOrdProp(Component, "Style");
    if (style == csDropDown) SetOrdProp(Component, "Style", csOwnerDrawVariable);
    else if (style == csDropDownList) SetOrdProp(Component, "Style", csOwnerDrawFixed);
    if (combo && combo->Items()->Count() > 0 && combo->ItemIndex() < 0) combo->SetItemIndex(before);
  } else if (PropIsOfType(Component, "Style", "TListBoxStyle")) {
    if (GetOrdProp(Component, "Style") == lbStandard) SetOrdProp(Component, "Style", lbOwnerDrawFixed);
  }
}

void TCodeConverter::ConvertPanels(TComponent* Component, Byte Kind) const {
  if (!PropIsOfType(Component, "Panels", "TStatusPanels")) return;
  auto* panels = dynamic_cast<TStatusPanels*>(GetClassPropByName(Component, "Panels"));
  if (!panels) return;
  for (int i = 0; i < panels->Count(); ++i) {
    auto* p = static_cast<TStatusPanel*>(panels->Items(i));
    p->SetText(VarToStr(ConvertValue(Kind, Variant(p->Text()))));
  }
}

void TCodeConverter::ConvertFormCaption(TCustomForm* Form) const {
  // Uses kind 2 rather than the mode: under mode 4 the component captions stay as they are, but
  // the form's caption is still converted on a 950 system.
  if (FSystemCodePage == "950") ConvertCaption(Form, 2);
}

void TCodeConverter::ApplyFontCharset(Byte Kind, TFont* Font) {
  if (!Font) return;
  // Kind 0 also sets a font, which matters to MessageDialog, as it passes the mode without testing
  // it. Kinds above 4 leave the font alone.
  if (Kind == 0 || Kind == 1 || Kind == 4) {
    Font->SetName("SimSun");
    Font->SetCharset(134);  // GB2312_CHARSET
  } else if (Kind == 2 || Kind == 3) {
    Font->SetName("SimSun");
    Font->SetCharset(136);  // CHINESEBIG5_CHARSET
  }
}

// ---------------------------------------------------------------------------------------
// Class rules.

void ConvertListViewTexts(const TCodeConverter& c, TCustomListView* lv, Byte K) {
  if (!lv) return;
  TListColumns* columns = lv->Columns();
  TListItems* items = lv->Items();
  // Items are reached through the columns, so a list view without columns keeps its item texts.
  for (int col = 0; col < columns->Count(); ++col) {
    TListColumn* column = columns->Items(col);
    column->SetCaption(c.ConvertText(K, column->Caption()));
    for (int i = 0; i < items->Count(); ++i) {
      TListItem* item = items->Item(i);
      if (col == 0) item->SetCaption(c.ConvertText(K, item->Caption()));
      else if (item->SubItems()->Count() >= col)
        item->SubItems()->Put(col - 1, c.ConvertText(K, item->SubItems()->Get(col - 1)));
    }
  }
}

namespace {

std::vector<KvCodeConverterRule> MakeStandardRules() {
  std::vector<KvCodeConverterRule> rules;
  rules.push_back({TListView::StaticClass(), true, [](const TCodeConverter& c, TComponent* comp, Byte K) {
                     ConvertListViewTexts(c, static_cast<TCustomListView*>(comp), K);
                   }});
  rules.push_back({TTabSet::StaticClass(), true, [](const TCodeConverter& c, TComponent* comp, Byte K) {
                     auto* tabs = static_cast<TTabSet*>(comp);
                     const Integer index = tabs->TabIndex();
                     tabs->Tabs()->SetText(c.ConvertText(K, tabs->Tabs()->Text()));
                     // The index is limited to the last tab: with three tabs an index of 5 becomes
                     // 2, and with no tabs the result is -1.
                     tabs->SetTabIndex(std::min(index, tabs->Tabs()->Count() - 1));
                   }});
  rules.push_back({TComboBox::StaticClass(), true, [](const TCodeConverter&, TComponent* comp, Byte) {
                     auto* combo = static_cast<TComboBox*>(comp);
                     // Runs after ConvertStyle and overrides it for kinds 1 and 2: a csDropDown
                     // box, first made csOwnerDrawVariable, ends as csOwnerDrawFixed. Under kind 4
                     // this rule is skipped and the variable style stays.
                     if (combo->Style() != csSimple) combo->SetStyle(csOwnerDrawFixed);
                     if (combo->ItemIndex() < 0) combo->SetItemIndex(0);
                   }});
  const auto ownerDrawMenu = [](const TCodeConverter&, TComponent* comp, Byte) {
    static_cast<TMenu*>(comp)->SetOwnerDraw(true);
  };
  // The menu rules are not limited to kinds 1 and 2, so menus become owner-drawn under mode 4 as
  // well.
  rules.push_back({TPopupMenu::StaticClass(), false, ownerDrawMenu});
  rules.push_back({TMainMenu::StaticClass(), false, ownerDrawMenu});
  rules.push_back({TTreeView::StaticClass(), true, [](const TCodeConverter& c, TComponent* comp, Byte K) {
                     TTreeNodes* nodes = static_cast<TTreeView*>(comp)->Items();
                     for (int i = 0; i < nodes->Count(); ++i) {
                       TTreeNode* node = nodes->Item(i);
                       node->SetText(c.ConvertText(K, node->Text()));
                     }
                   }});
  rules.push_back({TStringGrid::StaticClass(), true, [](const TCodeConverter& c, TComponent* comp, Byte K) {
                     auto* grid = static_cast<TStringGrid*>(comp);
                     for (Integer col = 0; col < grid->ColCount(); ++col)
                       for (Integer row = 0; row < grid->RowCount(); ++row)
                         grid->SetCells(col, row, c.ConvertText(K, grid->Cells(col, row)));
                   }});
  return rules;
}

std::vector<KvCodeConverterRule>& Rules() {
  // Built on first use, so a unit may register its rules during static initialization without
  // depending on the order in which units are initialized.
  static std::vector<KvCodeConverterRule> rules = MakeStandardRules();
  return rules;
}

}  // namespace

const std::vector<KvCodeConverterRule>& KvCodeConverterRules() { return Rules(); }

void RegisterCodeConverterRule(KvCodeConverterRule Rule, TClass Before) {
  auto& rules = Rules();
  // Removing an earlier rule first keeps one rule per class and makes registering again a
  // replacement. It must precede the search, since erasing would invalidate the position found. If
  // Before has no rule, or is the class itself, the new rule goes to the end.
  UnregisterCodeConverterRule(Rule.Class);
  auto at = std::find_if(rules.begin(), rules.end(), [&](const KvCodeConverterRule& r) { return Before && r.Class == Before; });
  rules.insert(at, std::move(Rule));
}

void UnregisterCodeConverterRule(TClass Class) {
  auto& rules = Rules();
  rules.erase(std::remove_if(rules.begin(), rules.end(), [&](const KvCodeConverterRule& r) { return r.Class == Class; }),
              rules.end());
}

// ---------------------------------------------------------------------------------------
// The window.

void TCodeConverter::ConvertForm(TCustomForm* Form) {
  if (FUIConvertMode == 0 || !FTranslator || !Form) return;
  const Byte K = FUIConvertMode;
  ConvertFormCaption(Form);
  ConvertHint(Form, K);
  if (Screen) {
    ApplyFontCharset(K, Screen->IconFont());
    ApplyFontCharset(K, Screen->HintFont());
    ApplyFontCharset(K, Screen->MenuFont());
  }
  if (Application) {
    // Switching the hints off and on again makes the hint window take the new hint font.
    const bool showHint = Application->ShowHint();
    Application->SetShowHint(!showHint);
    Application->SetShowHint(showHint);
  }
  // Visits the components the form owns, including non-visual ones such as menus; components owned
  // by another component are not reached.
  for (int i = 0; i < Form->ComponentCount(); ++i) {
    TComponent* comp = Form->Components(i);
    ConvertFont(comp, K);
    ConvertTitleFont(comp, K);
    ConvertCaption(comp, K);
    ConvertHint(comp, K);
    ConvertItems(comp, K);
    ConvertLines(comp, K);
    ConvertStyle(comp, K);
    ConvertPanels(comp, K);
    // The table must not change during this walk, so a rule's Apply must not register or remove
    // rules.
    for (const KvCodeConverterRule& rule : Rules()) {
      if (!comp->InheritsFrom(rule.Class)) continue;
      if (!rule.Kinds12Only || K == 1 || K == 2) rule.Apply(*this, comp, K);
      // The search ends at the first matching class even when its rule was skipped for this kind;
      // a later rule for an ancestor does not step in.
      break;
    }
  }
}

// ---------------------------------------------------------------------------------------
// Message dialog.

Integer TCodeConverter::MessageDialog(const AnsiString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons) const {
  // Returns before any dialog is made; 0 tells the caller that nothing was shown.
  if (Msg.empty()) return 0;
  AnsiString text = Msg;
  if (FUICodePage == "936" || FSystemCodePage == "936") text += "      ";
  std::unique_ptr<TMessageForm> dlg(CreateMessageDialog(text, DlgType, Buttons));
  // The converter's owner supplies the caption and is restored first if minimized. With an owner
  // that is not a form, the dialog keeps its standard caption.
  if (auto* form = dynamic_cast<TCustomForm*>(Owner())) {
    if (form->WindowState() == wsMinimized) form->SetWindowState(wsNormal);
    dlg->SetCaption(form->Caption());
  }
  ApplyFontCharset(FUIConvertMode, dlg->Font());
  return dlg->ShowModal();
}
