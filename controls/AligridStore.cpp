// Aligrid: the stores. The records of the cells, columns, rows, fixed columns and fixed rows,
// created on demand; the effective values looked up cell, column, row, then grid; the cell
// controls and the display texts.
#include "controls/Aligrid.h"

// ---- the stores ---------------------------------------------------------------------------------------
TCellProperties* TStringAlignGrid::NewProps() {
  // CellPropertiesClass, when set, supplies the record in place of the plain TCellProperties. The
  // result is handed over raw; Need puts it into its slot at once.
  return CellPropertiesClass ? CellPropertiesClass(this) : new TCellProperties(this);
}

// Lookup never creates anything. The stores grow on demand and may be shorter than the grid, so an
// index past the end is normal and means the same as an empty slot: no settings.
TCellProperties* TStringAlignGrid::Get(const Store& s, Integer i) const {
  if (i < 0 || i >= static_cast<Integer>(s.size())) return nullptr;
  return s[static_cast<std::size_t>(i)].get();
}

// The column comes first, then the row, and each column's store has its own length.
TCellProperties* TStringAlignGrid::Get(const Table& t, Integer c, Integer r) const {
  if (c < 0 || c >= static_cast<Integer>(t.size())) return nullptr;
  return Get(t[static_cast<std::size_t>(c)], r);
}

// Grows the store up to the index but fills just the slot asked for: with 2 entries, index 5 gives
// 6 entries, of which 2 to 4 stay empty. The index is not checked against the grid's size.
TCellProperties& TStringAlignGrid::Need(Store& s, Integer i) {
  // Must come before the casts below, where a negative index would turn into a huge size.
  if (i < 0) throw EInvalidGridOperation("Grid index out of range");
  if (i >= static_cast<Integer>(s.size())) s.resize(static_cast<std::size_t>(i) + 1);
  auto& slot = s[static_cast<std::size_t>(i)];
  if (!slot) slot.reset(NewProps());
  return *slot;
}

TCellProperties& TStringAlignGrid::Need(Table& t, Integer c, Integer r) {
  // Both indexes are tested before the table grows, so a refused call leaves it unchanged.
  if (c < 0 || r < 0) throw EInvalidGridOperation("Grid index out of range");
  if (c >= static_cast<Integer>(t.size())) t.resize(static_cast<std::size_t>(c) + 1);
  return Need(t[static_cast<std::size_t>(c)], r);
}

// The first access gives the record its own copy of the grid's font, and later changes to the
// grid's font no longer reach it. To look without creating, use GetEffectiveFont.
TMyFont* TStringAlignGrid::OwnFont(TCellProperties& p) {
  if (!p.Font()) p.SetFont(Font());
  return p.Font();
}

// A new brush starts from the grid's colour, even when the column or row has a brush of its own
// that the cell showed until now.
TMyBrush* TStringAlignGrid::OwnBrush(TCellProperties& p) {
  if (!p.Brush()) {
    TBrush b;
    b.SetColor(Color());
    p.SetBrush(&b);
  }
  return p.Brush();
}

// A new info starts as a copy of the default control, so changing it leaves the default alone.
TControlInfo* TStringAlignGrid::OwnControl(TCellProperties& p) {
  if (!p.ControlInfo()) p.SetControlInfo(FDefaultControl.get());
  return p.ControlInfo();
}

TCellProperties* TStringAlignGrid::CellProps(Integer ACol, Integer ARow) const { return Get(FCellProps, ACol, ARow); }
TCellProperties* TStringAlignGrid::ColProps(Integer ACol) const { return Get(FColProps, ACol); }
TCellProperties* TStringAlignGrid::RowProps(Integer ARow) const { return Get(FRowProps, ARow); }
TCellProperties* TStringAlignGrid::FixedColProps(Integer ACol) const { return Get(FFixedColProps, ACol); }
TCellProperties* TStringAlignGrid::FixedRowProps(Integer ARow) const { return Get(FFixedRowProps, ARow); }

