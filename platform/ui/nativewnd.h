// Native window classes: what sits behind a windowed control's handle.
//
// A control's CreateParams names a window class ("EDIT", "BUTTON", "LISTBOX", "COMBOBOX"
// ...). The class gives two things the control logic never does itself:
//   - a window object (KvNativeWindow): the state the native window keeps (an edit's text
//     and caret, a list's items and selection, a button's pressed state) and its default
//     window procedure, which a message reaches when no class-library handler takes it;
//   - a painter: the standard look of the class, drawn on any canvas.
// Headless, the standard controls register their classes here; a display backend fills the
// same seam by registering its own painter (or window object) under a class name.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/rtl/types.h"
#include "platform/ui/messages.h"

class TWinControl;
class TCanvas;

class KV_API KvNativeWindow {
 public:
  explicit KvNativeWindow(TWinControl& control) : FControl(control) {}
  virtual ~KvNativeWindow();
  KvNativeWindow(const KvNativeWindow&) = delete;
  KvNativeWindow& operator=(const KvNativeWindow&) = delete;

  TWinControl& Control() const { return FControl; }
  // The default window procedure of the class; false leaves the message to the common
  // default (focus on a click, the key hooks, the window text).
  virtual bool WndProc(TMessage& m) { return false; }

 protected:
  // Reports a notification code to the parent (WM_COMMAND, reflected to the control as
  // CN_COMMAND); a window without a parent reports to the control directly.
  void NotifyParent(int code, bool withHandle = true);

 private:
  TWinControl& FControl;
};

// Answers WM_GETTEXTLENGTH and WM_GETTEXT from a window's text; false for other messages.
KV_API bool KvAnswerTextMessage(TMessage& m, const AnsiString& text);

using KvNativePainter = std::function<void(TWinControl& control, TCanvas* canvas)>;
using KvNativeFactory = std::function<std::unique_ptr<KvNativeWindow>(TWinControl& control)>;

struct KvNativeClass {
  KvNativeFactory Create;  // none: a window without state of its own
  KvNativePainter Paint;   // none: the control paints itself
};

// Registers (or replaces) the window class of a name (case ignored).
KV_API void KvRegisterNativeClass(std::string_view name, KvNativeClass cls);
// Registers a class whose windows are W objects; answers true (for a static registration).
template <class W>
bool KvRegisterNativeClassOf(std::string_view name, KvNativePainter paint) {
  KvRegisterNativeClass(name, {[](TWinControl& c) { return std::make_unique<W>(c); }, std::move(paint)});
  return true;
}
// The class of a name, nullptr when none is registered.
KV_API const KvNativeClass* KvFindNativeClass(std::string_view name);
