// BaseGene: condition schemes. A scheme is a named snapshot of the values of the report's
// condition controls, kept by the application server per user and program: the property
// list it was saved with (SCONDITION, "Component.property;" entries) and one value line per
// entry (VCONDITION, each line ended by CR LF). The scheme pane lists the user's schemes of
// the program; a scheme is opened, deleted, or renamed in place there, and saved through the
// scheme dialog of the options form.
#include <set>

#include "framework/BaseGene.h"
#include "platform/classes/typinfo.h"
#include "platform/com/comobj.h"
#include "platform/data/dbclient.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/dateutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/mask.h"
#include "platform/ui/menus.h"
#include "platform/ui/stdctrls.h"
#include "support/LibStrsDates.h"
#include "support/LibStrsFields.h"
#include "support/LibStrsSchedule.h"

#include "controls/SelectPnl.h"

namespace {

// SaveScheme ends each value with this and LoadScheme splits by it, so both must use the same text
// or stored schemes no longer line up.
const AnsiString kLineEnd = "\r\n";

// The pieces of Text between the separators; the empty piece after a final separator is
// none (a list of entries or of value lines ends with its separator).
std::vector<AnsiString> SplitPieces(const AnsiString& Text, const AnsiString& Sep) {
  std::vector<AnsiString> pieces;
  std::size_t from = 0;
  // Empty pieces in the middle are kept, since callers match pieces by position: "A;;B;" gives
  // "A", "" and "B".
  while (from < Text.size()) {
    const std::size_t at = Text.find(Sep, from);
    if (at == AnsiString::npos) {
      pieces.push_back(Text.substr(from));
      break;
    }
    pieces.push_back(Text.substr(from, at - from));
    from = at + Sep.size();
  }
  return pieces;
}

std::vector<AnsiString> SchemeEntries(const AnsiString& Fields) {
  std::vector<AnsiString> entries = SplitPieces(Fields, ";");
  // Blank entries are trimmed but not dropped, because entry i belongs to value line i.
  for (AnsiString& e : entries) e = Trim(e);
  return entries;
}

// True when Name is a whole item of the comma list (a name that is only part of another
// item is not in the list).
bool IsListedName(const AnsiString& List, const AnsiString& Name) {
  AnsiString rest = List;
  // SplitHead shortens rest on each pass, which is what ends the loop. Names are compared without
  // regard to case.
  while (!rest.empty())
    if (SameText(Trim(SplitHead(rest, ",")), Name)) return true;
  return false;
}

// The names are stored as the first field of a panel's value, and LoadScheme compares them letter
// for letter, so changing one makes saved panel values unreadable.
const char* StyleName(TSelectStyle Style) {
  switch (Style) {
    case sp_Range: return "sp_Range";
    case sp_Discrete: return "sp_Discrete";
    case sp_UserChoice: return "sp_UserChoice";
  }
  return "";
}

// The screen shows the hourglass while it lives, and the cursor it had before afterwards.
class KvHourglass {
 public:
  // The old cursor is read in the initializer, before the body changes it; nested objects
  // therefore restore in the right order.
  KvHourglass() : FSaved(Screen->Cursor()) { Screen->SetCursor(crHourGlass); }
  ~KvHourglass() { Screen->SetCursor(FSaved); }
  // A copy would restore the cursor a second time, possibly after someone else had set it.
  KvHourglass(const KvHourglass&) = delete;
  KvHourglass& operator=(const KvHourglass&) = delete;

 private:
  TCursor FSaved;
};

// The items of a list view change as one batch while it lives.
class KvItemsBatch {
 public:
  explicit KvItemsBatch(TListView* List) : FItems(List->Items()) { FItems->BeginUpdate(); }
  // Runs when an exception leaves the block too; without it the list would stay in its update
  // state and not redraw.
  ~KvItemsBatch() { FItems->EndUpdate(); }
  KvItemsBatch(const KvItemsBatch&) = delete;
  KvItemsBatch& operator=(const KvItemsBatch&) = delete;

