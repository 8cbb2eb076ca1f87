// Controls: TControl, TWinControl, TGraphicControl, TCustomControl.
//
// The headless windowing core. A windowed control (TWinControl) gets an integer window
// handle on first use (HandleNeeded); SendMessage(handle, ...) reaches its window procedure.
// Every control has a window procedure (WindowProc, by default WndProc) that pre-processes
// mouse and key messages and hands each message to Dispatch, which finds the handler by
// message number. A class adds handlers by overriding Dispatch: it switches on the message
// number, calls its handler (which calls the parent class's Dispatch to reach the
// ancestor's handler) and hands every other message to the parent class's Dispatch, as
// TCustomEdit::Dispatch does.
//
// A message no class handles reaches DefaultHandler: for a windowed control, the default
// window procedure of the native window class its CreateParams names (nativewnd.h: an edit
// inserts typed characters, a button reports its click ...), then the common default (a
// click focuses a control whose window takes the focus on a press).
//
// Focus follows the class library: the form's ActiveControl is set to the new control before
// the old control's exit events run; CM_EXIT goes to the old control and each container that
// does not hold the new one (innermost first), CM_ENTER to the new containers (outermost
// first) and the new control; a focus move made inside an exit handler is honoured and ends
// the outer move. Graphic controls never take the focus.
//
// Painting: Invalidate counts (InvalidateCount) and marks the control; Repaint and Update
// paint at once on the control's canvas (PaintCount counts). PaintTo paints a control and
// its children on any canvas, for example a bitmap that is then written as a PNG.
#pragma once

#include <cstdint>

#include <memory>
#include <vector>

#include "platform/classes/classes.h"
#include "platform/classes/compref.h"
#include "platform/classes/typinfo.h"
#include "platform/graphics/graphics.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/keys.h"
#include "platform/ui/messages.h"
#include "platform/ui/nativewnd.h"

class TControl;
class TWinControl;
class TCustomForm;
class TPopupMenu;
class TDragObject;
class TDragDockObject;
class TControlCanvas;

