// BaseGene: the request. Each class of the form chain adds its share: the environment,
// the captions of the conditions and their values. The report's own conditions come first,
// the base classes' entries after them; the base form's report date is always the last.
#include "framework/BaseGene.h"
#include "platform/rtl/dateutils.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/mask.h"
#include "platform/ui/stdctrls.h"
#include "support/LibStrsCodePage.h"

#include "controls/KvSpin.h"
#include "controls/SelectPnl.h"

namespace {
// A Variant array of bounds Low..High, every element Null.
Variant NullArray(int Low, int High) {
  Variant a = VarArrayCreate({Low, High}, varVariant);
  // Slots start as Null so that CheckRequestPart can tell an entry nobody filled from one filled
  // with an empty text.
  for (int i = Low; i <= High; ++i) a.PutElement({i}, Null);
  return a;
}
}  // namespace

// Accepts a part whose upper bound equals Size and whose elements 1 to Size are filled. An empty
// string counts as filled; Null and Empty do not. The first gap is reported with its position.
bool TfrmBaseGene::CheckRequestPart(const Variant& Part, Integer Size, const AnsiString& Title) {
  // A part that is not an array counts as size 0, so it is reported as a wrong size instead of
  // raising.
  const int high = VarIsArray(Part) ? VarArrayHighBound(Part, 1) : 0;
  if (high != Size) {
    ShowMessageById("W", "000002", {Title, IntToStr(Size), IntToStr(high)});
    return false;
  }
  for (int i = 1; i <= Size; ++i) {
    const Variant e = Part.GetElement({i});
    if (VarIsNull(e) || VarIsEmpty(e)) {
      ShowMessageById("W", "000003", {Title, IntToStr(Size), IntToStr(i)});
      return false;
    }
  }
  return true;
}

bool TfrmBaseGene::BuildRequest() {
  if (EnvCount < 1 || (OptionCount < 1 && !AutoRun)) {
    ShowMessageById("I", "000003", {AnsiString()});
    return false;
  }
  Variant env = NullArray(1, EnvCount);
  Variant captions = NullArray(1, std::max(OptionCount, 1));
  Variant values = NullArray(1, std::max(OptionCount, 1));
  // The number of conditions before the base entries: with OptionCount 5 and BaseOptionCount 1 it
  // is 4, and the report date goes to slot 4 + 1 = 5.
  const Integer own = OptionCount - BaseOptionCount;
  // A failed build leaves the previous request in place.
  if (!GetOptionCaptions(captions, own)) return false;
  if (!CheckRequestPart(captions, OptionCount, LangText("sOption", DesignText("选择条件文字"), true))) return false;
  if (!GetOptionValues(values, own)) return false;
  if (!CheckRequestPart(values, OptionCount, LangText("sOptionInf", DesignText("选择条件信息"), true))) return false;
  if (!GetEnvironment(env, EnvCount)) return false;
  if (!CheckRequestPart(env, EnvCount, LangText("sEnvSetting", DesignText("环境设置"), true))) return false;
  // Layout of the request: 0 environment, 1 captions, 2 values. It is built in a local and
  // assigned at the end, after the three checks have passed.
  Variant request = VarArrayCreate({0, 2}, varVariant);
  request.PutElement({0}, env);
  request.PutElement({1}, ConvertToDB(captions));
  request.PutElement({2}, ConvertToDB(values));
  Request = request;
  return true;
}

// Fills slots 1 to 9, so Env must have at least that many. If EnvCount is larger, the further
// slots must be filled elsewhere, or CheckRequestPart refuses the request at slot 10.
bool TfrmBaseGene::GetEnvironment(Variant& Env, Integer /*Count*/) {
  Env.PutElement({1}, UpperCase(ProgramId));
  Env.PutElement({2}, EnvCount);
  Env.PutElement({3}, OptionCount);
  Env.PutElement({4}, CompanyId);
  Env.PutElement({5}, UserId);
  Env.PutElement({6}, DbName);
  Env.PutElement({7}, VarFromDateTime(Now()));
  Env.PutElement({8}, ServerClass);
  Env.PutElement({9}, UpperCase(ReportKind));
  return true;
}

