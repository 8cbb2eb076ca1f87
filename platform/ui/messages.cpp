// The window table, the message queue, focus and capture of the headless window system.
#include "platform/ui/messages.h"

#include <deque>
#include <memory>
#include <unordered_map>

#include "platform/ui/keys.h"

namespace {

// Keeps the whole window system in one shared object without locks, so everything here relies on a
// single calling thread. A sent message runs its window's procedure at once. A posted one waits in
// the queue until a loop takes it with GetMessage, offers it to TranslateMessage and passes it to
// DispatchMessage, which ends in SendMessage. Focus and capture are bare handles, so
// ReleaseWindowHandle must clear them when their window goes. Time is a counter raised for each
// queued message, not a clock.
struct TWindowSystem {
  std::unordered_map<HWND, std::shared_ptr<KvWindowProcedure>> Windows;
  HWND NextHandle = 0x1000;
  std::deque<TMsg> Queue;
  HWND Focus = 0;
  HWND Capture = 0;
  DWORD Time = 0;
  bool Logging = false;
  std::vector<KvMessageLogEntry> Log;
};

TWindowSystem& WS() {
  static TWindowSystem ws;
  return ws;
}

void LogMessage(HWND wnd, UINT msg, WPARAM w, LPARAM l, bool posted) {
  auto& ws = WS();
  if (ws.Logging) ws.Log.push_back({wnd, msg, w, l, posted});
}

// The range is inclusive and applies to thread messages too: a filter of 0x0100 to 0x0108 leaves a
// waiting WM_QUIT (0x0012) in the queue.
bool Matches(const TMsg& m, HWND wnd, UINT lo, UINT hi) {
  if (wnd != 0 && m.hwnd != wnd) return false;
  if (lo == 0 && hi == 0) return true;
  return m.message >= lo && m.message <= hi;
}

}  // namespace

HWND AllocateWindowHandle(KvWindowProcedure proc) {
  auto& ws = WS();
  HWND h = ws.NextHandle;
  // Handles run 0x1000, 0x1004, 0x1008 and are not given out again after release, so a stale
  // handle does not reach a newer window.
  ws.NextHandle += 4;
  ws.Windows[h] = std::make_shared<KvWindowProcedure>(std::move(proc));
  return h;
}

void ReleaseWindowHandle(HWND wnd) {
  auto& ws = WS();
  ws.Windows.erase(wnd);
  RemoveMessagesFor(wnd);
  // Focus and capture are dropped silently: the window has already left the table, so no
  // WM_KILLFOCUS or WM_CAPTURECHANGED could reach it.
  if (ws.Focus == wnd) ws.Focus = 0;
  if (ws.Capture == wnd) ws.Capture = 0;
}

bool IsWindow(HWND wnd) { return wnd != 0 && WS().Windows.count(wnd) != 0; }

LRESULT SendMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto& ws = WS();
  auto it = ws.Windows.find(wnd);
  if (it == ws.Windows.end()) return 0;
  LogMessage(wnd, msg, wParam, lParam, false);
  // Keep the procedure alive while it runs: the window may be destroyed by its own handler.
  std::shared_ptr<KvWindowProcedure> proc = it->second;
  return (*proc)(msg, wParam, lParam);
}

bool PostMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto& ws = WS();
  if (wnd != 0 && !IsWindow(wnd)) return false;
  LogMessage(wnd, msg, wParam, lParam, true);
  ws.Queue.push_back({wnd, msg, wParam, lParam, ++ws.Time});
  return true;
}

bool PostThreadMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  return PostMessage(0, msg, wParam, lParam);
}

void PostQuitMessage(int exitCode) { PostMessage(0, WM_QUIT, static_cast<WPARAM>(exitCode), 0); }

bool PeekMessage(TMsg& msg, HWND wnd, UINT filterMin, UINT filterMax, UINT removeMsg) {
  auto& q = WS().Queue;
  for (auto it = q.begin(); it != q.end(); ++it) {
    if (!Matches(*it, wnd, filterMin, filterMax)) continue;
    msg = *it;
    // Erasing invalidates the iterator, so the message is copied out first and the loop is left at
    // once. Without a match, msg keeps its old contents.
    if (removeMsg & PM_REMOVE) q.erase(it);
    return true;
  }
  return false;
}

