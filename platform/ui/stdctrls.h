// The standard controls: labels, edits, memos, buttons, check boxes, radio buttons, list
// boxes, combo boxes and group boxes (one source file a family: stdctrls_labels.cpp,
// stdctrls_edit.cpp, stdctrls_buttons.cpp, stdctrls_lists.cpp).
//
// The controls hold the class library's logic only. What the native window classes do where
// the class library leaves the work to them sits behind the window handle, in the window
// class each control's CreateParams names (nativewnd.h): "EDIT" keeps the text, caret and
// selection and inserts typed characters at the caret (replacing the selection); "BUTTON"
// reports BN_CLICKED to its parent on a click or Space (the parent reflects it back as
// CN_COMMAND); "LISTBOX" and "COMBOBOX" keep the items and the selection, select on a
// click or arrow key and report LBN_SELCHANGE / CBN_SELCHANGE.
//
// Standard look (the classes' painters; PaintTo and Repaint draw it): edits and lists a
// sunken white box with the text in the font colour (2 pixels margin); buttons a raised
// button face with the caption centred, a black outline when default and a dotted focus
// frame when focused; check boxes and radio buttons a 13 x 13 box (square, or the same
// square with a dot for radio) at the left, a check mark or dot when checked, the caption 4
// pixels right of it; group boxes an etched frame with the caption on its top line.
// Disabled texts are clGrayText.
//
// Edit height: with AutoSize an edit takes, when its window is created and when its font
// changes, the height h + 8 (h = the font's pixel height; bsNone: h + 2).
#pragma once

#include <memory>
#include <vector>

#include "platform/classes/compref.h"
#include "platform/classes/stringlist.h"
#include "platform/ui/controls.h"

enum TTextLayout : Byte { tlTop, tlCenter, tlBottom };
KV_ENUM(TTextLayout, tlTop, tlCenter, tlBottom)
enum TEditCharCase : Byte { ecNormal, ecUpperCase, ecLowerCase };
KV_ENUM(TEditCharCase, ecNormal, ecUpperCase, ecLowerCase)
enum TScrollStyle : Byte { ssNone, ssHorizontal, ssVertical, ssBoth };
KV_ENUM(TScrollStyle, ssNone, ssHorizontal, ssVertical, ssBoth)
enum TCheckBoxState : Byte { cbUnchecked, cbChecked, cbGrayed };
KV_ENUM(TCheckBoxState, cbUnchecked, cbChecked, cbGrayed)
enum TComboBoxStyle : Byte { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
KV_ENUM(TComboBoxStyle, csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable)
enum TListBoxStyle : Byte { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };
KV_ENUM(TListBoxStyle, lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable)
enum TOwnerDrawStateFlag : Byte { odSelected, odGrayed, odDisabled, odChecked, odFocused, odDefault, odComboBoxEdit };
using TOwnerDrawState = TSet<TOwnerDrawStateFlag>;

using TDrawItemEvent = KvEvent<void(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State)>;
using TMeasureItemEvent = KvEvent<void(TWinControl* Control, int Index, int& Height)>;

// The window objects of the native classes (the family sources define them).
class KvNativeEdit;
class KvNativeButton;
class KvNativeListBox;
class KvNativeComboBox;

// The text, caret and selection of a native edit field, with the native edit's rules: the
// selection is replaced by what is typed, double-byte characters (a lead byte of the system
// code page and its trail byte) are inserted, deleted and stepped over as one, MaxLength
// counts bytes (0: no limit).
struct KV_API KvEditBuffer {
  AnsiString Text;
  Integer Anchor = 0;
  Integer Caret = 0;
  Integer MaxLength = 0;
  TEditCharCase CharCase = ecNormal;
  bool MultiLine = false;

