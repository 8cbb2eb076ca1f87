// BaseGene: lookups and code validation. F2 or a lookup button opens the host's lookup
// window for a control; the chosen rows go into the control; a typed code is checked
// through the validator when the control is left.
#include "framework/BaseGene.h"
#include "platform/com/comobj.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/dateutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/mask.h"
#include "platform/ui/stdctrls.h"
#include "support/LibStrsDates.h"

#include "controls/KvSpin.h"
#include "controls/SelectPnl.h"

namespace {
// Empty and Null both count as blank here, while an empty string or a zero does not. The same test
// serves for a lookup window the host did not give and for an answer that holds nothing.
bool IsBlankValue(const Variant& v) { return VarIsEmpty(v) || VarIsNull(v); }

// The columns of a row that a panel takes: up to the fourth, or all of them.
std::vector<AnsiString> RowColumns(const Variant& Row, bool AllColumns) {
  std::vector<AnsiString> columns;
  // A plain value counts as a row of one column, so callers need not tell the two forms apart.
  if (!VarIsArray(Row)) {
    columns.push_back(VarToStr(Row));
    return columns;
  }
  const int low = VarArrayLowBound(Row, 1);
  int high = VarArrayHighBound(Row, 1);
  // The limit is relative to the lower bound: bounds 0..6 give columns 0 to 3, and bounds 0..1
  // stay as they are because the smaller bound wins.
  if (!AllColumns) high = std::min(high, low + 3);
  for (int i = low; i <= high; ++i) columns.push_back(VarToStr(Row.GetElement({i})));
  return columns;
}
}  // namespace

// Moves the focus to the control first, then opens the date picker if it is the report date; for
// other controls the focus is all that happens here.
void TfrmBaseGene::F2Action(Word /*Key*/, TWinControl* Control) {
  if (!Control) return;
  if (Control->CanFocus()) {
    // CanFocus can say yes and SetFocus still raise; the error is swallowed so that the picker
    // opens all the same.
    try {
      Control->SetFocus();
    } catch (const Exception&) {
    }
  }
  if (Control == edPrintDate) edPrintDate->SetText(PickDate(edPrintDate->Text()));
}

Variant TfrmBaseGene::OpenLookup(const AnsiString& Table, const AnsiString& QueryId, Variant Keys,
                                 const AnsiString& Text, bool Flag) {
  // Unassigned is neither an array nor a filled value, so FillPanelFromLookup takes it as nothing
  // chosen and leaves the panel alone.
  if (IsBlankValue(F2Window)) return Unassigned;
  const Variant keys = ConvertToDB(Keys);
  const Variant text = ConvertToDB(Text);
  // The elements carry no names, so their order is the contract with F2GetData; a new one belongs
  // at the end, as in the conditional block below.
  std::vector<Variant> elements = {
      Table, QueryId, keys, Flag, text, CompanyId, DbName,
      static_cast<Integer>(reinterpret_cast<std::intptr_t>(Handle())), 1, false, ProductID,
      AnsiString(), AnsiString(), AnsiString(), BaseLimited, RightsFlag8, RightsFlag7};
#if KV_BUILD == 90
  // The 9.0 lookup window also takes the system object and the user.
  elements.push_back(SystemObject);
  elements.push_back(UserId);
#endif
  const Variant request = VarArrayOf(elements);
  Variant result = OleFunction(F2Window, "F2GetData", {request});
  if (Converted) result = ConvertFromDB(result);
  return result;
}

void TfrmBaseGene::FillPanelFromLookup(TWinControl* Control, const AnsiString& Table, const AnsiString& QueryId,
                                       Variant Keys, const AnsiString& Text, bool AllColumns) {
  // The panel is found through the control's owner, so Control must be one of the panel's inner
  // controls and not the panel itself.
  auto* panel = Control ? dynamic_cast<TSelectPanel*>(Control->Owner()) : nullptr;
  if (!panel) {
    ShowMessageBox(LangText("sBBM", DesignText("同学, 你吗帮帮忙, 这个 Procedure 是专门给TSelectPanel元件用的!"), true),
                   mtError, TMsgDlgButtons{mbOK});
    return;
  }
  if (Control == panel->ListView) {
    const Variant result = OpenLookup(Table, QueryId, Keys, Text, true);
    if (!VarIsArray(result)) return;
    // Chosen rows are added after those already in the list; nothing is cleared and duplicates are
    // not looked for.
    for (int i = VarArrayLowBound(result, 1); i <= VarArrayHighBound(result, 1); ++i) {
      const Variant row = result.GetElement({i});
      // With UseDiscard the columns are joined into one caption; without it each column gets its
      // own cell, and a row that is not an array is passed over.
      if (panel->UseDiscard()) {
        panel->ListView->AddRow({ListRowText(panel, row, AllColumns)});
      } else if (VarIsArray(row)) {
        panel->ListView->AddRow(RowColumns(row, AllColumns));
      }
    }
  } else if (Control == panel->BeginMaskEdit || Control == panel->FinalMaskEdit) {
    const Variant result = OpenLookup(Table, QueryId, Keys, Text, false);
    if (IsBlankValue(result)) return;
    auto* edit = static_cast<TCustomEdit*>(Control);
    if (panel->UseDiscard()) {
      edit->SetText(ListRowText(panel, result, AllColumns));
    } else if (VarIsArray(result)) {
      // The answer may be one row or an array of rows. Taking the first element, and its first
      // element if that is an array too, gives "A01" for both {"A01", "x"} and {{"A01", "x"}}.
      Variant first = result.GetElement({VarArrayLowBound(result, 1)});
      if (VarIsArray(first)) first = first.GetElement({VarArrayLowBound(first, 1)});
      edit->SetText(VarToStr(first));
    } else {
      edit->SetText(VarToStr(result));
    }
  }
}

