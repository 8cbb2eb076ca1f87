// Forms, the screen and the application object.
#include "platform/ui/forms.h"

#include <algorithm>
#include <list>
#include <cstring>

#include "platform/classes/resources.h"
#include "platform/ui/desktop.h"
#include "platform/ui/publish.h"

// Runs the life of a form from creation to release, along with the screen's form list and the
// application's message loop. A form registers with Screen when constructed, loads its stored
// description and fires OnCreate in AfterConstruction, and then reacts to messages that reach
// Dispatch. Activation and focus are shared state: SetActive picks the active form,
// SetFocusedControl walks the enter and exit chain, and both update fields in Screen. ShowModal
// runs its own loop over Application->HandleMessage until a modal result survives CloseModal.
// Screen and Application are created during static initialisation, before main runs.
KV_DEFINE_EXCEPTION(EModalNotAnswered)


namespace {

// Thickness of the border on each side, in pixels. Client size, client origin and painting all
// take it from here, so they stay in agreement.
Integer FrameWidth(TFormBorderStyle s) {
  switch (s) {
    case bsNone: return 0;
    case bsSizeable:
    case bsSizeToolWin: return 4;
    default: return 3;
  }
}

// Height of the caption strip below the top border. The tool window styles get the smaller one,
// and bsNone has none.
Integer CaptionHeight(TFormBorderStyle s) {
  switch (s) {
    case bsNone: return 0;
    case bsToolWindow:
    case bsSizeToolWin: return 16;
    default: return 19;
  }
}

// Keeps a flag set for the lifetime of a scope.
struct TFocusingGuard {
  TControl* C;
  // Remembers whether the flag was already set, so that a nested guard on the same control does
  // not clear it while the outer guard still needs it.
  bool Was;
  explicit TFocusingGuard(TControl* c) : C(c), Was(c->ControlState().Contains(csFocusing)) {
    C->SetControlState(C->ControlState() + TControlState{csFocusing});
  }
  ~TFocusingGuard() {
    if (!Was) C->SetControlState(C->ControlState() - TControlState{csFocusing});
  }
};

}  // namespace

TApplication* Application = nullptr;
TScreen* Screen = nullptr;

namespace {
// Creates the globals when this unit is initialised. The pointers above start as null through
// constant initialisation, so the tests here are reliable and keep an object that was assigned
// earlier.
struct TGlobalsInit {
  TGlobalsInit() {
    if (!Screen) Screen = new TScreen(nullptr);
    if (!Application) Application = new TApplication(nullptr);
  }
} gGlobalsInit;
}  // namespace

// ---------------------------------------------------------------------------------------
// TCustomForm

KV_IMPLEMENT_CLASS(TCustomForm) {}

// The ordinary constructor does the same work as the tagged one and then clears FCreatedNew, which
// makes AfterConstruction load the stored description. A form built with KvCreateNew skips that
// load.
TCustomForm::TCustomForm(TComponent* AOwner) : TCustomForm(AOwner, KvCreateNew) { FCreatedNew = false; }

TCustomForm::TCustomForm(TComponent* AOwner, KvCreateNewTag) : TWinControl(AOwner) {
  FCreatedNew = true;
  SetControlStyle({csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks});
  // Stays set until AfterConstruction has loaded the form, and is removed just before OnCreate
  // fires.
  FFormState.Include(fsCreating);
  SetVisible(false);
  SetParentFont(false);
  SetParentColor(false);
  SetColor(clBtnFace);
  SetParentShowHint(false);
  SetBounds(0, 0, 320, 240);
  FPosition = poDesigned;
  if (Screen) Screen->AddForm(this);
}

TCustomForm::~TCustomForm() {
  // The window system activates another form when the active one goes away.
  if (FActive) {
    // A destructor must not let an exception out, and activating another form can run event
    // handlers that throw.
    try {
      SetActive(false);
    } catch (...) {
    }
  }
  // Must come before DestroyComponents: RemoveForm looks up the parent form of the screen's active
  // control, which needs that control to be still alive.
  if (Screen) Screen->RemoveForm(this);
  if (Application && Application->MainForm() == this) Application->SetMainForm(nullptr);
  // The controls are owned by the form and parented to it: free them while it is whole.
  Destroying();
  DestroyComponents();
  // The controls these pointers named may have been freed just above, and the base destructor
  // still has to run.
  FActiveControl = nullptr;
  FFocusedControl = nullptr;
}

// Second stage of creation, called once the whole object exists, as CreateFormOfClass does. The
// flag is set first, so a repeated call does nothing and OnCreate fires at most once.
void TCustomForm::AfterConstruction() {
  if (FConstructed) return;
  FConstructed = true;
  // The stored descriptions of the class chain, ancestors first.
  if (!FCreatedNew) InitInheritedComponent(this, TForm::StaticClass());
  FFormState.Exclude(fsCreating);
  DoCreate();
}

