// The X11 display backend (xcb). Internal to the display area: programs open it through
// OpenDisplay("x11", name).
//
// Each visible top-level form is one top-level X window of the size of its client area,
// placed at the form's client origin; the window manager (if any) draws the frame and the
// title, which is the form's caption. The window's close box (WM_DELETE_WINDOW) closes the
// form; a form that is not sizeable gets a window of fixed size; a modal form's window is a
// dialog, transient for the first window shown. Pixels are sent with PutImage in the
// server's pixel format, the rows that changed since the last picture, in requests the
// server accepts; an exposed window gets its last picture again.
//
// Keys: the keyboard mapping of the server (read again when it changes, as xdotool changes
// it to type characters no key has) gives each key code its symbols; the unshifted symbol
// names the virtual key, the symbol of the shift level in force gives the text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/display/display.h"

// Opens the X display of a name ("": DISPLAY); EDisplayError when it cannot.
std::unique_ptr<KvDisplay> KvOpenX11Display(const std::string& name);

// The virtual key of an X key symbol (0 when it has none).
Word KvX11VirtualKey(std::uint32_t keysym);
// The character an X key symbol types (0 when it types none: function, cursor and modifier
// keys, and the control keys whose characters the platform's keyboard makes).
char32_t KvX11KeyText(std::uint32_t keysym);