  Integer SelStart() const { return std::min(Anchor, Caret); }
  Integer SelLength() const { return std::abs(Caret - Anchor); }
  AnsiString SelText() const { return Text.substr(static_cast<std::size_t>(SelStart()), static_cast<std::size_t>(SelLength())); }
  void SetSel(Integer start, Integer end);
  void SelectAll() { SetSel(0, static_cast<Integer>(Text.size())); }
  // Replaces the selection; false (nothing changed) when the text would pass MaxLength.
  bool Replace(const AnsiString& s, bool checkLimit = true);
  bool DeleteBack();
  bool DeleteForward();
  // Caret moves (extend: Shift held).
  void MoveLeft(bool extend);
  void MoveRight(bool extend);
  void MoveHome(bool extend);
  void MoveEnd(bool extend);
  void MoveUp(bool extend);
  void MoveDown(bool extend);
  // Applies CharCase to a text.
  AnsiString Cased(const AnsiString& s) const;
  // The start of the character before/after a position (double-byte aware).
  Integer PrevChar(Integer pos) const;
  Integer NextChar(Integer pos) const;
  Integer LineStart(Integer pos) const;
  Integer LineEnd(Integer pos) const;
};

// ---- labels ----------------------------------------------------------------------------
class KV_API TCustomLabel : public TGraphicControl {
  KV_CLASS(TCustomLabel, TGraphicControl)

 public:
  explicit TCustomLabel(TComponent* AOwner);
  ~TCustomLabel() override;

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment v);
  bool AutoSize() const { return FAutoSize; }
  virtual void SetAutoSize(bool v);
  TWinControl* FocusControl() const { return FFocusControl; }
  virtual void SetFocusControl(TWinControl* v);
  TTextLayout Layout() const { return FLayout; }
  void SetLayout(TTextLayout v);
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool v);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool v);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool v);
  void Loaded() override;
  void Dispatch(TMessage& m) override;

 protected:
  virtual void AdjustBounds();
  // The drawing flags of the caption.
  unsigned TextFlags() const;
  void Paint() override;

 private:
  TAlignment FAlignment = taLeftJustify;
  bool FAutoSize = true;
  KvComponentRef<TWinControl> FFocusControl{this};
  TTextLayout FLayout = tlTop;
  bool FShowAccelChar = true;
  bool FTransparent = false;
  bool FWordWrap = false;
};

class KV_API TLabel : public TCustomLabel {
  KV_CLASS(TLabel, TCustomLabel)

 public:
  explicit TLabel(TComponent* AOwner) : TCustomLabel(AOwner) {}
  ~TLabel() override;
};

// ---- edits -----------------------------------------------------------------------------
// The text, caret, selection, limit, case, read-only state, password character and modified
// flag live in the native edit (one copy; the window text messages reach it).
class KV_API TCustomEdit : public TWinControl {
  KV_CLASS(TCustomEdit, TWinControl)

 public:
  explicit TCustomEdit(TComponent* AOwner);
  ~TCustomEdit() override;