// Fires OnDestroy while the derived object is still whole. It fires at most once, and not at all
// if AfterConstruction never began. An exception from the handler is dropped so that destruction
// goes on.
void TCustomForm::BeforeDestruction() {
  TWinControl::BeforeDestruction();
  if (FDestroyRaised) return;
  FDestroyRaised = true;
  Destroying();
  try {
    if (FConstructed) DoDestroy();
  } catch (...) {
  }
}

// Activates the form that holds the window. It returns false for a window without a form and for a
// hidden or disabled form, and true without sending anything when the form is already active.
bool SetForegroundWindow(HWND wnd) {
  TCustomForm* form = GetParentForm(FindControl(wnd));
  if (!form || !form->Visible() || !form->Enabled()) return false;
  // Activation moves the focus into the form; an active form keeps its focused control.
  if (!form->Active()) SendMessage(form->Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
  return true;
}

// Creates a form from its class reference and completes it with AfterConstruction, which the
// constructor does not call itself. If loading or OnCreate throws, the form is deleted before the
// exception goes on, so the caller never gets a half-built form.
TCustomForm* CreateFormOfClass(TClass formClass, TComponent* owner) {
  if (!formClass || !formClass->InheritsFrom(TCustomForm::StaticClass()))
    throw EInvalidOperation("Not a form class");
  TObject* obj = formClass->Create(owner);
  auto* form = dynamic_cast<TCustomForm*>(obj);
  if (!form) {
    delete obj;
    throw EInvalidOperation("Not a form class");
  }
  try {
    form->AfterConstruction();
  } catch (...) {
    delete form;
    throw;
  }
  return form;
}

void TCustomForm::DoCreate() {
  if (OnCreate) OnCreate(this);
}

void TCustomForm::DoDestroy() {
  if (OnDestroy) OnDestroy(this);
}

void TCustomForm::DoShow() {
  if (OnShow) OnShow(this);
}

void TCustomForm::DoHide() {
  if (OnHide) OnHide(this);
}

// The handler changes the action in place. Both callers preset caHide, so a form without a handler
// is hidden.
void TCustomForm::DoClose(TCloseAction& action) {
  if (OnClose) OnClose(this, action);
}

void TCustomForm::Activate() {
  if (OnActivate) OnActivate(this);
}

void TCustomForm::Deactivate() {
  if (OnDeactivate) OnDeactivate(this);
}

bool TCustomForm::IsShowing() const { return Visible(); }

// Adds the components that have no parent, such as non-visual ones owned by the form, after those
// the base class reports.
void TCustomForm::GetChildren(const TGetChildProc& proc, TComponent* root) {
  TWinControl::GetChildren(proc, root);
  for (int i = 0; i < ComponentCount(); ++i)
    if (!Components(i)->HasParent()) proc(Components(i));
}

// The form's size less the border on both sides and the caption. A bsSizeable form of 320 by 240
// gives 320 - 8 = 312 by 240 - 8 - 19 = 213. A form smaller than its frame gives 0, not a negative
// size.
TRect TCustomForm::GetClientRect() const {
  Integer b = FrameWidth(FBorderStyle), c = CaptionHeight(FBorderStyle);
  return Rect(0, 0, std::max(0, Width() - 2 * b), std::max(0, Height() - 2 * b - c));
}

// The point where client coordinate 0,0 falls: inside the left border and below the top border and
// caption. For a parented form, the parent's own client origin is added.
TPoint TCustomForm::ClientOrigin() const {
  Integer b = FrameWidth(FBorderStyle), c = CaptionHeight(FBorderStyle);
  if (Parent()) {
    TPoint p = Parent()->ClientOrigin();
    return {p.X + Left() + b, p.Y + Top() + b + c};
  }
  return {Left() + b, Top() + b + c};
}

void TCustomForm::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  // A form is a top-level window, so the child style is removed, and the application's window
  // becomes its owner.
  params.Style &= ~WS_CHILD;
  params.Style |= WS_CLIPCHILDREN;
  if (FBorderStyle != bsNone) params.Style |= WS_CAPTION;
  if (FBorderIcons.Contains(biSystemMenu)) params.Style |= WS_SYSMENU;
  if (FBorderStyle == bsSizeable || FBorderStyle == bsSizeToolWin) params.Style |= WS_THICKFRAME;
  params.WinClassName = ClassName();
  params.WndParent = Application ? Application->Handle() : 0;
}

