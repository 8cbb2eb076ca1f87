// Aligrid: TStringAlignGrid, the module's string grid.
//
// Every cell, column, row, fixed column and fixed row can carry its own property record
// (TCellProperties: alignment, word wrap, editability, edit mask, fonts, brushes, and a cell
// control that turns the cell into an edit-button, check, pick-list or text cell) on top of
// the grid-wide settings. The grid looks each value up cell first, then column, then row,
// then the grid (fixed cells use the fixed-column and fixed-row records for their look).
//
// The records are stored in the form description as tagged streams (PropCell, PropCol,
// PropRow, PropFixedCol, PropFixedRow), with the cell hints (HintCell) and the cell texts
// (Cells); the older per-setting properties (AlignCell, FontCol, ColorRow, ...) are still
// read. The edit life cycle tells the form when an edit starts (OnBeforeEdit, once per
// cell), ends (OnValidateEdit may refuse the value, then OnAfterEdit) or is cancelled with
// Esc (OnCancelEdit); Enter and Tab walk the cells in one of eight orders with four end
// rules; Shift+Insert, Ctrl+Insert and Shift+Delete paste, copy and cut the selection
// through the clipboard as Tab-separated lines; rows and columns can be sorted.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/grids.h"

class TStringAlignGrid;
class TReader;
class TWriter;

// ---- enumerations (their ordinals are stored) -------------------------------------------------
// The names alLeft/alRight are the class library's alignment names too, so the type is
// scoped; an ordinal read from a stream is kept as read, even outside the names.
enum class TMyAlign : Byte { alRight, alLeft, alCenter, alDefault };
KV_ENUM(TMyAlign, alRight, alLeft, alCenter, alDefault)
enum T_Wordwrap : Byte { ww_none, ww_wordwrap, ww_ellipsis, ww_default };
KV_ENUM(T_Wordwrap, ww_none, ww_wordwrap, ww_ellipsis, ww_default)
enum TCellControlKind : Byte { ckNone, ckEditButton, ckCheckBox, ckPickList, ckText };
KV_ENUM(TCellControlKind, ckNone, ckEditButton, ckCheckBox, ckPickList, ckText)
enum T_nextcell : Byte {
  nc_rightdown, nc_downright, nc_leftdown, nc_downleft, nc_leftup, nc_upleft, nc_rightup, nc_upright
};
KV_ENUM(T_nextcell, nc_rightdown, nc_downright, nc_leftdown, nc_downleft, nc_leftup, nc_upleft, nc_rightup,
        nc_upright)
enum T_lastcell : Byte { lc_newcolrow, lc_stop, lc_first, lc_exit };
KV_ENUM(T_lastcell, lc_newcolrow, lc_stop, lc_first, lc_exit)
// The answer of a comparison: the first position is greater (0), both are equal (1), the
// first is smaller (2).
using t_relation = Byte;
constexpr t_relation rel_greater = 0;
constexpr t_relation rel_equal = 1;
constexpr t_relation rel_smaller = 2;

// The grid's own messages (WParam column, LParam row of the cell concerned).
constexpr UINT WM_GRIDCANCELEDIT = WM_USER + 2000;
constexpr UINT WM_GRIDENDEDIT = WM_USER + 2001;
constexpr UINT WM_GRIDENDEDITONMOVE = WM_USER + 2002;
constexpr UINT WM_GRIDBEFOREEDIT = WM_USER + 2003;
constexpr UINT WM_GRIDREOPENEDITOR = WM_USER + 2004;
constexpr UINT WM_GRIDFLUSH = WM_USER + 2005;

// ---- fonts, brushes and pick lists ------------------------------------------------------------
// The font and brush of a record or of the fixed cells: whoever creates one binds its
// OnChange to the grid's Invalidate.
class KV_API TMyFont : public TFont {
  KV_CLASS(TMyFont, TFont)

 public:
  TMyFont() = default;
  ~TMyFont() override;
};

class KV_API TMyBrush : public TBrush {
  KV_CLASS(TMyBrush, TBrush)

 public:
  TMyBrush() = default;
  ~TMyBrush() override;
};

// The items of a pick-list control: one entry a line; the drop-down shows the text up to
// the first Tab of a line.
class KV_API TGridStrings : public TStringList {
  KV_CLASS(TGridStrings, TStringList)

