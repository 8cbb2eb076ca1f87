// SelectPnl: TSelectPanel, the report-condition panel, with its companion classes
// TNalMaskEdit, TNalCheckBox and TNalListView.
//
// One panel holds one condition in one of three styles: a range (a begin and an end value,
// each in a masked edit with a lookup button), a list of discrete values (a list view with a
// lookup, a delete and a clear button), or the user's choice between the two through a check
// box on the panel. The children are public members that the framework reads and writes.
//
// Layout: H is the text height of the panel's caption. The shown inner panel sits at left 2,
// top H + 3 (range and list styles) or below the choice box (user choice); the range is one
// line (label, edit, button, label, edit, button) or, laid out vertically and in the user
// choice style, two lines; the list fills its panel less the button column at its right.
//
// Leaving the panel (the focus going to a control outside it) runs the exit check: both
// range texts are trimmed (unless the mask begins with "!") and a reversed range is swapped
// by ValueType; then OnExit. A text that cannot be read as the value type's number or date
// is never swapped.
#pragma once

#include <memory>
#include <vector>

#include "controls/BtChkBox.h"
#include "controls/F2Button.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/mask.h"

enum TSelectStyle : Byte { sp_Range, sp_Discrete, sp_UserChoice };
KV_ENUM(TSelectStyle, sp_Range, sp_Discrete, sp_UserChoice)
// The kind of value the exit check compares. The unit's name qualifies it, as the filer has a
// TValueType of its own (the value kinds of a stream); its values are known unqualified.
namespace SelectPnl {
enum TValueType : Byte { vt_String, vt_Number, vt_Date, vt_Time, vt_Float, vt_OtherMask };
}
using enum SelectPnl::TValueType;
KV_ENUM_NAMED(SelectPnl::TValueType, "TValueType", vt_String, vt_Number, vt_Date, vt_Time, vt_Float, vt_OtherMask)
enum TDateType : Byte { dt_NoneCare, dt_YYYYMMDD, dt_MMDDYYYY, dt_DDMMYYYY, dt_YYMMDD, dt_YYYMMDD };
KV_ENUM(TDateType, dt_NoneCare, dt_YYYYMMDD, dt_MMDDYYYY, dt_DDMMYYYY, dt_YYMMDD, dt_YYYMMDD)
enum TCheckDuplicate : Byte { cd_None, cd_CheckCase, cd_CaseInsensitive };
KV_ENUM(TCheckDuplicate, cd_None, cd_CheckCase, cd_CaseInsensitive)

class TSelectPanel;

using TOpenWinClickEvent = KvEvent<void(TSelectPanel* SenderParent, TWinControl* Sender)>;
using TDeleteClickEvent = KvEvent<void(TObject* Sender, bool& Accept)>;
using TStyleChangingEvent =
    KvEvent<void(TObject* Sender, TSelectStyle NowStyle, TSelectStyle& NewStyle, bool& Accept)>;
using TStyleChangeEvent = KvEvent<void(TObject* Sender, TSelectStyle OldStyle, TSelectStyle NewStyle)>;
using TListViewSelectItemEvent = KvEvent<void(TObject* Sender, TListItem* xItem, Integer xIndex, bool xIsSelect)>;

// A masked edit whose change event can be held back.
class KV_API TNalMaskEdit : public TMaskEdit {
  KV_CLASS(TNalMaskEdit, TMaskEdit)

 public:
  explicit TNalMaskEdit(TComponent* AOwner) : TMaskEdit(AOwner) {}
  ~TNalMaskEdit() override;
  // While set, a change of the text raises no OnChange.
  bool SuppressChange = false;

 protected:
  void Change() override;
};

// The panel's user-choice box (a class of its own so that it can be told apart).
class KV_API TNalCheckBox : public TBitCheckBox {
  KV_CLASS(TNalCheckBox, TBitCheckBox)

 public:
  explicit TNalCheckBox(TComponent* AOwner) : TBitCheckBox(AOwner) {}
  ~TNalCheckBox() override;
};

// The panel's value list: rows of a caption and sub-items.
class KV_API TNalListView : public TListView {
  KV_CLASS(TNalListView, TListView)

 public:
  explicit TNalListView(TComponent* AOwner) : TListView(AOwner) {}
  ~TNalListView() override;
  // Column widths follow the contents after each added row.
  bool ColumnsAutoSize = true;
  bool GetColumnsAutoSize() const { return ColumnsAutoSize; }
  void SetColumnsAutoSize(bool value) { ColumnsAutoSize = value; }

  // Adds one row (caption, then sub-items), creating the columns "Data1", "Data2" ... it
  // needs; false when no value is given or adding failed (what was added stays).
  bool AddRow(const std::vector<AnsiString>& values);
  void ClearRows();
  // Each column gets the width of "W" times the greatest length (bytes) of its texts.
  void AutoSizeColumns();
  void Dispatch(TMessage& m) override;
};

