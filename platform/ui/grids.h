// The grids: TCustomGrid, TDrawGrid, TStringGrid and the in-place editor TInplaceEdit.
//
// Layout. Columns are laid out from the left: the fixed columns first, then the scrolled
// columns from LeftCol on; each column is ColWidths[c] pixels wide and followed by a grid
// line of GridLineWidth pixels. Rows the same from the top with RowHeights and TopRow. The
// rectangle of a cell (CellRect) excludes the line after it; a cell that is scrolled out of
// view, or lies beyond the client area, has an empty rectangle.
//
// Current cell and selection. (Col, Row) is the current cell; the selection is the
// rectangle from the anchor to the current cell (the whole row with goRowSelect). Moving
// the current cell asks SelectCell first, commits an open editor's text to its cell, hides
// the editor (unless goAlwaysShowEditor) and scrolls the cell into view.
//
// Edit life cycle. EditorMode on and CanEditShow true show the editor over the current
// cell: the grid places it with the cell's text (GetEditText), mask (GetEditMask) and
// limit (GetEditLimit) and hands it the focus when the grid has it. HideEditor writes the
// editor's text back (SetEditText) for the cell it was placed on and hides it. In the
// editor, the keys that leave the cell (Up, Down, PgUp, PgDn, Tab with goTabs, Enter, Esc,
// and Left/Right at the ends of the text) go to the grid's KeyDown; each character goes
// through the grid's KeyPress first. The grid answers Enter (when goAlwaysShowEditor is
// off) by toggling the editor, F2 by showing it, and a typed character with goEditing by
// showing the editor with that character (ShowEditorChar).
//
// Painting. Paint hands every visible cell to DrawCell with its state (gdFixed, gdSelected,
// gdFocused) after filling it (DefaultDrawing: fixed cells in FixedColor, selected ones in
// clHighlight, others in Color), then draws the grid lines (silver between scrolled cells,
// black between fixed ones) and the focus rectangle of the current cell. No display is
// involved: the drawing goes to the control's canvas (recorder, and bitmap under PaintTo).
//
// Form-file properties: the published ones below, and ColWidths / RowHeights as lists of
// integers when some width or height differs from the default.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/mask.h"
#include "platform/ui/stdctrls.h"

enum TGridOption : Byte {
  goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goDrawFocusSelected,
  goRowSizing, goColSizing, goRowMoving, goColMoving, goEditing, goTabs, goRowSelect,
  goAlwaysShowEditor, goThumbTracking
};
KV_ENUM(TGridOption, goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect,
        goDrawFocusSelected, goRowSizing, goColSizing, goRowMoving, goColMoving, goEditing, goTabs,
        goRowSelect, goAlwaysShowEditor, goThumbTracking)
using TGridOptions = TSet<TGridOption>;
KV_SET(TGridOptions)

enum TGridDrawStateFlag : Byte { gdSelected, gdFocused, gdFixed };
KV_ENUM(TGridDrawStateFlag, gdSelected, gdFocused, gdFixed)
using TGridDrawState = TSet<TGridDrawStateFlag>;

struct TGridCoord {
  Integer X = 0;
  Integer Y = 0;
};
// Columns Left..Right and rows Top..Bottom, all inclusive.
using TGridRect = TRect;

using TDrawCellEvent = KvEvent<void(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State)>;
using TSelectCellEvent = KvEvent<void(TObject* Sender, int ACol, int ARow, bool& CanSelect)>;
using TGetEditEvent = KvEvent<void(TObject* Sender, int ACol, int ARow, AnsiString& Value)>;
using TSetEditEvent = KvEvent<void(TObject* Sender, int ACol, int ARow, const AnsiString& Value)>;
using TMovedEvent = KvEvent<void(TObject* Sender, int FromIndex, int ToIndex)>;

// What a control is told when the application is about to show its hint (CM_HINTSHOW:
// LParam points to it). Setting Result of the message to 1 suppresses the hint.
struct THintInfo {
  TControl* HintControl = nullptr;
  TPoint CursorPos;  // client coordinates of HintControl
  TPoint HintPos;    // screen coordinates
  AnsiString HintStr;
  TRect CursorRect;
  Integer HideTimeout = 0;
};

class TCustomGrid;

