// The display: where the platform's top-level windows are shown to a person.
//
// Headless (the default, and what tests use) there is none: windows live only as controls,
// pictures are painted on request (PaintTo), and input comes from the scriptable desktop.
// With a display open, a backend gives every visible top-level form a real window of the
// size of its client area, presents there the pixels the platform paints for the form (the
// client area of what PaintTo draws: KvFormClientPicture), and turns the display's input
// into the platform's messages through KvDisplayInput, so that they arrive in the order the
// platform guarantees for the desktop's own input. Nothing in the controls or the module
// knows whether a display is open or which backend it is.
//
// The message loops wait on the display once they have nothing left to do: RunDisplayLoop
// (the main loop of a program on a display) and the modal loop (ShowModal; through
// KvDesktop::ModalIdle and DisplayIdle), so that modal forms, message boxes and lookup
// windows are answered by the person. Each wait first presents every window whose picture
// changed. When the display goes away (the connection to it breaks), the loops go on as
// headless ones.
//
// Backends: "x11" (platform/ui/display/x11.cpp), X11 through xcb, on the display named by
// DISPLAY or by the name given.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/desktop.h"
#include "platform/ui/forms.h"

KV_DECLARE_EXCEPTION(EDisplayError, Exception);

class KV_API KvDisplay {
 public:
  virtual ~KvDisplay();
  // The backend's name ("x11").
  virtual std::string Name() const = 0;
  // Makes the real windows match the visible top-level forms (made, placed, titled, taken
  // away) and presents what each paints now where it changed.
  virtual void Present() = 0;
  // Presents, then waits for input (at most timeoutMs; -1: until some arrives) and posts what
  // arrived as messages. False when the display is gone.
  virtual bool Wait(int timeoutMs) = 0;
};

// The display in force (nullptr: headless).
KV_API KvDisplay* CurrentDisplay();
// Makes a display the one in force (nullptr: headless again); the previous one is closed.
KV_API void SetDisplay(std::unique_ptr<KvDisplay> display);
// Opens a display of a backend ("x11"); name "" is the backend's default (for x11, DISPLAY).
// EDisplayError when it cannot.
KV_API std::unique_ptr<KvDisplay> OpenDisplay(const std::string& backend, const std::string& name = "");

// Runs the message loop on the display in force until done() answers true (checked before
// each message); false when the display went away or the application terminated first.
KV_API bool RunDisplayLoop(const std::function<bool()>& done);
// For a modal loop with nothing left to do: waits on the display in force; false when there
// is none (or it went away), and the loop goes on as a headless one.
KV_API bool DisplayIdle();

// The top-level forms a display shows: visible forms without a parent, in the screen's order.
KV_API std::vector<TCustomForm*> KvDisplayedForms();
// The picture of a form's client area as the platform paints it (the size of the client
// area; the frame and caption are the display's own).
KV_API void KvFormClientPicture(TCustomForm& form, TBitmap& picture);
// The client area of a form in the coordinates of its whole picture (PaintTo at 0, 0).
KV_API TRect KvFormClientRect(const TCustomForm& form);

// Where the named controls showing on a form are, for a person or a program that drives the
// form from outside: one line "NAME LEFT TOP WIDTH HEIGHT" a control, in the form's client
// coordinates (those of its picture), in the order of the form's components; the tab of a
// tab sheet is "SHEET.Tab".
KV_API std::string KvDescribeControls(TCustomForm& form);

// The mouse buttons and keys of a display's input, in the platform's terms.
enum class KvDisplayButton : Byte { Left, Right, Middle };

// Turns a display's input into the platform's messages. A backend calls it for each event of
// its windows, with client coordinates of the form the window shows and the display's time
// stamp of the event (milliseconds). Each event's messages are handled before it returns (as
// the desktop's PressKey and ClickControl run the loop), so that a key's character is made
// with the modifiers held at its press and a release finds the capture its press set.
//   - keys: a key down sets the key's state and posts WM_KEYDOWN (WM_SYSKEYDOWN with Alt and
//     without Ctrl) to the window that has the keys (KeyboardTarget); the message loop's
//     TranslateMessage then queues its character ahead of everything else, as for the
//     desktop's PressKey. A key whose typed text is not what the platform's keyboard makes of
//     its virtual key (another layout, or a character that has no key at all, as an input
//     method gives) comes as WM_KEYDOWN of VK_PROCESSKEY (none for a key without a virtual
//     key) followed by the text's characters in the system ANSI code page (a double-byte
//     character as its two bytes), as TypeText posts them; a character the code page cannot
//     hold beeps. A key up clears the state and posts WM_KEYUP (WM_SYSKEYUP);
//   - mouse: a press, release or move is posted to the windowed control under the point (the
//     capture window while there is one) in its client coordinates, as the desktop routes
//     them; a second press of the same button on the same window within the double-click time
//     and two pixels of the first is WM_xBUTTONDBLCLK (which a control without double clicks
//     takes as a press); the wheel posts WM_MOUSEWHEEL (120 a notch) to the focus window.
//     Input to a form that is disabled (behind a modal one) is dropped;
//   - the window's close box posts WM_CLOSE to the form; a window the person brought to the
//     front makes its form the active one; a window the person resized resizes its form.
class KV_API KvDisplayInput {
 public:
  void KeyDown(Word vk, char32_t text);
  void KeyUp(Word vk);
  void ButtonDown(TCustomForm& form, TPoint client, KvDisplayButton button, DWORD time);
  void ButtonUp(TCustomForm& form, TPoint client, KvDisplayButton button, DWORD time);
  void Motion(TCustomForm& form, TPoint client);
  void Wheel(TCustomForm& form, TPoint client, int notches);
  void Close(TCustomForm& form);
  void Activated(TCustomForm& form);
  void Resized(TCustomForm& form, Integer clientWidth, Integer clientHeight);
  // The modifier keys as the display holds them now (set before each event).
  void Modifiers(bool shift, bool ctrl, bool alt);

 private:
  WPARAM MouseKeys() const;
  struct LastPress {
    HWND Window = 0;
    KvDisplayButton Button = KvDisplayButton::Left;
    DWORD Time = 0;
    TPoint At;
    bool Valid = false;
  };
  LastPress FLast;
};

// The virtual key that an input method's keys come as.
constexpr Word VK_PROCESSKEY = 0xE5;