class KV_API TSelectPanel : public TGroupBox {
  KV_CLASS(TSelectPanel, TGroupBox)

 public:
  explicit TSelectPanel(TComponent* AOwner);
  ~TSelectPanel() override;

  // The children, created and owned by the panel.
  TNalCheckBox* ChoiceBox = nullptr;
  TPanel* RangePanel = nullptr;
  TLabel* BeginLabel = nullptr;
  TNalMaskEdit* BeginMaskEdit = nullptr;
  TF2Button* BeginF2Button = nullptr;
  TLabel* FinalLabel = nullptr;
  TNalMaskEdit* FinalMaskEdit = nullptr;
  TF2Button* FinalF2Button = nullptr;
  TPanel* DiscretePanel = nullptr;
  TNalListView* ListView = nullptr;
  TF2Button* ListF2Button = nullptr;
  TGSpeedButton* DeleteButton = nullptr;
  TGSpeedButton* ClearButton = nullptr;

  // Events.
  TNotifyEvent OnTypeClick;
  TNotifyEvent OnClearClick;
  TOpenWinClickEvent OnOpenWinClick;
  TDeleteClickEvent OnDeleteClick;
  TStyleChangingEvent OnStyleChanging;
  TStyleChangeEvent OnStyleChange;
  TListViewSelectItemEvent OnItemSelect;
  TLVChangeEvent OnItemChange;
  TLVChangingEvent OnItemChanging;

  // Published properties.
  bool AutoChangeDateSite() const { return FAutoChangeDateSite; }
  void SetAutoChangeDateSite(bool v) { FAutoChangeDateSite = v; }
  TStrings* BeginWords() const { return FBeginWords.get(); }
  void SetBeginWords(TStrings* value) { SetWords(FBeginWords.get(), BeginLabel, value); }
  TStrings* FinalWords() const { return FFinalWords.get(); }
  void SetFinalWords(TStrings* value) { SetWords(FFinalWords.get(), FinalLabel, value); }
  bool ColumnsAutoSize() const { return ListView->ColumnsAutoSize; }
  void SetColumnsAutoSize(bool v) { ListView->ColumnsAutoSize = v; }
  bool CanOpenWin() const { return FCanOpenWin; }
  void SetCanOpenWin(bool value);
  TCheckDuplicate CheckDuplicate() const { return FCheckDuplicate; }
  void SetCheckDuplicate(TCheckDuplicate value);
  TStrings* ChildHints() const { return FChildHints.get(); }
  void SetChildHints(TStrings* value);
  // The columns' captions (the same list object each time; changing it changes no column).
  TStrings* ColumnCaptions() const;
  void SetColumnCaptions(TStrings* value);
  TListColumns* Columns() const { return ListView->Columns(); }
  void SetColumns(TListColumns* value) { ListView->SetColumns(value); }
  TDateType DateType() const { return FDateType; }
  void SetDateType(TDateType v) { FDateType = v; }
  const AnsiString& DateSign() const { return FDateSign; }
  void SetDateSign(const AnsiString& v) { FDateSign = v; }
  const AnsiString& Discard() const { return FDiscard; }
  void SetDiscard(const AnsiString& v) { FDiscard = v; }
  const AnsiString& EditMask() const { return FEditMask; }
  void SetEditMask(const AnsiString& value);
  Integer GlyphIndex() const { return FGlyphIndex; }
  void SetGlyphIndex(Integer value);
  const AnsiString& HintWord() const { return FHintWord; }
  void SetHintWord(const AnsiString& value);
  bool HideSelection() const { return ListView->HideSelection(); }
  void SetHideSelection(bool v) { ListView->SetHideSelection(v); }
  TListItems* Items() const { return ListView->Items(); }
  void SetItems(TListItems* value) { ListView->Items()->Assign(value); }
  Integer OtherHeight() const { return FOtherHeight; }
  void SetOtherHeight(Integer v) { FOtherHeight = v; }
  Integer OtherWidth() const { return FOtherWidth; }
  void SetOtherWidth(Integer v) { FOtherWidth = v; }
  bool ShowColumnHeader() const { return ListView->ShowColumnHeaders(); }
  void SetShowColumnHeader(bool v) { ListView->SetShowColumnHeaders(v); }
  bool SortListBox() const { return FSortListBox; }
  void SetSortListBox(bool value);
  TSelectStyle Style() const { return FStyle; }
  void SetStyle(TSelectStyle value);
  bool UseDiscard() const { return FUseDiscard; }
  void SetUseDiscard(bool v) { FUseDiscard = v; }
  bool UserChoice() const { return FUserChoice; }
  void SetUserChoice(bool value);
  bool UseVertical() const { return FUseVertical; }
  void SetUseVertical(bool value);
  SelectPnl::TValueType ValueType() const { return FValueType; }
  void SetValueType(SelectPnl::TValueType v) { FValueType = v; }

