// Forms, the application object and the screen.
//
// A form is a top-level windowed control. TCustomForm(owner) prepares an empty form; the
// form's stored description (the descriptions of its class chain, ancestors first) is read
// in AfterConstruction, which then raises OnCreate. Forms are therefore made only by the
// factories, which call AfterConstruction after the constructor: NewForm<T>(owner, ...),
// CreateFormOfClass(cls, owner) and Application->CreateForm; `new` on a form class does not
// compile, and a form class must declare its own metaclass (KV_CLASS), since its class name
// names its description. A form class's own constructor runs before the description is
// read; work that needs the components belongs in an AfterConstruction override (after the
// inherited call) or in OnCreate. A form made with KvCreateNew reads no description.
//
// ShowModal runs a nested message loop until ModalResult is set. Nothing can be clicked on
// a headless desktop, so the scriptable desktop (desktop.h) answers modal forms and dialogs:
// when a modal form is shown its responders run; a modal form that is still unanswered when
// the queue runs dry raises EInvalidOperation "modal form not answered: <class>" to the
// caller of ShowModal, and never hangs.
#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/classes/compref.h"
#include "platform/ui/controls.h"

class TMonitor;

enum TCloseAction : Byte { caNone, caHide, caFree, caMinimize };
KV_ENUM(TCloseAction, caNone, caHide, caFree, caMinimize)
using TCloseEvent = KvEvent<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = KvEvent<void(TObject* Sender, bool& CanClose)>;

enum TFormStyle : Byte { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
KV_ENUM(TFormStyle, fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop)
enum TPosition : Byte {
  poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter,
  poDesktopCenter, poMainFormCenter, poOwnerFormCenter
};
KV_ENUM(TPosition, poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter,
        poDesktopCenter, poMainFormCenter, poOwnerFormCenter)
enum TWindowState : Byte { wsNormal, wsMinimized, wsMaximized };
KV_ENUM(TWindowState, wsNormal, wsMinimized, wsMaximized)
enum TBorderIcon : Byte { biSystemMenu, biMinimize, biMaximize, biHelp };
KV_ENUM(TBorderIcon, biSystemMenu, biMinimize, biMaximize, biHelp)
using TBorderIcons = TSet<TBorderIcon>;
KV_SET(TBorderIcons)
enum TDefaultMonitor : Byte { dmDesktop, dmPrimary, dmMainForm, dmActiveForm };
KV_ENUM(TDefaultMonitor, dmDesktop, dmPrimary, dmMainForm, dmActiveForm)
enum TPrintScale : Byte { poNone, poProportional, poPrintToFit };
KV_ENUM(TPrintScale, poNone, poProportional, poPrintToFit)
enum TFormStateFlag : Byte { fsCreating, fsVisible, fsShowing, fsModal, fsCreatedMDIChild, fsActivated };
using TFormState = TSet<TFormStateFlag>;

// Modal results.
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrAll = 8;
constexpr TModalResult mrNoToAll = 9;
constexpr TModalResult mrYesToAll = 10;

// Chooses the constructor of a form that reads no stored description (the class library's
// CreateNew): NewForm<TForm>(owner, KvCreateNew).
struct KvCreateNewTag {
  explicit KvCreateNewTag() = default;
};
inline constexpr KvCreateNewTag KvCreateNew{};

class TCustomForm;
template <class T, class... Args>
T* NewForm(TComponent* owner, Args&&... args);

class KV_API TCustomForm : public TWinControl {
  KV_CLASS(TCustomForm, TWinControl)

 public:
  explicit TCustomForm(TComponent* AOwner);
  // A form that reads no stored description.
  TCustomForm(TComponent* AOwner, KvCreateNewTag);
  ~TCustomForm() override;

  // Reads the stored descriptions of the class chain (once) and raises OnCreate.
  virtual void AfterConstruction();
  // Marks the form as being destroyed and raises OnDestroy, while the whole form still
  // exists (every delete of a form runs it before the destructors).
  void BeforeDestruction() override;
  bool CreatedNew() const { return FCreatedNew; }

