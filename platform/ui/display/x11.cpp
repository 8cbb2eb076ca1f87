// The X11 display backend: windows, pictures and input through xcb (see x11.h).
#include "platform/ui/display/x11.h"

#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/classes/compref.h"
#include "platform/graphics/fonts.h"
#include "platform/rtl/codepage.h"
#include "platform/ui/keys.h"

// Shows the program's visible forms as X windows and turns X events into input for those forms.
// Present matches the window list to the forms displayed: it drops stale windows, creates and
// places the others, and repaints those whose look or size may have changed. Wait runs Present
// first, then drains the event queue through Handle, which passes keys, mouse, focus, size and
// close requests on to the shared input object. Each window keeps its last picture, which serves
// both to find the rows that changed and to answer an expose without painting. The pixel format
// must be known before any window is made, since colours are converted with it.
Word KvX11VirtualKey(std::uint32_t ks) {
  // Virtual keys of letters and digits are their ASCII codes, so both cases of a letter give the
  // capital: 'q' (0x71) gives 0x51.
  if (ks >= 'a' && ks <= 'z') return static_cast<Word>(ks - 'a' + 'A');
  if ((ks >= 'A' && ks <= 'Z') || (ks >= '0' && ks <= '9')) return static_cast<Word>(ks);
  // Both ranges run in step with the virtual keys: 0xFFC0 is 2 past the start and gives VK_F1 + 2,
  // which is F3.
  if (ks >= 0xFFBE && ks <= 0xFFC9) return static_cast<Word>(VK_F1 + (ks - 0xFFBE));  // F1 .. F12
  if (ks >= 0xFFB0 && ks <= 0xFFB9) return static_cast<Word>(VK_NUMPAD0 + (ks - 0xFFB0));  // KP_0 ..
  switch (ks) {
    // The signs listed are the unshifted ones of a US layout. '?' has no case and gives 0, which
    // is why Handle asks with the unshifted symbol first.
    case ' ': return VK_SPACE;
    case '-': return VK_OEM_MINUS;
    case '=': return VK_OEM_PLUS;
    case ',': return VK_OEM_COMMA;
    case '.': return VK_OEM_PERIOD;
    case '/': return VK_OEM_2;
    case ';': return VK_OEM_1;
    case '\'': return VK_OEM_7;
    case '[': return VK_OEM_4;
    case '\\': return VK_OEM_5;
    case ']': return VK_OEM_6;
    case '`': return VK_OEM_3;
    case 0xFF08: return VK_BACK;
    case 0xFF09:
    case 0xFE20: return VK_TAB;  // Tab, ISO_Left_Tab (Shift+Tab)
    case 0xFF0D:
    case 0xFF8D: return VK_RETURN;  // Return, KP_Enter
    case 0xFF1B: return VK_ESCAPE;
    // In this pair and those down to VK_DOWN one symbol is the main key's and the other the
    // keypad's without Num Lock; both name the same virtual key.
    case 0xFFFF:
    case 0xFF9F: return VK_DELETE;
    case 0xFF63:
    case 0xFF9E: return VK_INSERT;
    case 0xFF50:
    case 0xFF95: return VK_HOME;
    case 0xFF57:
    case 0xFF9C: return VK_END;
    case 0xFF55:
    case 0xFF9A: return VK_PRIOR;
    case 0xFF56:
    case 0xFF9B: return VK_NEXT;
    case 0xFF51:
    case 0xFF96: return VK_LEFT;
    case 0xFF52:
    case 0xFF97: return VK_UP;
    case 0xFF53:
    case 0xFF98: return VK_RIGHT;
    case 0xFF54:
    case 0xFF99: return VK_DOWN;
    case 0xFF9D: return VK_CLEAR;  // KP_Begin
    case 0xFFE1:
    case 0xFFE2: return VK_SHIFT;
    case 0xFFE3:
    case 0xFFE4: return VK_CONTROL;
    case 0xFFE7:
    case 0xFFE8:
    case 0xFFE9:
    case 0xFFEA: return VK_MENU;  // Meta, Alt
    case 0xFFE5: return VK_CAPITAL;
    case 0xFF13: return VK_PAUSE;
    case 0xFF61: return VK_SNAPSHOT;
    case 0xFF7F: return VK_NUMLOCK;
    case 0xFF14: return VK_SCROLL;
    case 0xFF67: return VK_APPS;
    case 0xFFEB: return VK_LWIN;
    case 0xFFEC: return VK_RWIN;
    case 0xFFAA: return VK_MULTIPLY;
    case 0xFFAB: return VK_ADD;
    case 0xFFAC: return VK_SEPARATOR;
    case 0xFFAD: return VK_SUBTRACT;
    case 0xFFAE: return VK_DECIMAL;
    case 0xFFAF: return VK_DIVIDE;
    // Zero makes Handle try again with the symbol of the shift level in force.
    default: return 0;
  }
}