KV_DECLARE_EXCEPTION(EInvalidGridOperation, Exception);

// The most columns and rows a grid has: a size beyond them is refused with
// EInvalidGridOperation and the grid stays as it was.
constexpr Integer KvGridMaxCols = 0x7FFF;
constexpr Integer KvGridMaxRows = 0xFFFFF;
// A position summed over columns or rows.
using KvGridPos = long long;

// ---- the in-place editor -----------------------------------------------------------------
class KV_API TInplaceEdit : public TCustomMaskEdit {
  KV_CLASS(TInplaceEdit, TCustomMaskEdit)

 public:
  explicit TInplaceEdit(TComponent* AOwner);
  ~TInplaceEdit() override;

  TCustomGrid* Grid() const { return FGrid; }
  void SetGrid(TCustomGrid* grid) { FGrid = grid; }
  // Places the editor on a cell rectangle (grid client coordinates), shows it and gives it
  // the focus when the grid has it.
  void Move(const TRect& loc);
  // Hides the editor; the focus goes back to the grid when the editor had it.
  void Hide();
  void Deselect();
  // Takes the current cell's text, mask and limit. The text set here is no change of the
  // user's: the grid ignores the editor's change notifications meanwhile, as a multi-line
  // edit reports none for text set by code.
  virtual void UpdateContents();
  bool SettingContents() const { return FSettingContents > 0; }
  void Dispatch(TMessage& m) override;
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;

 protected:
  // The editor's size changed: the edit rectangle follows.
  virtual void BoundsChanged();
  virtual bool EditCanModify();
  void KeyDown(Word& key, TShiftState shift) override;
  void KeyPress(char& key) override;
  void CreateParams(TCreateParams& params) override;
  // Hands a key to the grid's KeyDown (the key is then used up).
  void SendToGrid(Word& key, TShiftState shift);

 protected:
  // Runs f as part of placing the editor's contents.
  template <class F>
  void SetContents(F&& f) {
    ++FSettingContents;
    try {
      f();
    } catch (...) {
      --FSettingContents;
      throw;
    }
    --FSettingContents;
  }

 private:
  TCustomGrid* FGrid = nullptr;
  Integer FSettingContents = 0;
};

// ---- the grid engine --------------------------------------------------------------------
class KV_API TCustomGrid : public TCustomControl {
  KV_CLASS(TCustomGrid, TCustomControl)

 public:
  explicit TCustomGrid(TComponent* AOwner);
  ~TCustomGrid() override;