  Integer SelStart() const { return Buffer().SelStart(); }
  void SetSelStart(Integer v) { EditBuffer().SetSel(v, v); }
  Integer SelLength() const { return Buffer().SelLength(); }
  void SetSelLength(Integer v) { EditBuffer().SetSel(SelStart(), SelStart() + v); }
  AnsiString SelText() const { return Buffer().SelText(); }
  // Replaces the selection (as the user's paste does: OnChange follows).
  void SetSelText(const AnsiString& v);
  void SelectAll() { EditBuffer().SelectAll(); }
  void ClearSelection() { SetSelText(""); }
  void Clear() { SetText(""); }
  Integer CaretPosition() const { return Buffer().Caret; }
  Integer MaxLength() const { return Buffer().MaxLength; }
  virtual void SetMaxLength(Integer v);
  bool ReadOnly() const;
  void SetReadOnly(bool v);
  TEditCharCase CharCase() const { return Buffer().CharCase; }
  void SetCharCase(TEditCharCase v);
  char PasswordChar() const;
  void SetPasswordChar(char v);
  bool Modified() const;
  void SetModified(bool v);
  bool AutoSelect() const { return FAutoSelect; }
  void SetAutoSelect(bool v) { FAutoSelect = v; }
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool v);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle v);
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool v) { FHideSelection = v; }
  bool OEMConvert() const { return FOEMConvert; }
  void SetOEMConvert(bool v) { FOEMConvert = v; }
  void CopyToClipboard() { Perform(WM_COPY, 0, 0); }
  void CutToClipboard() { Perform(WM_CUT, 0, 0); }
  void PasteFromClipboard() { Perform(WM_PASTE, 0, 0); }
  // The text as shown (PasswordChar in place of each character).
  AnsiString DisplayText() const;

  TNotifyEvent OnChange;

  void Dispatch(TMessage& m) override;

 protected:
  virtual void Change();
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void DoEnter() override;
  LRESULT NativeDlgCode() const override;
  bool NativeFocusOnClick() const override { return true; }
  // The native edit's keys and characters (a masked edit puts its own rules first).
  bool NativeKeyDown(Word key, TShiftState shift) override;
  void NativeChar(char key) override;
  // Whether a typed character is accepted at the caret (a masked edit checks its mask).
  virtual bool AcceptChar(char key) { return true; }
  // The text changed by the user or by code: the native notification (EN_CHANGE).
  void NotifyChange();
  void AdjustHeight();
  bool IsMultiLine() const { return Buffer().MultiLine; }
  // The native edit's buffer: the text as the window holds it.
  KvEditBuffer& EditBuffer();
  const KvEditBuffer& Buffer() const { return const_cast<TCustomEdit*>(this)->EditBuffer(); }
  const AnsiString& WindowText() const { return Buffer().Text; }

 private:
  friend class KvNativeEdit;
  KvNativeEdit& Edit();
  void CNCommand(TMessage& m);
  void CMTextChangedEdit(TMessage& m);
  void CMFontChangedEdit(TMessage& m);
  bool FAutoSelect = true;
  bool FAutoSize = true;
  TBorderStyle FBorderStyle = bsSingle;
  bool FHideSelection = true;
  bool FOEMConvert = false;
};

class KV_API TEdit : public TCustomEdit {
  KV_CLASS(TEdit, TCustomEdit)

 public:
  explicit TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}
  ~TEdit() override;
};

class TCustomMemo;

// The lines of a memo: a list view of the memo's text (lines separated by CR LF).
class KV_API TMemoStrings : public TStrings {
  KV_CLASS(TMemoStrings, TStrings)

 public:
  explicit TMemoStrings(TCustomMemo* memo) : FMemo(memo) {}
  ~TMemoStrings() override;
  AnsiString Get(int index) const override;
  int GetCount() const override;
  void Put(int index, const AnsiString& s) override;
  void Insert(int index, const AnsiString& s) override;
  void Delete(int index) override;
  void Clear() override;
  AnsiString Text() const override;
  void SetText(std::string_view text) override;

 private:
  std::vector<AnsiString> Split() const;
  void Join(const std::vector<AnsiString>& lines);
  TCustomMemo* FMemo;
};

class KV_API TCustomMemo : public TCustomEdit {
  KV_CLASS(TCustomMemo, TCustomEdit)

 public:
  explicit TCustomMemo(TComponent* AOwner);
  ~TCustomMemo() override;
  TStrings* Lines() const { return FLines.get(); }
  void SetLines(TStrings* v);
  bool WantReturns() const { return FWantReturns; }
  void SetWantReturns(bool v) { FWantReturns = v; }
  bool WantTabs() const { return FWantTabs; }
  void SetWantTabs(bool v) { FWantTabs = v; }
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle v) { FScrollBars = v; }
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool v) { FWordWrap = v; }
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment v) { FAlignment = v; }
  // The caret as (column, line).
  TPoint CaretPos() const;

 protected:
  LRESULT NativeDlgCode() const override;
  void KeyPress(char& key) override;

 private:
  std::unique_ptr<TMemoStrings> FLines;
  bool FWantReturns = true;
  bool FWantTabs = false;
  TScrollStyle FScrollBars = ssNone;
  bool FWordWrap = true;
  TAlignment FAlignment = taLeftJustify;
};

class KV_API TMemo : public TCustomMemo {
  KV_CLASS(TMemo, TCustomMemo)

 public:
  explicit TMemo(TComponent* AOwner) : TCustomMemo(AOwner) {}
  ~TMemo() override;
};