  void Show();
  void Hide();
  void Close();
  virtual bool CloseQuery();
  virtual TModalResult ShowModal();
  // Frees the form once the messages now queued are handled (a posted CM_RELEASE).
  void Release();

  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult value) { FModalResult = value; }
  TFormState FormState() const { return FFormState; }
  bool Active() const { return FActive; }

  TWinControl* ActiveControl() const { return FActiveControl; }
  void SetActiveControl(TWinControl* control);
  // The control that has the focus inside this form (the form itself when none).
  TWinControl* FocusedControl() const { return FFocusedControl; }
  // Moves the focus to control (the class library's FocusControl).
  void FocusControl(TWinControl* control);
  // Runs the exit and enter chain for a control that got the window focus; false when a
  // focus move made by an exit or enter handler took over.
  virtual bool SetFocusedControl(TWinControl* control);
  // Forgets control as the active or focused control (it is going away or being hidden).
  void DefocusControl(TWinControl* control, bool removing);
  bool WantChildKey(TControl* child, TMessage& message) { return false; }

  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle v) { FBorderStyle = v; }
  TBorderIcons BorderIcons() const { return FBorderIcons; }
  void SetBorderIcons(TBorderIcons v) { FBorderIcons = v; }
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition v) { FPosition = v; }
  TFormStyle FormStyle() const { return FFormStyle; }
  void SetFormStyle(TFormStyle v) { FFormStyle = v; }
  TWindowState WindowState() const { return FWindowState; }
  void SetWindowState(TWindowState value);
  bool KeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool v) { FKeyPreview = v; }
  TDefaultMonitor DefaultMonitor() const { return FDefaultMonitor; }
  void SetDefaultMonitor(TDefaultMonitor v) { FDefaultMonitor = v; }
  bool Scaled() const { return FScaled; }
  void SetScaled(bool v) { FScaled = v; }
  Integer PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(Integer v) { FPixelsPerInch = v; }
  Integer TextHeight() const { return FTextHeight; }
  void SetTextHeight(Integer v) { FTextHeight = v; }
  bool OldCreateOrder() const { return FOldCreateOrder; }
  void SetOldCreateOrder(bool v) { FOldCreateOrder = v; }
  TPrintScale PrintScale() const { return FPrintScale; }
  void SetPrintScale(TPrintScale v) { FPrintScale = v; }
  bool AutoScroll() const { return FAutoScroll; }
  void SetAutoScroll(bool v) { FAutoScroll = v; }
  Integer HelpContextValue() const { return HelpContext(); }

  // Events.
  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;
  TNotifyEvent OnPaint;

  void Dispatch(TMessage& message) override;
  // The child controls, then the components without a parent (menus, lists ...).
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  bool IsShowing() const override;
  TPoint ClientOrigin() const override;
  TRect GetClientRect() const override;

 protected:
  void CreateParams(TCreateParams& params) override;
  virtual void DoCreate();
  virtual void DoDestroy();
  virtual void DoShow();
  virtual void DoHide();
  virtual void DoClose(TCloseAction& action);
  virtual void Activate();
  virtual void Deactivate();
  void PaintWindow(TCanvas* canvas) override;

  void WMClose(TMessage& m);
  void WMActivate(TMessage& m);
  void WMNextDlgCtl(TMessage& m);
  void CMRelease(TMessage& m);
  void CMDialogKeyForm(TMessage& m);
  void CMActivate(TMessage& m);
  void CMDeactivate(TMessage& m);

 private:
  friend class TScreen;
  friend class TApplication;
  // Forms are allocated only by the factories, so every form reads its description.
  static void* operator new(std::size_t size) { return TObject::operator new(size); }
  template <class T, class... Args>
  friend T* NewForm(TComponent* owner, Args&&... args);
  template <class T>
  friend constexpr TMetaClass::Factory KvFactoryFor();

  void SetActive(bool active);
  void PlaceOnScreen();
  void CloseModal();

  // Guarded: cleared when the control is freed, whatever path frees it.
  KvComponentRef<TWinControl> FActiveControl;
  KvComponentRef<TWinControl> FFocusedControl;
  Integer FFocusCount = 0;
  TModalResult FModalResult = mrNone;
  TFormState FFormState;
  bool FActive = false;
  bool FCreatedNew = false;
  bool FConstructed = false;
  bool FReleased = false;
  bool FDestroyRaised = false;
  TFormBorderStyle FBorderStyle = bsSizeable;
  TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
  TPosition FPosition = poDefaultPosOnly;
  TFormStyle FFormStyle = fsNormal;
  TWindowState FWindowState = wsNormal;
  bool FKeyPreview = false;
  TDefaultMonitor FDefaultMonitor = dmActiveForm;
  bool FScaled = true;
  Integer FPixelsPerInch = 96;
  Integer FTextHeight = 13;
  bool FOldCreateOrder = false;
  TPrintScale FPrintScale = poProportional;
  bool FAutoScroll = true;
  KvComponentRef<TCustomForm> FPreviousActive;
};