// Latin-1 symbols equal their characters, and Unicode ones are the code point plus 0x01000000, so
// 0x010020AC gives U+20AC. Keypad digits and operators are mapped by hand because their symbols
// lie outside both ranges.
char32_t KvX11KeyText(std::uint32_t ks) {
  if ((ks >= 0x20 && ks <= 0x7E) || (ks >= 0xA0 && ks <= 0xFF)) return ks;  // Latin-1
  if (ks >= 0x01000100 && ks <= 0x0110FFFF) return ks - 0x01000000;      // Unicode
  if (ks >= 0xFFB0 && ks <= 0xFFB9) return U'0' + (ks - 0xFFB0);
  switch (ks) {
    case 0xFF80: return U' ';
    case 0xFFAA: return U'*';
    case 0xFFAB: return U'+';
    case 0xFFAD: return U'-';
    case 0xFFAE: return U'.';
    case 0xFFAF: return U'/';
    default: return 0;
  }
}

namespace {

// The value X itself uses for an empty place in the keyboard mapping; Keysym also returns it for
// anything outside the table.
constexpr std::uint32_t kNoSymbol = 0;

// Owns the connection, the graphics context and the windows. Requests are mostly sent without
// waiting for an answer; replies are awaited only for atoms and the keyboard mapping.
class KvX11Display : public KvDisplay {
 public:
  explicit KvX11Display(const std::string& name) {
    int screenNumber = 0;
    // A null name makes xcb read DISPLAY. The screen number comes from the end of the name: ":0.1"
    // gives 1.
    FConnection = xcb_connect(name.empty() ? nullptr : name.c_str(), &screenNumber);
    // xcb reports failure through a connection object in an error state, and that object still has
    // to be released with xcb_disconnect.
    if (!FConnection || xcb_connection_has_error(FConnection)) {
      if (FConnection) xcb_disconnect(FConnection);
      FConnection = nullptr;
      const char* env = std::getenv("DISPLAY");
      // The message names what was tried: the name passed in, or else the value of DISPLAY.
      const std::string shown = !name.empty() ? name : env ? env : "";
      throw EDisplayError(shown.empty() ? std::string("No X display: DISPLAY is not set")
                                        : "Cannot open the X display \"" + shown + "\"");
    }
    const xcb_setup_t* setup = xcb_get_setup(FConnection);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
    // The setup data lists screens one after another, so the wanted one is reached by stepping;
    // it.rem stops the walk at the end of the list.
    for (int i = 0; i < screenNumber && it.rem; ++i) xcb_screen_next(&it);
    FScreen = it.data;
    // Needs FScreen, whose root depth and root visual decide the format.
    FindPixelFormat(setup);
    FGc = xcb_generate_id(FConnection);
    xcb_create_gc(FConnection, FGc, FScreen->root, 0, nullptr);
    // Atom numbers are chosen by the server, so they are looked up once per connection. Each
    // lookup is a round trip.
    FProtocols = Atom("WM_PROTOCOLS");
    FDeleteWindow = Atom("WM_DELETE_WINDOW");
    FNetWmName = Atom("_NET_WM_NAME");
    FUtf8String = Atom("UTF8_STRING");
    FWindowType = Atom("_NET_WM_WINDOW_TYPE");
    FTypeDialog = Atom("_NET_WM_WINDOW_TYPE_DIALOG");
    FTypeNormal = Atom("_NET_WM_WINDOW_TYPE_NORMAL");
    LoadKeymap();
    // Gives the platform's Screen the size of the X screen, if that object exists.
    if (Screen) Screen->SetSize(FScreen->width_in_pixels, FScreen->height_in_pixels);
  }

  ~KvX11Display() override {
    if (!FConnection) return;
    // Requests are only queued by xcb; the flush below sends them before the connection closes.
    for (auto& w : FWindows) xcb_destroy_window(FConnection, w->Id);
    xcb_free_gc(FConnection, FGc);
    xcb_flush(FConnection);
    xcb_disconnect(FConnection);
  }

  std::string Name() const override { return "x11"; }

