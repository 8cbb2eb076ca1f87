// The registry of native window classes.
#include "platform/ui/nativewnd.h"

#include <cstring>
#include <map>
#include <string>

#include "platform/rtl/sysutils.h"
#include "platform/ui/controls.h"

namespace {

// Maps upper-cased class names to heap-held entries, and both registration and lookup go through
// this map, so case does not matter. It is built on first use, which lets static registrations
// elsewhere run at any point of start-up. The remaining functions serve the window objects,
// reporting notifications and answering text queries.
std::map<std::string, std::unique_ptr<KvNativeClass>>& Classes() {
  static std::map<std::string, std::unique_ptr<KvNativeClass>> classes;
  return classes;
}

}  // namespace

KvNativeWindow::~KvNativeWindow() = default;

void KvNativeWindow::NotifyParent(int code, bool withHandle) {
  TWinControl& c = FControl;
  const LPARAM self = withHandle ? static_cast<LPARAM>(c.HandleOrZero()) : 0;
  // The code travels in the high word, so EN_CHANGE (0x0300) gives a WParam of 0x03000000.
  // withHandle affects only the direct route to the control.
  if (c.HandleAllocated() && c.Parent())
    c.Parent()->Perform(WM_COMMAND, MAKEWPARAM(0, code), static_cast<LPARAM>(c.HandleOrZero()));
  else
    c.Perform(CN_COMMAND, MAKEWPARAM(0, code), self);
}

void KvRegisterNativeClass(std::string_view name, KvNativeClass cls) {
  auto& slot = Classes()[UpperCase(name)];
  // A replaced class keeps its address: controls made earlier find the new behaviour.
  if (slot) *slot = std::move(cls);
  else slot = std::make_unique<KvNativeClass>(std::move(cls));
}

const KvNativeClass* KvFindNativeClass(std::string_view name) {
  if (name.empty()) return nullptr;
  auto& classes = Classes();
  auto it = classes.find(UpperCase(name));
  return it == classes.end() ? nullptr : it->second.get();
}

bool KvAnswerTextMessage(TMessage& m, const AnsiString& text) {
  if (m.Msg == WM_GETTEXTLENGTH) {
    m.Result = static_cast<LRESULT>(text.size());
    return true;
  }
  if (m.Msg != WM_GETTEXT) return false;
  // A zero size must be caught before the subtraction below, which would otherwise yield a huge
  // count.
  if (m.WParam == 0 || m.LParam == 0) {
    m.Result = 0;
    return true;
  }
  // WParam counts the terminator: "HELLO" with a size of 4 copies "HEL" plus the zero, and Result
  // is 3.
  std::size_t n = std::min<std::size_t>(text.size(), m.WParam - 1);
  char* out = reinterpret_cast<char*>(m.LParam);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  m.Result = static_cast<LRESULT>(n);
  return true;
}