class KV_API TForm : public TCustomForm {
  KV_CLASS(TForm, TCustomForm)

 public:
  explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
  TForm(TComponent* AOwner, KvCreateNewTag tag) : TCustomForm(AOwner, tag) {}
  ~TForm() override;
};

using TFormClass = TClass;

// Creates a form of class T with the constructor taking (owner, args...) and reads its
// description; a form whose description fails to read is freed and the error passed on.
template <class T, class... Args>
T* NewForm(TComponent* owner, Args&&... args) {
  static_assert(std::is_base_of_v<TCustomForm, T>, "NewForm makes forms");
  static_assert(KvDeclaresOwnClass<T>,
                "a form class declares its own KV_CLASS: without it, it answers its parent's "
                "class and reads its parent's description");
  auto* f = new T(owner, std::forward<Args>(args)...);
  try {
    f->AfterConstruction();
  } catch (...) {
    delete f;
    throw;
  }
  return f;
}
// Creates a form of a registered class and reads its description.
KV_API TCustomForm* CreateFormOfClass(TClass formClass, TComponent* owner);
// Brings the top-level window of wnd to the foreground: its form becomes the active form and
// its active control takes the keyboard focus. False when wnd names no visible, enabled form.
KV_API bool SetForegroundWindow(HWND wnd);

// ---- the screen --------------------------------------------------------------------
class KV_API TScreen : public TComponent {
  KV_CLASS(TScreen, TComponent)

 public:
  explicit TScreen(TComponent* AOwner);
  ~TScreen() override;

  Integer FormCount() const { return static_cast<Integer>(FForms.size()); }
  TCustomForm* Forms(Integer index) const { return FForms.at(static_cast<std::size_t>(index)); }
  TCustomForm* ActiveForm() const { return FActiveForm; }
  TCustomForm* ActiveCustomForm() const { return FActiveForm; }
  TWinControl* ActiveControl() const { return FActiveControl; }
  TCustomForm* FocusedForm() const { return FFocusedForm; }
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor value);
  Integer Width() const { return FWidth; }
  Integer Height() const { return FHeight; }
  void SetSize(Integer width, Integer height) { FWidth = width; FHeight = height; }
  Integer DesktopWidth() const { return FWidth; }
  Integer DesktopHeight() const { return FHeight; }
  Integer PixelsPerInch() const { return 96; }
  // The fonts of icon titles, hints and menus, shared by every window.
  TFont* IconFont() const { return FIconFont.get(); }
  TFont* HintFont() const { return FHintFont.get(); }
  TFont* MenuFont() const { return FMenuFont.get(); }
  // Every cursor the screen has shown, in order (tests read it).
  const std::vector<TCursor>& CursorLog() const { return FCursorLog; }

  TNotifyEvent OnActiveFormChange;
  TNotifyEvent OnActiveControlChange;

 private:
  friend class TCustomForm;
  void AddForm(TCustomForm* form);
  void RemoveForm(TCustomForm* form);
  std::vector<TCustomForm*> FForms;
  KvComponentRef<TCustomForm> FActiveForm;
  KvComponentRef<TCustomForm> FFocusedForm;
  KvComponentRef<TWinControl> FActiveControl;
  TCursor FCursor = crDefault;
  Integer FWidth = 1024;
  Integer FHeight = 768;
  std::vector<TCursor> FCursorLog;
  std::unique_ptr<TFont> FIconFont = std::make_unique<TFont>();
  std::unique_ptr<TFont> FHintFont = std::make_unique<TFont>();
  std::unique_ptr<TFont> FMenuFont = std::make_unique<TFont>();
};