  // Brings the X side up to date with the forms. It may be called at any time, and does little
  // when nothing changed: an unchanged form costs a few comparisons and no request.
  void Present() override {
    if (Broken()) return;
    const std::vector<TCustomForm*> forms = KvDisplayedForms();
    // The windows of forms hidden or freed go.
    std::erase_if(FWindows, [&](const std::unique_ptr<Window>& w) {
      TCustomForm* f = w->Form;
      if (f && std::find(forms.begin(), forms.end(), f) != forms.end()) return false;
      xcb_destroy_window(FConnection, w->Id);
      // Forgets the focus along with the window, so that FFocused does not name a window that is
      // gone.
      if (FFocused == w->Id) FFocused = 0;
      return true;
    });
    // A form is painted again only when something that may change its look happened since
    // its last picture (an invalidation, a message to a control), or its size changed; what
    // is sent then is the rows that changed.
    const std::uint64_t changes = KvLookChanges();
    for (TCustomForm* form : forms) {
      // A new window comes with Placed already filled in, so Place then has only the title to set.
      Window& w = WindowOf(*form, forms);
      Place(w, *form);
      if (!w.Mapped) {
        // Mapping takes effect later. Until the server reports it, Viewable stays false and Paint
        // keeps the picture without sending it.
        xcb_map_window(FConnection, w.Id);
        w.Mapped = true;
      }
      // An empty client area is compared as 1 by 1, the same lower limit the window's size has.
      const TRect client = KvFormClientRect(*form);
      const bool current = w.PaintedAt == changes && !w.Shown.empty() &&
                           std::max<Integer>(client.Width(), 1) == w.Width && std::max<Integer>(client.Height(), 1) == w.Height;
      if (!current) Paint(w, *form);
    }
    // What the paints themselves counted belongs to the pictures just made.
    for (auto& w : FWindows) w->PaintedAt = KvLookChanges();
    // The active form's window has the keys.
    if (Screen && Screen->ActiveForm())
      if (Window* w = Find(Screen->ActiveForm()); w && w->Viewable && FFocused != w->Id) {
        // X refuses the focus for a window that is not viewable, hence the test above. FFocused is
        // set at once, without waiting for the focus event, so the next Present does not ask
        // again.
        xcb_set_input_focus(FConnection, XCB_INPUT_FOCUS_PARENT, w->Id, XCB_CURRENT_TIME);
        FFocused = w->Id;
      }
    xcb_flush(FConnection);
  }

  // Returns true after a timeout as well as after events; false means that the connection broke or
  // that poll failed.
  bool Wait(int timeoutMs) override {
    Present();
    if (Broken()) return false;
    // xcb may have read events into its own queue while waiting for a reply. Polling the socket
    // first could then sleep although events are waiting.
    xcb_generic_event_t* e = xcb_poll_for_event(FConnection);
    if (!e) {
      pollfd p{xcb_get_file_descriptor(FConnection), POLLIN, 0};
      const int r = ::poll(&p, 1, timeoutMs);
      // A signal that interrupts poll counts as waking up without events, not as a failure.
      if (r < 0 && errno != EINTR) return false;
      e = xcb_poll_for_event(FConnection);
    }
    while (e) {
      Handle(e);
      // xcb allocates each event with malloc and leaves freeing it to the caller.
      std::free(e);
      e = xcb_poll_for_event(FConnection);
    }
    // The last move of the batch has no later event behind it to push it out.
    FlushMotion();
    return !Broken();
  }

 private:
  // One form's window and what was last sent or stored for it.
  struct Window {
    KvComponentRef<TCustomForm> Form;
    xcb_window_t Id = 0;
    TRect Placed;  // where the window is, in screen coordinates (the form's client area)
    std::string Title;
    // The map request was sent; this says nothing yet about the window being on the screen.
    bool Mapped = false;
    // Set by a map notice or by the last expose of a series, cleared by an unmap notice. Pictures
    // and focus are sent only while it is true.
    bool Viewable = false;
    Integer Width = 0;  // the picture shown
    Integer Height = 0;
    // Width * Height pixels from the top row down, in the platform's format rather than the
    // server's; empty until the first paint.
    std::vector<std::uint32_t> Shown;
    std::uint64_t PaintedAt = ~std::uint64_t{0};  // KvLookChanges() when Shown was painted
  };

  bool Broken() const { return !FConnection || xcb_connection_has_error(FConnection); }