// ---- buttons ---------------------------------------------------------------------------
// A control of the native BUTTON window class: the window keeps the pressed state and turns
// mouse and Space presses into BN_CLICKED.
class KV_API TButtonControl : public TWinControl {
  KV_CLASS(TButtonControl, TWinControl)

 public:
  explicit TButtonControl(TComponent* AOwner);
  ~TButtonControl() override;
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool v) { if (KvChange(FWordWrap, v)) Invalidate(); }
  // Whether the button is held down (by the mouse or Space).
  bool Pressed() const;
  void DefaultHandler(TMessage& m) override;
  void Dispatch(TMessage& m) override;

 protected:
  virtual bool GetChecked() const { return false; }
  virtual void SetChecked(bool v) {}
  bool ClicksDisabled() const { return FClicksDisabled; }
  void SetClicksDisabled(bool v) { FClicksDisabled = v; }
  void CreateParams(TCreateParams& params) override;
  bool NativeFocusOnClick() const override { return true; }
  // Sends the native notification (BN_CLICKED ...) to the parent, which reflects it.
  void Notify(int code);
  virtual void CNCommand(TMessage& m) {}
  // The native radio button reports a click when it gets the focus from the keyboard.
  virtual bool IsRadio() const { return false; }

 private:
  friend class KvNativeButton;
  bool FWordWrap = false;
  bool FClicksDisabled = false;
};

class KV_API TButton : public TButtonControl {
  KV_CLASS(TButton, TButtonControl)

 public:
  explicit TButton(TComponent* AOwner);
  ~TButton() override;
  bool Default() const { return FDefault; }
  void SetDefault(bool v);
  bool Cancel() const { return FCancel; }
  void SetCancel(bool v) { FCancel = v; }
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult v) { FModalResult = v; }
  // Sets the form's ModalResult to the button's, then runs OnClick.
  void Click() override;
  // Whether Enter now reaches this button (the default button, or the focused button).
  bool IsActive() const { return FActive; }
  void Dispatch(TMessage& m) override;

 protected:
  void CNCommand(TMessage& m) override;
  void CreateParams(TCreateParams& params) override;
  LRESULT NativeDlgCode() const override;
  // The raised (or pressed) face with the default outline; r becomes the inner area.
  void PaintFace(TCanvas* canvas, TRect& r);

 private:
  bool FDefault = false;
  bool FCancel = false;
  bool FActive = false;
  TModalResult FModalResult = 0;
};

class KV_API TCustomCheckBox : public TButtonControl {
  KV_CLASS(TCustomCheckBox, TButtonControl)

 public:
  explicit TCustomCheckBox(TComponent* AOwner);
  ~TCustomCheckBox() override;
  TCheckBoxState State() const { return FState; }
  // A change of state by code runs OnClick too.
  void SetState(TCheckBoxState v);
  bool Checked() const { return FState == cbChecked; }
  void SetCheckedProp(bool v) { SetState(v ? cbChecked : cbUnchecked); }
  bool AllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool v) { FAllowGrayed = v; }
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment v) { if (KvChange(FAlignment, v)) Invalidate(); }
  void Dispatch(TMessage& m) override;

 protected:
  virtual void Toggle();
  bool GetChecked() const override { return Checked(); }
  void SetChecked(bool v) override { SetCheckedProp(v); }
  void CNCommand(TMessage& m) override;
  void CreateParams(TCreateParams& params) override;
  LRESULT NativeDlgCode() const override { return DLGC_BUTTON; }

 private:
  TCheckBoxState FState = cbUnchecked;
  bool FAllowGrayed = false;
  TAlignment FAlignment = taRightJustify;
};

class KV_API TCheckBox : public TCustomCheckBox {
  KV_CLASS(TCheckBox, TCustomCheckBox)

 public:
  explicit TCheckBox(TComponent* AOwner) : TCustomCheckBox(AOwner) {}
  ~TCheckBox() override;
};

class KV_API TRadioButton : public TButtonControl {
  KV_CLASS(TRadioButton, TButtonControl)