  Integer ColCount() const { return static_cast<Integer>(FColWidths.size()); }
  void SetColCount(Integer value);
  Integer RowCount() const { return static_cast<Integer>(FRowHeights.size()); }
  void SetRowCount(Integer value);
  // EInvalidGridOperation when a grid of that size would pass KvGridMaxCols or KvGridMaxRows.
  static void CheckSize(Integer ACols, Integer ARows);
  Integer FixedCols() const { return FFixedCols; }
  void SetFixedCols(Integer value);
  Integer FixedRows() const { return FFixedRows; }
  void SetFixedRows(Integer value);
  Integer DefaultColWidth() const { return FDefaultColWidth; }
  void SetDefaultColWidth(Integer value);
  Integer DefaultRowHeight() const { return FDefaultRowHeight; }
  void SetDefaultRowHeight(Integer value);
  Integer ColWidths(Integer index) const;
  void SetColWidths(Integer index, Integer value);
  Integer RowHeights(Integer index) const;
  void SetRowHeights(Integer index, Integer value);
  bool TabStops(Integer index) const;
  void SetTabStops(Integer index, bool value);
  Integer GridLineWidth() const { return FGridLineWidth; }
  virtual void SetGridLineWidth(Integer value);
  TGridOptions Options() const { return FOptions; }
  void SetOptions(TGridOptions value);
  TColor FixedColor() const { return FFixedColor; }
  virtual void SetFixedColor(TColor value);
  bool DefaultDrawing() const { return FDefaultDrawing; }
  void SetDefaultDrawing(bool value) { FDefaultDrawing = value; Invalidate(); }
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle value) { FScrollBars = value; }
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle value) { FBorderStyle = value; Invalidate(); }

  // The current cell.
  Integer Col() const { return FCurrent.X; }
  void SetCol(Integer value);
  Integer Row() const { return FCurrent.Y; }
  void SetRow(Integer value);
  TGridRect Selection() const;
  void SetSelection(const TGridRect& value);
  Integer TopRow() const { return FTopLeft.Y; }
  void SetTopRow(Integer value);
  Integer LeftCol() const { return FTopLeft.X; }
  void SetLeftCol(Integer value);
  // Scrolled columns (rows) that fit wholly in the client area from LeftCol (TopRow).
  Integer VisibleColCount() const;
  Integer VisibleRowCount() const;

  bool EditorMode() const { return FEditorMode; }
  void SetEditorMode(bool value);
  TInplaceEdit* InplaceEditor() const { return FInplaceEdit; }
  // The cell the editor was placed on ((-1, -1) when none).
  Integer InplaceCol() const { return FInplaceCol; }
  Integer InplaceRow() const { return FInplaceRow; }

  TRect CellRect(Integer ACol, Integer ARow) const;
  void MouseToCell(Integer X, Integer Y, Integer& ACol, Integer& ARow) const;
  TGridCoord MouseCoord(Integer X, Integer Y) const;
  void InvalidateCell(Integer ACol, Integer ARow);
  void InvalidateCol(Integer ACol);
  void InvalidateRow(Integer ARow);

  // The grid is the active control of its form, or its editor is.
  bool IsActiveControl() const;

  void Dispatch(TMessage& m) override;
  void DefineProperties(TFiler* filer) override;
  void Loaded() override;

  TDrawCellEvent OnDrawCell;
  TSelectCellEvent OnSelectCell;
  TMovedEvent OnColumnMoved;
  TMovedEvent OnRowMoved;
  TNotifyEvent OnTopLeftChanged;
  TGetEditEvent OnGetEditMask;
  TGetEditEvent OnGetEditText;
  TSetEditEvent OnSetEditText;

 protected:
  void Paint() override;
  virtual void DrawCell(Integer ACol, Integer ARow, TRect ARect, TGridDrawState AState);
  virtual bool SelectCell(Integer ACol, Integer ARow);
  virtual bool CanEditShow();
  virtual bool CanEditModify();
  virtual bool CanEditAcceptKey(char key);
  virtual AnsiString GetEditText(Integer ACol, Integer ARow);
  virtual void SetEditText(Integer ACol, Integer ARow, const AnsiString& value);
  virtual AnsiString GetEditMask(Integer ACol, Integer ARow);
  virtual Integer GetEditLimit() { return 0; }
  virtual TInplaceEdit* CreateEditor();
  virtual void ColumnMoved(Integer FromIndex, Integer ToIndex);
  virtual void RowMoved(Integer FromIndex, Integer ToIndex);
  virtual void TopLeftChanged();
  virtual void ColWidthsChanged();
  virtual void RowHeightsChanged();
  // The size of the grid changed (before the new counts take effect in the data).
  virtual void SizeChanged(Integer OldColCount, Integer OldRowCount) {}

  void KeyDown(Word& key, TShiftState shift) override;
  void KeyPress(char& key) override;
  void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
  void MouseMove(TShiftState shift, Integer x, Integer y) override;
  void MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
  void DoExit() override;
  void CreateParams(TCreateParams& params) override;

  void ShowEditor();
  void HideEditor();
  // Turns the editor mode on or off without showing or hiding the editor.
  void SetEditorModeFlag(bool value) { FEditorMode = value; }
  void ShowEditorChar(char ch);
  // Places the editor again (after the current cell or its content changed).
  void InvalidateEditor();
  void UpdateEdit();
  // Writes the editor's text back into the cell it was placed on.
  void UpdateText();
  void MoveColumn(Integer FromIndex, Integer ToIndex);
  void MoveRow(Integer FromIndex, Integer ToIndex);
  // Makes (ACol, ARow) current (the anchor follows unless moveAnchor is false).
  void FocusCell(Integer ACol, Integer ARow, bool moveAnchor);
  void MoveColRow(Integer ACol, Integer ARow, bool moveAnchor, bool show);
  void ClampInView(TGridCoord coord);
  // Set while the grid writes the editor's text itself (the cell's change leaves the editor).
  bool EditUpdateDisabled() const { return FEditUpdate > 0; }
  void DisableEditUpdate() { ++FEditUpdate; }
  void EnableEditUpdate() { --FEditUpdate; }

  // Message handlers the descendants chain to.
  void WMCommand(TMessage& m);
  void WMChar(TMessage& m);
  void WMScroll(TMessage& m, bool vertical);

 private:
  friend class TInplaceEdit;
  void ChangeSize(Integer newColCount, Integer newRowCount);
  void MoveCurrent(Integer ACol, Integer ARow, bool moveAnchor, bool show);
  void MoveTopLeft(Integer ALeft, Integer ATop);
  Integer MaxTopRow() const;
  Integer MaxLeftCol() const;
  Integer ColX(Integer ACol) const;  // -1 when not in view
  Integer RowY(Integer ARow) const;
  // The columns (cols) or rows that lie in the client area, fixed ones first.
  std::vector<Integer> VisibleLines(bool cols) const;
  void DrawGridLines(TCanvas* c);
  void PaintCell(TCanvas* c, Integer ACol, Integer ARow, bool focused);

  std::vector<Integer> FColWidths;
  std::vector<Integer> FRowHeights;
  std::vector<bool> FTabStops;
  Integer FFixedCols = 1;
  Integer FFixedRows = 1;
  Integer FDefaultColWidth = 64;
  Integer FDefaultRowHeight = 24;
  Integer FGridLineWidth = 1;
  TGridOptions FOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
  TColor FFixedColor = clBtnFace;
  bool FDefaultDrawing = true;
  TScrollStyle FScrollBars = ssBoth;
  TBorderStyle FBorderStyle = bsSingle;
  TGridCoord FCurrent{1, 1};
  TGridCoord FAnchor{1, 1};
  TGridCoord FTopLeft{1, 1};
  bool FEditorMode = false;
  TInplaceEdit* FInplaceEdit = nullptr;
  Integer FInplaceCol = -1;
  Integer FInplaceRow = -1;
  Integer FEditUpdate = 0;
};