// Moves the form according to FPosition without changing its size. A 320 by 240 form on a 1024 by
// 768 screen lands at 352, 264. Positions not listed in the switch leave the bounds as they are.
void TCustomForm::PlaceOnScreen() {
  auto center = [this](const TRect& r) {
    SetBounds(r.Left + (r.Width() - Width()) / 2, r.Top + (r.Height() - Height()) / 2, Width(), Height());
  };
  switch (FPosition) {
    case poScreenCenter:
    case poDesktopCenter:
      center(Rect(0, 0, Screen->Width(), Screen->Height()));
      break;
    case poMainFormCenter:
    case poOwnerFormCenter: {
      // An owner that is not a form, such as the application, gives null here. The main form is
      // then tried, and the screen is used if there is none or if it is this form.
      TCustomForm* other = FPosition == poOwnerFormCenter ? dynamic_cast<TCustomForm*>(Owner()) : nullptr;
      if (!other && Application) other = Application->MainForm();
      if (other && other != this) center(other->BoundsRect());
      else center(Rect(0, 0, Screen->Width(), Screen->Height()));
      break;
    }
    default: break;
  }
}

void TCustomForm::Show() {
  SetVisible(true);
  // An already visible form comes to the front and becomes the active form.
  if (!FActive) SetActive(true);
}

void TCustomForm::Hide() { SetVisible(false); }

// Makes the form active or gives that state up. Activating a hidden or disabled form does nothing.
// OnActivate and OnDeactivate are not fired directly here: they follow from CM_ACTIVATE and
// CM_DEACTIVATE, which are sent when the focused form changes.
void TCustomForm::SetActive(bool active) {
  if (active) {
    if (!Visible() || !Enabled()) return;
    TCustomForm* prev = Screen->FActiveForm;
    if (prev && prev != this) {
      prev->FActive = false;
      FPreviousActive = prev;
    }
    Screen->FActiveForm = this;
    FActive = true;
    // A form without an active control takes the first one FindNextControl offers. If the active
    // control cannot take the focus, the form's own window gets it.
    if (!FActiveControl) {
      if (TWinControl* first = FindNextControl(nullptr, true, true, false)) FActiveControl = first;
    }
    TWinControl* target = FActiveControl && FActiveControl->CanFocus() ? FActiveControl : this;
    ::SetFocus(target->Handle());
    // The window focus did not change (it was there already): the enter chain still runs.
    if (GetFocus() == target->HandleOrZero() && FFocusedControl != target) SetFocusedControl(target);
    if (Screen->OnActiveFormChange) Screen->OnActiveFormChange(Screen);
  } else {
    if (!FActive) return;
    FActive = false;
    // Cleared before the next form is activated, so that form finds no previous one and does not
    // record this form, now going inactive, as its FPreviousActive.
    if (Screen->FActiveForm == this) Screen->FActiveForm = nullptr;
    // FFocusedForm is cleared before the message is sent, so SetFocusedControl will not send this
    // form a second CM_DEACTIVATE when the next form takes the focus.
    if (Screen->FFocusedForm == this) {
      Screen->FFocusedForm = nullptr;
      Perform(CM_DEACTIVATE, 0, 0);
    }
    HWND focus = GetFocus();
    TWinControl* fc = FindControl(focus);
    // Takes the focus away only if it lies inside this form. A focus that has already moved
    // elsewhere is left alone.
    if (fc && (fc == this || ContainsControl(fc))) ::SetFocus(0);
    // Another visible form takes over: the one active before, else the main form.
    TCustomForm* next = nullptr;
    if (FPreviousActive && FPreviousActive != this && FPreviousActive->Visible() && FPreviousActive->Enabled())
      next = FPreviousActive;
    if (!next && Application && Application->MainForm() && Application->MainForm() != this &&
        Application->MainForm()->Visible() && Application->MainForm()->Enabled())
      next = Application->MainForm();
    if (!next && Screen) {
      // Forms are appended as they are created, so walking backwards tries the newest form first.
      for (auto it = Screen->FForms.rbegin(); it != Screen->FForms.rend(); ++it)
        if (*it != this && (*it)->Visible() && (*it)->Enabled()) {
          next = *it;
          break;
        }
    }
    if (next) next->SetActive(true);
    if (Screen->OnActiveFormChange) Screen->OnActiveFormChange(Screen);
  }
}

// Chooses the control that has, or will get, the focus. On an inactive form the choice is just
// remembered until SetActive uses it. Null is allowed and gives the focus of an active form to the
// form itself.
void TCustomForm::SetActiveControl(TWinControl* control) {
  if (FActiveControl == control) return;
  if (control) {
    // While loading, a control may not be able to take the focus yet, so CanFocus is not asked
    // then. It must belong to this form in either case.
    bool ok = control != this && GetParentForm(control) == this &&
              (ComponentState().Contains(csLoading) || control->CanFocus());
    if (!ok) throw EInvalidOperation(SCannotFocus);
  }
  FActiveControl = control;
  if (!ComponentState().Contains(csLoading) && FActive) {
    TWinControl* target = control ? control : this;
    ::SetFocus(target->Handle());
  }
}

