// The host's lookup window (Com_F2Window) and its two windows.
//
// F2GetData(Request) shows KvLookupForm modally: the rows of the table and query the request
// names (Request[0], [1], with the keys of [2]), in a report-style list with a column each,
// an incremental filter edit above it, and OK and Cancel. Request[3] True lets the user
// choose several rows; Request[4], the text in the caller's control, selects the row whose
// first column it is. OK answers the chosen rows as an array of rows (each an array of its
// columns, as the database keeps them), also for a single choice; Cancel, or OK with nothing
// chosen, answers Unassigned. A table and query the window does not know shows nothing and
// answers Unassigned (recorded as refused).
//
// ShowInputDay([Minguo, "YYYYMMDD", DbName]) shows KvDatePickerForm modally: the date in an
// edit as "YYYY/MM/DD" (with Minguo true the year of the Republic, "YYY/MM/DD"), and OK and
// Cancel. OK answers "YYYYMMDD"; Cancel answers ''. OK on a text that is no date shows an
// error box and keeps the window open.
//
// GetPhrase(UserId, DbName, Window) shows the user's phrases in the lookup form and answers
// the chosen phrase, or ''.
//
// On a headless desktop a responder chooses (desktop.h): it finds the window by its form
// class (KvLookupForm::KvClassName, KvDatePickerForm::KvClassName) and acts as a user, with
// the helpers below.
#pragma once

#include "peers/sysobj/SysObject.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/stdctrls.h"

namespace kvsys {

class KvLookupForm : public TForm {
  KV_CLASS(KvLookupForm, TForm)
 public:
  // A list of rows with the column captions given (display texts); rows are the database's
  // bytes in codePage, shown in the system code page.
  KvLookupForm(TComponent* owner, const AnsiString& caption, const std::vector<AnsiString>& columns,
               std::vector<KvSuiteRow> rows, int codePage, bool multiSelect);

  TEdit* edFilter;
  TListView* lvRows;
  TButton* btnOk;
  TButton* btnCancel;

  // The rows shown now (after the filter), as indexes into the rows given.
  std::vector<int> VisibleRows() const;
  // The rows chosen (selected in the list), as indexes into the rows given.
  std::vector<int> ChosenRows() const;
  const std::vector<KvSuiteRow>& Rows() const { return FRows; }
  // Selects the row whose first column (as shown) is text, if it is in the list.
  bool SelectCode(const AnsiString& text, bool addToSelection);
  // A column value as the list shows it (in the system code page).
  AnsiString Shown(const AnsiString& bytes) const;

 private:
  void FilterChange(TObject* sender);
  void Refill();

  std::vector<KvSuiteRow> FRows;
  int FCodePage;
};

class KvDatePickerForm : public TForm {
  KV_CLASS(KvDatePickerForm, TForm)
 public:
  KvDatePickerForm(TComponent* owner, const AnsiString& compactDate, bool minguo);

  TEdit* edDate;
  TButton* btnOk;
  TButton* btnCancel;

  // The date the edit holds as "YYYYMMDD"; empty when it holds no date.
  AnsiString CompactDate() const;
  // The edit's text for a "YYYYMMDD" date.
  AnsiString DisplayText(const AnsiString& compactDate) const;

 private:
  void OkClick(TObject* sender);
  bool FMinguo;
};

class TF2Window : public KvSysHelper {
  KV_CLASS(TF2Window, KvSysHelper)
 public:
  using KvSysHelper::KvSysHelper;

  Variant F2GetData(KvDispArgs& a);
  Variant ShowInputDay(KvDispArgs& a);
  Variant GetPhrase(KvDispArgs& a);

  // The lists the window shows: the statement, and the column captions (Chinese; English).
  struct KnownList : KvFixedQuery {
    std::vector<const char*> Columns;
    std::vector<const char*> EnglishColumns;
  };
  static const std::vector<KnownList>& KnownLists();

 protected:
  ~TF2Window() override;

 private:
  Variant ShowList(const AnsiString& caption, const KnownList& list,
                   const std::vector<AnsiString>& keys, const AnsiString& current, bool multi);
};

// Responder helpers: act in a lookup window as a user does, then close it.
// Types text into the filter edit.
void FilterLookup(KvLookupForm& form, const AnsiString& text);
// Selects the rows whose first column is one of codes and presses OK; false (and Cancel)
// when one of them is not in the list.
bool ChooseLookupRows(KvLookupForm& form, const std::vector<AnsiString>& codes);
// Selects the first row the list shows and presses OK; false (and Cancel) when it is empty.
bool ChooseFirstLookupRow(KvLookupForm& form);
void CancelLookup(TCustomForm& form);
// Types the date ("YYYYMMDD") into the date picker in its display form and presses OK.
void PickDateIn(KvDatePickerForm& form, const AnsiString& compactDate);

}  // namespace kvsys
