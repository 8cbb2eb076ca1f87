// The date-row editors of the scheme dialog (its date variables) and of the options form's
// periodic page (its dynamic date fields) edit one record format: #3-separated texts, a
// range condition's ("0", name, the begin row's five fields, the end row's five fields,
// DateKind) or a single date's ("1", name, the row's five fields, DateKind). A row's fields
// are "Y"/"N" (the date moves), count, unit, mode and days; DateKind is "D" for a full date
// and "M" for a year-month.
#pragma once

#include <functional>

#include "platform/rtl/types.h"

class TBitCheckBox;
class TComboBox;
class TObject;
class TSpinEdit;

// One row of a date editor: its check box, count, unit, mode and days.
struct KvDateRow {
  TBitCheckBox* Box;
  TSpinEdit* Count;
  TComboBox* Unit;
  TComboBox* Mode;
  TSpinEdit* Days;
};

// Field N (from 1) of a date record.
AnsiString KvDateField(const AnsiString& Record, int N);

// The editor's state as a record: a range from its begin and end rows, a single date from
// its single row.
AnsiString KvDateRecord(bool Range, const AnsiString& Name, const AnsiString& DateKind, const KvDateRow& Begin,
                        const KvDateRow& End, const KvDateRow& Single);

// Shows the record's five fields from field First in the row: Click runs once the check
// box is set, ModeChange once the mode is.
void KvLoadDateRow(const KvDateRow& Row, const AnsiString& Record, int First, const std::function<void()>& Click,
                   const std::function<void()>& ModeChange);

// The row's count, unit, mode and days follow its check box for a full date; for a
// year-month only the count does.
void KvFollowDateBox(const KvDateRow& Row, const AnsiString& DateKind);

// A count or day offset left is a whole number; anything else (a blank) becomes 0.
void KvNormalizeDateCount(TObject* Sender);