 public:
  TGridStrings() = default;
  ~TGridStrings() override;
  // ListOnly False and DropDownRows 8 first; then the lines and objects of any string list,
  // and from a TGridStrings its three settings as well.
  void Assign(TPersistent* source) override;

  AnsiString Separator = "\t";
  bool ListOnly = false;
  Integer DropDownRows = 8;
};

// The control of a cell, column or row. Items exists exactly while Kind is ckPickList; Text
// is set only while Kind is ckText (a change to ckEditButton keeps it); the two values only
// while Kind is ckCheckBox.
class KV_API TControlInfo : public TObject {
 public:
  TControlInfo() = default;
  ~TControlInfo() override;
  TControlInfo(const TControlInfo&) = delete;
  TControlInfo& operator=(const TControlInfo&) = delete;

  TCellControlKind Kind() const { return FKind; }
  void SetKind(TCellControlKind value);
  const AnsiString& Text() const { return FText; }
  void SetText(const AnsiString& value);
  const AnsiString& CheckedValue() const { return FCheckedValue; }
  void SetCheckedValue(const AnsiString& value);
  const AnsiString& UncheckedValue() const { return FUncheckedValue; }
  void SetUncheckedValue(const AnsiString& value);
  TGridStrings* Items() const { return FItems.get(); }
  void SetItems(TStrings* value);

  // Kind, Text, the two values and Items from Source through the setters (nil: ckNone).
  virtual void Assign(const TControlInfo* Source);
  virtual void Changed();

  TNotifyEvent OnChange;

 private:
  TCellControlKind FKind = ckNone;
  AnsiString FText;
  AnsiString FCheckedValue;
  AnsiString FUncheckedValue;
  std::unique_ptr<TGridStrings> FItems;
};

// ---- the property record --------------------------------------------------------------------
class KV_API TCellProperties : public TObject {
 public:
  explicit TCellProperties(TStringAlignGrid* AGrid);
  ~TCellProperties() override;
  TCellProperties(const TCellProperties&) = delete;
  TCellProperties& operator=(const TCellProperties&) = delete;

  TStringAlignGrid* Grid() const { return FGrid; }

  Byte Editable = 0;  // 0 unset, 1 not editable, 2 editable
  AnsiString EditMask;
  T_Wordwrap Wordwrap = ww_default;
  TMyAlign Alignment = TMyAlign::alDefault;

  TMyBrush* Brush() const { return FBrush.get(); }
  TMyBrush* SelectedBrush() const { return FSelectedBrush.get(); }
  TMyFont* Font() const { return FFont.get(); }
  TMyFont* SelectedFont() const { return FSelectedFont.get(); }
  TControlInfo* ControlInfo() const { return FControlInfo.get(); }
  // nil frees the own object; otherwise the own object takes a copy of Source.
  void SetBrush(const TBrush* Source);
  void SetSelectedBrush(const TBrush* Source);
  void SetFont(const TFont* Source);
  void SetSelectedFont(const TFont* Source);
  void SetControlInfo(const TControlInfo* Source);
  // The own selected brush becomes a solid brush of that colour.
  void SetSelectedColor(TColor Color);

  virtual void WriteData(TWriter* Writer) const;
  // Reads the value of one tag (nothing for the end tag 0 or a tag the record does not know).
  virtual void ReadItem(Integer Tag, TReader* Reader, TStringAlignGrid* AGrid);
  virtual void Assign(const TCellProperties* Source);
  virtual bool IsEmpty() const;
  virtual TCellProperties* Clone() const;
  // Tags and their values up to the end tag.
  void ReadData(TReader* Reader, TStringAlignGrid* AGrid);

 private:
  TStringAlignGrid* FGrid;
  std::unique_ptr<TMyBrush> FBrush;
  std::unique_ptr<TMyBrush> FSelectedBrush;
  std::unique_ptr<TMyFont> FFont;
  std::unique_ptr<TMyFont> FSelectedFont;
  std::unique_ptr<TControlInfo> FControlInfo;
};

using TCellPropertiesClass = std::function<TCellProperties*(TStringAlignGrid*)>;

// The groups of the record stream. The readers give a new object the caller frees; when the
// read fails they free it and the error passes on.
KV_API void WriteCellFont(TWriter* Writer, const TFont* Font);
KV_API TMyFont* ReadCellFont(TReader* Reader);
KV_API void WriteCellBrush(TWriter* Writer, const TBrush* Brush);
KV_API TMyBrush* ReadCellBrush(TReader* Reader);
KV_API void WriteGridStrings(TWriter* Writer, const TGridStrings* Items);
KV_API TGridStrings* ReadGridStrings(TReader* Reader);
KV_API void WriteControlInfo(TWriter* Writer, const TControlInfo* Info);
KV_API TControlInfo* ReadControlInfo(TReader* Reader);