class KV_API TDrawGrid : public TCustomGrid {
  KV_CLASS(TDrawGrid, TCustomGrid)

 public:
  explicit TDrawGrid(TComponent* AOwner) : TCustomGrid(AOwner) {}
  ~TDrawGrid() override;
};

// ---- the string grid: a text and an object per cell ------------------------------------------
class KV_API TStringGrid : public TDrawGrid {
  KV_CLASS(TStringGrid, TDrawGrid)

 public:
  explicit TStringGrid(TComponent* AOwner);
  ~TStringGrid() override;

  AnsiString Cells(Integer ACol, Integer ARow) const;
  // The same text without a copy (an empty text outside the grid); it stays valid until
  // the cell changes.
  const AnsiString& CellText(Integer ACol, Integer ARow) const;
  void SetCells(Integer ACol, Integer ARow, const AnsiString& value);
  TObject* Objects(Integer ACol, Integer ARow) const;
  void SetObjects(Integer ACol, Integer ARow, TObject* value);

 protected:
  void DrawCell(Integer ACol, Integer ARow, TRect ARect, TGridDrawState AState) override;
  AnsiString GetEditText(Integer ACol, Integer ARow) override;
  void SetEditText(Integer ACol, Integer ARow, const AnsiString& value) override;
  void ColumnMoved(Integer FromIndex, Integer ToIndex) override;
  void RowMoved(Integer FromIndex, Integer ToIndex) override;
  void SizeChanged(Integer OldColCount, Integer OldRowCount) override;
  // Exchanges the texts and objects of two rows (columns), nothing else.
  void ExchangeRowData(Integer A, Integer B);
  void ExchangeColData(Integer A, Integer B);
  // Rows (columns) First, First + 1, ... take the texts and objects that rows (columns)
  // From[0], From[1], ... had, nothing else; From holds each of them once.
  void PermuteRowData(Integer First, const std::vector<Integer>& From);
  void PermuteColData(Integer First, const std::vector<Integer>& From);

 private:
  struct Cell {
    AnsiString Text;
    TObject* Object = nullptr;
  };
  // Columns of rows.
  std::vector<std::vector<Cell>> FData;
  const Cell* Find(Integer ACol, Integer ARow) const;
};