// Makes the control active and also activates the form if needed. With an active form and a new
// control, SetActiveControl has already moved the window focus. With the same control it returns
// early, so the last branch restores a focus that has strayed.
void TCustomForm::FocusControl(TWinControl* control) {
  bool wasActive = FActive;
  if (control == this) {
    if (!Visible() || !Enabled()) throw EInvalidOperation(SCannotFocus);
    if (!wasActive) SetActive(true);
    else ::SetFocus(Handle());
    return;
  }
  // Already the active control: only the window focus may have to follow.
  const bool unchanged = FActiveControl == control;
  SetActiveControl(control);
  if (!wasActive) {
    if (!Visible() || !Enabled()) throw EInvalidOperation(SCannotFocus);
    SetActive(true);
  } else if (unchanged && control && GetFocus() != control->HandleOrZero()) {
    ::SetFocus(control->Handle());
  }
}

// Brings FFocusedControl in line with the new focus and sends the exit and enter messages. Moving
// from an edit in one panel to an edit in a second panel sends CM_EXIT to the old edit and its
// panel, then CM_ENTER to the new panel and its edit. The common parent form gets neither.
bool TCustomForm::SetFocusedControl(TWinControl* control) {
  // Identifies this run. A handler that moves the focus again raises FFocusCount, so after each
  // message a mismatch shows that a newer run has taken over, and this one stops with false.
  const Integer count = ++FFocusCount;
  FActiveControl = control != this ? control : nullptr;
  if (Screen) {
    Screen->FActiveControl = control;
    if (Screen->OnActiveControlChange) Screen->OnActiveControlChange(Screen);
  }
  if (control->ControlState().Contains(csFocusing)) return true;
  TFocusingGuard guard(control);
  if (Screen && Screen->FFocusedForm != this) {
    if (TCustomForm* other = Screen->FFocusedForm) {
      Screen->FFocusedForm = nullptr;
      other->Perform(CM_DEACTIVATE, 0, 0);
      if (FFocusCount != count) return false;
    }
    Screen->FFocusedForm = this;
    Perform(CM_ACTIVATE, 0, 0);
    if (FFocusCount != count) return false;
  }
  if (!FFocusedControl) FFocusedControl = this;
  if (FFocusedControl != control) {
    // Exit: the old control, then each container that does not hold the new control.
    while (FFocusedControl && !FFocusedControl->ContainsControl(control)) {
      TWinControl* leaving = FFocusedControl;
      // Moved up before CM_EXIT is sent, so if the handler changes the focus, the nested run
      // starts from the right place and does not exit this control twice.
      FFocusedControl = leaving->Parent();
      leaving->Perform(CM_EXIT, 0, 0);
      if (FFocusCount != count) return false;
    }
    // Enter: the new containers from the outermost, then the new control.
    while (FFocusedControl != control) {
      // Climbs from the target to the container directly below FFocusedControl. Each pass of the
      // outer loop therefore enters one level deeper until the target is reached.
      TWinControl* t = control;
      while (t->Parent() != FFocusedControl) t = t->Parent();
      FFocusedControl = t;
      t->Perform(CM_ENTER, 0, 0);
      if (FFocusCount != count) return false;
    }
  }
  Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(control));
  return FFocusCount == count;
}

// Drops references to a control, or to anything inside it, when it can no longer hold the focus.
// When the control is being removed, FFocusedControl steps to its parent, so a later exit walk
// never touches the removed control.
void TCustomForm::DefocusControl(TWinControl* control, bool removing) {
  if (!control) return;
  if (removing && control->ContainsControl(FFocusedControl)) FFocusedControl = control->Parent();
  if (control->ContainsControl(FActiveControl)) {
    FActiveControl = nullptr;
    if (Screen && Screen->FActiveControl && control->ContainsControl(Screen->FActiveControl))
      Screen->FActiveControl = nullptr;
  }
  TWinControl* focus = FindControl(GetFocus());
  if (focus && control->ContainsControl(focus)) {
    // The form's window takes over the focus only when the form is active, already has a handle
    // and the control is staying. Otherwise the focus is cleared, which also avoids creating a
    // window here.
    if (removing || !FActive || !HandleAllocated()) ::SetFocus(0);
    else ::SetFocus(Handle());
  }
}

// Records the state and reports it through WM_SIZE with the current client size. The bounds are
// not changed here.
void TCustomForm::SetWindowState(TWindowState value) {
  if (FWindowState == value) return;
  FWindowState = value;
  Perform(WM_SIZE, value == wsMinimized ? SIZE_MINIMIZED : value == wsMaximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
          MAKELPARAM(ClientWidth(), ClientHeight()));
}

bool TCustomForm::CloseQuery() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  return canClose;
}