bool TfrmBaseGene::GetOptionCaptions(Variant& Captions, Integer Count) {
  try {
    DirectQuery = true;
    // The caption is paired with the name of its control, and the slot must be the one
    // GetOptionValues uses for the date.
    Captions.PutElement({Count + BaseOptionCount}, VarArrayOf({lblToday->Caption(), AnsiString("edPrintDate")}));
    return true;
  } catch (const Exception&) {
    ReportMessage("E;000030", GetMessageText("I", "000011"));
    return false;
  }
}

bool TfrmBaseGene::GetOptionValues(Variant& Values, Integer Count) {
  try {
    const AnsiString d = Trim(edPrintDate->Text());
    AnsiString sep;
    GetDateSeparator(sep);
    // Stays an empty string for a blank date, which CheckRequestPart accepts. With "-" as
    // separator, an empty mask trims to "-  -", which starts with the separator and is therefore
    // not normalized.
    AnsiString value;
    // A blank date mask leaves only separators and blanks.
    if (!d.empty() && d.compare(0, sep.size(), sep) != 0 &&
        !(d.size() >= sep.size() && d.compare(d.size() - sep.size(), sep.size(), sep) == 0))
      value = NormalizeDate(edPrintDate->Text());
    Values.PutElement({Count + BaseOptionCount}, value);
    return true;
  } catch (const Exception&) {
    ReportMessage("E;000030");
    return false;
  }
}

void TfrmBaseGene::PutRangeValue(const AnsiString& BeginText, const AnsiString& EndText, Integer Index,
                                 Variant& Values) {
  AnsiString b = NormalizeDate(BeginText);
  AnsiString e = NormalizeDate(EndText);
  // Compact dates sort as text, so 20240331 and 20240301 are exchanged. If one side is empty
  // nothing moves, which keeps a range open at that end.
  if (!b.empty() && !e.empty() && CompareText(b, e) > 0) std::swap(b, e);
  Values.PutElement({Index}, VarArrayOf({AnsiString("\x04"), b, e}));
}

// A panel with user choice counts as a range while its choice is on, and as a list otherwise. A
// control that is no panel, or null, gives false.
bool TfrmBaseGene::IsRangePanel(TControl* Control) const {
  auto* panel = dynamic_cast<TSelectPanel*>(Control);
  return panel && (panel->Style() == sp_Range || (panel->Style() == sp_UserChoice && panel->UserChoice()));
}

// Range texts go in as they stand, without the normalizing and exchanging of PutRangeValue. The
// leading marker tells the forms apart: "\x04" for a range, "\x05" for a list.
void TfrmBaseGene::PutPanelValue(TSelectPanel* Panel, Variant& Values, Integer Index) {
  if (IsRangePanel(Panel))
    Values.PutElement({Index}, VarArrayOf({AnsiString("\x04"), Panel->BeginMaskEdit->Text(),
                                           Panel->FinalMaskEdit->Text()}));
  else
    ListItemsToVariant(Panel->ListView->Items(), Values, Index, "\x05");
}

void TfrmBaseGene::ListItemsToVariant(TListItems* Items, Variant& Values, Integer Index, const AnsiString& Marker) {
  // Element 0 is the marker and the rows follow from 1; in a row, 0 is the caption and the
  // sub-items follow. An item "A" with sub-item "B" gives {marker, {"A", "B"}}. An empty list
  // still gives an array holding the marker, so its slot is not Null.
  const int count = Items->Count();
  Variant list = VarArrayCreate({0, count}, varVariant);
  list.PutElement({0}, Marker);
  for (int i = 0; i < count; ++i) {
    TListItem* item = Items->Item(i);
    TStrings* sub = item->SubItems();
    const int subCount = sub ? sub->Count() : 0;
    Variant row = VarArrayCreate({0, subCount}, varVariant);
    row.PutElement({0}, item->Caption());
    for (int s = 0; s < subCount; ++s) row.PutElement({s + 1}, AnsiString(sub->Strings(s)));
    list.PutElement({i + 1}, row);
  }
  // A negative Index makes the list the whole result instead of one slot of Values.
  if (Index < 0)
    Values = list;
  else
    Values.PutElement({Index}, list);
}

// Returns a converted copy and leaves Request as it was built; 936 is the Windows code page for
// Simplified Chinese.
Variant TfrmBaseGene::RequestForServer() const { return VarCodePageToWide(Request, 936); }