  // State.
  const AnsiString& BlankMaskText() const { return FBlankMaskText; }
  Integer SortColumn() const { return FSortColumn; }
  bool SortAscending() const { return FSortAscending; }
  bool ChildEnabled() const { return FChildEnabled; }
  // True when the range is the value in force.
  bool IsRangeMode() const;
  // Removes rows whose caption equals the caption of the row before (cd_CheckCase: byte for
  // byte; cd_CaseInsensitive: ignoring case).
  void RemoveDuplicates();
  // The date a range text reads as under DateType and DateSign; 0 when it reads as none.
  TDateTime ParseDate(const AnsiString& text) const;

  // Layout.
  void Relayout();
  void SizeChoiceBox();

  void SetEnabled(bool value) override;
  void SetFocus() override;
  void Dispatch(TMessage& m) override;

 protected:
  void DoExit() override;

 private:
  void SetWords(TStringList* list, TLabel* label, TStrings* value);
  void WordsChanged(TObject* Sender);
  void ApplyChildHints(TObject* Sender);
  void UpdateVisibility(TSelectStyle style);
  void SwapOtherSize();
  void LayoutStyle(TSelectStyle style);
  void PlaceInnerPanels(TPanel* front, TPanel* back);
  void PlaceUserChoicePanels();
  void LayoutRangeHorizontal();
  void LayoutRangeVertical();
  void LayoutDiscrete();
  Integer CaptionHeight();
  void SwapDatesIfReversed();
  bool IsBlankOrDiscard(const AnsiString& b, const AnsiString& e) const;

  // Handlers bound to the children.
  void UserChoiceBoxClick(TObject* Sender);
  void F2ButtonClick(TObject* Sender);
  void DeleteButtonClick(TObject* Sender);
  void ClearButtonClick(TObject* Sender);
  void ListColumnClick(TObject* Sender, TListColumn* Column);
  void ListCompare(TObject* Sender, TListItem* Item1, TListItem* Item2, Integer Data, Integer& Compare);
  void ListSelectItem(TObject* Sender, TListItem* Item, bool Selected);
  void ListChange(TObject* Sender, TListItem* Item, TItemChange Change);
  void ListChanging(TObject* Sender, TListItem* Item, TItemChange Change, bool& AllowChange);
  void ChildClick(TObject* Sender);
  void ChildDblClick(TObject* Sender);
  void ChildMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void ChildMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void ChildMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void ChildKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void ChildKeyUp(TObject* Sender, Word& Key, TShiftState Shift);
  void ChildKeyPress(TObject* Sender, char& Key);
  void ChildDragDrop(TObject* Sender, TObject* Source, int X, int Y);
  void ChildDragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept);
  void ChildEndDrag(TObject* Sender, TObject* Target, int X, int Y);
  void ChildEndDock(TObject* Sender, TObject* Target, int X, int Y);
  void ChildDockDrop(TObject* Sender, TDragDockObject* Source, int X, int Y);
  void ChildDockOver(TObject* Sender, TDragDockObject* Source, int X, int Y, TDragState State, bool& Accept);
  void ChildStartDrag(TObject* Sender, TDragObject*& DragObject);
  void ChildStartDock(TObject* Sender, TDragDockObject*& DragObject);
  void ChildGetSiteInfo(TObject* Sender, TControl* DockClient, TRect& InfluenceRect, TPoint MousePos, bool& CanDock);
  void ChildUnDock(TObject* Sender, TControl* Client, TWinControl* NewTarget, bool& Allow);
  // The sender and point a child's mouse event is passed on with.
  TObject* PassedSender(TObject* child) const;
  TPoint ToPanel(TObject* child, int x, int y) const;

  bool FBuilt = false;
  TSelectStyle FStyle = sp_Range;
  AnsiString FHintWord;
  bool FAutoChangeDateSite = true;
  TDateType FDateType = dt_NoneCare;
  AnsiString FDateSign = "/";
  std::unique_ptr<TStringList> FBeginWords;
  std::unique_ptr<TStringList> FFinalWords;
  AnsiString FDiscard;
  bool FUseDiscard = false;
  bool FUserChoice = true;
  Integer FOtherWidth = 200;
  Integer FOtherHeight = 105;
  AnsiString FEditMask;
  bool FCanOpenWin = true;
  Integer FGlyphIndex = 8;
  bool FUseVertical = false;
  SelectPnl::TValueType FValueType = vt_String;
  AnsiString FBlankMaskText;
  std::unique_ptr<TStringList> FChildHints;
  TCheckDuplicate FCheckDuplicate = cd_None;
  bool FSortListBox = false;
  Integer FSortColumn = 0;
  bool FSortAscending = true;
  std::unique_ptr<TStringList> FCaptionScratch;
  bool FChildEnabled = true;
};
