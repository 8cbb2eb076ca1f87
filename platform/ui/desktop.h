// The scriptable desktop: who answers dialogs and modal forms, the record of every box, and
// the user's keyboard and mouse.
//
// Nobody sits at a headless desktop. Tests and the host shell install responders; each
// matches a dialog or modal form by kind, form class, caption and text, and acts on the form
// when it is shown modally: sets control values, presses a named button, or sets a modal
// result. Responders are tried in the order they were installed; the first that matches
// acts (and is used up when its count runs out). Every modal form and box shown is recorded
// (kind, form class, caption, text, button names, default button, result, the button that
// answered, and whether the default answered it).
//
// When a modal loop has nothing left to do and no result while a display is open
// (platform/ui/display), it waits for the person at the display. Headless: a dialog or
// message box takes its default button; a modal form raises EModalNotAnswered ("modal form
// not answered: <class>"), which ShowModal passes to its caller, so nothing hangs.
//
// Input: PressKey posts the key-down to the focused window and runs the message loop (the
// loop queues the character ahead of everything else before it dispatches the key-down),
// then the key-up. TypeText posts one character message per byte. ClickControl presses
// and releases the left button over a control (the messages go to the windowed control
// under the point, or to the capture window, as the window system routes them).
#pragma once

#include <functional>
#include <vector>

#include "platform/classes/compref.h"
#include "platform/rtl/variant.h"
#include "platform/ui/forms.h"

struct KV_API KvDesktopRecord {
  AnsiString Kind;       // "MessageDlg", "ShowMessage", "MessageBox", "Exception", "ModalForm"
  AnsiString FormClass;  // the class name of the form
  AnsiString FormName;
  AnsiString Caption;
  AnsiString Text;  // the message of a box ("" for a modal form)
  std::vector<AnsiString> Buttons;
  AnsiString DefaultButton;
  TModalResult Result = mrNone;
  AnsiString Pressed;      // the button that gave the result ("" when none)
  bool ByDefault = false;  // answered by the default button
  bool Responded = false;  // a responder acted
  bool Failed = false;     // the modal loop ended by an error
};

// What a responder answers: empty fields match anything; Text matches when it occurs in the
// box's text; the other fields must be equal.
struct KV_API KvResponderMatch {
  AnsiString Kind;
  AnsiString FormClass;
  AnsiString Caption;
  AnsiString Text;
  bool Matches(const KvDesktopRecord& r) const;
};

using KvResponderAction = std::function<void(TCustomForm& form, KvDesktopRecord& record)>;

class KV_API KvDesktop {
 public:
  // Installs a responder that acts at most times times (-1: always). Returns its id.
  int AddResponder(const KvResponderMatch& match, KvResponderAction action, int times = 1);
  // A responder that presses the named button (see PressButton).
  int Press(const KvResponderMatch& match, const AnsiString& buttonName, int times = 1);
  // A responder that sets the form's modal result.
  int Answer(const KvResponderMatch& match, TModalResult result, int times = 1);
  void RemoveResponder(int id);
  void ClearResponders();
  std::size_t ResponderCount() const { return FResponders.size(); }

  const std::vector<KvDesktopRecord>& Records() const { return FRecords; }
  const KvDesktopRecord& LastRecord() const;
  void ClearRecords() { FRecords.clear(); }
  const std::vector<UINT>& Beeps() const { return FBeeps; }
  void ClearBeeps() { FBeeps.clear(); }
  // Forgets responders, records, beeps, the keyboard state and the mouse position.
  void Reset();

  // Used by the modal loop.
  int ModalStarted(TCustomForm* form);
  bool ModalIdle(TCustomForm* form, int session);
  void ModalEnded(int session, TCustomForm* form, TModalResult result, bool failed);
  void Beep(UINT type) { FBeeps.push_back(type); }

  // The control the mouse was last over (for CM_MOUSEENTER / CM_MOUSELEAVE); nullptr once
  // that control is freed.
  TControl* MouseControl() const { return FMouseControl; }
  void SetMouseControl(TControl* c) { FMouseControl = c; }

 private:
  struct Responder {
    int Id;
    KvResponderMatch Match;
    KvResponderAction Action;
    int Times;
  };
  struct Session {
    std::size_t Record;
    bool DefaultTried = false;
  };
  std::vector<Responder> FResponders;
  std::vector<KvDesktopRecord> FRecords;
  std::vector<Session> FSessions;
  std::vector<UINT> FBeeps;
  int FNextId = 1;
  KvComponentRef<TControl> FMouseControl;
};

KV_API KvDesktop& Desktop();

// Helpers for responders and tests.
// Clicks the button (any control) of that name on the form; EInvalidOperation when the form
// has none.
KV_API void PressButton(TCustomForm& form, const AnsiString& name);
// Sets a published property by "Component.Property" (or "Property" of the form itself).
KV_API void SetControlValue(TCustomForm& form, const AnsiString& path, const Variant& value);

// The user's keyboard and mouse.
KV_API void PressKey(Word key, TShiftState shift = {});
KV_API void TypeText(const AnsiString& text);
// Positions are in the control's client coordinates; -1 means its centre.
KV_API void MouseDownOn(TControl* control, Integer x = -1, Integer y = -1, TMouseButton button = mbLeft,
                        TShiftState shift = {});
KV_API void MouseUpOn(TControl* control, Integer x = -1, Integer y = -1, TMouseButton button = mbLeft,
                      TShiftState shift = {});
KV_API void MouseMoveOn(TControl* control, Integer x = -1, Integer y = -1, TShiftState shift = {});
KV_API void ClickControl(TControl* control, Integer x = -1, Integer y = -1, TMouseButton button = mbLeft,
                         TShiftState shift = {});
KV_API void DoubleClickControl(TControl* control, Integer x = -1, Integer y = -1);

// The routing of the user's keys and mouse, shared by the entries above and a display's
// input (platform/ui/display): the window that keys go to (the focus, else the active form);
// the windowed control a mouse message at a screen point goes to (the capture window, else
// the deepest visible windowed control of top under the point); and posting a mouse message
// to it, in its client coordinates, after the leave and enter of the control under the mouse.
KV_API HWND KeyboardTarget();
KV_API TWinControl* MouseTargetAt(TWinControl* top, TPoint screen);
KV_API void PostMouseTo(TWinControl* target, TPoint screen, UINT msg, WPARAM keys);

// The modal loop's entries (forms.cpp).
KV_API int DesktopModalStarted(TCustomForm* form);
KV_API bool DesktopModalIdle(TCustomForm* form, int session);
KV_API void DesktopModalEnded(int session, TCustomForm* form, TModalResult result, bool failed);
KV_API void DesktopShowExceptionBox(const AnsiString& text, const AnsiString& title);