// ---- the application --------------------------------------------------------------
using TMessageEvent = KvEvent<void(TMsg& Msg, bool& Handled)>;
using TExceptionEvent = KvEvent<void(TObject* Sender, Exception* E)>;

class KV_API TApplication : public TComponent {
  KV_CLASS(TApplication, TComponent)

 public:
  explicit TApplication(TComponent* AOwner);
  ~TApplication() override;

  TCustomForm* MainForm() const { return FMainForm; }
  void SetMainForm(TCustomForm* form) { FMainForm = form; }
  const AnsiString& Title() const { return FTitle; }
  void SetTitle(const AnsiString& v) { FTitle = v; }
  const AnsiString& ExeName() const { return FExeName; }
  void SetExeName(const AnsiString& v) { FExeName = v; }
  const AnsiString& HelpFile() const { return FHelpFile; }
  void SetHelpFile(const AnsiString& v) { FHelpFile = v; }
  // The application's hidden window (owner of top-level windows and of the clipboard).
  HWND Handle();
  Integer HintHidePause() const { return FHintHidePause; }
  void SetHintHidePause(Integer v) { FHintHidePause = v; }
  Integer HintPause() const { return FHintPause; }
  void SetHintPause(Integer v) { FHintPause = v; }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool v) { FShowHint = v; }
  bool Terminated() const { return FTerminated; }
  bool Active() const { return true; }

  // Handles every message now queued (and those they post), then returns.
  void ProcessMessages();
  // Handles one message; false when the queue was empty.
  bool HandleMessage();
  // Handles messages until the queue is empty; at most maxMessages (a guard against a
  // message that keeps posting itself). Returns the number handled.
  Integer PumpUntilIdle(Integer maxMessages = 100000);
  void Terminate();
  // Clears Terminated (tests that run several loops).
  void ResetTerminated() { FTerminated = false; }
  // Runs the main loop until Terminate or until the main form is closed; headless it also
  // stops when nothing is left to do.
  void Run();
  // Creates a form of the class, stores it in *reference and makes the first one the main
  // form.
  void CreateForm(TClass formClass, void* reference);
  template <class T>
  void CreateForm(T*& reference) {
    reference = NewForm<T>(this);
    if (!FMainForm) FMainForm = reference;
  }

  // A message box (MB_* flags, ID* result) through the scriptable desktop.
  Integer MessageBox(const AnsiString& text, const AnsiString& caption, Integer flags = 0);
  // Runs OnException or shows the exception; EAbort is silent.
  void HandleException(TObject* sender);
  void ShowException(Exception* e);
  void CancelHint() { ++FCancelHintCount; }
  Integer CancelHintCount() const { return FCancelHintCount; }
  void BringToFront() {}
  void Minimize() {}
  void Restore() {}

  TMessageEvent OnMessage;
  TExceptionEvent OnException;
  TNotifyEvent OnIdle;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;

 private:
  bool ProcessMessage(TMsg& msg);
  bool IsKeyMsg(TMsg& msg);
  KvComponentRef<TCustomForm> FMainForm;
  AnsiString FTitle;
  AnsiString FExeName;
  AnsiString FHelpFile;
  HWND FHandle = 0;
  Integer FHintHidePause = 2500;
  Integer FHintPause = 500;
  bool FShowHint = true;
  bool FTerminated = false;
  Integer FCancelHintCount = 0;
};

// The one application and screen of the process.
extern KV_API TApplication* Application;
extern KV_API TScreen* Screen;

KV_DECLARE_EXCEPTION(EModalNotAnswered, EInvalidOperation);