// The Index-th field (from 1) of Text split at Separator, the last running to the end; empty
// when there are fewer fields.
KV_API AnsiString ExtractListField(const AnsiString& Text, const AnsiString& Separator, Integer Index);
// Removes one pending Msg of the window from the queue; a WM_QUIT met on the way is posted
// again.
KV_API void KillMessage(HWND Wnd, UINT Msg);

// ---- the drop-down list of a pick-list cell -----------------------------------------------------
class TNewInplaceEdit;

class KV_API TPopupListbox : public TCustomListBox {
  KV_CLASS(TPopupListbox, TCustomListBox)

 public:
  explicit TPopupListbox(TComponent* AOwner);
  ~TPopupListbox() override;
  // The text up to the first Tab of each line is shown; the rest goes to the value list.
  void SetItems(TStrings* AItems);
  TGridStrings* Values() const { return FValues.get(); }
  const AnsiString& SearchText() const { return FSearchText; }
  void ClearSearch() { FSearchText.clear(); }
  // The incremental search of a typed character; true on a hit (the item is selected).
  bool SearchChar(char Key);

  TMouseEvent OnListMouseUp;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void DrawItem(Integer index, const TRect& rect, TOwnerDrawState state) override;
  void KeyPress(char& key) override;
  void MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) override;

 private:
  DWORD FSearchTime = 0;
  AnsiString FSearchText;
  std::unique_ptr<TGridStrings> FValues;
  AnsiString FSeparator = "\t";
};

// ---- the in-place editor ----------------------------------------------------------------------
class KV_API TNewInplaceEdit : public TInplaceEdit {
  KV_CLASS(TNewInplaceEdit, TInplaceEdit)

 public:
  explicit TNewInplaceEdit(TComponent* AOwner);
  ~TNewInplaceEdit() override;

  TStringAlignGrid* AlignGrid() const;
  Integer EditStyle() const { return FEditStyle; }  // 0 plain, 1 ellipsis button, 2 pick list
  void SetEditStyle(Integer Style);
  void DropDown();
  void CloseUp(bool Accept);
  bool ListVisible() const { return FListVisible; }
  TPopupListbox* PickList() const { return FPickList; }
  TPopupListbox* ActiveList() const { return FActiveList; }
  bool Pressed() const { return FPressed; }
  bool Tracking() const { return FTracking; }
  const AnsiString& SearchText() const { return FSearchText; }
  TRect ButtonRect() const;
  bool OverButton(TPoint P) const;
  bool IsListOnlyCell() const;
  bool MultiLine() const { return FMultiLine; }

  // The cell being edited ((-1, -1) when none), whether OnBeforeEdit fired for it, and the
  // cell's display text when the edit started (Esc restores it).
  Integer EditCol = -1;
  Integer EditRow = -1;
  bool Started = false;
  AnsiString SavedText;

  void UpdateContents() override;
  void WndProc(TMessage& m) override;
  void Dispatch(TMessage& m) override;
  void BoundsChanged() override;

 protected:
  bool EditCanModify() override;
  void CreateParams(TCreateParams& params) override;
  void PaintWindow(TCanvas* canvas) override;
  void KeyDown(Word& key, TShiftState shift) override;
  void KeyPress(char& key) override;
  void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
  void MouseMove(TShiftState shift, Integer x, Integer y) override;
  void MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) override;

 private:
  // True when the key was handled by the list keys (and is used up).
  bool ListKeyDown(Word& key, TShiftState shift);
  void TrackButton(Integer X, Integer Y);
  void StopTracking();
  void ListMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void ToggleCheck();

  TMyAlign FAlignment = TMyAlign::alLeft;
  bool FMultiLine = false;
  Integer FButtonWidth = 16;
  Integer FEditStyle = 0;
  TPopupListbox* FPickList = nullptr;
  TPopupListbox* FActiveList = nullptr;
  bool FListVisible = false;
  DWORD FSearchTime = 0;
  bool FTracking = false;
  bool FPressed = false;
  AnsiString FSearchText;
};