// ---- enumerations and sets -----------------------------------------------------------
enum TAlign : Byte { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
KV_ENUM(TAlign, alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom)

enum TAnchorKind : Byte { akLeft, akTop, akRight, akBottom };
KV_ENUM(TAnchorKind, akLeft, akTop, akRight, akBottom)
using TAnchors = TSet<TAnchorKind>;
KV_SET(TAnchors)

enum TAlignment : Byte { taLeftJustify, taRightJustify, taCenter };
KV_ENUM(TAlignment, taLeftJustify, taRightJustify, taCenter)

enum TBiDiMode : Byte { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
KV_ENUM(TBiDiMode, bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly)

enum TMouseButton : Byte { mbLeft, mbRight, mbMiddle };
KV_ENUM(TMouseButton, mbLeft, mbRight, mbMiddle)

enum TDragMode : Byte { dmManual, dmAutomatic };
KV_ENUM(TDragMode, dmManual, dmAutomatic)
enum TDragKind : Byte { dkDrag, dkDock };
KV_ENUM(TDragKind, dkDrag, dkDock)
enum TDragState : Byte { dsDragEnter, dsDragLeave, dsDragMove };
KV_ENUM(TDragState, dsDragEnter, dsDragLeave, dsDragMove)

// The border of a form; a control's border style is the subset bsNone..bsSingle
// (declared type name TBorderStyle).
enum TFormBorderStyle : Byte { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
KV_ENUM(TFormBorderStyle, bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin)
using TBorderStyle = TFormBorderStyle;

enum TBevelCut : Byte { bvNone, bvLowered, bvRaised, bvSpace };
KV_ENUM(TBevelCut, bvNone, bvLowered, bvRaised, bvSpace)

enum TImeMode : Byte { imDisable, imClose, imOpen, imDontCare, imSAlpha, imAlpha, imHira, imSKata, imKata, imChinese, imSHanguel, imHanguel };
KV_ENUM(TImeMode, imDisable, imClose, imOpen, imDontCare, imSAlpha, imAlpha, imHira, imSKata, imKata, imChinese, imSHanguel, imHanguel)

// Control style flags (ControlStyle).
enum TControlStyleFlag : Byte {
  csAcceptsControls, csCaptureMouse, csDesignInteractive, csClickEvents, csFramed,
  csSetCaption, csOpaque, csDoubleClicks, csFixedWidth, csFixedHeight, csNoDesignVisible,
  csReplicatable, csNoStdEvents, csDisplayDragImage, csReflector, csActionClient, csMenuEvents
};
using TControlStyle = TSet<TControlStyleFlag>;

// Control state flags (ControlState).
enum TControlStateFlag : Byte {
  csLButtonDown, csClicked, csPalette, csReadingState, csAlignmentNeeded, csFocusing,
  csCreating, csPaintCopy, csCustomPaint, csDestroyingHandle, csDocking
};
using TControlState = TSet<TControlStateFlag>;

// Cursors.
using TCursor = Smallint;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSize = -22;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

using TCaption = AnsiString;
using TTabOrder = Smallint;
using TModalResult = Integer;

// ---- events --------------------------------------------------------------------------
using TKeyEvent = KvEvent<void(TObject* Sender, Word& Key, TShiftState Shift)>;
using TKeyPressEvent = KvEvent<void(TObject* Sender, char& Key)>;
using TMouseEvent = KvEvent<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = KvEvent<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TContextPopupEvent = KvEvent<void(TObject* Sender, TPoint MousePos, bool& Handled)>;
using TDragDropEvent = KvEvent<void(TObject* Sender, TObject* Source, int X, int Y)>;
using TDragOverEvent = KvEvent<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TEndDragEvent = KvEvent<void(TObject* Sender, TObject* Target, int X, int Y)>;
using TStartDragEvent = KvEvent<void(TObject* Sender, TDragObject*& DragObject)>;
using TStartDockEvent = KvEvent<void(TObject* Sender, TDragDockObject*& DragObject)>;
using TDockDropEvent = KvEvent<void(TObject* Sender, TDragDockObject* Source, int X, int Y)>;
using TDockOverEvent = KvEvent<void(TObject* Sender, TDragDockObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TGetSiteInfoEvent = KvEvent<void(TObject* Sender, TControl* DockClient, TRect& InfluenceRect, TPoint MousePos, bool& CanDock)>;
using TUnDockEvent = KvEvent<void(TObject* Sender, TControl* Client, TWinControl* NewTarget, bool& Allow)>;
using TCanResizeEvent = KvEvent<void(TObject* Sender, int& NewWidth, int& NewHeight, bool& Resize)>;

// The window procedure of a control (WindowProc): by default the control's WndProc.
using TWndMethod = std::function<void(TMessage&)>;

// The window creation parameters a windowed control hands to the window system.
struct TCreateParams {
  AnsiString Caption;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  Integer X = 0, Y = 0, Width = 0, Height = 0;
  HWND WndParent = 0;
  AnsiString WinClassName;  // the native class: "EDIT", "BUTTON", "LISTBOX", "COMBOBOX" ...
  DWORD WindowClassStyle = 0;
};

// Window style bits the layer keeps (GetWindowLong(GWL_STYLE) answers them).
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_UPPERCASE = 0x0008;
constexpr DWORD ES_LOWERCASE = 0x0010;
constexpr DWORD ES_PASSWORD = 0x0020;
constexpr DWORD ES_AUTOVSCROLL = 0x0040;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_NOHIDESEL = 0x0100;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_WANTRETURN = 0x1000;
constexpr DWORD BS_PUSHBUTTON = 0x0000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
constexpr DWORD BS_CHECKBOX = 0x0002;
constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
constexpr DWORD BS_RADIOBUTTON = 0x0004;
constexpr DWORD BS_3STATE = 0x0005;
constexpr DWORD BS_AUTO3STATE = 0x0006;
constexpr DWORD BS_GROUPBOX = 0x0007;
constexpr DWORD BS_AUTORADIOBUTTON = 0x0009;
constexpr DWORD BS_OWNERDRAW = 0x000B;
constexpr DWORD BS_LEFTTEXT = 0x0020;
constexpr DWORD CS_SAVEBITS = 0x0800;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
KV_API Integer GetWindowLong(HWND wnd, int index);

// Size limits of a control (stored as Constraints.MinWidth ...; 0 means no limit).
class KV_API TSizeConstraints : public TPersistent {
  KV_CLASS(TSizeConstraints, TPersistent)

 public:
  TSizeConstraints() = default;
  ~TSizeConstraints() override;
  void Assign(TPersistent* source) override;
  Integer MaxHeight = 0;
  Integer MaxWidth = 0;
  Integer MinHeight = 0;
  Integer MinWidth = 0;
};

// ---- TControl ------------------------------------------------------------------------
// Counts what may change how controls look: every invalidation and every message a control
// receives. A display presents a form again only when it moved since the form's last picture.
KV_API std::uint64_t KvLookChanges() noexcept;

class KV_API TControl : public TComponent {
  KV_CLASS(TControl, TComponent)

 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  // Bounds (parent client coordinates).
  Integer Left() const { return FLeft; }
  Integer Top() const { return FTop; }
  Integer Width() const { return FWidth; }
  Integer Height() const { return FHeight; }
  void SetLeft(Integer v) { SetBounds(v, FTop, FWidth, FHeight); }
  void SetTop(Integer v) { SetBounds(FLeft, v, FWidth, FHeight); }
  void SetWidth(Integer v) { SetBounds(FLeft, FTop, v, FHeight); }
  void SetHeight(Integer v) { SetBounds(FLeft, FTop, FWidth, v); }
  virtual void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight);
  TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
  void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
  virtual TRect GetClientRect() const;
  TRect ClientRect() const { return GetClientRect(); }
  Integer ClientWidth() const { return GetClientRect().Width(); }
  Integer ClientHeight() const { return GetClientRect().Height(); }
  void SetClientWidth(Integer v);
  void SetClientHeight(Integer v);
  // The screen position of the client area's top-left corner.
  virtual TPoint ClientOrigin() const;
  TPoint ClientToScreen(TPoint p) const;
  TPoint ScreenToClient(TPoint p) const;

  // Parent.
  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* AParent);
  // The form's reader sets the parent through this.
  void SetParentComponent(TComponent* value) override;
  TComponent* GetParentComponent() const override;
  bool HasParent() const override { return true; }