AnsiString TfrmBaseGene::ListRowText(TSelectPanel* Panel, const Variant& Row, bool AllColumns) {
  AnsiString text;
  if (!Panel || !Panel->UseDiscard()) return text;
  // A flag is used instead of testing for empty text, so that an empty first column keeps its
  // separator: "" and "B" joined by "-" give "-B".
  bool first = true;
  for (const AnsiString& column : RowColumns(Row, AllColumns)) {
    if (!first) text += Panel->Discard();
    text += column;
    first = false;
  }
  return text;
}

// Returns true for a found code and for a blank one, which counts as nothing to check. On false,
// Result keeps its earlier value. Kind chooses the message: "E", "W", or silence for other
// letters.
bool TfrmBaseGene::ValidateCode(const Variant& Table, const Variant& QueryId, Variant Keys, Variant& Result,
                                Integer Mode, const AnsiString& Kind) {
#if KV_BUILD == 90
  // A check triggered by leaving a control towards Cancel is skipped.
  if (btnCancel && ActiveControl() == btnCancel) return true;
#endif
  if (IsBlankValue(Keys)) {
    Result = Unassigned;
    return true;
  }
  Variant row;
  const bool found = LookupData(VarToStr(Table), VarToStr(QueryId), Keys, row, Mode == -2);
  if (!found) {
    const AnsiString notFound = GetMessageText("I", "000008");
    if (Kind == "E") ReportMessage("E;000001", notFound);
    else if (Kind == "W") ReportMessage("W;000004", notFound);
    return false;
  }
  Result = Unassigned;
  if (!IsBlankValue(row)) {
    // Mode is a column index when it lies within the row's bounds: for bounds 0..2, Mode 1 gives
    // the middle column, while -2 or 5 gives the whole row.
    if (VarIsArray(row) && Mode >= VarArrayLowBound(row, 1) && Mode <= VarArrayHighBound(row, 1))
      Result = row.GetElement({Mode});
    else
      Result = row;
  }
  return true;
}

void TfrmBaseGene::PickDate(const AnsiString& Current, AnsiString& Date) {
  if (IsBlankValue(F2Window)) {
    Date.clear();
    return;
  }
  // The picker starts at the field's text when it is a compact date of exactly eight
  // characters, else at today (a text with separators, or eight characters that are no date).
  AnsiString start = Current;
  if (start.size() != 8 || !IsValidCompactDate(start)) start = FormatDateTime("yyyymmdd", Now());
  // The Minguo styles are 4 and up; the style is read as the user has it now.
  const bool minguo = GetDateType() > 3;
  const Variant answer = OleFunction(F2Window, "ShowInputDay", {VarArrayOf({minguo, start, DbName})});
  const AnsiString day = Trim(VarToStr(answer));
  if (day.empty()) {
    Date = Current;
    return;
  }
  AnsiString sep;
  GetDateSeparator(sep);
  Date = FormatDateByStyle(GetDateType(), sep, CompactToDate(day));
}

AnsiString TfrmBaseGene::PickDate(const AnsiString& Current) {
  AnsiString d;
  PickDate(Current, d);
  return d;
}

void TfrmBaseGene::PickPhrase(TWinControl* Control) {
  if (IsBlankValue(F2Window) || !Control) return;
  // The call takes both values by reference, so it gets local copies and cannot change the form's
  // own user and database.
  Variant user = UserId, db = DbName;
  Variant phrase = OleFunction(F2Window, "GetPhrase",
                               {VarByRef(user), VarByRef(db),
                                static_cast<Integer>(reinterpret_cast<std::intptr_t>(Handle()))});
  if (Converted) phrase = ConvertFromDB(phrase);
  const AnsiString text = VarToStr(phrase);
  if (!text.empty()) Control->SetText(text);
}