// ---- the grid -----------------------------------------------------------------------------------
using TCellEvent = KvEvent<void(TObject* Sender, int ACol, int ARow)>;
using TCellEventBool = KvEvent<void(TObject* Sender, int ACol, int ARow, bool& Result)>;
using TColEvent = KvEvent<void(TObject* Sender, int ACol)>;
using TRowEvent = KvEvent<void(TObject* Sender, int ARow)>;
using TShowHintCellProc = KvEvent<void(TObject* Sender, int ACol, int ARow, AnsiString& HintStr, bool& CanShow,
                                       THintInfo& HintInfo)>;
using TCompareFunction = KvEvent<t_relation(TObject* Sender, int ColRow, int Compare1, int Compare2)>;
using TCalcCellColorsEvent = KvEvent<void(TObject* Sender, int ACol, int ARow, TRect ARect, TGridDrawState AState,
                                          TFont* AFont, TBrush* ABrush)>;
// The sort entry: sorts rows (SortRows) or columns From..To by the cells of ColRow.
using TSortEntry = std::function<void(Integer ColRow, Integer From, Integer To, bool SortRows, bool Ascending)>;

class KV_API TStringAlignGrid : public TStringGrid {
  KV_CLASS(TStringAlignGrid, TStringGrid)

 public:
  explicit TStringAlignGrid(TComponent* AOwner);
  ~TStringAlignGrid() override;

  // Grid-wide settings.
  const AnsiString& EditMask() const { return FEditMask; }
  void SetEditMask(const AnsiString& value);
  TMyAlign Alignment() const { return FAlignment; }
  void SetAlignment(TMyAlign value);
  T_Wordwrap Wordwrap() const { return FWordwrap; }
  void SetWordwrap(T_Wordwrap value);
  bool Editable() const { return FEditable; }
  void SetEditable(bool value) { FEditable = value; }
  void SetFixedColor(TColor value) override;
  TColor SelectedCellColor() const { return FSelectedCellColor; }
  void SetSelectedCellColor(TColor value);
  TColor SelectedFontColor() const { return FSelectedFontColor; }
  void SetSelectedFontColor(TColor value);
  bool ShowCellHints() const { return FShowCellHints; }
  void SetShowCellHints(bool value) { FShowCellHints = value; }
  bool SelectEditText() const { return FSelectEditText; }
  void SetSelectEditText(bool value) { FSelectEditText = value; }
  bool EditMultiline() const { return FEditMultiline; }
  void SetEditMultiline(bool value) { FEditMultiline = value; }
  bool AutoEditNextCell() const { return FAutoEditNextCell; }
  void SetAutoEditNextCell(bool value) { FAutoEditNextCell = value; }
  T_nextcell NextCellEdit() const { return FNextCellEdit; }
  void SetNextCellEdit(T_nextcell value) { FNextCellEdit = value; }
  T_nextcell NextCellTab() const { return FNextCellTab; }
  void SetNextCellTab(T_nextcell value) { FNextCellTab = value; }
  T_lastcell AfterLastCellEdit() const { return FAfterLastCellEdit; }
  void SetAfterLastCellEdit(T_lastcell value) { FAfterLastCellEdit = value; }
  T_lastcell AfterLastCellTab() const { return FAfterLastCellTab; }
  void SetAfterLastCellTab(T_lastcell value) { FAfterLastCellTab = value; }
  bool DrawSelection() const { return FDrawSelection; }
  void SetDrawSelection(bool value);
  bool AutoAdjustLastCol() const { return FAutoAdjustLastCol; }
  void SetAutoAdjustLastCol(bool value);
  void SetGridLineWidth(Integer value) override;
  bool RedrawWhileScroll() const { return FRedrawWhileScroll; }
  void SetRedrawWhileScroll(bool value) { FRedrawWhileScroll = value; }
  TColor GridLineColor() const { return FGridLineColor; }
  void SetGridLineColor(TColor value);
  TMyFont* FixedFont() const { return FFixedFont.get(); }
  TMyBrush* FixedBrush() const { return FFixedBrush.get(); }
  // The tiled background of the scrolled cells (empty: none).
  TBitmap* BackgroundBitmap() const { return FBackground.get(); }
  TBitmap* CheckBitmap() const { return FCheckBitmap.get(); }
  TBitmap* UncheckBitmap() const { return FUncheckBitmap.get(); }

  // The records are made through this (a descendant may make its own record class).
  TCellPropertiesClass CellPropertiesClass;