// On a modal form this just sets mrCancel. The ShowModal loop then runs CloseModal, which asks
// CloseQuery and fires OnClose, so the handlers are not asked twice.
void TCustomForm::Close() {
  if (FFormState.Contains(fsModal)) {
    FModalResult = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  DoClose(action);
  if (action == caNone) return;
  // Closing the main form ends the application for every action but caNone. caMinimize therefore
  // hides it here, and does not minimise it.
  if (Application && Application->MainForm() == this) {
    Application->Terminate();
    if (action == caFree) Release();
    else Hide();
    return;
  }
  switch (action) {
    case caHide: Hide(); break;
    case caMinimize: SetWindowState(wsMinimized); break;
    case caFree: Release(); break;
    default: break;
  }
}

// Deletes the form later, through a posted message, so handlers of the form that are still running
// can finish first. The flag keeps a second call from posting another CM_RELEASE, which would lead
// to a second delete.
void TCustomForm::Release() {
  if (FReleased) return;
  FReleased = true;
  PostMessage(Handle(), CM_RELEASE, 0, 0);
}

// Decides whether a modal result stands. A refusal by CloseQuery, caNone from OnClose or an
// exception resets FModalResult to mrNone, and the ShowModal loop carries on.
void TCustomForm::CloseModal() {
  try {
    TCloseAction action = caNone;
    if (CloseQuery()) {
      action = caHide;
      DoClose(action);
    }
    if (action == caNone) FModalResult = mrNone;
    else if (action == caFree) Release();
  } catch (...) {
    FModalResult = mrNone;
    Application->HandleException(this);
  }
}

// Shows the form and does not return until it has a modal result. The form must be hidden,
// enabled, not already modal and not an MDI child. The other visible, enabled forms are disabled
// meanwhile.
TModalResult TCustomForm::ShowModal() {
  if (Visible() || !Enabled() || FFormState.Contains(fsModal) || FFormStyle == fsMDIChild)
    throw EInvalidOperation("Cannot make a visible window modal");
  // A mouse capture held by another control would keep drawing mouse input away from the modal
  // form.
  if (HWND cap = GetCapture()) SendMessage(cap, WM_CANCELMODE, 0, 0);
  ReleaseCapture();
  FFormState.Include(fsModal);
  // Guarded: a form freed while this one is modal is neither enabled nor activated again.
  KvComponentRef<TCustomForm> previous;
  previous = Screen->ActiveForm();
  std::list<KvComponentRef<TCustomForm>> disabled;
  // Loops over a copy, because handlers run by SetEnabled could add or remove forms. Only forms
  // disabled here are recorded, so one that was disabled before stays so afterwards.
  for (TCustomForm* f : std::vector<TCustomForm*>(Screen->FForms)) {
    if (f != this && f->Visible() && f->Enabled()) {
      f->SetEnabled(false);
      disabled.emplace_back() = f;
    }
  }
  // The order matters: the other forms are enabled before Hide, because hiding deactivates this
  // form and SetActive looks for a visible and enabled successor.
  auto restore = [&] {
    for (auto& f : disabled)
      if (f) f->SetEnabled(true);
    FFormState.Exclude(fsModal);
    if (Visible()) Hide();
    if (previous && previous != this && previous->Visible()) previous->SetActive(true);
  };
  FModalResult = mrNone;
  // Remains -1 if Show throws before the desktop session has started, and is passed on to
  // DesktopModalEnded like that.
  int session = -1;
  try {
    Show();
    session = DesktopModalStarted(this);
    for (;;) {
      // OnShow may already have set a result, in which case no message is fetched first.
      if (FModalResult == mrNone) Application->HandleMessage();
      if (Application->Terminated()) FModalResult = mrCancel;
      if (FModalResult != mrNone) {
        CloseModal();
        if (FModalResult != mrNone) break;
        continue;
      }
      // With an empty queue nothing more may ever set a result, so the desktop hook decides: if it
      // returns false, the wait ends with an exception.
      if (QueueLength() == 0 && !DesktopModalIdle(this, session))
        throw EModalNotAnswered("modal form not answered: " + ClassName());
    }
  } catch (...) {
    DesktopModalEnded(session, this, FModalResult, true);
    restore();
    throw;
  }
  DesktopModalEnded(session, this, FModalResult, false);
  restore();
  return FModalResult;
}

void TCustomForm::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_CLOSE: WMClose(m); return;
    case WM_ACTIVATE: WMActivate(m); return;
    case WM_NEXTDLGCTL: WMNextDlgCtl(m); return;
    case CM_RELEASE: CMRelease(m); return;
    case CM_DIALOGKEY: CMDialogKeyForm(m); return;
    case CM_ACTIVATE: CMActivate(m); return;
    case CM_DEACTIVATE: CMDeactivate(m); return;
    case CM_SHOWINGCHANGED:
      // The window is created and placed before OnShow, so the handler sees the final position. If
      // the handler throws, fsShowing is removed and the form is neither marked fsVisible nor
      // activated.
      if (Visible()) {
        HandleNeeded();
        FFormState.Include(fsShowing);
        try {
          PlaceOnScreen();
          DoShow();
        } catch (...) {
          FFormState.Exclude(fsShowing);
          throw;
        }
        FFormState.Exclude(fsShowing);
        FFormState.Include(fsVisible);
        SetActive(true);
      } else {
        FFormState.Exclude(fsVisible);
        // OnHide fires while the form is still active; another form takes over after it.
        DoHide();
        SetActive(false);
      }
      return;
    default: TWinControl::Dispatch(m); return;
  }
}

