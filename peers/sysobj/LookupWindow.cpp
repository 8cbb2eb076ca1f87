// The host's lookup window and its list and date windows (see LookupWindow.h).
#include "peers/sysobj/LookupWindow.h"

#include <cctype>

#include "platform/rtl/codepage.h"
#include "platform/rtl/dateutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/desktop.h"
#include "platform/ui/dialogs.h"

namespace kvsys {

namespace {

// Source literals are UTF-8, while the controls take text in the system code page, so fixed
// captions and messages pass through here first.
AnsiString Ui(const char* utf8) { return Utf8ToCodePage(utf8, GetACP()); }

// Case-insensitive (ASCII letters) containment, for the filter.
bool Contains(const AnsiString& text, const AnsiString& part) {
  // An empty part is settled before the search, because AnsiPos answers 0, "not found", for an
  // empty pattern.
  if (part.empty()) return true;
  return AnsiPos(UpperCase(part), UpperCase(text)) > 0;
}

// The form owns the button and frees it with its other components; callers keep the pointer
// without deleting it.
TButton* MakeButton(TForm* form, const char* name, const char* caption, Integer left,
                    Integer top) {
  auto* b = new TButton(form);
  b->SetName(name);
  b->SetParent(form);
  b->SetCaption(Ui(caption));
  b->SetBounds(left, top, 75, 25);
  return b;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The list window

KV_IMPLEMENT_CLASS_UNREGISTERED(KvLookupForm) {}

// KvCreateNew starts an empty form with no stored layout, so the controls are built here in code.
// The closing Refill reads both edFilter and lvRows, so it has to stay after their creation.
KvLookupForm::KvLookupForm(TComponent* owner, const AnsiString& caption, const std::vector<AnsiString>& columns,
                           std::vector<KvSuiteRow> rows, int codePage, bool multiSelect)
    : TForm(owner, KvCreateNew), FRows(std::move(rows)), FCodePage(codePage) {
  SetName("frmKvLookup");
  SetCaption(caption);
  SetPosition(poScreenCenter);
  SetClientWidth(480);
  SetClientHeight(320);

  edFilter = new TEdit(this);
  edFilter->SetName("edFilter");
  edFilter->SetParent(this);
  edFilter->SetBounds(8, 8, 464, 21);
  edFilter->SetText("");
  // The handler is attached after the initial SetText, so no change event can reach Refill while
  // lvRows does not exist yet.
  edFilter->OnChange = TNotifyEvent(this, &KvLookupForm::FilterChange);

  lvRows = new TListView(this);
  lvRows->SetName("lvRows");
  lvRows->SetParent(this);
  lvRows->SetBounds(8, 36, 464, 240);
  lvRows->SetViewStyle(vsReport);
  lvRows->SetRowSelect(true);
  lvRows->SetReadOnly(true);
  // Keeps the chosen row visibly marked while the focus is in the filter edit.
  lvRows->SetHideSelection(false);
  lvRows->SetMultiSelect(multiSelect);
  for (const AnsiString& c : columns) {
    TListColumn* col = lvRows->Columns()->Add();
    col->SetCaption(c);
    col->SetWidth(110);
  }

  btnOk = MakeButton(this, "btnOk", "确定", 316, 286);
  btnOk->SetModalResult(mrOk);
  btnOk->SetDefault(true);
  btnCancel = MakeButton(this, "btnCancel", "取消", 397, 286);
  btnCancel->SetModalResult(mrCancel);
  btnCancel->SetCancel(true);

  Refill();
}

// Converts through UTF-16 when the database and system code pages differ, for example 936 bytes on
// a 950 system. A character the system page lacks does not survive this, so the result serves
// display and comparison, while answers are taken from FRows.
AnsiString KvLookupForm::Shown(const AnsiString& bytes) const {
  if (FCodePage == GetACP()) return bytes;
  return Utf16ToCodePage(CodePageToUtf16(bytes, FCodePage), GetACP());
}

void KvLookupForm::FilterChange(TObject*) { Refill(); }

// Rebuilds the list from FRows on each filter change. Clearing the items also drops the selection,
// so a row chosen before the filter changed must be chosen again.
void KvLookupForm::Refill() {
  const AnsiString filter = edFilter->Text();
  TListItems* items = lvRows->Items();
  items->BeginUpdate();
  items->Clear();
  for (size_t r = 0; r < FRows.size(); ++r) {
    // A row stays when one of its columns, as shown, contains the filter; an empty filter keeps
    // all rows.
    bool match = filter.empty();
    for (const AnsiString& col : FRows[r]) match = match || Contains(Shown(col), filter);
    if (!match) continue;
    TListItem* item = items->Add();
    item->SetCaption(FRows[r].empty() ? AnsiString() : Shown(FRows[r][0]));
    for (size_t c = 1; c < FRows[r].size(); ++c) item->SubItems()->Add(Shown(FRows[r][c]));
    // Stores the row's index in the pointer-sized Data field, not an address. Row 0 is therefore a
    // null pointer and still valid. After filtering, list position and row index differ: if only
    // row 5 matches, it is item 0 with Data 5.
    item->SetData(reinterpret_cast<void*>(r));
  }
  items->EndUpdate();
}

std::vector<int> KvLookupForm::VisibleRows() const {
  std::vector<int> out;
  for (Integer i = 0; i < lvRows->Items()->Count(); ++i)
    out.push_back(static_cast<int>(reinterpret_cast<std::uintptr_t>(lvRows->Items()->Item(i)->Data())));
  return out;
}

// Walks the list from top to bottom, so the indexes come in list order and not in the order the
// user clicked.
std::vector<int> KvLookupForm::ChosenRows() const {
  std::vector<int> out;
  for (Integer i = 0; i < lvRows->Items()->Count(); ++i) {
    TListItem* item = lvRows->Items()->Item(i);
    if (item->Selected())
      out.push_back(static_cast<int>(reinterpret_cast<std::uintptr_t>(item->Data())));
  }
  return out;
}

// Compares exactly, including case, with the captions now in the list, so a row hidden by the
// filter is not found. With duplicate codes the first one wins. addToSelection takes effect only
// in a multi-select list; elsewhere a later call replaces the earlier choice.
bool KvLookupForm::SelectCode(const AnsiString& text, bool addToSelection) {
  for (Integer i = 0; i < lvRows->Items()->Count(); ++i) {
    TListItem* item = lvRows->Items()->Item(i);
    if (item->Caption() != text) continue;
    if (addToSelection && lvRows->MultiSelect())
      item->SetSelected(true);
    else
      lvRows->SetSelected(item);
    item->SetFocused(true);
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------
// The date window

KV_IMPLEMENT_CLASS_UNREGISTERED(KvDatePickerForm) {}

// FMinguo is set in the initializer list because DisplayText, called below to fill the edit,
// depends on it.
KvDatePickerForm::KvDatePickerForm(TComponent* owner, const AnsiString& compactDate, bool minguo)
    : TForm(owner, KvCreateNew), FMinguo(minguo) {
  SetName("frmKvInputDay");
  SetCaption(Ui(minguo ? "日期 (民国)" : "日期"));
  SetPosition(poScreenCenter);
  SetClientWidth(200);
  SetClientHeight(80);

  edDate = new TEdit(this);
  edDate->SetName("edDate");
  edDate->SetParent(this);
  edDate->SetBounds(8, 8, 184, 21);
  edDate->SetText(DisplayText(compactDate));

  btnOk = MakeButton(this, "btnOk", "确定", 36, 44);
  btnOk->SetDefault(true);
  // Unlike Cancel, this button gets no modal result of its own: OkClick closes the window once the
  // text has proved to be a date.
  btnOk->OnClick = TNotifyEvent(this, &KvDatePickerForm::OkClick);
  btnCancel = MakeButton(this, "btnCancel", "取消", 117, 44);
  btnCancel->SetModalResult(mrCancel);
  btnCancel->SetCancel(true);
}

// Turns "20240315" into "2024/03/15", or with FMinguo into "113/03/15" (2024 - 1911). Text that is
// not eight digits comes back unchanged, so an empty start date gives an empty edit. The calendar
// is not checked here; CompactDate does that.
AnsiString KvDatePickerForm::DisplayText(const AnsiString& d) const {
  if (d.size() != 8 || d.find_first_not_of("0123456789") != AnsiString::npos) return d;
  int year = std::stoi(d.substr(0, 4));
  if (FMinguo) year -= 1911;
  char buf[32];
  std::snprintf(buf, sizeof buf, FMinguo ? "%03d/%s/%s" : "%04d/%s/%s", year,
                d.substr(4, 2).c_str(), d.substr(6, 2).c_str());
  return buf;
}

// Reads the text in one pass: n is the part being filled and digits counts its digits so far. With
// FMinguo, "113/3/5" gives the parts 113, 3, 5, then the year 2024 and the result "20240305".
AnsiString KvDatePickerForm::CompactDate() const {
  // Year, month and day separated by "/", "-" or ".".
  const AnsiString text = Trim(edDate->Text());
  int parts[3] = {0, 0, 0};
  int n = 0;
  size_t digits = 0;
  for (char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      // Four digits at most per part keep the numbers small enough for Word. They also reject
      // "20240315" without separators, at its fifth digit.
      if (n > 2 || ++digits > 4) return {};
      parts[n] = parts[n] * 10 + (c - '0');
    } else if ((c == '/' || c == '-' || c == '.') && digits > 0 && n < 2) {
      ++n;
      digits = 0;
    } else {
      return {};
    }
  }
  // Three parts are required and the last must have digits, so "2024/3" and "2024/3/" both fail.
  if (n != 2 || digits == 0) return {};
  const int year = FMinguo ? parts[0] + 1911 : parts[0];
  TDateTime date;
  // The range is checked before the cast to Word because adding 1911 can pass 9999. TryEncodeDate
  // then rejects impossible days such as 2023/2/29.
  if (year < 1 || year > 9999 ||
      !TryEncodeDate(static_cast<Word>(year), static_cast<Word>(parts[1]),
                     static_cast<Word>(parts[2]), date))
    return {};
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", year, parts[1], parts[2]);
  return buf;
}

void KvDatePickerForm::OkClick(TObject*) {
  if (CompactDate().empty()) {
    MessageDlg(Ui("日期格式错误: ") + edDate->Text(), mtError, {mbOK}, 0);
    return;
  }
  SetModalResult(mrOk);
}

// ---------------------------------------------------------------------------------------
// The automation object

KV_IMPLEMENT_CLASS_UNREGISTERED(TF2Window) {
  // Automation callers reach the methods by these names, so a changed string breaks them.
  r.DispMethod("F2GetData", &TF2Window::F2GetData);
  r.DispMethod("ShowInputDay", &TF2Window::ShowInputDay);
  r.DispMethod("GetPhrase", &TF2Window::GetPhrase);
}

TF2Window::~TF2Window() = default;

// Each entry holds table, query, number of keys and statement, then the captions in both
// languages. Keep the number equal to the "?" marks and both caption lists as long as the SELECT
// list. The first column must be the code, since preselection and the log use it. The static
// vector keeps pointers to entries valid after the call.
const std::vector<TF2Window::KnownList>& TF2Window::KnownLists() {
  static const std::vector<KnownList> lists = {
      // Report structures of a kind.
      {{"ACTTE", "01", 1, "SELECT TE001, TE002 FROM ACTTE WHERE TE003 = ? ORDER BY TE001"},
       {"报表代号", "报表名称"}, {"Code", "Name"}},
      // Department levels.
      {{"ACTMR", "01", 0, "SELECT MR001, MR002, MR003, MR004 FROM ACTMR ORDER BY MR001"},
       {"部门代号", "部门名称", "层级", "上级部门"}, {"Code", "Name", "Level", "Parent"}},
      // Footers (key "1") or sign-ins (key "2"): id, name, three lines.
      {{"CMSMS", "01", 1,
        "SELECT MS002, MS003, MS004, MS005, MS006 FROM CMSMS WHERE MS001 = ? ORDER BY MS002"},
       {"代号", "名称", "第一行", "第二行", "第三行"}, {"Id", "Name", "Line 1", "Line 2", "Line 3"}},
      // System users: code, name, mobile, e-mail.
      {{"KVTMA", "04", 0, "SELECT MA001, MA002, MA003, MA004 FROM KVTMA ORDER BY MA001"},
       {"用户代号", "用户名称", "手机", "电子邮件"}, {"User", "Name", "Mobile", "E-mail"}},
  };
  return lists;
}

namespace {
// A request as the record keeps it: objects in it (the 9.0 request sends the system object)
// become the text "(object)", so that the record holds no reference back to the system
// object that owns it.
Variant KvRecordable(const Variant& v) {
  if (VarType(v) == varDispatch) return AnsiString("(object)");
  // Scalars and arrays of several dimensions are returned as they are; one-dimensional arrays are
  // walked recursively, so [True, [object]] becomes [True, ["(object)"]].
  if (!VarIsArray(v) || VarArrayDimCount(v) != 1) return v;
  Variant copy = v;
  for (int i = VarArrayLowBound(v, 1); i <= VarArrayHighBound(v, 1); ++i)
    copy.PutElement({i}, KvRecordable(v.GetElement({i})));
  return copy;
}
}  // namespace

// Shared by F2GetData and GetPhrase: runs the statement with the keys bound to its marks, shows
// the rows modally and returns the chosen ones. Both ways of choosing nothing give Unassigned,
// which callers tell from a result with VarIsArray.
Variant TF2Window::ShowList(const AnsiString& caption, const KnownList& list,
                            const std::vector<AnsiString>& keys, const AnsiString& current,
                            bool multi) {
  auto rows = FContext.Db->Select(list.Sql, keys);
  // Code page 437 has no Chinese characters, so the English captions are used there.
  const bool english = GetACP() == 437;
  std::vector<AnsiString> columns;
  for (const char* c : english ? list.EnglishColumns : list.Columns) columns.push_back(Ui(c));
  // The form has no owner component, so this pointer frees it on each return path.
  std::unique_ptr<KvLookupForm> form(
      NewForm<KvLookupForm>(nullptr, caption, columns, rows, FContext.Db->CodePage(), multi));
  // The current value is treated as database bytes and converted as the captions were, or it would
  // not match. If no row has it, the window opens without a preselection.
  if (!current.empty()) form->SelectCode(form->Shown(current), false);
  if (form->ShowModal() != mrOk) {
    FContext.Log->Add("lookup cancelled");
    return Unassigned;
  }
  const std::vector<int> chosen = form->ChosenRows();
  if (chosen.empty()) {
    FContext.Log->Add("lookup: nothing chosen");
    return Unassigned;
  }
  std::vector<KvSuiteRow> answer;
  AnsiString codes;
  for (int i : chosen) {
    // Copies the row as the database keeps it, not the displayed text, so code page conversion
    // cannot alter the answer.
    answer.push_back(form->Rows()[static_cast<size_t>(i)]);
    codes += (codes.empty() ? "" : ", ") + (answer.back().empty() ? AnsiString() : answer.back()[0]);
  }
  FContext.Log->Add("lookup chose [" + codes + "]");
  return RowsToVariant(answer);
}

Variant TF2Window::F2GetData(KvDispArgs& a) {
  const Variant& request = a.Arg(0);
  // Recorded before any check, so refused requests appear in the log too.
  FContext.Log->AddRequest(KvRecordable(request.Deref()));
  if (!VarIsArray(request) || VarArrayDimCount(request) != 1) {
    FContext.Log->Add("refused F2GetData: the request is not an array");
    return Unassigned;
  }
  const int low = VarArrayLowBound(request, 1);
  // Counts from the array's own lower bound and gives an empty Variant past the end, so callers
  // may leave out trailing elements. With three elements, item(3) is empty and means a single
  // choice.
  auto item = [&](int i) -> Variant {
    return low + i <= VarArrayHighBound(request, 1) ? request.GetElement({low + i}) : Variant();
  };
  // The known lists name their tables in upper case, so a lower-case request matches as well.
  const AnsiString table = UpperCase(VarToStr(item(0)));
  const AnsiString query = VarToStr(item(1));
  const std::vector<AnsiString> keys = KeyTexts(item(2));
  const Variant flag = item(3);
  const bool multi = VarIsEmpty(flag) || VarIsNull(flag) ? false : flag.AsBoolean();
  const AnsiString current = VarToStr(item(4));
  FContext.Log->Add("F2GetData(" + table + ", " + query + ", " + AnsiString(multi ? "rows" : "row") +
                    ", \"" + current + "\")");
  // The number of keys takes part in the lookup, so it must fit the statement's parameters.
  const KnownList* list =
      FindFixedQuery(KnownLists(), table, query, keys.size(), *FContext.Log, "F2GetData");
  if (!list) return Unassigned;
  return ShowList(table + " " + query, *list, keys, current, multi);
}

Variant TF2Window::ShowInputDay(KvDispArgs& a) {
  const std::vector<AnsiString> args = KeyTexts(a.Arg(0));
  const Variant& request = a.Arg(0).Deref();
  FContext.Log->AddRequest(KvRecordable(request));
  bool minguo = false;
  // A request that is no array, or an empty one, falls back to the Gregorian calendar.
  if (VarIsArray(request) && VarArrayHighBound(request, 1) >= VarArrayLowBound(request, 1)) {
    const Variant first = request.GetElement({VarArrayLowBound(request, 1)});
    minguo = !VarIsEmpty(first) && !VarIsNull(first) && first.AsBoolean();
  }
  const AnsiString start = args.size() > 1 ? args[1] : AnsiString();
  FContext.Log->Add("ShowInputDay(" + AnsiString(minguo ? "Minguo" : "Gregorian") + ", " + start + ")");
  std::unique_ptr<KvDatePickerForm> form(NewForm<KvDatePickerForm>(nullptr, start, minguo));
  if (form->ShowModal() != mrOk) {
    FContext.Log->Add("date cancelled");
    return AnsiString();
  }
  // OkClick sets mrOk only for a valid date, so this second reading of the unchanged edit is not
  // empty.
  const AnsiString date = form->CompactDate();
  FContext.Log->Add("date chose " + date);
  return date;
}

Variant TF2Window::GetPhrase(KvDispArgs& a) {
  const AnsiString user = VarToStr(a.Arg(0));
  FContext.Log->Add("GetPhrase(" + user + ", " + VarToStr(a.Arg(1)) + ")");
  // Kept apart from KnownLists, so F2GetData does not offer this list. Sorting by rowid keeps the
  // phrases in stored order.
  static const KnownList phrases = {
      {"PHRASES", "01", 1, "SELECT PHRASE FROM PHRASES WHERE USERID = ? ORDER BY rowid"},
      {"常用语"},
      {"Phrase"}};
  const Variant chosen = ShowList(Ui("常用语"), phrases, {user}, AnsiString(), false);
  if (!VarIsArray(chosen)) return AnsiString();
  // ShowList answers an array of rows even for a single choice, so the phrase is column 0 of row
  // 0.
  return VarToStr(chosen.GetElement({0}).GetElement({0}));
}

// ---------------------------------------------------------------------------------------
// Responder helpers

void FilterLookup(KvLookupForm& form, const AnsiString& text) {
  // TypeText names no control and types into the focused one, so the focus moves first. Selecting
  // the old text makes the new text replace it.
  form.FocusControl(form.edFilter);
  form.edFilter->SelectAll();
  TypeText(text);
}

bool ChooseLookupRows(KvLookupForm& form, const std::vector<AnsiString>& codes) {
  form.FocusControl(form.lvRows);
  // Removes the row preselected from the caller's current value, which would otherwise be answered
  // along with the codes.
  form.lvRows->ClearSelection();
  for (const AnsiString& code : codes) {
    // The first missing code cancels the whole choice, even if earlier codes were found. Codes are
    // compared as displayed and must pass the current filter.
    if (!form.SelectCode(code, true)) {
      PressButton(form, "btnCancel");
      return false;
    }
  }
  PressButton(form, "btnOk");
  return true;
}

bool ChooseFirstLookupRow(KvLookupForm& form) {
  if (form.lvRows->Items()->Count() == 0) {
    PressButton(form, "btnCancel");
    return false;
  }
  form.FocusControl(form.lvRows);
  form.lvRows->SetSelected(form.lvRows->Items()->Item(0));
  PressButton(form, "btnOk");
  return true;
}

// Takes the common base class because the list and date windows both name their button
// "btnCancel".
void CancelLookup(TCustomForm& form) { PressButton(form, "btnCancel"); }

void PickDateIn(KvDatePickerForm& form, const AnsiString& compactDate) {
  form.FocusControl(form.edDate);
  form.edDate->SelectAll();
  // The form's own DisplayText picks the calendar, so callers pass "20240315" even where the edit
  // expects "113/03/15".
  TypeText(form.DisplayText(compactDate));
  PressButton(form, "btnOk");
}

}  // namespace kvsys