  // Own objects, created on demand (record, then font, brush or control info).
  TMyFont* CellFont(Integer ACol, Integer ARow);
  TMyFont* ColFont(Integer ACol);
  TMyFont* FixedColFont(Integer ACol);
  TMyFont* RowFont(Integer ARow);
  TMyFont* FixedRowFont(Integer ARow);
  TMyBrush* CellBrush(Integer ACol, Integer ARow);
  TMyBrush* ColBrush(Integer ACol);
  TMyBrush* FixedColBrush(Integer ACol);
  TMyBrush* RowBrush(Integer ARow);
  TMyBrush* FixedRowBrush(Integer ARow);
  TControlInfo* CellControl(Integer ACol, Integer ARow);
  TControlInfo* ColControl(Integer ACol);
  TControlInfo* RowControl(Integer ARow);
  void SetCellAlignment(Integer ACol, Integer ARow, TMyAlign Value);
  void SetColAlignment(Integer ACol, TMyAlign Value);
  void SetFixedColAlignment(Integer ACol, TMyAlign Value);
  void SetRowAlignment(Integer ARow, TMyAlign Value);
  void SetFixedRowAlignment(Integer ARow, TMyAlign Value);
  void SetCellEditable(Integer ACol, Integer ARow, bool Value);
  void SetColEditable(Integer ACol, bool Value);
  void SetRowEditable(Integer ARow, bool Value);
  void SetCellEditMask(Integer ACol, Integer ARow, const AnsiString& Value);
  void SetCellWordwrap(Integer ACol, Integer ARow, T_Wordwrap Value);
  void SetCellSelectedColor(Integer ACol, Integer ARow, TColor Value);
  void SetColSelectedColor(Integer ACol, TColor Value);
  void SetRowSelectedColor(Integer ARow, TColor Value);
  // The stored records (nullptr when none).
  TCellProperties* CellProps(Integer ACol, Integer ARow) const;
  TCellProperties* ColProps(Integer ACol) const;
  TCellProperties* RowProps(Integer ARow) const;
  TCellProperties* FixedColProps(Integer ACol) const;
  TCellProperties* FixedRowProps(Integer ARow) const;

  AnsiString GetHintCell(Integer ACol, Integer ARow) const;
  void SetHintCell(Integer ACol, Integer ARow, const AnsiString& Text);
  bool HasCellHint(Integer ACol, Integer ARow) const;

  void InsertRow(Integer ARow);
  void InsertCol(Integer ACol);
  void RemoveRow(Integer ARow);

  // Effective values.
  bool IsFixedCell(Integer ACol, Integer ARow) const;
  TMyAlign GetEffectiveAlignment(Integer ACol, Integer ARow) const;
  T_Wordwrap GetEffectiveWordwrap(Integer ACol, Integer ARow) const;
  bool IsCellEditable(Integer ACol, Integer ARow) const;
  AnsiString GetEffectiveEditMask(Integer ACol, Integer ARow) const;
  TFont* GetEffectiveFont(Integer ACol, Integer ARow) const;
  TBrush* GetEffectiveBrush(Integer ACol, Integer ARow) const;
  TColor GetEffectiveColor(Integer ACol, Integer ARow) const;
  TColor GetSelectedCellColor(Integer ACol, Integer ARow) const;
  TColor GetSelectedFontColor(Integer ACol, Integer ARow) const;
  TControlInfo* GetEffectiveControl(Integer ACol, Integer ARow) const;
  TGridStrings* GetEffectivePickList(Integer ACol, Integer ARow) const;

  // Cell controls and texts.
  void SetCellControl(Integer ACol, Integer ARow, TCellControlKind Kind, const AnsiString& Text, bool ListOnly);
  AnsiString GetCellDisplayText(Integer ACol, Integer ARow) const;
  void SetCellText(Integer ACol, Integer ARow, const AnsiString& Text);
  bool IsCheckCell(Integer ACol, Integer ARow) const;
  virtual void DoEditButtonClick();
  virtual void DoComboBoxClick();
  virtual void DoCalcCellColors(Integer ACol, Integer ARow, const TRect& Rect, TGridDrawState State, TFont* Font,
                                TBrush* Brush);
  void AdjustLastCol();

  // Navigation.
  void NextCell(T_nextcell Order, T_lastcell LastCell, Integer& ACol, Integer& ARow);
  bool FindNextEditableCell(Integer& ACol, Integer& ARow);