bool GetMessage(TMsg& msg, HWND wnd, UINT filterMin, UINT filterMax) {
  if (!PeekMessage(msg, wnd, filterMin, filterMax, PM_REMOVE)) {
    msg = TMsg{};
    return false;
  }
  // WM_QUIT has already left the queue here, so a second call will not report it again; the exit
  // code is in msg.wParam.
  return msg.message != WM_QUIT;
}

bool TranslateMessage(const TMsg& msg) {
  if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
  TShiftState shift = KeyboardStateToShiftState();
  // The message itself says that Alt is held, so Alt is added whatever the keyboard state reports.
  if (msg.message == WM_SYSKEYDOWN) shift.Include(ssAlt);
  int ch = VirtualKeyToChar(static_cast<Word>(msg.wParam), shift);
  if (ch <= 0) return false;
  UINT charMsg = msg.message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  // The character is taken before anything else still waiting, as the system's posted
  // character message is.
  auto& ws = WS();
  LogMessage(msg.hwnd, charMsg, static_cast<WPARAM>(ch), msg.lParam, true);
  ws.Queue.push_front({msg.hwnd, charMsg, static_cast<WPARAM>(ch), msg.lParam, ++ws.Time});
  return true;
}

LRESULT DispatchMessage(const TMsg& msg) {
  if (msg.hwnd == 0) return 0;
  return SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

std::vector<TMsg> QueuedMessages() { return {WS().Queue.begin(), WS().Queue.end()}; }
std::size_t QueueLength() { return WS().Queue.size(); }

// A zero handle removes the thread messages, a pending WM_QUIT among them.
void RemoveMessagesFor(HWND wnd) {
  auto& q = WS().Queue;
  std::erase_if(q, [wnd](const TMsg& m) { return m.hwnd == wnd; });
}

HWND GetFocus() { return WS().Focus; }

HWND SetFocus(HWND wnd) {
  auto& ws = WS();
  HWND old = ws.Focus;
  if (wnd != 0 && !IsWindow(wnd)) return old;
  if (old == wnd) return old;
  // The new focus is stored before any handler runs, so GetFocus inside WM_KILLFOCUS already gives
  // the new window and a nested SetFocus is not overwritten afterwards.
  ws.Focus = wnd;
  if (old != 0 && IsWindow(old)) SendMessage(old, WM_KILLFOCUS, static_cast<WPARAM>(wnd), 0);
  // The kill-focus handler may have moved the focus on; then that move stands.
  if (wnd != 0 && ws.Focus == wnd) SendMessage(wnd, WM_SETFOCUS, static_cast<WPARAM>(old), 0);
  return old;
}

HWND GetCapture() { return WS().Capture; }

HWND SetCapture(HWND wnd) {
  auto& ws = WS();
  HWND old = ws.Capture;
  ws.Capture = wnd;
  if (old != 0 && old != wnd && IsWindow(old))
    SendMessage(old, WM_CAPTURECHANGED, 0, static_cast<LPARAM>(wnd));
  return old;
}

bool ReleaseCapture() {
  auto& ws = WS();
  HWND old = ws.Capture;
  // Cleared before the message goes out, so a handler that calls ReleaseCapture again finds no
  // capture and does not recurse.
  ws.Capture = 0;
  if (old != 0 && IsWindow(old)) SendMessage(old, WM_CAPTURECHANGED, 0, 0);
  return true;
}

DWORD GetMessageTime() { return WS().Time; }
DWORD GetDoubleClickTime() { return 500; }

void SetMessageLogging(bool on) { WS().Logging = on; }
// This is the live log, not a copy: further logging can reallocate it and invalidate references to
// its entries.
const std::vector<KvMessageLogEntry>& MessageLog() { return WS().Log; }
void ClearMessageLog() { WS().Log.clear(); }