 public:
  explicit TRadioButton(TComponent* AOwner);
  ~TRadioButton() override;
  bool Checked() const { return FChecked; }
  // Checking by code unchecks the sibling radio buttons and runs OnClick.
  void SetCheckedProp(bool v) { SetChecked(v); }
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment v) { if (KvChange(FAlignment, v)) Invalidate(); }
  void Dispatch(TMessage& m) override;

 protected:
  bool GetChecked() const override { return FChecked; }
  void SetChecked(bool v) override;
  void CNCommand(TMessage& m) override;
  void CreateParams(TCreateParams& params) override;
  LRESULT NativeDlgCode() const override { return DLGC_BUTTON | DLGC_RADIOBUTTON; }
  bool IsRadio() const override { return true; }

 private:
  bool FChecked = false;
  TAlignment FAlignment = taRightJustify;
};

// ---- group box -------------------------------------------------------------------------
class KV_API TCustomGroupBox : public TCustomControl {
  KV_CLASS(TCustomGroupBox, TCustomControl)

 public:
  explicit TCustomGroupBox(TComponent* AOwner);
  ~TCustomGroupBox() override;
  void AdjustClientRect(TRect& rect) override;
  void Dispatch(TMessage& m) override;

 protected:
  void Paint() override;
};

class KV_API TGroupBox : public TCustomGroupBox {
  KV_CLASS(TGroupBox, TCustomGroupBox)

 public:
  explicit TGroupBox(TComponent* AOwner) : TCustomGroupBox(AOwner) {}
  ~TGroupBox() override;
};

// ---- list box and combo box ------------------------------------------------------------
enum class KvItemsChange : Byte { Inserted, Deleted, Cleared };

// The item list of a native list box or combo box; it keeps the window's selection in step.
class KV_API KvControlItems : public TStringList {
  KV_CLASS(KvControlItems, TStringList)

 public:
  KvControlItems() = default;
  ~KvControlItems() override;
  // Told of each change: an item inserted or deleted at index, or all cleared.
  std::function<void(int index, KvItemsChange change)> OnItemsChanged;
  void Insert(int index, const AnsiString& s) override;
  int Add(const AnsiString& s) override;
  void Delete(int index) override;
  void Clear() override;
};

// The items, the item index, the selection and the top item live in the native list.
class KV_API TCustomListBox : public TWinControl {
  KV_CLASS(TCustomListBox, TWinControl)

 public:
  explicit TCustomListBox(TComponent* AOwner);
  ~TCustomListBox() override;
  TStrings* Items() const;
  void SetItems(TStrings* v);
  Integer ItemIndex() const;
  // Selecting by code raises no event.
  void SetItemIndex(Integer v);
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool v) { FMultiSelect = v; }
  bool ExtendedSelect() const { return FExtendedSelect; }
  void SetExtendedSelect(bool v) { FExtendedSelect = v; }
  bool Selected(Integer index) const;
  void SetSelected(Integer index, bool v);
  Integer SelCount() const;
  bool Sorted() const;
  void SetSorted(bool v);
  TListBoxStyle Style() const { return FStyle; }
  void SetStyle(TListBoxStyle v) { FStyle = v; }
  Integer ItemHeight() const;
  void SetItemHeight(Integer v) { FItemHeight = v; }
  Integer TopIndex() const;
  void SetTopIndex(Integer v);
  bool IntegralHeight() const { return FIntegralHeight; }
  void SetIntegralHeight(bool v) { FIntegralHeight = v; }
  Integer Columns() const { return FColumns; }
  void SetColumns(Integer v) { FColumns = v; }
  void Clear() { Items()->Clear(); }
  // The item at a client position (-1 when none).
  Integer ItemAtPos(TPoint pos, bool existing) const;
  TRect ItemRect(Integer index) const;
  TCanvas* Canvas();

  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;

  void Dispatch(TMessage& m) override;

 protected:
  // Draws one item: OnDrawItem for an owner-drawn list, else the standard item.
  virtual void DrawItem(Integer index, const TRect& rect, TOwnerDrawState state);
  void CreateParams(TCreateParams& params) override;
  LRESULT NativeDlgCode() const override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }
  bool NativeFocusOnClick() const override { return true; }

 private:
  friend class KvNativeListBox;
  KvNativeListBox& List() const;
  void CNCommand(TMessage& m);
  bool FMultiSelect = false;
  bool FExtendedSelect = true;
  TListBoxStyle FStyle = lbStandard;
  Integer FItemHeight = 0;
  bool FIntegralHeight = false;
  Integer FColumns = 0;
  KvPaintCanvas FCanvas;
};