void TCustomForm::WMClose(TMessage&) { Close(); }

void TCustomForm::WMActivate(TMessage& m) { SetActive(LOWORD(m.WParam) != WA_INACTIVE); }

void TCustomForm::WMNextDlgCtl(TMessage& m) {
  // A nonzero low word of LParam means WParam is the window handle to focus. Otherwise WParam
  // gives the direction: 0 for the next control, anything else for the previous one.
  if (LOWORD(static_cast<std::uintptr_t>(m.LParam)) != 0) {
    if (TWinControl* c = FindControl(static_cast<HWND>(m.WParam))) {
      if (c->CanFocus()) c->SetFocus();
    }
    return;
  }
  SelectNext(FActiveControl, m.WParam == 0, true);
}

// Nothing may touch the form after this; Dispatch returns directly after the call.
void TCustomForm::CMRelease(TMessage&) { delete this; }

void TCustomForm::CMActivate(TMessage&) { Activate(); }
void TCustomForm::CMDeactivate(TMessage&) { Deactivate(); }

// Handles navigation keys while Alt is up; GetKeyState is negative for a key held down. Tab moves
// through the form's tab stops and Shift reverses it, while Ctrl+Tab goes on to the base class.
// Arrows move among the controls of the active control's parent. Result 1 marks the key as used.
void TCustomForm::CMDialogKeyForm(TMessage& m) {
  if (GetKeyState(VK_MENU) >= 0) {
    const Word key = static_cast<Word>(m.WParam);
    TShiftState shift = KeyDataToShiftState(m.LParam);
    if (key == VK_TAB) {
      if (GetKeyState(VK_CONTROL) >= 0) {
        SelectNext(FActiveControl, !shift.Contains(ssShift), true);
        m.Result = 1;
        return;
      }
    } else if (key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) {
      if (FActiveControl && FActiveControl->Parent()) {
        FActiveControl->Parent()->SelectNext(FActiveControl, key == VK_RIGHT || key == VK_DOWN, false);
        m.Result = 1;
      }
      return;
    }
  }
  TWinControl::CMDialogKey(m);
}