  // Creates the atom if the server does not have it yet. Without a reply the result is
  // XCB_ATOM_NONE, and freeing the null reply does nothing.
  xcb_atom_t Atom(const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(FConnection, xcb_intern_atom(FConnection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(r);
    return a;
  }

  void FindPixelFormat(const xcb_setup_t* setup) {
    FDepth = FScreen->root_depth;
    // Depth and storage size differ: pixels of depth 24 commonly take 32 bits each, and rows are
    // padded to a multiple of scanline_pad bits.
    for (xcb_format_iterator_t f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
      if (f.data->depth == FDepth) {
        FBitsPerPixel = f.data->bits_per_pixel;
        FScanlinePad = f.data->scanline_pad;
      }
    FMsbFirst = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
    const xcb_visualtype_t* visual = nullptr;
    // The break below leaves only the inner loop; testing visual here ends the outer one.
    for (xcb_depth_iterator_t d = xcb_screen_allowed_depths_iterator(FScreen); d.rem && !visual; xcb_depth_next(&d))
      for (xcb_visualtype_iterator_t v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
        if (v.data->visual_id == FScreen->root_visual) {
          visual = v.data;
          break;
        }
    // ServerPixel builds a pixel from three colour masks, which needs a true-colour visual, and
    // Send writes whole bytes of 3 or 4 per pixel.
    if (!visual || visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR || (FBitsPerPixel != 32 && FBitsPerPixel != 24))
      throw EDisplayError("The X display's screen has no true-colour visual of 24 or 32 bits a pixel");
    // The position of the mask's lowest set bit: 0x00FF0000 gives 16. A zero mask gives 0 instead
    // of looping forever.
    auto shift = [](std::uint32_t mask) {
      int s = 0;
      while (mask && !(mask & 1)) {
        mask >>= 1;
        ++s;
      }
      return s;
    };
    FRedShift = shift(visual->red_mask);
    FGreenShift = shift(visual->green_mask);
    FBlueShift = shift(visual->blue_mask);
  }

  // The server's pixel of a platform pixel (0x00BBGGRR).
  std::uint32_t ServerPixel(std::uint32_t c) const {
    // With shifts 16, 8 and 0 red and blue change places: 0x000000FF, pure red, becomes
    // 0x00FF0000.
    return ((c & 0xFF) << FRedShift) | (((c >> 8) & 0xFF) << FGreenShift) | (((c >> 16) & 0xFF) << FBlueShift);
  }

  Window* Find(const TCustomForm* form) {
    for (auto& w : FWindows)
      if (w->Form == form) return w.get();
    return nullptr;
  }

  // Null for an id not in the list, such as that of a destroyed window whose events were still
  // queued.
  Window* Find(xcb_window_t id) {
    for (auto& w : FWindows)
      if (w->Id == id) return w.get();
    return nullptr;
  }

  // Returns the form's window, creating it on first use. It is created unmapped, so the window
  // manager finds the properties set here when Present maps it.
  Window& WindowOf(TCustomForm& form, const std::vector<TCustomForm*>& forms) {
    if (Window* w = Find(&form)) return *w;
    auto w = std::make_unique<Window>();
    w->Form = &form;
    w->Id = xcb_generate_id(FConnection);
    const TRect client = KvFormClientRect(form);
    const TPoint origin = form.ClientOrigin();
    // X does not allow a window of zero width or height.
    w->Placed = Bounds(origin.X, origin.Y, std::max<Integer>(client.Width(), 1), std::max<Integer>(client.Height(), 1));
    // The values must stand in the order of their mask bits: background pixel first, event mask
    // second. The background fills the window until a picture arrives.
    const std::uint32_t values[] = {
        ServerPixel(static_cast<std::uint32_t>(ColorToRGB(clBtnFace))),
        XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
            XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION |
            XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_FOCUS_CHANGE};
    xcb_create_window(FConnection, XCB_COPY_FROM_PARENT, w->Id, FScreen->root, static_cast<std::int16_t>(w->Placed.Left),
                      static_cast<std::int16_t>(w->Placed.Top), static_cast<std::uint16_t>(w->Placed.Width()),
                      static_cast<std::uint16_t>(w->Placed.Height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      FScreen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    // Announces that the window takes close requests as messages; otherwise a window manager would
    // typically cut the connection to close it.
    xcb_change_property(FConnection, XCB_PROP_MODE_REPLACE, w->Id, FProtocols, XCB_ATOM_ATOM, 32, 1, &FDeleteWindow);
    // WM_CLASS holds two strings, instance and class, each ended by a zero byte; sizeof counts the
    // last zero too.
    static const char kClass[] = "kvplatform\0KvPlatform";
    xcb_change_property(FConnection, XCB_PROP_MODE_REPLACE, w->Id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        sizeof kClass, kClass);
    const bool dialog = form.FormState().Contains(fsModal) || form.BorderStyle() == bsDialog;
    const xcb_atom_t type = dialog ? FTypeDialog : FTypeNormal;
    xcb_change_property(FConnection, XCB_PROP_MODE_REPLACE, w->Id, FWindowType, XCB_ATOM_ATOM, 32, 1, &type);
    // Present goes through the forms in order, so the first form already has its window when a
    // later dialog looks for it.
    if (dialog && !forms.empty() && forms.front() != &form)
      if (Window* owner = Find(forms.front())) {
        xcb_change_property(FConnection, XCB_PROP_MODE_REPLACE, w->Id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32,
                            1, &owner->Id);
      }
    SizeHints(*w, form);
    FWindows.push_back(std::move(w));
    return *FWindows.back();
  }

  // Where the window manager should put the window, and whether the person may resize it.
  void SizeHints(const Window& w, const TCustomForm& form) {
    const bool sizeable = form.BorderStyle() == bsSizeable || form.BorderStyle() == bsSizeToolWin;
    std::uint32_t hints[18] = {};
    hints[0] = 1 | 2 | 4 | 8;  // USPosition, USSize, PPosition, PSize
    hints[1] = static_cast<std::uint32_t>(w.Placed.Left);
    hints[2] = static_cast<std::uint32_t>(w.Placed.Top);
    hints[3] = static_cast<std::uint32_t>(w.Placed.Width());
    hints[4] = static_cast<std::uint32_t>(w.Placed.Height());
    // Equal minimum and maximum sizes forbid resizing: a 320 by 200 window gets 320 in places 5
    // and 7, and 200 in 6 and 8.
    if (!sizeable) {
      hints[0] |= 16 | 32;  // PMinSize, PMaxSize
      hints[5] = hints[7] = hints[3];
      hints[6] = hints[8] = hints[4];
    }
    xcb_change_property(FConnection, XCB_PROP_MODE_REPLACE, w.Id, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32,
                        18, hints);
  }

  // Sends title and geometry only where they differ from what the window has.
  void Place(Window& w, TCustomForm& form) {
    // The caption is in the code page of the form's font, while the title properties are sent as
    // UTF-8.
    const std::string title = CodePageToUtf8(form.Caption(), FontCodePage(*form.Font()));
    if (title != w.Title) {
      w.Title = title;
      for (xcb_atom_t name : {static_cast<xcb_atom_t>(XCB_ATOM_WM_NAME), FNetWmName})
        xcb_change_property(FConnection, XCB_PROP_MODE_REPLACE, w.Id, name, FUtf8String, 8,
                            static_cast<std::uint32_t>(title.size()), title.data());
    }
    const TRect client = KvFormClientRect(form);
    const TPoint origin = form.ClientOrigin();
    const TRect want = Bounds(origin.X, origin.Y, std::max<Integer>(client.Width(), 1), std::max<Integer>(client.Height(), 1));
    // Placed also takes in sizes reported by the server, so a resize made by the user is not sent
    // back once the form has that size.
    if (want == w.Placed) return;
    // Again in the order of the mask bits: x, y, width, height.
    const std::uint32_t values[] = {static_cast<std::uint32_t>(want.Left), static_cast<std::uint32_t>(want.Top),
                                    static_cast<std::uint32_t>(want.Width()), static_cast<std::uint32_t>(want.Height())};
    xcb_configure_window(FConnection, w.Id,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    w.Placed = want;
    SizeHints(w, form);
  }

  // Paints the form and sends the rows that changed since the last picture.
  void Paint(Window& w, TCustomForm& form) {
    TBitmap picture;
    KvFormClientPicture(form, picture);
    const Integer width = picture.Width(), height = picture.Height();
    // Rows can be compared only if both pictures have the same width and height; otherwise all
    // rows are sent.
    const bool sameSize = width == w.Width && height == w.Height && !w.Shown.empty();
    // The rows are copied one by one through ScanLine at 4 bytes a pixel, so the picture must hold
    // 32-bit pixels.
    std::vector<std::uint32_t> now(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (Integer y = 0; y < height; ++y)
      std::memcpy(&now[static_cast<std::size_t>(y) * width], picture.ScanLine(y), static_cast<std::size_t>(width) * 4);
    Integer first = 0, last = height;  // the rows to send: [first, last)
    // Narrows the range from both ends to one block: if rows 5 and 9 changed, [5, 10) is sent,
    // including the unchanged rows between. With no change first meets last and nothing goes out.
    if (sameSize) {
      auto row = [&](Integer y) {
        return std::memcmp(&now[static_cast<std::size_t>(y) * width], &w.Shown[static_cast<std::size_t>(y) * width],
                           static_cast<std::size_t>(width) * 4) != 0;
      };
      while (first < height && !row(first)) ++first;
      while (last > first && !row(last - 1)) --last;
    }
    // Stored before sending because Send reads from Shown, and stored even for a window not yet
    // viewable, whose first expose then sends it.
    w.Shown = std::move(now);
    w.Width = width;
    w.Height = height;
    if (w.Viewable && first < last) Send(w, first, last);
  }

  // Sends rows [first, last) of the window's picture.
  void Send(const Window& w, Integer first, Integer last) {
    const std::size_t bytesPerPixel = FBitsPerPixel / 8;
    const std::size_t pad = std::max<std::size_t>(FScanlinePad / 8, 1);
    // Rounds the row up to the padding unit: 5 pixels of 3 bytes are 15 bytes, which a 4-byte pad
    // makes 16.
    const std::size_t rowBytes = (static_cast<std::size_t>(w.Width) * bytesPerPixel + pad - 1) / pad * pad;
    // The limit is given in units of 4 bytes.
    const std::size_t maxRequest = static_cast<std::size_t>(xcb_get_maximum_request_length(FConnection)) * 4;
    // Holds back 64 bytes for the request's header. With a limit of 262140 bytes and rows of 3200,
    // that makes 81 rows a request.
    const std::size_t rowsPerRequest = std::max<std::size_t>(1, (maxRequest - 64) / rowBytes);
    std::vector<std::uint8_t> data;
    for (Integer y0 = first; y0 < last;) {
      const Integer rows = static_cast<Integer>(std::min<std::size_t>(rowsPerRequest, static_cast<std::size_t>(last - y0)));
      // Zero filling also gives the padding bytes at the end of each row a defined value.
      data.assign(rowBytes * static_cast<std::size_t>(rows), 0);
      for (Integer y = 0; y < rows; ++y) {
        std::uint8_t* out = &data[rowBytes * static_cast<std::size_t>(y)];
        const std::uint32_t* in = &w.Shown[static_cast<std::size_t>(y0 + y) * static_cast<std::size_t>(w.Width)];
        for (Integer x = 0; x < w.Width; ++x) {
          const std::uint32_t p = ServerPixel(in[x]);
          for (std::size_t b = 0; b < bytesPerPixel; ++b) {
            // Picks the byte for the server's order: 0x00112233 in 4 bytes goes out as 33 22 11
            // 00, or as 00 11 22 33 when the most significant byte comes first.
            const std::size_t shift = FMsbFirst ? (bytesPerPixel - 1 - b) * 8 : b * 8;
            out[static_cast<std::size_t>(x) * bytesPerPixel + b] = static_cast<std::uint8_t>(p >> shift);
          }
        }
      }
      xcb_put_image(FConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, w.Id, FGc, static_cast<std::uint16_t>(w.Width),
                    static_cast<std::uint16_t>(rows), 0, static_cast<std::int16_t>(y0), 0, FDepth,
                    static_cast<std::uint32_t>(data.size()), data.data());
      y0 += rows;
    }
  }

  // Replaces the whole table. If the server gives no reply the table stays empty, and Keysym then
  // finds no symbol for any key.
  void LoadKeymap() {
    const xcb_setup_t* setup = xcb_get_setup(FConnection);
    FMinKeycode = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* r = xcb_get_keyboard_mapping_reply(
        FConnection, xcb_get_keyboard_mapping(FConnection, setup->min_keycode, static_cast<std::uint8_t>(count)), nullptr);
    FKeysyms.clear();
    FPerKeycode = 0;
    if (!r) return;
    FPerKeycode = r->keysyms_per_keycode;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(r);
    FKeysyms.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(r));
    std::free(r);
  }

  std::uint32_t Keysym(xcb_keycode_t code, int column) const {
    // The table is flat, FPerKeycode symbols for each key: with a minimum of 8 and 7 symbols a
    // key, code 10 and column 1 are at 2 * 7 + 1 = 15.
    const int i = (code - FMinKeycode) * FPerKeycode + column;
    if (code < FMinKeycode || column >= FPerKeycode || i < 0 || i >= static_cast<int>(FKeysyms.size())) return kNoSymbol;
    return FKeysyms[static_cast<std::size_t>(i)];
  }

  // The symbols of a key: unshifted and at the level in force.
  void Symbols(xcb_keycode_t code, std::uint16_t state, std::uint32_t& base, std::uint32_t& level) const {
    base = Keysym(code, 0);
    std::uint32_t shifted = Keysym(code, 1);
    const bool letter = (base >= 'a' && base <= 'z');
    // A key with a single symbol gets its shifted one here: the capital for a letter, the same
    // symbol for others.
    if (shifted == kNoSymbol) shifted = letter ? base - 'a' + 'A' : base;
    bool shift = (state & XCB_MOD_MASK_SHIFT) != 0;
    // Caps Lock reverses Shift for the letters a to z only, so both together give the small letter
    // and '1' is unaffected.
    if (letter && (state & XCB_MOD_MASK_LOCK)) shift = !shift;
    // The keypad's second level while Num Lock is on.
    const bool keypad = shifted >= 0xFFAA && shifted <= 0xFFB9;
    // Num Lock is taken to be modifier 2, its usual place. With it on, a key holding 0xFF95 and
    // 0xFFB7 gives 0xFFB7, and Shift brings back 0xFF95.
    if (keypad && (state & XCB_MOD_MASK_2)) shift = !shift;
    level = shift ? shifted : base;
    if (base == kNoSymbol) base = level;
  }

  // Alt is read from modifier 1, its customary place.
  void SetModifiers(std::uint16_t state) {
    FInput.Modifiers((state & XCB_MOD_MASK_SHIFT) != 0, (state & XCB_MOD_MASK_CONTROL) != 0,
                     (state & XCB_MOD_MASK_1) != 0);
  }

  // Null when the window is unknown or its form is gone; the optional second result tells the two
  // apart.
  TCustomForm* FormOf(xcb_window_t id, Window** window = nullptr) {
    Window* w = Find(id);
    if (window) *window = w;
    return w ? w->Form.Get() : nullptr;
  }

  void FlushMotion() {
    if (!FMotion.Pending) return;
    // Cleared before the form gets the move, so a call made from within that handling finds
    // nothing pending.
    FMotion.Pending = false;
    if (TCustomForm* form = FormOf(FMotion.Window)) {
      SetModifiers(FMotion.State);
      FInput.Motion(*form, FMotion.At);
    }
  }

  void Handle(xcb_generic_event_t* e) {
    // The top bit only marks events sent by another client with SendEvent; they are handled like
    // the server's own.
    const std::uint8_t type = e->response_type & 0x7F;
    // Moves are joined: only the last of a run is posted.
    if (type != XCB_MOTION_NOTIFY) FlushMotion();
    switch (type) {
      case XCB_EXPOSE: {
        auto* x = reinterpret_cast<xcb_expose_event_t*>(e);
        // count tells how many exposes of the same series still follow; the last one sends the
        // whole picture, which covers them all.
        if (Window* w = Find(x->window); w && x->count == 0) {
          w->Viewable = true;
          if (!w->Shown.empty()) Send(*w, 0, w->Height);
        }
        break;
      }
      case XCB_MAP_NOTIFY:
        if (Window* w = Find(reinterpret_cast<xcb_map_notify_event_t*>(e)->window)) w->Viewable = true;
        break;
      case XCB_UNMAP_NOTIFY:
        if (Window* w = Find(reinterpret_cast<xcb_unmap_notify_event_t*>(e)->window)) w->Viewable = false;
        break;
      case XCB_KEY_PRESS:
      case XCB_KEY_RELEASE: {
        // Key presses and releases have the same layout in xcb, so one cast serves both; the same
        // holds for the buttons below.
        auto* k = reinterpret_cast<xcb_key_press_event_t*>(e);
        std::uint32_t base = 0, level = 0;
        Symbols(k->detail, k->state, base, level);
        // The unshifted symbol goes first so that Shift does not change the key: Shift with '/'
        // stays VK_OEM_2 while the text is '?'.
        Word vk = KvX11VirtualKey(base);
        if (!vk) vk = KvX11VirtualKey(level);
        SetModifiers(k->state);
        if (type == XCB_KEY_PRESS) FInput.KeyDown(vk, KvX11KeyText(level));
        else FInput.KeyUp(vk);
        break;
      }
      case XCB_BUTTON_PRESS:
      case XCB_BUTTON_RELEASE: {
        auto* b = reinterpret_cast<xcb_button_press_event_t*>(e);
        TCustomForm* form = FormOf(b->event);
        if (!form) break;
        SetModifiers(b->state);
        const TPoint at{b->event_x, b->event_y};
        // X reports the wheel as buttons 4 (up) and 5 (down). Each notch is a press and a release,
        // so only the press counts.
        if (b->detail == 4 || b->detail == 5) {
          if (type == XCB_BUTTON_PRESS) FInput.Wheel(*form, at, b->detail == 4 ? 1 : -1);
          break;
        }
        const KvDisplayButton button = b->detail == 1   ? KvDisplayButton::Left
                                       : b->detail == 3 ? KvDisplayButton::Right
                                                        : KvDisplayButton::Middle;
        // Buttons above 5 would otherwise pass for the middle one, the fallback of the choice
        // above.
        if (b->detail > 3) break;
        if (type == XCB_BUTTON_PRESS) FInput.ButtonDown(*form, at, button, b->time);
        else FInput.ButtonUp(*form, at, button, b->time);
        break;
      }
      case XCB_MOTION_NOTIFY: {
        auto* m = reinterpret_cast<xcb_motion_notify_event_t*>(e);
        // Joining is per window: a move in another window first posts the pending one.
        if (FMotion.Pending && FMotion.Window != m->event) FlushMotion();
        FMotion = {true, m->event, {m->event_x, m->event_y}, m->state};
        break;
      }
      case XCB_CONFIGURE_NOTIFY: {
        auto* c = reinterpret_cast<xcb_configure_notify_event_t*>(e);
        Window* w = nullptr;
        // Sizes that Place asked for are already in Placed, so their notices are dropped here and
        // only sizes set from outside reach the form.
        if (TCustomForm* form = FormOf(c->window, &w); form && (c->width != w->Placed.Width() || c->height != w->Placed.Height())) {
          w->Placed.Right = w->Placed.Left + c->width;
          w->Placed.Bottom = w->Placed.Top + c->height;
          FInput.Resized(*form, c->width, c->height);
        }
        break;
      }
      case XCB_FOCUS_IN: {
        auto* f = reinterpret_cast<xcb_focus_in_event_t*>(e);
        // Focus changes caused by the start or end of a keyboard grab are skipped, as they do not
        // mean that the user went to another window.
        if (f->mode == XCB_NOTIFY_MODE_NORMAL || f->mode == XCB_NOTIFY_MODE_WHILE_GRABBED) {
          FFocused = f->event;
          if (TCustomForm* form = FormOf(f->event)) FInput.Activated(*form);
        }
        break;
      }
      case XCB_CLIENT_MESSAGE: {
        auto* m = reinterpret_cast<xcb_client_message_event_t*>(e);
        if (m->type == FProtocols && m->data.data32[0] == FDeleteWindow)
          if (TCustomForm* form = FormOf(m->window)) FInput.Close(*form);
        break;
      }
      case XCB_MAPPING_NOTIFY: {
        auto* m = reinterpret_cast<xcb_mapping_notify_event_t*>(e);
        // Changes to the modifier or pointer mapping leave the key table as it is.
        if (m->request == XCB_MAPPING_KEYBOARD) LoadKeymap();
        break;
      }
      default: break;  // errors of requests nobody waits for, and events not asked for
    }
  }

  xcb_connection_t* FConnection = nullptr;
  xcb_screen_t* FScreen = nullptr;
  xcb_gcontext_t FGc = 0;
  std::uint8_t FDepth = 24;
  int FBitsPerPixel = 32;
  // In bits, like the server's own figure; Send divides it by 8.
  int FScanlinePad = 32;
  bool FMsbFirst = false;
  int FRedShift = 16, FGreenShift = 8, FBlueShift = 0;
  xcb_atom_t FProtocols = 0, FDeleteWindow = 0, FNetWmName = 0, FUtf8String = 0, FWindowType = 0, FTypeDialog = 0,
             FTypeNormal = 0;
  xcb_keycode_t FMinKeycode = 8;
  int FPerKeycode = 0;
  std::vector<xcb_keysym_t> FKeysyms;
  // Held by pointer so that a Window keeps its address, and references to it stay good, when the
  // list grows.
  std::vector<std::unique_ptr<Window>> FWindows;
  // The window last given the focus by Present or last reported to have it; 0 when none is known.
  xcb_window_t FFocused = 0;
  KvDisplayInput FInput;
  // The latest pointer move not yet posted. It stores the window's id instead of a form, so the
  // form is looked up only when the move is posted.
  struct Motion {
    bool Pending = false;
    xcb_window_t Window = 0;
    TPoint At;
    std::uint16_t State = 0;
  } FMotion;
};

}  // namespace

// Failure to open leaves as an exception from the constructor, so the result is not null.
std::unique_ptr<KvDisplay> KvOpenX11Display(const std::string& name) { return std::make_unique<KvX11Display>(name); }