  // Z-order among the parent's controls of the same kind.
  void BringToFront();
  void SendToBack();

  bool Visible() const { return FVisible; }
  void SetVisible(bool value);
  void Show();
  void Hide();
  // Visible, and every parent visible (up to a parentless control).
  virtual bool IsShowing() const;
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool value);

  // Caption and Text are the same text (WM_SETTEXT / WM_GETTEXT, CM_TEXTCHANGED).
  AnsiString Caption() const { return GetText(); }
  void SetCaption(const AnsiString& v) { SetText(v); }
  AnsiString Text() const { return GetText(); }
  void SetTextProp(const AnsiString& v) { SetText(v); }
  virtual AnsiString GetText() const;
  virtual void SetText(const AnsiString& value);
  Integer GetTextLen() const { return static_cast<Integer>(GetText().size()); }

  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* value);
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool value);
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool value);
  bool Ctl3D() const { return FCtl3D; }
  void SetCtl3D(bool value);
  bool ParentCtl3D() const { return FParentCtl3D; }
  void SetParentCtl3D(bool value);
  TBiDiMode BiDiMode() const { return FBiDiMode; }
  void SetBiDiMode(TBiDiMode v) { FBiDiMode = v; }
  bool ParentBiDiMode() const { return FParentBiDiMode; }
  void SetParentBiDiMode(bool v) { FParentBiDiMode = v; }
  bool UseRightToLeftAlignment() const { return false; }
  bool UseRightToLeftReading() const { return false; }

  const AnsiString& Hint() const { return FHint; }
  void SetHint(const AnsiString& v) { FHint = v; }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool value);
  bool ParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool value);
  // The pop-up menu (menus.h); cleared when the menu is freed.
  TPopupMenu* PopupMenu() const;
  void SetPopupMenu(TPopupMenu* value);
  // The same reference as a component, for the published property: a component that is
  // no pop-up menu is refused (the reference is cleared).
  TComponent* PopupMenuComponent() const;
  void SetPopupMenuComponent(TComponent* value);
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor value);
  Integer HelpContext() const { return FHelpContext; }
  void SetHelpContext(Integer v) { FHelpContext = v; }
  TDragMode DragMode() const { return FDragMode; }
  void SetDragMode(TDragMode v) { FDragMode = v; }
  TDragKind DragKind() const { return FDragKind; }
  void SetDragKind(TDragKind v) { FDragKind = v; }
  TCursor DragCursor() const { return FDragCursor; }
  void SetDragCursor(TCursor v) { FDragCursor = v; }

  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign value);
  TSizeConstraints* Constraints() const { return FConstraints.get(); }
  void SetConstraints(TSizeConstraints* value) { if (value) FConstraints->Assign(value); }
  // The action link of the class library: kept as a reference only, cleared when the
  // action is freed.
  TComponent* Action() const { return FAction; }
  void SetAction(TComponent* value);
  TAnchors Anchors() const { return FAnchors; }
  void SetAnchors(TAnchors v) { FAnchors = v; }

  TControlStyle ControlStyle() const { return FControlStyle; }
  void SetControlStyle(TControlStyle v) { FControlStyle = v; }
  TControlState ControlState() const { return FControlState; }
  void SetControlState(TControlState v) { FControlState = v; }

  // Messages.
  TWndMethod WindowProc;
  virtual void WndProc(TMessage& message);
  // Finds the handler of the message's number (see the top of this file).
  virtual void Dispatch(TMessage& message);
  virtual void DefaultHandler(TMessage& message);
  LRESULT Perform(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);

  // Painting and repaint accounting.
  virtual void Invalidate();
  virtual void Update();
  virtual void Repaint();
  void Refresh() { Repaint(); }
  Integer InvalidateCount() const { return FInvalidateCount; }
  Integer PaintCount() const { return FPaintCount; }
  bool NeedsPaint() const { return FNeedsPaint; }
  // Paints this control (and, for a windowed control, its children) on canvas with the
  // control's top-left corner at (x, y).
  virtual void PaintTo(TCanvas* canvas, Integer x, Integer y);

  // Mouse capture (while a button is held on a csCaptureMouse control).
  bool MouseCapture() const;
  void SetMouseCapture(bool value);

  // User actions the control reacts to.
  virtual void Click();
  virtual void DblClick();
  bool Dragging() const { return false; }
  bool Focused() const;
  virtual bool CanFocus() const { return false; }

  // Events.
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TNotifyEvent OnResize;
  TContextPopupEvent OnContextPopup;
  TDragDropEvent OnDragDrop;
  TDragOverEvent OnDragOver;
  TEndDragEvent OnEndDrag;
  TStartDragEvent OnStartDrag;
  TEndDragEvent OnEndDock;
  TStartDockEvent OnStartDock;
  TCanResizeEvent OnCanResize;

  void Loaded() override;

 protected:
  virtual void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y);
  virtual void MouseMove(TShiftState shift, Integer x, Integer y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y);
  virtual void Resize();
  virtual void Changed();  // CM_CHANGED to the parent
  virtual void VisibleChanging() {}
  // Paint this control on canvas in its own coordinates (the standard look of its class).
  virtual void PaintOn(TCanvas* canvas) {}
  // The parent should realign after a change of this control's bounds or visibility.
  void RequestAlign();
  virtual void UpdateBoundsRect(const TRect& r);
  void SendCancelMode(TControl* sender);
  void FontChanged(TObject* sender);

  // Handlers of TControl.
  void WMLButtonDown(TMessage& m);
  void WMLButtonUp(TMessage& m);
  void WMLButtonDblClk(TMessage& m);
  void WMRButtonDown(TMessage& m);
  void WMRButtonUp(TMessage& m);
  void WMMouseMove(TMessage& m);
  void WMCancelMode(TMessage& m);
  void CMEnabledChanged(TMessage& m);
  void CMVisibleChanged(TMessage& m);
  void CMFontChanged(TMessage& m);
  void CMColorChanged(TMessage& m);
  void CMParentFontChanged(TMessage& m);
  void CMParentColorChanged(TMessage& m);
  void CMParentShowHintChanged(TMessage& m);
  void CMParentCtl3DChanged(TMessage& m);
  void CMTextChanged(TMessage& m);
  void CMHitTest(TMessage& m);
  void CMMouseEnter(TMessage& m);
  void CMMouseLeave(TMessage& m);

  AnsiString FText;
  bool FIsDestroying = false;

 private:
  friend class TWinControl;
  void DoMouseDown(TMessage& m, TMouseButton button, TShiftState shift);
  void DoMouseUp(TMessage& m, TMouseButton button);
  void ApplyParentFont();
  void ApplyParentColor();

  TWinControl* FParent = nullptr;
  Integer FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
  bool FVisible = true;
  bool FEnabled = true;
  std::unique_ptr<TFont> FFont;
  bool FParentFont = true;
  bool FUpdatingParentFont = false;
  TColor FColor = clWindow;
  bool FParentColor = true;
  bool FCtl3D = true;
  bool FParentCtl3D = true;
  TBiDiMode FBiDiMode = bdLeftToRight;
  bool FParentBiDiMode = true;
  AnsiString FHint;
  bool FShowHint = false;
  bool FParentShowHint = true;
  KvComponentRef<TPopupMenu> FPopupMenu{this};
  TCursor FCursor = crDefault;
  TCursor FDragCursor = crDrag;
  Integer FHelpContext = 0;
  TDragMode FDragMode = dmManual;
  TDragKind FDragKind = dkDrag;
  TAlign FAlign = alNone;
  TAnchors FAnchors{akLeft, akTop};
  std::unique_ptr<TSizeConstraints> FConstraints;
  KvComponentRef<TComponent> FAction{this};
  TControlStyle FControlStyle;
  TControlState FControlState;
  Integer FInvalidateCount = 0;
  Integer FPaintCount = 0;
  bool FNeedsPaint = false;
};