// This and the font, brush and control accessors below create the record and its object on first
// use, so even a call meant just to read them pins a setting. The record keeps ownership of what
// is returned.
TMyFont* TStringAlignGrid::CellFont(Integer ACol, Integer ARow) { return OwnFont(Need(FCellProps, ACol, ARow)); }
TMyFont* TStringAlignGrid::ColFont(Integer ACol) { return OwnFont(Need(FColProps, ACol)); }
TMyFont* TStringAlignGrid::FixedColFont(Integer ACol) { return OwnFont(Need(FFixedColProps, ACol)); }
TMyFont* TStringAlignGrid::RowFont(Integer ARow) { return OwnFont(Need(FRowProps, ARow)); }
TMyFont* TStringAlignGrid::FixedRowFont(Integer ARow) { return OwnFont(Need(FFixedRowProps, ARow)); }
TMyBrush* TStringAlignGrid::CellBrush(Integer ACol, Integer ARow) { return OwnBrush(Need(FCellProps, ACol, ARow)); }
TMyBrush* TStringAlignGrid::ColBrush(Integer ACol) { return OwnBrush(Need(FColProps, ACol)); }
TMyBrush* TStringAlignGrid::FixedColBrush(Integer ACol) { return OwnBrush(Need(FFixedColProps, ACol)); }
TMyBrush* TStringAlignGrid::RowBrush(Integer ARow) { return OwnBrush(Need(FRowProps, ARow)); }
TMyBrush* TStringAlignGrid::FixedRowBrush(Integer ARow) { return OwnBrush(Need(FFixedRowProps, ARow)); }
TControlInfo* TStringAlignGrid::CellControl(Integer ACol, Integer ARow) {
  return OwnControl(Need(FCellProps, ACol, ARow));
}
TControlInfo* TStringAlignGrid::ColControl(Integer ACol) { return OwnControl(Need(FColProps, ACol)); }
TControlInfo* TStringAlignGrid::RowControl(Integer ARow) { return OwnControl(Need(FRowProps, ARow)); }

// Alignment is a plain field without a change event, so the repaint has to be asked for here.
// Setting alDefault keeps the record but lets the lookup go on to the column.
void TStringAlignGrid::SetCellAlignment(Integer ACol, Integer ARow, TMyAlign Value) {
  Need(FCellProps, ACol, ARow).Alignment = Value;
  Invalidate();
}
void TStringAlignGrid::SetColAlignment(Integer ACol, TMyAlign Value) {
  Need(FColProps, ACol).Alignment = Value;
  Invalidate();
}
void TStringAlignGrid::SetFixedColAlignment(Integer ACol, TMyAlign Value) {
  Need(FFixedColProps, ACol).Alignment = Value;
  Invalidate();
}
void TStringAlignGrid::SetRowAlignment(Integer ARow, TMyAlign Value) {
  Need(FRowProps, ARow).Alignment = Value;
  Invalidate();
}
void TStringAlignGrid::SetFixedRowAlignment(Integer ARow, TMyAlign Value) {
  Need(FFixedRowProps, ARow).Alignment = Value;
  Invalidate();
}
// Editable has three states: 0 for no setting, 1 for no, 2 for yes. A false is therefore a setting
// of its own, and a cell set to false stays locked in an editable column.
void TStringAlignGrid::SetCellEditable(Integer ACol, Integer ARow, bool Value) {
  Need(FCellProps, ACol, ARow).Editable = Value ? 2 : 1;
}
void TStringAlignGrid::SetColEditable(Integer ACol, bool Value) { Need(FColProps, ACol).Editable = Value ? 2 : 1; }
void TStringAlignGrid::SetRowEditable(Integer ARow, bool Value) { Need(FRowProps, ARow).Editable = Value ? 2 : 1; }
// An empty mask counts as no setting and hands the choice back to column, row and grid.
void TStringAlignGrid::SetCellEditMask(Integer ACol, Integer ARow, const AnsiString& Value) {
  Need(FCellProps, ACol, ARow).EditMask = Value;
  Invalidate();
}
void TStringAlignGrid::SetCellWordwrap(Integer ACol, Integer ARow, T_Wordwrap Value) {
  Need(FCellProps, ACol, ARow).Wordwrap = Value;
  Invalidate();
}

void TStringAlignGrid::SetCellSelectedColor(Integer ACol, Integer ARow, TColor Value) {
  Need(FCellProps, ACol, ARow).SetSelectedColor(Value);
  Invalidate();
}
void TStringAlignGrid::SetColSelectedColor(Integer ACol, TColor Value) {
  Need(FColProps, ACol).SetSelectedColor(Value);
  Invalidate();
}
void TStringAlignGrid::SetRowSelectedColor(Integer ARow, TColor Value) {
  Need(FRowProps, ARow).SetSelectedColor(Value);
  Invalidate();
}