  // Clipboard.
  void GridToStream(TStream* Stream, char Separator, TGridRect Rect) const;
  void StreamToGrid(TStream* Stream, char Separator, TGridRect Rect);
  void CopyToClipboard(char Separator, const TGridRect& Rect) const;
  void PasteFromClipboard(char Separator, const TGridRect& Rect);

  // Sorting.
  TSortEntry SortEntry;
  void SortColRow(Integer ColRow, Integer From, Integer To, bool SortRows, bool Ascending);
  void SwapRows(Integer A, Integer B);
  void SwapCols(Integer A, Integer B);
  t_relation CompareColCells(TObject* Sender, int ColRow, int Compare1, int Compare2);
  t_relation CompareRowCells(TObject* Sender, int ColRow, int Compare1, int Compare2);

  // The edit life cycle's state (tests and the editor read it).
  bool InEdit() const { return FInEdit; }
  bool ReopenEditor() const { return FReopen; }
  TNewInplaceEdit* Editor() const;
  void ShowEditorEditing();
  void EndEditOnLeave();
  void RefreshEditorSavedText();
  TGridCoord HintCell() const { return FHintCell; }

  // Repaints the grid (the change notification of the records' fonts, brushes and controls).
  void InvalidateNotify(TObject* Sender) { Invalidate(); }

  void Dispatch(TMessage& m) override;
  void WndProc(TMessage& m) override;
  void DefineProperties(TFiler* filer) override;
  void Loaded() override;

  // Events.
  TNotifyEvent OnEditButtonClick;
  TCalcCellColorsEvent OnCalcCellColors;
  TNotifyEvent OnComboBoxClick;
  TShowHintCellProc OnShowHintCell;
  TCellEvent OnAfterEdit;
  TCellEvent OnCancelEdit;
  TCellEvent OnBeforeEdit;
  TCellEventBool OnValidateEdit;
  TCompareFunction OnCompareCol;
  TCompareFunction OnCompareRow;
  TNotifyEvent OnColWidthsChanged;
  TNotifyEvent OnRowHeightsChanged;
  TColEvent OnFixedColClick;
  TRowEvent OnFixedRowClick;

 protected:
  friend class TNewInplaceEdit;
  virtual void Initialize();
  virtual void DrawCellBackground(Integer ACol, Integer ARow, TGridDrawState State, TRect& Rect);
  virtual void DrawCellText(Integer ACol, Integer ARow, TGridDrawState State, TRect& Rect);
  virtual void DrawCellControl(Integer ACol, Integer ARow, TGridDrawState State, TRect& Rect);
  virtual void DrawCheckCell(Integer ACol, Integer ARow, TRect& Rect);
  virtual void DrawComboButton(Integer ACol, Integer ARow, TGridDrawState State, TRect& Rect);
  virtual void DrawEllipsisButton(Integer ACol, Integer ARow, TGridDrawState State, TRect& Rect);
  void DrawBackgroundTiles(const TRect& Rect, TGridDrawState State);

  void Paint() override;
  void DrawCell(Integer ACol, Integer ARow, TRect ARect, TGridDrawState AState) override;
  TInplaceEdit* CreateEditor() override;
  bool CanEditShow() override;
  AnsiString GetEditMask(Integer ACol, Integer ARow) override;
  void ColumnMoved(Integer FromIndex, Integer ToIndex) override;
  void RowMoved(Integer FromIndex, Integer ToIndex) override;
  void TopLeftChanged() override;
  void ColWidthsChanged() override;
  void RowHeightsChanged() override;
  void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
  void MouseMove(TShiftState shift, Integer x, Integer y) override;
  void MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
  void DoEnter() override;
  void DoExit() override;
  void KeyDown(Word& key, TShiftState shift) override;
  void KeyPress(char& key) override;

 private:
  using Store = std::vector<std::unique_ptr<TCellProperties>>;
  using Table = std::vector<Store>;
  using TextTable = std::vector<std::vector<std::unique_ptr<AnsiString>>>;