// ---- TWinControl ---------------------------------------------------------------------
class KV_API TWinControl : public TControl {
  KV_CLASS(TWinControl, TControl)

 public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;

  // Children: graphic controls first, then windowed ones (each in z-order, bottom first).
  Integer ControlCount() const { return static_cast<Integer>(FControls.size() + FWinControls.size()); }
  TControl* Controls(Integer index) const;
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  bool ContainsControl(const TControl* control) const;
  // The child control at a client position (graphic controls first in reverse z-order is
  // what the mouse reaches: windowed children above graphic ones).
  TControl* ControlAtPos(TPoint pos, bool allowDisabled, bool allowWinControls = false) const;
  // Sends the message to every child control.
  void Broadcast(TMessage& message);
  // Children that carry Showing (windowed) controls: the list of windowed children.
  const std::vector<TWinControl*>& WinControls() const { return FWinControls; }

  // The window handle.
  HWND Handle();
  HWND HandleOrZero() const { return FHandle; }
  bool HandleAllocated() const { return FHandle != 0; }
  void HandleNeeded();
  HWND ParentWindow() const { return FParentWindow; }
  void SetParentWindow(HWND wnd) { FParentWindow = wnd; }
  void RecreateWnd();
  // Returns the style bits the window was created with (GetWindowLong(GWL_STYLE)).
  DWORD WindowStyle() const { return FWindowStyle; }
  DWORD WindowExStyle() const { return FWindowExStyle; }
  const AnsiString& WindowClassName() const { return FWinClassName; }
  // The control of a window handle (nullptr when the handle names no control).
  static TWinControl* FindControl(HWND wnd);
  // The native window class the control's CreateParams names (nullptr when none is
  // registered) and its window object, made on first need and kept for the control's life,
  // handle or not (see nativewnd.h).
  const KvNativeClass* NativeClass();
  KvNativeWindow* NativeWindow();
  KvNativeWindow* ExistingNativeWindow() const { return FNative.get(); }
  // The window object as the class the control needs (a standard control's own window
  // class); EInvalidOperation when the registered class gives another.
  template <class W>
  W& NativeWindowOf() {
    auto* window = dynamic_cast<W*>(NativeWindow());
    if (!window) throw EInvalidOperation("Control '" + Name() + "' has no window of its class");
    return *window;
  }