 private:
  TListItems* FItems;
};

// The comparison is by text, so an empty field or "00" does not count as unchanged.
bool IsUnchangedShift(const AnsiString& Count, const AnsiString& Mode, const AnsiString& Days) {
  return Count == "0" && Mode == "0" && Days == "0";
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Routines

bool SplitComponentProperty(const AnsiString& Entry, AnsiString& Component, AnsiString& Property) {
  // The split is at the first dot: "edA.Text" gives "edA" and "Text". Without a dot Component is
  // still filled, but the result is false because there is no property.
  const std::size_t dot = Entry.find('.');
  if (dot == AnsiString::npos) {
    Component = Trim(Entry);
    Property.clear();
  } else {
    Component = Trim(Entry.substr(0, dot));
    Property = Trim(Entry.substr(dot + 1));
  }
  return !Component.empty() && !Property.empty();
}

// Each row ends with ListItemSep, the last one too, and each sub-item is preceded by SubItemSep.
// With "/" and "|" standing for these two, rows A with B, and C, give "A|B/C/". LoadPanelList
// reads this form back.
AnsiString PanelListText(TSelectPanel* Panel) {
  AnsiString text;
  TListItems* items = Panel->ListView->Items();
  for (int i = 0; i < items->Count(); ++i) {
    TListItem* item = items->Item(i);
    text += item->Caption();
    TStrings* subs = item->SubItems();
    for (int s = 0; s < subs->Count(); ++s) text += AnsiString(1, SubItemSep) + AnsiString(subs->Strings(s));
    text += ListItemSep;
  }
  return text;
}

// FieldIndex tells where the rows begin in the saved value: 2 for a discrete panel, 3 for one with
// user choice, whose flag comes first. False means an error on the way, with the list already
// cleared and perhaps partly filled.
bool LoadPanelList(const AnsiString& Value, TSelectPanel* Panel, Integer FieldIndex) {
  try {
    Panel->ListView->ClearRows();
    const AnsiString rows = ExtractField(Value, AnsiString(1, FieldSep), FieldIndex);
    // No rows is a valid saved state: the list has been cleared and stays empty.
    if (rows.empty()) return true;
    for (const AnsiString& row : SplitPieces(rows, AnsiString(1, ListItemSep))) {
      std::vector<AnsiString> values = SplitPieces(row, AnsiString(1, SubItemSep));
      // A row with neither caption nor sub-items splits into no values and is skipped.
      if (values.empty()) continue;
      // A row whose last sub-item is empty keeps it.
      if (!row.empty() && row.back() == SubItemSep) values.emplace_back();
      Panel->ListView->AddRow(values);
    }
    return true;
  } catch (const Exception&) {
    return false;
  }
}

// ---------------------------------------------------------------------------------------
// Saving

AnsiString TfrmBaseGene::DateVariableValue(TControl* Control) {
  const AnsiString sep(1, FieldSep);
  AnsiString record;
  // The second field of a record names its control, and the first match is taken. With no list or
  // no matching record the function returns an empty value, not the date on the screen.
  for (int i = 0; DateVariables && i < DateVariables->Count(); ++i) {
    if (ExtractField(DateVariables->Strings(i), sep, 2) == Control->Name()) {
      record = DateVariables->Strings(i);
      break;
    }
  }
  if (record.empty()) return "";
  // Fields 3 to 7 describe the shift of the first or single date, and fields 8 to 12 that of a
  // panel's final date. Each group starts with the change flag, so moved() gets 3 or 8 as its
  // base.
  auto field = [&](int n) { return ExtractField(record, sep, n); };
  // The date as entered, moved when its change flag is set and the shift moves it at all.
  auto moved = [&](const AnsiString& Date, int First) {
    if (Date.empty() || field(First) != "Y" || IsUnchangedShift(field(First + 1), field(First + 3), field(First + 4)))
      return Date;
    return ShiftPeriodDate(Date, field(First + 1), field(First + 2), field(First + 3), field(First + 4));
  };
  auto* panel = dynamic_cast<TSelectPanel*>(Control);
  if (field(1) == "0" && panel) {
    const AnsiString b = NormalizeDate(panel->BeginMaskEdit->Text());
    const AnsiString e = NormalizeDate(panel->FinalMaskEdit->Text());
    // Both dates travel in one text, and SaveScheme takes them apart as fields 1 and 2. An empty
    // date leaves its side of the separator empty.
    return moved(b, 3) + sep + moved(e, 8);
  }
  if (auto* edit = dynamic_cast<TCustomEdit*>(Control)) return moved(NormalizeDate(edit->Text()), 3);
  return "";
}

bool TfrmBaseGene::SaveScheme(const AnsiString& Fields, const AnsiString& SchemeName, bool Replace) {
  AnsiString answer;
  try {
    AnsiString list;
    for (const AnsiString& entry : SchemeEntries(Fields)) {
      AnsiString name, prop;
      // An entry that does not parse, or whose component is missing, gives a null pointer and so
      // an empty value line; skipping it would shift the lines after it.
      TComponent* c = SplitComponentProperty(entry, name, prop) ? FindComponent(name) : nullptr;
      AnsiString value;
      if (auto* panel = dynamic_cast<TSelectPanel*>(c)) {
        // The property named in the entry plays no part for a panel; its style decides the form.
        // With "|" for the separator these are "sp_Range|begin|end",
        // "sp_UserChoice|True|begin|end", "sp_UserChoice|False|rows" and "sp_Discrete|rows".
        value = AnsiString(StyleName(panel->Style())) + FieldSep;
        if (IsRangePanel(panel)) {
          AnsiString b = panel->BeginMaskEdit->Text(), e = panel->FinalMaskEdit->Text();
          // Listed date panels of the range style store compact dates, already shifted by their
          // date variable. A range under user choice stores its texts as typed, and LoadScheme
          // puts them back without formatting.
          if (panel->Style() == sp_Range && IsListedName(DateFields, name)) {
            const AnsiString dates = DateVariableValue(panel);
            b = ExtractField(dates, AnsiString(1, FieldSep), 1);
            e = ExtractField(dates, AnsiString(1, FieldSep), 2);
          }
          if (panel->Style() == sp_UserChoice) value += AnsiString("True") + FieldSep;
          value += b + FieldSep + e;
        } else {
          if (panel->Style() == sp_UserChoice) value += AnsiString("False") + FieldSep;
          value += PanelListText(panel);
        }
      } else if (c) {
        PPropInfo info = GetPropInfo(c, prop);
        if (!info) {
          // A combo box without that published property is saved by its selected index, and
          // LoadScheme has the matching branch at its end.
          if (auto* combo = dynamic_cast<TCustomComboBox*>(c)) value = IntToStr(combo->ItemIndex());
        } else {
          switch (info->Kind()) {
            case tkInteger:
            case tkInt64:
            case tkChar:
            case tkWChar:
            case tkSet: value = IntToStr(GetOrdProp(c, info)); break;
            // Stored by name and not by number, so the value still fits if the order of the
            // enumeration changes.
            case tkEnumeration: value = GetEnumName(info->PropType, GetOrdProp(c, info)); break;
            case tkFloat: value = FloatToStr(GetFloatProp(c, info)); break;
            case tkString:
            case tkLString:
            case tkWString:
              if (IsListedName(DateFields, name) && dynamic_cast<TControl*>(c))
                value = DateVariableValue(static_cast<TControl*>(c));
              else if (IsListedName(YearMonthFields, name))
                value = NormalizeYearMonth(GetStrProp(c, info));
              else
                value = GetStrProp(c, info);
              break;
            // Other kinds write an empty line, and LoadScheme passes over them by the same list of
            // kinds.
            default: break;
          }
        }
      }
      // Stands outside all the branches, so that each entry yields one line whether or not a value
      // was found.
      list += value + kLineEnd;
    }
    // The property list stored is the one the values were written by, so that the two stay
    // aligned whatever list the caller gives.
    const Variant args = VarArrayOf({ConvertToDB(SchemeName), UserId, FormatDateTime("yyyymmdd", Date()), ProgramId,
                                     Fields, ConvertToDB(list), Replace});
    answer = VarToStr(OleFunction(AppServer, "InsertConTable", {args}));
  } catch (const Exception& e) {
    answer = e.Message();
    // An empty answer means success, so an exception without a message must put something here:
    // its class name.
    if (answer.empty()) answer = e.ClassName();
  }
  if (answer.empty()) return true;
  // The user learns why the scheme was not saved.
  AddErrorText(answer);
  MessageDialog(answer, mtError, TMsgDlgButtons{mbOK});
  return false;
}

// ---------------------------------------------------------------------------------------
// Loading

bool TfrmBaseGene::LoadScheme(const AnsiString& Fields, const AnsiString& Values) {
  // Only the entries the form itself saves are loaded: a stored row cannot write any other
  // property of any other component (an enabled state, an event) whatever it lists.
  std::set<AnsiString> own;
  // Both sides are put in upper case because component and property names ignore case; "edA.text"
  // in a stored row matches "edA.Text" in SchemeProperties.
  for (const AnsiString& e : SchemeEntries(SchemeProperties)) own.insert(UpperCase(e));
  const std::vector<AnsiString> entries = SchemeEntries(Fields);
  const std::vector<AnsiString> lines = SplitPieces(Values, kLineEnd);
  const AnsiString sep(1, FieldSep);
  try {
    // Stops at the shorter of the two lists; entries without a value line leave their controls
    // unchanged.
    for (std::size_t i = 0; i < entries.size() && i < lines.size(); ++i) {
      AnsiString name, prop;
      if (!SplitComponentProperty(entries[i], name, prop)) continue;
      if (!own.count(UpperCase(name + "." + prop))) continue;
      TComponent* c = FindComponent(name);
      if (!c) continue;
      const AnsiString& value = lines[i];
      // A panel gets no property info on purpose: its value is read by style, so the kind check
      // below must not reject it.
      PPropInfo info = dynamic_cast<TSelectPanel*>(c) ? nullptr : GetPropInfo(c, prop);
      // A property of a kind no scheme writes is passed over; the other values still load.
      if (info) {
        switch (info->Kind()) {
          case tkInteger: case tkInt64: case tkChar: case tkWChar: case tkSet: case tkEnumeration: case tkFloat:
          case tkString: case tkLString: case tkWString: break;
          default: continue;
        }
      }
      BeforeLoadSchemeValue(c, value);
      if (auto* panel = dynamic_cast<TSelectPanel*>(c)) {
        auto field = [&](int n) { return ExtractField(value, sep, n); };
        const AnsiString style = field(1);
        if (style == "sp_Range") {
          if (IsListedName(DateFields, name)) {
            // The mask is set before the text because the text is laid out for it. Stored dates
            // are compact, so a scheme saved under one date style opens correctly under another.
            panel->SetEditMask(GetDateMask());
            const Integer dateStyle = GetDateType();
            AnsiString dateSep;
            GetDateSeparator(dateSep);
            panel->BeginMaskEdit->SetText(FormatDateByStyle(dateStyle, dateSep, CompactToDate(field(2))));
            panel->FinalMaskEdit->SetText(FormatDateByStyle(dateStyle, dateSep, CompactToDate(field(3))));
          } else {
            panel->BeginMaskEdit->SetText(field(2));
            panel->FinalMaskEdit->SetText(field(3));
          }
        } else if (style == "sp_Discrete") {
          // A failed list is turned into an exception, which ends the whole load and makes
          // LoadScheme return false.
          if (!LoadPanelList(value, panel, 2)) throw Exception("parse spSaveValue error");
        } else if (style == "sp_UserChoice") {
          // Field 2 holds the flag, so the values begin at field 3, one later than for the other
          // styles. Text other than True or False, in whatever case, raises before the panel is
          // changed.
          const bool range = SameText(field(2), "True");
          if (!range && !SameText(field(2), "False")) throw EConvertError("'" + field(2) + "' is not a valid boolean value");
          panel->SetUserChoice(range);
          if (range) {
            panel->BeginMaskEdit->SetText(field(3));
            panel->FinalMaskEdit->SetText(field(4));
          } else if (!LoadPanelList(value, panel, 3)) {
            throw Exception("parse spSaveValue error");
          }
        } else {
          // An unknown style leaves the panel as it is and goes on with the next entry;
          // AfterLoadSchemeValue is not called for it, though BeforeLoadSchemeValue was.
          continue;
        }
      } else if (info) {
        switch (info->Kind()) {
          case tkEnumeration: {
            const Int64 v = GetEnumValue(info->PropType, value);
            // GetEnumValue gives a negative number for an unknown name, which must not reach
            // SetOrdProp as a value.
            if (v < 0) throw EConvertError("'" + value + "' is not a value of " + info->Name);
            SetOrdProp(c, info, v);
            break;
          }
          case tkFloat: SetFloatProp(c, info, StrToFloat(value)); break;
          case tkString:
          case tkLString:
          case tkWString: {
            auto* mask = dynamic_cast<TCustomMaskEdit*>(c);
            AnsiString dateSep;
            if (IsListedName(DateFields, name)) {
              if (mask) mask->SetEditMask(GetDateMask());
              GetDateSeparator(dateSep);
              SetStrProp(c, info, FormatDateByStyle(GetDateType(), dateSep, CompactToDate(value)));
            } else if (IsListedName(YearMonthFields, name)) {
              if (mask) mask->SetEditMask(GetYearMonthMask());
              GetDateSeparator(dateSep);
              // A saved year and month has no day, so "202403" becomes "20240301" to make a date
              // that can be converted; the day is then left out by the formatting.
              SetStrProp(c, info, FormatYearMonthByStyle(GetDateType(), dateSep, CompactToDate(value + "01")));
            } else {
              SetStrProp(c, info, value);
            }
            break;
          }
          // Integers, characters and sets were saved as decimal ordinals and are read back the
          // same way; text that is no number raises and ends the load.
          default: SetOrdProp(c, info, StrToInt(value)); break;
        }
      } else if (auto* combo = dynamic_cast<TCustomComboBox*>(c)) {
        combo->SetItemIndex(StrToInt(value));
      }
      AfterLoadSchemeValue(c, value);
    }
  } catch (const Exception&) {
    // Nothing is rolled back: controls set before the failing entry keep their new values, and
    // those after it keep their old ones.
    return false;
  }
  return true;
}

// These three do nothing in the base form. LoadScheme calls the two value hooks around a value it
// sets, and btnOpenClick calls AfterLoadScheme once at the end, even when LoadScheme has failed.
bool TfrmBaseGene::AfterLoadScheme() { return true; }
void TfrmBaseGene::BeforeLoadSchemeValue(TComponent*, const AnsiString&) {}
void TfrmBaseGene::AfterLoadSchemeValue(TComponent*, const AnsiString&) {}

// ---------------------------------------------------------------------------------------
// The scheme list

bool TfrmBaseGene::RefreshSchemeList() {
  // False means a missing piece, so nothing was touched; errors during the refresh leave as
  // exceptions instead.
  if (!VarIsDispatch(AppServer) || !lstCondition || !ClientDataSet1) return false;
  KvHourglass hourglass;
  // The user's view is remembered because the filling runs in list view; both ways out below must
  // put it back.
  const TViewStyle view = lstCondition->ViewStyle();
  try {
    KvItemsBatch batch(lstCondition);
    lstCondition->SetViewStyle(vsList);
    lstCondition->Items()->Clear();
    // The server is told the user and program first, then the data set is closed and opened so
    // that it reads the rows anew. Without the reopening the list would show the earlier rows.
    OleFunction(AppServer, "LoadTable", {VarArrayOf({UserId, ProgramId})});
    ClientDataSet1->Close();
    ClientDataSet1->Open();
    ClientDataSet1->First();
    TField* nameField = ClientDataSet1->FieldByName("NCONDITION");
    TField* dateField = ClientDataSet1->FieldByName("CREATE_DATE");
    while (!ClientDataSet1->Eof()) {
      TListItem* item = lstCondition->Items()->Add();
      item->SetImageIndex(0);
      item->SetCaption(VarToStr(ConvertFromDB(ClientDataSet1->FieldAsString(nameField))));
      const TDateTime created = CompactToDate(ClientDataSet1->FieldAsString(dateField));
      // A missing or unreadable date converts to 0, which would otherwise show as a day in 1899.
      item->SubItems()->Add(created == 0 ? AnsiString() : DateToStr(created));
      ClientDataSet1->Next();
    }
    lstCondition->SetViewStyle(view);
  } catch (const Exception& e) {
    lstCondition->SetViewStyle(view);
    // Passes on the message alone; the class of the original exception is lost, so callers cannot
    // tell the causes apart.
    throw Exception(e.Message());
  }
  return true;
}

void TfrmBaseGene::SetupSchemeColumns() {
  if (!lstCondition) return;
  TListColumns* columns = lstCondition->Columns();
  // Clearing first lets the method run again without doubling the columns.
  columns->Clear();
  TListColumn* name = columns->Add();
  name->SetCaption(LangText("sProjectName", DesignText("方案名称"), true));
  name->SetAlignment(taRightJustify);
  name->SetWidth(ColumnHeaderWidth);
  // The second column shows sub-item 0, the creation date that RefreshSchemeList adds, so the
  // order of the columns must follow the order of the items.
  TListColumn* created = columns->Add();
  created->SetCaption(LangText("sCreateTime", DesignText("创建时间"), true));
  created->SetAlignment(taLeftJustify);
  created->SetWidth(ColumnHeaderWidth);
}

void TfrmBaseGene::CallPublishedMethod(const AnsiString& Name, TObject* Sender) {
  // The lookup is by text among the published methods; a name that does not match is ignored
  // without a message.
  const KvMethodRecord* code = MethodAddress(Name);
  if (!code) return;
  TNotifyEvent::FromMethod(TMethod{code, this})(Sender);
}

// ---------------------------------------------------------------------------------------
// Handlers of the scheme pane

void TfrmBaseGene::btnInsertClick(TObject* /*Sender*/) {
  // Leaving the focused control runs its exit checks; a failed one stops the saving.
  CheckFailed = false;
  if (pnlCondition && pnlCondition->CanFocus() && IsShowing()) pnlCondition->SetFocus();
  // Abort raises the silent exception, so code that runs after this handler in the same call does
  // not go on to save.
  if (CheckFailed) Abort();
}

void TfrmBaseGene::btnOpenClick(TObject* /*Sender*/) {
  TListItem* item = lstCondition ? lstCondition->Selected() : nullptr;
  if (!item || !ClientDataSet1 || !ClientDataSet1->Active()) return;
  // The key values are name, user and program in that order, with the name converted because the
  // data set holds it in the database's encoding. If the row is gone, nothing is loaded.
  if (!ClientDataSet1->FindKey({ConvertToDB(item->Caption()), UserId, ProgramId})) return;
  {
    KvHourglass hourglass;
    const AnsiString fields = ClientDataSet1->FieldAsString(ClientDataSet1->FieldByName("SCONDITION"));
    // The values are converted back and the property list is not, just as SaveScheme converts the
    // one and sends the other unchanged.
    const AnsiString values =
        VarToStr(ConvertFromDB(ClientDataSet1->FieldAsString(ClientDataSet1->FieldByName("VCONDITION"))));
    if (!LoadScheme(fields, values)) ShowMessageById("R", "200235", {});
  }
  // Placed after the block so that the cursor is restored before this hook runs.
  AfterLoadScheme();
}

void TfrmBaseGene::btnDeleteClick(TObject* /*Sender*/) {
  TListItem* item = lstCondition ? lstCondition->Selected() : nullptr;
  if (!item) return;
  // The caption is copied once and serves both the question and the server's key, so the scheme
  // deleted is the one the user was asked about.
  const AnsiString caption = item->Caption();
  const AnsiString question = LangText("sDeleteProj", DesignText("确实要删除此方案吗？"), true) + caption;
  if (MessageDialog(question, mtConfirmation, TMsgDlgButtons{mbYes, mbNo}) != mrYes) return;
  const AnsiString answer =
      VarToStr(OleFunction(AppServer, "DeleteConTable", {VarArrayOf({ConvertToDB(caption), UserId, ProgramId})}));
  // As with saving, an empty answer means success. Raising here leaves the list as it was, since
  // the refresh comes after it.
  if (!answer.empty()) throw Exception(answer);
  RefreshSchemeList();
}

void TfrmBaseGene::lstConditionEdited(TObject* /*Sender*/, TListItem* Item, AnsiString& S) {
  const AnsiString old = Item->Caption();
  // S is what the list view will show once the handler ends, so putting the old name back cancels
  // the edit on the screen.
  auto refuse = [&](const char* key, const char* text) {
    MessageDialog(LangText(key, DesignText(text), true), mtError, TMsgDlgButtons{mbOK});
    S = old;
  };
  if (Trim(S).empty()) return refuse("sProjNameEmpty", "方案名不可空白!");
  // The size counts bytes: in a double-byte code page ten Chinese characters already fill the 20.
  if (S.size() > 20) return refuse("sProjNameError", "方案名长度不可大于20!");
  TListItems* items = lstCondition->Items();
  // The edited item is left out of the comparison, or keeping its own name would be refused as a
  // duplicate.
  for (int i = 0; i < items->Count(); ++i)
    if (items->Item(i) != Item && items->Item(i)->Caption() == S) return refuse("sProjNameExist", "此方案名称已经存在！");
  // An unchanged name ends here and causes no server call.
  if (S == old) return;
  const AnsiString answer = VarToStr(OleFunction(AppServer, "ChangeConName",
                                                 {VarArrayOf({ConvertToDB(old), UserId, ProgramId}),
                                                  VarArrayOf({ConvertToDB(S), UserId, ProgramId})}));
  if (!answer.empty()) {
    // The shown name is restored before the exception leaves, so that the list still agrees with
    // the server, which kept the old name.
    refuse("sFailedRename", "更改方案名失败!");
    throw Exception(answer);
  }
  // The server holds the new name already; the local row follows it.
  if (ClientDataSet1 && ClientDataSet1->Active() && ClientDataSet1->FindKey({ConvertToDB(old), UserId, ProgramId})) {
    // The row must carry the new name, because btnOpenClick searches the data set by the caption
    // now shown; otherwise the renamed scheme could not be opened until the next refresh.
    ClientDataSet1->Edit();
    ClientDataSet1->SetFieldAsString(ClientDataSet1->FieldByName("NCONDITION"), VarToStr(ConvertToDB(S)));
    ClientDataSet1->Post();
  }
}

void TfrmBaseGene::lstConditionKeyDown(TObject*, Word&, TShiftState) {}

void TfrmBaseGene::ToolButton1Click(TObject* Sender) {
  auto* button = dynamic_cast<TComponent*>(Sender);
  if (!button) return;
  static const char* const kViews[] = {"ViewIcon", "ViewSmallIcon", "ViewList", "ViewReport"};
  // The tag holds the current view and moves on before it is used: a tag of 0 leads to small
  // icons, and 3 wraps round to 0, the large icons.
  button->SetTag((button->Tag() + 1) % 4);
  // The handler's name is put together as text, for example "ViewList" + "Execute". Renaming one
  // of the four handlers, or no longer publishing it, makes the button do nothing for that view.
  CallPublishedMethod(AnsiString(kViews[button->Tag()]) + "Execute", Sender);
}

namespace {
void ShowSchemesAs(TListView* List, TViewStyle View, TMenuItem* Item) {
  // List and menu item are checked separately, so a form that lacks one of them still updates the
  // other.
  if (List) {
    KvItemsBatch batch(List);
    List->SetViewStyle(View);
  }
  if (Item) Item->SetChecked(true);
}
}  // namespace

// These four handlers are also reached by name from ToolButton1Click, so their names must stay in
// step with its table.
void TfrmBaseGene::ViewIconExecute(TObject*) { ShowSchemesAs(lstCondition, vsIcon, N7); }
void TfrmBaseGene::ViewSmallIconExecute(TObject*) { ShowSchemesAs(lstCondition, vsSmallIcon, N8); }
void TfrmBaseGene::ViewListExecute(TObject*) { ShowSchemesAs(lstCondition, vsList, N9); }
void TfrmBaseGene::ViewReportExecute(TObject*) { ShowSchemesAs(lstCondition, vsReport, N10); }