// Paints frame, caption and client area in whole-window coordinates, then lets OnPaint draw on
// top.
void TCustomForm::PaintWindow(TCanvas* canvas) {
  const Integer b = FrameWidth(FBorderStyle), c = CaptionHeight(FBorderStyle);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(clBtnFace);
  canvas->FillRect(Rect(0, 0, Width(), Height()));
  if (b > 0) {
    TRect r = Rect(0, 0, Width(), Height());
    Frame3D(canvas, r, cl3DLight, cl3DDkShadow, 1);
    Frame3D(canvas, r, clBtnHighlight, clBtnShadow, 1);
  }
  if (c > 0) {
    canvas->Brush()->SetColor(FActive ? clActiveCaption : clInactiveCaption);
    // Stops one row short of the client area. With a border of 4 and a caption of 19, it fills
    // rows 4 to 21, row 22 keeps the button face colour and the client area starts at row 23.
    canvas->FillRect(Rect(b, b, Width() - b, b + c - 1));
    canvas->Font()->Assign(Font());
    canvas->Font()->SetColor(FActive ? clCaptionText : clInactiveCaptionText);
    canvas->Font()->SetStyle({fsBold});
    canvas->Brush()->SetStyle(bsClear);
    TRect tr = Rect(b + 4, b, Width() - b - 4, b + c - 1);
    canvas->DrawText(Caption(), tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    // Undoes the bold caption font, so OnPaint starts with the form's own font.
    canvas->Font()->Assign(Font());
  }
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(Rect(b, b + c, Width() - b, Height() - b));
  if (OnPaint) OnPaint(this);
}

// Publishes the form's properties and events by name. The defaults for Color, Position and Visible
// match what the constructor sets, so change them together.
KV_IMPLEMENT_CLASS(TForm) {
  PublishStd(r, KvStd::Action, KvStd::Align, KvStd::Anchors);
  r.Prop("AutoScroll", &TForm::AutoScroll, &TForm::SetAutoScroll).Default(true);
  PublishStd(r, KvStd::BiDiMode);
  r.Prop("BorderIcons", &TForm::BorderIcons, &TForm::SetBorderIcons)
      .Default(TBorderIcons{biSystemMenu, biMinimize, biMaximize});
  r.Prop("BorderStyle", &TForm::BorderStyle, &TForm::SetBorderStyle).Default(bsSizeable);
  PublishStd(r, KvStd::Caption);
  r.Prop("ClientHeight", &TForm::ClientHeight, &TForm::SetClientHeight);
  r.Prop("ClientWidth", &TForm::ClientWidth, &TForm::SetClientWidth);
  r.Prop("Color", &TForm::Color, &TForm::SetColor).TypeName("TColor").Default(clBtnFace);
  PublishStd(r, KvStd::Constraints, KvStd::Ctl3D);
  r.Prop("DefaultMonitor", &TForm::DefaultMonitor, &TForm::SetDefaultMonitor).Default(dmActiveForm);
  PublishStd(r, KvStd::DragKind, KvStd::DragMode, KvStd::Enabled, KvStd::ParentFont);
  r.Prop("Font", &TForm::Font, &TForm::SetFont);
  r.Prop("FormStyle", &TForm::FormStyle, &TForm::SetFormStyle).Default(fsNormal);
  r.Prop("KeyPreview", &TForm::KeyPreview, &TForm::SetKeyPreview).Default(false);
  r.Prop("OldCreateOrder", &TForm::OldCreateOrder, &TForm::SetOldCreateOrder);
  PublishStd(r, KvStd::ParentBiDiMode, KvStd::PopupMenu);
  r.Prop("Position", &TForm::Position, &TForm::SetPosition).Default(poDesigned);
  r.Prop("PrintScale", &TForm::PrintScale, &TForm::SetPrintScale).Default(poProportional);
  r.Prop("Scaled", &TForm::Scaled, &TForm::SetScaled).Default(true);
  r.Prop("ShowHint", &TForm::ShowHint, &TForm::SetShowHint);
  r.Prop("Visible", &TForm::Visible, &TForm::SetVisible).Default(false);
  r.Prop("WindowState", &TForm::WindowState, &TForm::SetWindowState).Default(wsNormal);
  r.Prop("ActiveControl", &TForm::ActiveControl, &TForm::SetActiveControl);
  r.Prop("OnActivate", &TForm::OnActivate);
  PublishStd(r, KvStd::OnCanResize, KvStd::OnClick);
  r.Prop("OnClose", &TForm::OnClose);
  r.Prop("OnCloseQuery", &TForm::OnCloseQuery);
  PublishStd(r, KvStd::OnContextPopup);
  r.Prop("OnCreate", &TForm::OnCreate);
  PublishStd(r, KvStd::OnDblClick);
  r.Prop("OnDestroy", &TForm::OnDestroy);
  r.Prop("OnDeactivate", &TForm::OnDeactivate);
  PublishStd(r, KvStd::OnDockDrop, KvStd::OnDockOver, KvStd::OnDragDrop, KvStd::OnDragOver, KvStd::OnEndDock, KvStd::OnGetSiteInfo);
  r.Prop("OnHide", &TForm::OnHide);
  PublishStd(r, KvStd::OnKeyDown, KvStd::OnKeyPress, KvStd::OnKeyUp, KvStd::OnMouseDown, KvStd::OnMouseMove, KvStd::OnMouseUp);
  r.Prop("OnPaint", &TForm::OnPaint);
  PublishStd(r, KvStd::OnResize);
  r.Prop("OnShow", &TForm::OnShow);
  PublishStd(r, KvStd::OnStartDock, KvStd::OnUnDock);
  r.Prop("PixelsPerInch", &TForm::PixelsPerInch, &TForm::SetPixelsPerInch);
  r.Prop("TextHeight", &TForm::TextHeight, &TForm::SetTextHeight);
}

TForm::~TForm() = default;

// ---------------------------------------------------------------------------------------
// TScreen

KV_IMPLEMENT_CLASS_UNREGISTERED(TScreen) {}

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {}
TScreen::~TScreen() = default;

// Each call is also added to FCursorLog, even when the cursor stays the same, so the log keeps the
// full sequence.
void TScreen::SetCursor(TCursor value) {
  FCursor = value;
  FCursorLog.push_back(value);
}

void TScreen::AddForm(TCustomForm* form) { FForms.push_back(form); }

// Clears each pointer to the form held by the screen or by the remaining forms, so a later
// activation cannot reach a deleted form through FPreviousActive.
void TScreen::RemoveForm(TCustomForm* form) {
  std::erase(FForms, form);
  if (FActiveForm == form) FActiveForm = nullptr;
  if (FFocusedForm == form) FFocusedForm = nullptr;
  if (FActiveControl && GetParentForm(FActiveControl) == form) FActiveControl = nullptr;
  for (TCustomForm* f : FForms)
    if (f->FPreviousActive == form) f->FPreviousActive = nullptr;
}

// ---------------------------------------------------------------------------------------
// TApplication

KV_IMPLEMENT_CLASS_UNREGISTERED(TApplication) {}

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}