  // Focus.
  bool CanFocus() const override;
  bool Focused() const;
  virtual void SetFocus();
  TWinControl* FindNextControl(TWinControl* current, bool goForward, bool checkTabStop,
                               bool checkParent) const;
  void SelectNext(TWinControl* current, bool goForward, bool checkTabStop);
  void SelectFirst();
  // The windowed children in tab order, recursively (each container followed by its
  // children), as the focus walks them.
  void GetTabOrderList(std::vector<TWinControl*>& list) const;
  TTabOrder TabOrder() const;
  void SetTabOrder(TTabOrder value);
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool value);

  // Realignment of children by Align.
  void DisableAlign() { ++FAlignLevel; }
  void EnableAlign();
  void Realign();
  virtual void AlignControls(TControl* control, TRect& rect);
  virtual void AdjustClientRect(TRect& rect) {}

  TBrush* Brush() const { return FBrush.get(); }
  bool DoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool v) { FDoubleBuffered = v; }
  TImeMode ImeMode() const { return FImeMode; }
  void SetImeMode(TImeMode v) { FImeMode = v; }
  const AnsiString& ImeName() const { return FImeName; }
  void SetImeName(const AnsiString& v) { FImeName = v; }

  void PaintTo(TCanvas* canvas, Integer x, Integer y) override;
  void Repaint() override;
  void Update() override;
  // The child controls the root owns, in z-order (what a form description stores).
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  void SetParent(TWinControl* AParent) override;
  void Dispatch(TMessage& message) override;
  void DefaultHandler(TMessage& message) override;
  void WndProc(TMessage& message) override;
  void Loaded() override;
  bool IsShowing() const override;
  void Invalidate() override;

  // Events.
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyPressEvent OnKeyPress;
  TKeyEvent OnKeyUp;
  TDockDropEvent OnDockDrop;
  TDockOverEvent OnDockOver;
  TGetSiteInfoEvent OnGetSiteInfo;
  TUnDockEvent OnUnDock;

  // Keyboard handling of a key message (form preview, then this control's own event);
  // true when the key was consumed.
  bool DoKeyDown(TMessage& message);
  bool DoKeyPress(TMessage& message);
  bool DoKeyUp(TMessage& message);

 protected:
  virtual void CreateParams(TCreateParams& params);
  virtual void CreateWnd();
  virtual void DestroyWnd();
  virtual void CreateHandle();
  void DestroyHandle();
  virtual void DoEnter();
  virtual void DoExit();
  virtual void KeyDown(Word& key, TShiftState shift);
  virtual void KeyUp(Word& key, TShiftState shift);
  virtual void KeyPress(char& key);
  // Paints the background and the control's own look, then the graphic children.
  virtual void PaintWindow(TCanvas* canvas);
  // The standard look: the native class's painter.
  void PaintOn(TCanvas* canvas) override;
  // The control's window keeps state from the control's start (an edit's text, a list's
  // items): its window object is made by the first message, handle or not.
  void NativeStateFromStart() { FNativeFromStart = true; }
  void PaintControls(TCanvas* canvas, Integer x, Integer y);
  // The native window's answer to WM_GETDLGCODE (0 for a plain window).
  virtual LRESULT NativeDlgCode() const { return 0; }
  // True when the native window of this class takes the focus on a mouse press.
  virtual bool NativeFocusOnClick() const { return false; }
  // The keys and characters the control's window class takes when its window object leaves
  // them (an edit's editing keys; the common controls' own keys): true when consumed.
  virtual bool NativeKeyDown(Word key, TShiftState shift) { return false; }
  virtual void NativeChar(char key) {}

  // Handlers of TWinControl.
  void WMSetFocus(TMessage& m);
  void WMKillFocus(TMessage& m);
  void WMKeyDown(TMessage& m);
  void WMKeyUp(TMessage& m);
  void WMChar(TMessage& m);
  void WMSysKeyDown(TMessage& m);
  void WMSysChar(TMessage& m);
  void CNKeyDown(TMessage& m);
  void CNChar(TMessage& m);
  void WMCommand(TMessage& m);
  void WMSize(TMessage& m);
  void WMSetText(TMessage& m);
  void CMEnter(TMessage& m);
  void CMExit(TMessage& m);
  void CMDialogKey(TMessage& m);
  void CMDialogChar(TMessage& m);
  void CMFontChangedWin(TMessage& m);
  void CMColorChangedWin(TMessage& m);
  void CMShowHintChanged(TMessage& m);
  void CMEnabledChangedWin(TMessage& m);
  void CMVisibleChangedWin(TMessage& m);
  void CMShowingChanged(TMessage& m);


 private:
  friend class TControl;
  friend class TCustomForm;
  void AlignChildren();
  void UpdateTabOrderOnInsert(TWinControl* control);

  std::vector<TControl*> FControls;       // graphic children
  std::vector<TWinControl*> FWinControls;  // windowed children, z-order
  std::vector<TWinControl*> FTabList;      // windowed children in tab order
  HWND FHandle = 0;
  HWND FParentWindow = 0;
  DWORD FWindowStyle = 0;
  DWORD FWindowExStyle = 0;
  AnsiString FWinClassName;
  bool FTabStop = false;
  TTabOrder FLoadTabOrder = -1;
  Integer FAlignLevel = 0;
  bool FAligning = false;
  std::unique_ptr<TBrush> FBrush;
  bool FDoubleBuffered = false;
  TImeMode FImeMode = imDontCare;
  AnsiString FImeName;
  const KvNativeClass* FNativeClass = nullptr;
  bool FNativeLooked = false;
  bool FNativeFromStart = false;
  std::unique_ptr<KvNativeWindow> FNative;
};