// ---- effective values -----------------------------------------------------------------------------------
bool TStringAlignGrid::IsFixedCell(Integer ACol, Integer ARow) const { return ACol < FixedCols() || ARow < FixedRows(); }

// Lists the records in order of precedence, with null where there is none. For a fixed cell with
// useFixed, both the column and the row come from the fixed stores: with one fixed column, cell
// (0, 5) uses fixed column 0 and fixed row 5.
std::array<TCellProperties*, 3> TStringAlignGrid::Chain(Integer ACol, Integer ARow, bool useFixed) const {
  const bool fixed = useFixed && IsFixedCell(ACol, ARow);
  return {CellProps(ACol, ARow), fixed ? FixedColProps(ACol) : ColProps(ACol), fixed ? FixedRowProps(ARow) : RowProps(ARow)};
}

// The first record with a setting wins, so a column set to the right beats a row set to the left.
// The result is never alDefault; without any setting it is alLeft.
TMyAlign TStringAlignGrid::GetEffectiveAlignment(Integer ACol, Integer ARow) const {
  for (TCellProperties* p : Chain(ACol, ARow, true))
    if (p && p->Alignment != TMyAlign::alDefault) return p->Alignment;
  return FAlignment == TMyAlign::alDefault ? TMyAlign::alLeft : FAlignment;
}

T_Wordwrap TStringAlignGrid::GetEffectiveWordwrap(Integer ACol, Integer ARow) const {
  for (TCellProperties* p : Chain(ACol, ARow, true))
    if (p && p->Wordwrap != ww_default) return p->Wordwrap;
  return FWordwrap == ww_default ? ww_none : FWordwrap;
}

// Any value other than 0 and 1 counts as editable.
bool TStringAlignGrid::IsCellEditable(Integer ACol, Integer ARow) const {
  for (TCellProperties* p : Chain(ACol, ARow, true))
    if (p && p->Editable != 0) return p->Editable != 1;
  return FEditable;
}

// The mask is looked up in the ordinary column and row records, even for a fixed cell.
AnsiString TStringAlignGrid::GetEffectiveEditMask(Integer ACol, Integer ARow) const {
  for (TCellProperties* p : Chain(ACol, ARow, false))
    if (p && !p->EditMask.empty()) return p->EditMask;
  return FEditMask;
}

// The pointer may belong to a record or to the whole grid, so changing the font through it can
// affect many cells.
TFont* TStringAlignGrid::GetEffectiveFont(Integer ACol, Integer ARow) const {
  for (TCellProperties* p : Chain(ACol, ARow, true))
    if (p && p->Font()) return p->Font();
  return IsFixedCell(ACol, ARow) ? static_cast<TFont*>(FFixedFont.get()) : Font();
}

TBrush* TStringAlignGrid::GetEffectiveBrush(Integer ACol, Integer ARow) const {
  for (TCellProperties* p : Chain(ACol, ARow, true))
    if (p && p->Brush()) return p->Brush();
  return IsFixedCell(ACol, ARow) ? static_cast<TBrush*>(FFixedBrush.get()) : Brush();
}

TColor TStringAlignGrid::GetEffectiveColor(Integer ACol, Integer ARow) const {
  return GetEffectiveBrush(ACol, ARow)->Color();
}

TColor TStringAlignGrid::GetSelectedCellColor(Integer ACol, Integer ARow) const {
  for (TCellProperties* p : Chain(ACol, ARow, false))
    if (p && p->SelectedBrush()) return p->SelectedBrush()->Color();
  return FSelectedCellColor;
}

TColor TStringAlignGrid::GetSelectedFontColor(Integer ACol, Integer ARow) const {
  for (TCellProperties* p : Chain(ACol, ARow, false))
    if (p && p->SelectedFont()) return p->SelectedFont()->Color();
  return FSelectedFontColor;
}

// An info of kind ckNone does not stop the search, so a cell set to ckNone still shows its
// column's control. Callers use the result without a null test, which makes the default control a
// precondition.
TControlInfo* TStringAlignGrid::GetEffectiveControl(Integer ACol, Integer ARow) const {
  for (TCellProperties* p : Chain(ACol, ARow, false))
    if (p && p->ControlInfo() && p->ControlInfo()->Kind() != ckNone) return p->ControlInfo();
  return FDefaultControl.get();
}