  // Stores a setting and repaints the grid.
  template <class T, class V>
  void RepaintWith(T& field, const V& value) {
    field = value;
    Invalidate();
  }
  TCellProperties* NewProps();
  TCellProperties* Get(const Store& s, Integer i) const;
  TCellProperties* Get(const Table& t, Integer c, Integer r) const;
  TCellProperties& Need(Store& s, Integer i);
  TCellProperties& Need(Table& t, Integer c, Integer r);
  TMyFont* OwnFont(TCellProperties& p);
  TMyBrush* OwnBrush(TCellProperties& p);
  TControlInfo* OwnControl(TCellProperties& p);
  // The records a lookup asks in order: the cell's, the column's (the fixed column's when
  // useFixed and the cell is fixed), the row's (likewise); missing ones are nullptr.
  std::array<TCellProperties*, 3> Chain(Integer ACol, Integer ARow, bool useFixed) const;
  void Bind(TGraphicsObject* o);
  void Bind(TControlInfo* o);

  void WMGridCancelEdit(TMessage& m);
  void WMGridEndEdit(TMessage& m);
  void WMGridEndEditOnMove(TMessage& m);
  void WMGridBeforeEdit(TMessage& m);
  void WMGridReopenEditor(TMessage& m);
  void WMClipboard(TMessage& m);
  void CMHintShow(TMessage& m);
  void ReturnToCell(Integer ACol, Integer ARow);
  TGridRect Normalized(TGridRect r) const;

  // Form-file properties.
  void WritePropTable(TWriter* w) const;
  void ReadPropTable(TReader* r);
  void WritePropStore(TWriter* w, const Store& s, Integer count) const;
  void ReadPropStore(TReader* r, Store& s);
  void WriteHints(TWriter* w) const;
  void ReadHints(TReader* r);
  void WriteCellsProp(TWriter* w) const;
  void ReadCellsProp(TReader* r);
  Integer StoreLimit(const Store* store) const;
  void ReadBinaryRecords(TStream* s, bool cell, Store* store, const std::function<void(TCellProperties&, Byte)>& apply);
  void ReadGroupList(TReader* r, bool cell, Store* store, bool fonts);
  void ReadBinaryAlign(TStream* s, bool cell, Store* store);
  void ReadBinaryEdit(TStream* s, bool cell, Store* store);
  void ReadFontList(TReader* r, bool cell, Store* store);
  void ReadBrushList(TReader* r, bool cell, Store* store);
  void ReadColorList(TReader* r, bool cell, Store* store, bool selected);
  void SortRange(Integer Lo, Integer Hi);
  void MoveIntoOrder(Integer First, const std::vector<Integer>& From);
  // The display text without a copy (GetCellDisplayText).
  const AnsiString& DisplayText(Integer ACol, Integer ARow) const;

  std::unique_ptr<TBitmap> FBackground;
  std::unique_ptr<TBitmap> FCheckBitmap;
  std::unique_ptr<TBitmap> FUncheckBitmap;
  TColor FGridLineColor = clSilver;
  Table FCellProps;
  Store FColProps;
  Store FRowProps;
  Store FFixedColProps;
  Store FFixedRowProps;
  AnsiString FEditMask;
  std::unique_ptr<TControlInfo> FDefaultControl;
  TMyAlign FAlignment = TMyAlign::alLeft;
  T_Wordwrap FWordwrap = ww_none;
  bool FEditable = true;
  TColor FSelectedCellColor = clActiveCaption;
  TColor FSelectedFontColor = clWhite;
  std::unique_ptr<TMyFont> FFixedFont;
  std::unique_ptr<TMyBrush> FFixedBrush;
  TGridCoord FHintCell{-1, -1};
  bool FShowCellHints = true;
  TextTable FHints;
  bool FHintsPresent = false;
  std::unique_ptr<TextTable> FStoredCells;
  bool FStoredCellsPresent = false;
  bool FInEdit = false;
  bool FReopen = false;
  Integer FSavedSelStart = 0;
  Integer FSavedSelLength = 0;
  bool FSelectEditText = true;
  bool FEditMultiline = false;
  bool FAutoEditNextCell = false;
  bool FDrawSelection = true;
  T_nextcell FNextCellEdit = nc_rightdown;
  T_nextcell FNextCellTab = nc_rightdown;
  T_lastcell FAfterLastCellEdit = lc_newcolrow;
  T_lastcell FAfterLastCellTab = lc_first;
  bool FAutoAdjustLastCol = false;
  bool FRedrawWhileScroll = false;
  // Sorting state: the line sorted by, the direction and rows or columns.
  Integer FSortColRow = 0;
  bool FSortRows = true;
  t_relation FSortWanted = rel_smaller;
};