// A canvas bound to a control: its font is the control's font when it paints.
class KV_API TControlCanvas : public TCanvas {
  KV_CLASS(TControlCanvas, TCanvas)

 public:
  TControlCanvas();
  ~TControlCanvas() override;
  TControl* Control() const { return FControl; }
  void SetControl(TControl* c) { FControl = c; }

 private:
  TControl* FControl = nullptr;
};

// The canvas a control paints on: its own control canvas, or, while PaintTo draws it, the
// canvas it is drawn on.
class KV_API KvPaintCanvas {
 public:
  TCanvas* Get(TControl* owner);
  // Runs paint with target as the canvas.
  template <class F>
  void PaintOn(TCanvas* target, F&& paint) {
    TCanvas* saved = FTarget;
    FTarget = target;
    try {
      paint();
    } catch (...) {
      FTarget = saved;
      throw;
    }
    FTarget = saved;
  }

 private:
  std::unique_ptr<TControlCanvas> FOwn;
  TCanvas* FTarget = nullptr;
};

// ---- TGraphicControl: a control without a window, painted by its parent -------------
class KV_API TGraphicControl : public TControl {
  KV_CLASS(TGraphicControl, TControl)

 public:
  explicit TGraphicControl(TComponent* AOwner);
  ~TGraphicControl() override;
  TCanvas* Canvas();
  void Repaint() override;