TGridStrings* TStringAlignGrid::GetEffectivePickList(Integer ACol, Integer ARow) const {
  TControlInfo* c = GetEffectiveControl(ACol, ARow);
  return c->Kind() == ckPickList ? c->Items() : nullptr;
}

AnsiString TStringAlignGrid::GetEditMask(Integer ACol, Integer ARow) {
  if (IsCheckCell(ACol, ARow)) return AnsiString();
  return GetEffectiveEditMask(ACol, ARow);
}

// ---- cell controls and texts --------------------------------------------------------------------------------
void TStringAlignGrid::SetCellControl(Integer ACol, Integer ARow, TCellControlKind Kind, const AnsiString& Text,
                                      bool ListOnly) {
  // A negative index widens the target: (3, -1) means column 3, (-1, 2) means row 2, and with both
  // negative nothing happens.
  TControlInfo* info = nullptr;
  if (ACol >= 0 && ARow >= 0) info = CellControl(ACol, ARow);
  else if (ARow < 0 && ACol >= 0) info = ColControl(ACol);
  else if (ACol < 0 && ARow >= 0) info = RowControl(ARow);
  if (!info) return;
  // The kind goes first, since the value setters ignore calls that do not fit the current kind.
  info->SetKind(Kind);
  switch (Kind) {
    case ckCheckBox: {
      // Splits at the first semicolon: "Yes;No" gives checked "Yes" and unchecked "No", while
      // "a;b;c" gives "a" and "b;c". Without a semicolon both values become empty.
      const std::size_t at = Text.find(';');
      info->SetCheckedValue(at == AnsiString::npos ? AnsiString() : Text.substr(0, at));
      info->SetUncheckedValue(at == AnsiString::npos ? AnsiString() : Text.substr(at + 1));
      break;
    }
    case ckPickList: {
      TStringList lines;
      lines.SetText(Text);
      info->SetItems(&lines);
      // Has to follow SetItems, which resets ListOnly to false when it copies a plain string list.
      info->Items()->ListOnly = ListOnly;
      break;
    }
    case ckText: info->SetText(Text); break;
    default: break;
  }
}

AnsiString TStringAlignGrid::GetCellDisplayText(Integer ACol, Integer ARow) const {
  return DisplayText(ACol, ARow);
}

// Returns a reference into the cell's text or the control info, without a copy, so it must not be
// kept across changes to either. GetCellDisplayText gives a copy instead.
const AnsiString& TStringAlignGrid::DisplayText(Integer ACol, Integer ARow) const {
  const AnsiString& text = CellText(ACol, ARow);
  // The control lookup does not tell fixed cells apart, so without this test the heading of a
  // check box column would show as the unchecked value.
  if (IsFixedCell(ACol, ARow)) return text;
  const TControlInfo* c = GetEffectiveControl(ACol, ARow);
  if (c->Kind() != ckCheckBox) return text;
  // Any text that is not the checked value reads as unchecked: with "1" and "0", an empty cell
  // shows "0".
  return text == c->CheckedValue() ? c->CheckedValue() : c->UncheckedValue();
}

void TStringAlignGrid::SetCellText(Integer ACol, Integer ARow, const AnsiString& Text) { SetCells(ACol, ARow, Text); }

bool TStringAlignGrid::IsCheckCell(Integer ACol, Integer ARow) const {
  return GetEffectiveControl(ACol, ARow)->Kind() == ckCheckBox;
}

void TStringAlignGrid::DoEditButtonClick() {
  if (OnEditButtonClick) OnEditButtonClick(this);
}

void TStringAlignGrid::DoComboBoxClick() {
  if (OnComboBoxClick) OnComboBoxClick(this);
}

// The handler gets the caller's own font and brush, so colours it sets there are seen by the
// caller. Without a handler both stay unchanged.
void TStringAlignGrid::DoCalcCellColors(Integer ACol, Integer ARow, const TRect& Rect, TGridDrawState State,
                                        TFont* Font, TBrush* Brush) {
  if (OnCalcCellColors) OnCalcCellColors(this, ACol, ARow, Rect, State, Font, Brush);
}