TApplication::~TApplication() {
  if (FHandle) ReleaseWindowHandle(FHandle);
}

// Creates the hidden window on first use. Its procedure answers 0 to every message; forms use the
// handle as their window owner.
HWND TApplication::Handle() {
  if (!FHandle) FHandle = AllocateWindowHandle([](UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
  return FHandle;
}

// Offers a key message to its control as a CN_ notification before normal dispatch. A nonzero
// result means the key was used, and ProcessMessage then neither translates nor dispatches it.
bool TApplication::IsKeyMsg(TMsg& msg) {
  if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) return false;
  TWinControl* c = FindControl(msg.hwnd);
  if (!c) return false;
  return c->Perform(CN_BASE + msg.message, msg.wParam, msg.lParam) != 0;
}

// Takes one message without waiting. False means the queue was empty; WM_QUIT returns true and
// sets FTerminated. Exceptions go to HandleException, so a failing handler does not end the loop.
bool TApplication::ProcessMessage(TMsg& msg) {
  if (!PeekMessage(msg, 0, 0, 0, PM_REMOVE)) return false;
  if (msg.message == WM_QUIT) {
    FTerminated = true;
    return true;
  }
  try {
    bool handled = false;
    if (OnMessage) OnMessage(msg, handled);
    if (!handled && !IsKeyMsg(msg)) {
      TranslateMessage(msg);
      DispatchMessage(msg);
    }
  } catch (...) {
    HandleException(this);
  }
  return true;
}

bool TApplication::HandleMessage() {
  TMsg msg;
  if (ProcessMessage(msg)) return true;
  // Runs outside the try block of ProcessMessage, so an exception from OnIdle reaches the caller
  // of HandleMessage.
  if (OnIdle) OnIdle(this);
  return false;
}

// Handles at most maxMessages messages and returns how many it took. The limit is tested first, so
// no message beyond it is removed from the queue.
Integer TApplication::PumpUntilIdle(Integer maxMessages) {
  Integer n = 0;
  TMsg msg;
  while (n < maxMessages && ProcessMessage(msg)) ++n;
  return n;
}

void TApplication::ProcessMessages() { PumpUntilIdle(); }

void TApplication::Terminate() {
  // Set at once, so loops that test it stop without having to reach the posted WM_QUIT.
  FTerminated = true;
  PostQuitMessage(0);
}

void TApplication::Run() {
  if (FMainForm) FMainForm->Show();
  while (!FTerminated) {
    // An empty queue ends the loop after OnIdle has run, so Run returns then instead of waiting
    // for input.
    if (!HandleMessage()) break;
  }
}

// The variable and FMainForm are assigned after creation has finished, so OnCreate runs before
// either refers to the new form. The first form created this way becomes the main form if none is
// set.
void TApplication::CreateForm(TClass formClass, void* reference) {
  TCustomForm* form = CreateFormOfClass(formClass, this);
  if (reference) *static_cast<TCustomForm**>(reference) = form;
  if (!FMainForm) FMainForm = form;
}

// Must be called from inside a catch block; without a current exception it returns at once.
// Rethrowing sorts the exception by type: EAbort is dropped silently, and foreign exceptions are
// wrapped in a local Exception that lives only for the duration of the call.
void TApplication::HandleException(TObject* sender) {
  std::exception_ptr ep = std::current_exception();
  if (!ep) return;
  try {
    std::rethrow_exception(ep);
  } catch (EAbort&) {
  } catch (Exception& e) {
    if (OnException) OnException(sender, &e);
    else ShowException(&e);
  } catch (std::exception& e) {
    Exception wrapped(e.what());
    if (OnException) OnException(sender, &wrapped);
    else ShowException(&wrapped);
  } catch (...) {
    Exception wrapped("Unknown exception");
    if (OnException) OnException(sender, &wrapped);
    else ShowException(&wrapped);
  }
}

void TApplication::ShowException(Exception* e) {
  AnsiString msg = e->Message();
  // Adds a full stop when the last character sorts after '.', as letters and digits do: "File not
  // found" becomes "File not found." while "Done!" stays. The cast makes bytes above 127 count as
  // large values instead of negative ones.
  if (!msg.empty() && static_cast<unsigned char>(msg.back()) > '.') msg += '.';
  DesktopShowExceptionBox(msg, FTitle);
}