 protected:
  virtual void Paint() {}
  void PaintOn(TCanvas* canvas) override;

 private:
  KvPaintCanvas FCanvas;
};

// ---- TCustomControl: a windowed control that paints itself -------------------------
class KV_API TCustomControl : public TWinControl {
  KV_CLASS(TCustomControl, TWinControl)

 public:
  explicit TCustomControl(TComponent* AOwner);
  ~TCustomControl() override;
  TCanvas* Canvas();
  // Paints at once on the control's canvas (its drawing of the last paint stays readable).
  void Repaint() override;

 protected:
  virtual void Paint() {}
  void PaintWindow(TCanvas* canvas) override;

 private:
  KvPaintCanvas FCanvas;
};

// The form that holds a control (nullptr when none).
KV_API TCustomForm* GetParentForm(const TControl* control);
// The control of a window handle.
inline TWinControl* FindControl(HWND wnd) { return TWinControl::FindControl(wnd); }
// The mouse-capture control (windowed or graphic).
KV_API TControl* GetCaptureControl();
KV_API void SetCaptureControl(TControl* control);
// Whether a caption's "&x" accelerator is the character key (ignoring case).
KV_API bool IsAccel(Word key, const AnsiString& caption);
// The caption without "&" accelerator marks ("&&" stays one "&").
KV_API AnsiString StripHotkey(const AnsiString& caption);

KV_DECLARE_EXCEPTION(EInvalidControlOperation, EInvalidOperation);

// The message of SetFocus on a control that cannot take the focus.
inline constexpr const char* SCannotFocus = "Cannot focus a disabled or invisible window";
inline constexpr const char* SParentRequired = "Control '%s' has no parent window";