class KV_API TListBox : public TCustomListBox {
  KV_CLASS(TListBox, TCustomListBox)

 public:
  explicit TListBox(TComponent* AOwner) : TCustomListBox(AOwner) {}
  ~TListBox() override;
};

// The items, the item index, the edit text with its caret and the dropped-down state live
// in the native combo box.
class KV_API TCustomComboBox : public TWinControl {
  KV_CLASS(TCustomComboBox, TWinControl)

 public:
  explicit TCustomComboBox(TComponent* AOwner);
  ~TCustomComboBox() override;
  TComboBoxStyle Style() const { return FStyle; }
  void SetStyle(TComboBoxStyle v);
  TStrings* Items() const;
  void SetItems(TStrings* v);
  Integer ItemIndex() const;
  // Selecting by code sets the text and raises no event.
  void SetItemIndex(Integer v);
  Integer DropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(Integer v) { FDropDownCount = v; }
  bool Sorted() const;
  void SetSorted(bool v);
  Integer MaxLength() const { return Buffer().MaxLength; }
  void SetMaxLength(Integer v) { EditBuffer().MaxLength = std::max(0, v); }
  TEditCharCase CharCase() const { return Buffer().CharCase; }
  void SetCharCase(TEditCharCase v) { EditBuffer().CharCase = v; }
  Integer ItemHeight() const { return FItemHeight > 0 ? FItemHeight : Font()->PixelHeight() + 3; }
  void SetItemHeight(Integer v) { FItemHeight = v; }
  bool DroppedDown() const;
  void SetDroppedDown(bool v);
  Integer SelStart() const { return Buffer().SelStart(); }
  void SetSelStart(Integer v) { EditBuffer().SetSel(v, v); }
  Integer SelLength() const { return Buffer().SelLength(); }
  void SetSelLength(Integer v) { EditBuffer().SetSel(SelStart(), SelStart() + v); }
  AnsiString SelText() const { return Buffer().SelText(); }
  void SelectAll() { EditBuffer().SelectAll(); }
  void Clear() { Items()->Clear(); SetText(""); }

  TNotifyEvent OnChange;
  TNotifyEvent OnSelect;
  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;
  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;

  void Dispatch(TMessage& m) override;

 protected:
  virtual void Change();
  virtual void Select();
  virtual void DropDown();
  virtual void CloseUp();
  void CreateParams(TCreateParams& params) override;
  LRESULT NativeDlgCode() const override { return DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL; }
  bool NativeFocusOnClick() const override { return true; }
  bool HasEdit() const { return FStyle == csDropDown || FStyle == csSimple; }
  // The native combo box's edit field.
  KvEditBuffer& EditBuffer();
  const KvEditBuffer& Buffer() const { return const_cast<TCustomComboBox*>(this)->EditBuffer(); }

 private:
  friend class KvNativeComboBox;
  KvNativeComboBox& Combo() const;
  void CNCommand(TMessage& m);
  TComboBoxStyle FStyle = csDropDown;
  Integer FDropDownCount = 8;
  Integer FItemHeight = 0;
};

class KV_API TComboBox : public TCustomComboBox {
  KV_CLASS(TComboBox, TCustomComboBox)

 public:
  explicit TComboBox(TComponent* AOwner) : TCustomComboBox(AOwner) {}
  ~TComboBox() override;
};

// The standard look of a check box (radio false) or radio button in the given state: the box
// or circle and the caption beside it, for controls of the suite that draw it themselves.
KV_API void KvPaintCheckLike(TButtonControl& button, TCanvas* canvas, bool radio, TCheckBoxState state,
                             TAlignment alignment);
