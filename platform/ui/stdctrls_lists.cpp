// List boxes and combo boxes: the class library's controls, and the native LISTBOX and
// COMBOBOX window classes behind them (the items, the selection, the LB_ and CB_ messages,
// the keys and clicks that select, the look).
#include <algorithm>
#include <cstring>

#include "platform/os/clipbrd.h"
#include "platform/ui/forms.h"
#include "platform/ui/nativewnd.h"
#include "platform/ui/publish.h"
#include "platform/ui/stdctrls.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/stdctrls_native.h"

using namespace kv_stdctrls;

namespace {

// The item-list messages a list box and a combo box answer alike (LB_* and CB_* share
// their meaning): add, insert, delete, reset, count, current item, item texts, searches.
struct KvItemListMsgs {
  // Both tables below fill these fields by position, so a new message has to go in the same place
  // in the struct and in each table.
  UINT Add, Insert, Delete, Reset, Count, SetCur, GetCur, TextLen, Text, Find, Select, FindExact;
  LRESULT Err;
};
constexpr KvItemListMsgs kListBoxMsgs{LB_ADDSTRING, LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT, LB_GETCOUNT,
                                     LB_SETCURSEL, LB_GETCURSEL, LB_GETTEXTLEN, LB_GETTEXT, LB_FINDSTRING,
                                     LB_SELECTSTRING, LB_FINDSTRINGEXACT, LB_ERR};
constexpr KvItemListMsgs kComboBoxMsgs{CB_ADDSTRING, CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT, CB_GETCOUNT,
                                      CB_SETCURSEL, CB_GETCURSEL, CB_GETLBTEXTLEN, CB_GETLBTEXT, CB_FINDSTRING,
                                      CB_SELECTSTRING, CB_FINDSTRINGEXACT, CB_ERR};

// Answers an item message from items and returns true, or returns false so that the caller goes on
// with its own messages. Selection goes through setIndex, because each control has more state to
// update than the index. The count is read before any change and serves for the range checks.
template <class SetIndex>
bool HandleItemListMessage(TMessage& m, const KvItemListMsgs& ids, TStrings& items, Integer current,
                           SetIndex setIndex) {
  // A null text pointer counts as an empty string.
  const auto str = [&m]() { return m.LParam ? AnsiString(reinterpret_cast<const char*>(m.LParam)) : AnsiString(); };
  const int count = items.Count();
  const UINT msg = m.Msg;
  if (msg == ids.Add) {
    // The list chooses the position, so in a sorted list the result need not be the last index.
    m.Result = items.Add(str());
  } else if (msg == ids.Insert) {
    // The cast through a signed type keeps -1 negative. With three items, both -1 and 7 give
    // position 3, which appends the text.
    int at = static_cast<int>(static_cast<std::intptr_t>(m.WParam));
    if (at < 0 || at > count) at = count;
    items.Insert(at, str());
    m.Result = at;
  } else if (msg == ids.Delete) {
    int at = static_cast<int>(m.WParam);
    if (at < 0 || at >= count) {
      m.Result = ids.Err;
    } else {
      items.Delete(at);
      // A successful delete answers with the number of items left.
      m.Result = items.Count();
    }
  } else if (msg == ids.Reset) {
    items.Clear();
  } else if (msg == ids.Count) {
    m.Result = count;
  } else if (msg == ids.SetCur) {
    int at = static_cast<int>(static_cast<std::intptr_t>(m.WParam));
    // setIndex runs for an index out of range too, because that is how the selection is cleared.
    // Passing -1 therefore removes the selection and still answers Err.
    setIndex(at);
    m.Result = (at < 0 || at >= count) ? ids.Err : at;
  } else if (msg == ids.GetCur) {
    m.Result = current;
  } else if (msg == ids.TextLen) {
    int at = static_cast<int>(m.WParam);
    // The length leaves out the terminating zero, so a caller needs one byte more for its buffer.
    m.Result = (at < 0 || at >= count) ? ids.Err : static_cast<LRESULT>(items.Get(at).size());
  } else if (msg == ids.Text) {
    int at = static_cast<int>(m.WParam);
    if (at < 0 || at >= count || !m.LParam) {
      m.Result = ids.Err;
    } else {
      AnsiString s = items.Get(at);
      // Nothing here limits the copy: the caller's buffer must hold the text and its terminating
      // zero, size() + 1 bytes.
      std::memcpy(reinterpret_cast<char*>(m.LParam), s.c_str(), s.size() + 1);
      m.Result = static_cast<LRESULT>(s.size());
    }
  } else if (msg == ids.Find || msg == ids.Select || msg == ids.FindExact) {
    // From the item after WParam (-1: from the start), wrapping; a prefix or the whole
    // text, ignoring case.
    const AnsiString s = str();
    int start = static_cast<int>(static_cast<std::intptr_t>(m.WParam));
    m.Result = ids.Err;
    for (int i = 1; i <= count; ++i) {
      // With five items and a start of 3 the order is 4, 0, 1, 2, 3, so the starting item is tried
      // last. A start of -1 gives 0 to 4. An empty list never enters the loop, so the remainder is
      // not taken by zero.
      int idx = ((start < -1 ? -1 : start) + i) % count;
      const AnsiString item = items.Get(idx);
      bool hit = msg == ids.FindExact ? AnsiUpperCase(item) == AnsiUpperCase(s) : AnsiStartsText(s, item);
      if (hit) {
        m.Result = idx;
        // Both controls pass their SetItemIndex here, so a match selected by message sends no
        // selection notice.
        if (msg == ids.Select) setIndex(idx);
        break;
      }
    }
  } else {
    return false;
  }
  return true;
}

// The item a printable character selects: the next one (after current, wrapping) that
// starts with it; -1 when none does.
Integer ItemByChar(const TStrings& items, Integer current, char key) {
  // Control characters such as Backspace, Tab and Enter select nothing. The unsigned cast keeps
  // characters above 127 from looking negative and being dropped here.
  if (static_cast<unsigned char>(key) < 32) return -1;
  const Integer count = items.Count();
  for (Integer i = 1; i <= count; ++i) {
    // The search starts after the current item, so pressing the same key again steps through the
    // items sharing that letter. The current item comes last and is returned when it is the sole
    // match. With no current item (-1) the search starts at 0.
    Integer idx = (std::max<Integer>(current, -1) + i) % count;
    if (AnsiStartsText(AnsiString(1, key), items.Get(idx))) return idx;
  }
  return -1;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// KvControlItems

KV_IMPLEMENT_CLASS_UNREGISTERED(KvControlItems) {}
KvControlItems::~KvControlItems() = default;

namespace {
// Above zero while Add runs on this thread. The inherited Add may store its text through the
// virtual Insert, and the count silences that inner call so that one addition is not reported
// twice.
thread_local int gItemsAdding = 0;
}

// The callback runs after the list has changed, so a listener sees the new count and the new item
// at index.
void KvControlItems::Insert(int index, const AnsiString& s) {
  TStringList::Insert(index, s);
  if (!gItemsAdding && OnItemsChanged) OnItemsChanged(index, KvItemsChange::Inserted);
}

// Reports the addition itself, once the final index is known. The count drops again before the
// callback, so an Insert made by a listener is still reported.
int KvControlItems::Add(const AnsiString& s) {
  ++gItemsAdding;
  int index;
  try {
    index = TStringList::Add(s);
  } catch (...) {
    // Without this step a failed addition would leave the count raised, and later Insert calls on
    // this thread would go unreported.
    --gItemsAdding;
    throw;
  }
  --gItemsAdding;
  // A negative index means there is no new position to report.
  if (OnItemsChanged && index >= 0) OnItemsChanged(index, KvItemsChange::Inserted);
  return index;
}

void KvControlItems::Delete(int index) {
  TStringList::Delete(index);
  // The index is the position the item had; by now the items after it have moved down by one.
  if (OnItemsChanged) OnItemsChanged(index, KvItemsChange::Deleted);
}

void KvControlItems::Clear() {
  TStringList::Clear();
  if (OnItemsChanged) OnItemsChanged(0, KvItemsChange::Cleared);
}

// ---------------------------------------------------------------------------------------
// KvNativeListBox: the native LISTBOX window

class KvNativeListBox : public KvNativeWindow {
 public:
  // Changes made through the list itself, such as Items.Add in program code, reach the selection
  // state through this callback just as messages do.
  explicit KvNativeListBox(TWinControl& control) : KvNativeWindow(control) {
    Items.OnItemsChanged = [this](int index, KvItemsChange change) { ItemsChanged(index, change); };
  }
  // The callback holds this, so it is detached before the members it works on are destroyed.
  ~KvNativeListBox() override { Items.OnItemsChanged = nullptr; }

  KvControlItems Items;
  // One flag per item, in item order. ItemsChanged keeps the length equal to Items.Count(), and
  // the code that indexes it relies on that.
  std::vector<bool> Sel;
  // The current item, or -1 for none. With multiple selection it is the item last acted on and
  // need not be selected, since the flags in Sel decide that.
  Integer ItemIndex = -1;
  // The first item shown; painting, ItemRect and ItemAtPos all count rows from it.
  Integer TopIndex = 0;

  bool WndProc(TMessage& m) override;
  // Selection by code: no notification.
  void SetItemIndex(Integer v);
  bool Selected(Integer index) const;
  void SetSelected(Integer index, bool v);
  Integer SelCount() const;
  static void Paint(TWinControl& control, TCanvas* canvas);

 private:
  TCustomListBox& List() const { return static_cast<TCustomListBox&>(Control()); }
  bool MultiSelect() const { return List().MultiSelect(); }
  // Guards the per-item calls: an index outside the list raises EListError before Sel is touched.
  void CheckIndex(Integer index) const {
    if (index < 0 || index >= Items.Count()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  }
  void ItemsChanged(int index, KvItemsChange change);
  // The user selected another item (LBN_SELCHANGE).
  void UserSelect(Integer index);
  // Returns true when the key was used, also when the selection could not move any further.
  bool KeyDown(Word key);
};

// Keeps the selection on the same items while their positions shift. With item 1 current, an
// insertion at 0 makes it 2 and a deletion at 0 makes it 0, while deleting item 1 itself leaves no
// current item.
void KvNativeListBox::ItemsChanged(int index, KvItemsChange change) {
  const int count = Items.Count();
  if (change == KvItemsChange::Cleared) {
    ItemIndex = -1;
    Sel.assign(static_cast<std::size_t>(count), false);
  } else if (change == KvItemsChange::Inserted) {
    // The check keeps the iterator inside the vector if the flags are shorter than the list; the
    // resize below then fills the gap.
    if (index <= static_cast<int>(Sel.size())) Sel.insert(Sel.begin() + index, false);
    if (ItemIndex >= index) ++ItemIndex;
  } else {
    if (index < static_cast<int>(Sel.size())) Sel.erase(Sel.begin() + index);
    if (ItemIndex == index) ItemIndex = -1;
    else if (ItemIndex > index) --ItemIndex;
  }
  // Whatever the branches did, the flags end up one per item, and added ones start unselected.
  Sel.resize(static_cast<std::size_t>(count), false);
  Control().Invalidate();
}

// An index out of range clears the current item instead of raising an error. With multiple
// selection the other items keep their flags; otherwise the new item becomes the sole selected
// one.
void KvNativeListBox::SetItemIndex(Integer v) {
  if (v < -1 || v >= Items.Count()) v = -1;
  ItemIndex = v;
  if (!MultiSelect()) std::fill(Sel.begin(), Sel.end(), false);
  if (v >= 0) Sel[static_cast<std::size_t>(v)] = true;
  Control().Invalidate();
}

// With single selection the answer comes from ItemIndex; the flags decide only when multiple
// selection is on.
bool KvNativeListBox::Selected(Integer index) const {
  CheckIndex(index);
  if (!MultiSelect()) return index == ItemIndex;
  return Sel[static_cast<std::size_t>(index)];
}

void KvNativeListBox::SetSelected(Integer index, bool v) {
  CheckIndex(index);
  if (!MultiSelect()) {
    if (v) SetItemIndex(index);
    else if (ItemIndex == index) SetItemIndex(-1);
    return;
  }
  Sel[static_cast<std::size_t>(index)] = v;
  Control().Invalidate();
}

Integer KvNativeListBox::SelCount() const {
  // A count has meaning only with multiple selection; -1 tells the caller that the list is not in
  // that mode.
  if (!MultiSelect()) return -1;
  return static_cast<Integer>(std::count(Sel.begin(), Sel.end(), true));
}

// Path for clicks and keys, which unlike SetItemIndex notifies the parent. A single-selection list
// ignores the item that is already current, so no second notice goes out. With multiple selection
// each call flips the item's flag, even for the same item.
void KvNativeListBox::UserSelect(Integer index) {
  if (index < 0 || index >= Items.Count()) return;
  const bool multi = MultiSelect();
  if (index == ItemIndex && !multi) return;
  if (multi) Sel[static_cast<std::size_t>(index)] = !Sel[static_cast<std::size_t>(index)];
  ItemIndex = index;
  if (!multi) {
    std::fill(Sel.begin(), Sel.end(), false);
    Sel[static_cast<std::size_t>(index)] = true;
  }
  Control().Invalidate();
  // The notice goes last, because OnClick handlers run from it and read ItemIndex and Selected.
  NotifyParent(LBN_SELCHANGE, false);
}

bool KvNativeListBox::KeyDown(Word key) {
  const Integer count = Items.Count();
  // An empty list leaves the key unused. Past this point count - 1 is a valid index.
  if (count == 0) return false;
  TCustomListBox& list = List();
  // A page is one row less than fits, so that one row stays in view as context. A client height of
  // 97 with rows of 16 fits 6 and gives 5. The inner maximum prevents a division by zero, the
  // outer one keeps a page from being no move at all.
  Integer page = std::max(1, list.ClientHeight() / std::max(1, list.ItemHeight()) - 1);
  Integer cur = ItemIndex;
  Integer next = cur;
  switch (key) {
    case VK_UP:
    case VK_LEFT: next = cur <= 0 ? 0 : cur - 1; break;
    case VK_DOWN:
    case VK_RIGHT: next = cur < 0 ? 0 : std::min(count - 1, cur + 1); break;
    case VK_HOME: next = 0; break;
    case VK_END: next = count - 1; break;
    case VK_PRIOR: next = std::max(0, cur - page); break;
    // Having no current item counts as being on the first: with a page of 5 and 20 items, Page
    // Down goes from -1 to 5.
    case VK_NEXT: next = std::min(count - 1, std::max(0, cur) + page); break;
    default: return false;
  }
  UserSelect(next);
  return true;
}

bool KvNativeListBox::WndProc(TMessage& m) {
  // Item messages are answered first. They select through SetItemIndex, so LB_SETCURSEL changes
  // the selection without a notice.
  if (HandleItemListMessage(m, kListBoxMsgs, Items, ItemIndex, [this](int i) { SetItemIndex(i); })) return true;
  const int count = Items.Count();
  TCustomListBox& list = List();
  switch (m.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // The focus moves before the selection does, so focus events come ahead of the click.
      if (list.CanFocus() && !list.Focused()) list.SetFocus();
      // Asking for existing items gives -1 for a click below the last one, which then leaves the
      // selection alone.
      Integer idx = list.ItemAtPos({GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)}, true);
      if (idx >= 0) {
        UserSelect(idx);
        // The double-click notice follows the selection, so its handler finds the clicked item
        // current.
        if (m.Msg == WM_LBUTTONDBLCLK) NotifyParent(LBN_DBLCLK, false);
      }
      return true;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: return KeyDown(static_cast<Word>(m.WParam));
    case WM_CHAR: {
      // A printable character selects the next item that starts with it.
      Integer idx = ItemByChar(Items, ItemIndex, static_cast<char>(m.WParam));
      if (idx >= 0) UserSelect(idx);
      // The character is consumed even when no item starts with it.
      return true;
    }
    // Here LParam carries the index and WParam the new state. An index of -1 addresses the whole
    // list.
    case LB_SETSEL: {
      int at = static_cast<int>(static_cast<std::intptr_t>(m.LParam));
      if (at == -1) std::fill(Sel.begin(), Sel.end(), m.WParam != 0);
      else if (at >= 0 && at < count) SetSelected(at, m.WParam != 0);
      else m.Result = LB_ERR;
      return true;
    }
    case LB_GETSEL: {
      int at = static_cast<int>(m.WParam);
      // The range is checked before Selected is called, since that would raise an exception where
      // the message has to answer LB_ERR.
      m.Result = (at < 0 || at >= count) ? LB_ERR : (Selected(at) ? 1 : 0);
      return true;
    }
    case LB_GETSELCOUNT: m.Result = MultiSelect() ? SelCount() : LB_ERR; return true;
    case LB_GETTOPINDEX: m.Result = TopIndex; return true;
    // The upper limit is held at 0 for an empty list, because std::clamp requires the low bound
    // not to exceed the high one.
    case LB_SETTOPINDEX: TopIndex = std::clamp<int>(static_cast<int>(m.WParam), 0, std::max(0, count - 1)); return true;
    case LB_GETITEMHEIGHT: m.Result = list.ItemHeight(); return true;
    default: return false;
  }
}

void KvNativeListBox::Paint(TWinControl& control, TCanvas* canvas) {
  // The function is registered for a window class name, so the control's type is checked before
  // its list state is used.
  auto* list = dynamic_cast<TCustomListBox*>(&control);
  if (!list) return;
  KvNativeListBox& native = list->List();
  // Items are drawn by the control's DrawItem (an owner-drawn list hands them to
  // OnDrawItem), on the canvas this paint goes to.
  list->FCanvas.PaintOn(canvas, [&] {
    SunkenBox(canvas, list->ClientRect(), list->Color());
    canvas->Font()->Assign(list->Font());
    const Integer height = list->Height();
    for (Integer i = native.TopIndex; i < native.Items.Count(); ++i) {
      TRect r = list->ItemRect(i);
      // Drawing stops at the two-pixel border. At height 97 with rows of 16, row 5 runs from 82 to
      // 98 and is cut at 95, while row 6 would start at 98 and ends the loop.
      if (r.Top >= height - 2) break;
      r.Bottom = std::min(r.Bottom, height - 2);
      TOwnerDrawState st;
      // Selection and focus are set apart, because with multiple selection the focused item may be
      // unselected.
      if (native.Selected(i)) st.Include(odSelected);
      if (i == native.ItemIndex && list->Focused()) st.Include(odFocused);
      if (!list->Enabled()) st.Include(odDisabled);
      list->DrawItem(i, r, st);
    }
  });
}

// ---------------------------------------------------------------------------------------
// KvNativeComboBox: the native COMBOBOX window

class KvNativeComboBox : public KvNativeWindow {
 public:
  explicit KvNativeComboBox(TWinControl& control) : KvNativeWindow(control) {
    Items.OnItemsChanged = [this](int index, KvItemsChange change) { ItemsChanged(index, change); };
  }
  // As in the list box, the callback holds this and has to go before the members do.
  ~KvNativeComboBox() override { Items.OnItemsChanged = nullptr; }

  KvControlItems Items;
  Integer ItemIndex = -1;
  KvEditBuffer Buf;  // the edit field's text (a list-only combo box: the chosen item)
  bool DroppedDown = false;

  bool WndProc(TMessage& m) override;
  // Selection by code: the text follows, no notification.
  void SetItemIndex(Integer v);
  void SetDroppedDown(bool v);
  static void Paint(TWinControl& control, TCanvas* canvas);

 private:
  TCustomComboBox& Combo() const { return static_cast<TCustomComboBox&>(Control()); }
  bool HasEdit() const { return Combo().HasEdit(); }
  void ItemsChanged(int index, KvItemsChange change);
  // The user chose another item (CBN_SELCHANGE).
  void UserSelect(Integer index);
  // The user changed the edit field (CBN_EDITCHANGE).
  void EditChanged() {
    Control().Invalidate();
    NotifyParent(CBN_EDITCHANGE, false);
  }
  bool KeyDown(Word key, TShiftState shift);
  void Char(char key);
  // The item that was current when the list dropped down; Esc goes back to it.
  Integer FIndexBeforeDrop = -1;
};

// Moves the index along with its item: with item 2 current, deleting item 0 makes it 1, and
// deleting item 2 makes it -1.
void KvNativeComboBox::ItemsChanged(int index, KvItemsChange change) {
  if (change == KvItemsChange::Cleared) ItemIndex = -1;
  else if (change == KvItemsChange::Inserted && ItemIndex >= index) ++ItemIndex;
  else if (change == KvItemsChange::Deleted) {
    if (ItemIndex == index) ItemIndex = -1;
    else if (ItemIndex > index) --ItemIndex;
  }
  Control().Invalidate();
}

// Index and text change together here, and an index out of range clears both. The whole text is
// selected, so that typing in an edit field replaces it.
void KvNativeComboBox::SetItemIndex(Integer v) {
  if (v < -1 || v >= Items.Count()) v = -1;
  ItemIndex = v;
  Buf.Text = v >= 0 ? Items.Get(v) : AnsiString();
  Buf.SelectAll();
  Control().Invalidate();
}

void KvNativeComboBox::SetDroppedDown(bool v) {
  // Asking for the present state does nothing, so each real change sends one notice.
  if (DroppedDown == v) return;
  if (v) {
    FIndexBeforeDrop = ItemIndex;
    // The notice goes out before the state changes, so an OnDropDown handler can fill the list
    // while DroppedDown is still false. On closing the order is reversed, and OnCloseUp finds the
    // list already closed.
    NotifyParent(CBN_DROPDOWN, false);
    DroppedDown = true;
  } else {
    DroppedDown = false;
    NotifyParent(CBN_CLOSEUP, false);
  }
  Control().Invalidate();
}

void KvNativeComboBox::UserSelect(Integer index) {
  // The current item is ignored, so arrow keys at either end of the list send no further
  // CBN_SELCHANGE.
  if (index < 0 || index >= Items.Count() || index == ItemIndex) return;
  ItemIndex = index;
  Buf.Text = Items.Get(index);
  Buf.SelectAll();
  Control().Invalidate();
  // Index and text are both updated by now, so the handlers see the new choice in either.
  NotifyParent(CBN_SELCHANGE, false);
}

// The order of the tests matters: keys that open or close the list come first, so Alt+Down does
// not also move the selection. Next come the keys that step through the items, and last those that
// depend on whether there is an edit field.
bool KvNativeComboBox::KeyDown(Word key, TShiftState shift) {
  const bool alt = shift.Contains(ssAlt);
  if (key == VK_F4 || (alt && (key == VK_DOWN || key == VK_UP))) {
    SetDroppedDown(!DroppedDown);
    return true;
  }
  // Enter and Esc belong to the combo box only while the list is down; otherwise they fall through
  // and are returned as unused.
  if (DroppedDown && (key == VK_RETURN || key == VK_ESCAPE)) {
    if (key == VK_ESCAPE && FIndexBeforeDrop != ItemIndex) {
      // The index is put back directly and not through UserSelect, so cancelling sends no
      // CBN_SELCHANGE.
      ItemIndex = FIndexBeforeDrop;
      if (ItemIndex >= 0) Buf.Text = Items.Get(ItemIndex);
    }
    SetDroppedDown(false);
    return true;
  }
  const Integer count = Items.Count();
  const Integer page = Combo().DropDownCount();
  // The key counts as used even with no items. In that case count - 1 is -1, and the check keeps
  // it from being taken as a target.
  const auto step = [&](Integer to) {
    if (count) UserSelect(to);
    return true;
  };
  switch (key) {
    case VK_UP: return step(ItemIndex <= 0 ? 0 : ItemIndex - 1);
    case VK_DOWN: return step(ItemIndex < 0 ? 0 : std::min(count - 1, ItemIndex + 1));
    case VK_PRIOR: return step(std::max(0, ItemIndex - page));
    // The page is the number of rows the list drops down. With 10 items and a page of 8, going
    // down from item 5 stops at 9.
    case VK_NEXT: return step(std::min(count - 1, std::max(0, ItemIndex) + page));
    default: break;
  }
  // With an edit field, Left, Right, Home and End move the caret, and Shift extends the selection.
  // Without one, the second switch uses the same keys to step through the items.
  if (HasEdit()) {
    const bool ext = shift.Contains(ssShift);
    switch (key) {
      case VK_LEFT: Buf.MoveLeft(ext); return true;
      case VK_RIGHT: Buf.MoveRight(ext); return true;
      case VK_HOME: Buf.MoveHome(ext); return true;
      case VK_END: Buf.MoveEnd(ext); return true;
      case VK_DELETE:
        // The notice is sent only when something was removed, so Delete at the end of the text
        // raises no OnChange.
        if (Buf.DeleteForward()) EditChanged();
        return true;
      default: return false;
    }
  }
  switch (key) {
    case VK_LEFT: return step(ItemIndex <= 0 ? 0 : ItemIndex - 1);
    case VK_RIGHT: return step(ItemIndex < 0 ? 0 : std::min(count - 1, ItemIndex + 1));
    case VK_HOME: return step(0);
    case VK_END: return step(count - 1);
    default: return false;
  }
}

void KvNativeComboBox::Char(char key) {
  const unsigned char uk = static_cast<unsigned char>(key);
  if (!HasEdit()) {
    // A list-only combo box selects the next item starting with the character.
    Integer idx = ItemByChar(Items, ItemIndex, key);
    if (idx >= 0) UserSelect(idx);
    return;
  }
  bool changed = false;
  // Code 8 is Backspace, 22 is Ctrl+V and 3 is Ctrl+C. Copying leaves changed false, since the
  // text stays the same. The test for printable characters comes before the two clipboard codes,
  // which lie below 32.
  if (uk == 8) changed = Buf.DeleteBack();
  else if (uk >= 32 || IsLead(key)) changed = Buf.Replace(AnsiString(1, key), true);
  else if (uk == 22) changed = Buf.Replace(Clipboard().AsText(), true);
  else if (uk == 3 && Buf.SelLength() > 0) Clipboard().SetAsText(Buf.SelText());
  if (changed) EditChanged();
}

bool KvNativeComboBox::WndProc(TMessage& m) {
  if (HandleItemListMessage(m, kComboBoxMsgs, Items, ItemIndex, [this](int i) { SetItemIndex(i); })) return true;
  // Text queries are answered from Buf, so an edit field's typed text is returned even when it
  // matches no item.
  if (KvAnswerTextMessage(m, Buf.Text)) return true;
  TCustomComboBox& combo = Combo();
  switch (m.Msg) {
    case WM_SETTEXT:
      // The text goes through the buffer's letter-case rule before it is stored, so text set by
      // code is treated like the field's own.
      Buf.Text = Buf.Cased(m.LParam ? AnsiString(reinterpret_cast<const char*>(m.LParam)) : AnsiString());
      Buf.Anchor = Buf.Caret = 0;
      if (!HasEdit()) {
        // A list-only combo box shows an item: the text selects it when it is one.
        ItemIndex = Items.IndexOf(Buf.Text);
        // Text that matches no item is dropped, which keeps a list-only box from showing something
        // it does not contain.
        if (ItemIndex < 0) Buf.Text.clear();
      }
      m.Result = 1;
      return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (combo.CanFocus() && !combo.Focused()) combo.SetFocus();
      // With an edit field only the rightmost 18 pixels, where Paint puts the button, toggle the
      // list: x from 127 in a box 145 wide. Without one, a click anywhere does.
      if (!HasEdit() || GET_X_LPARAM(m.LParam) >= combo.Width() - 18) SetDroppedDown(!DroppedDown);
      return true;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: return KeyDown(static_cast<Word>(m.WParam), KeyDataToShiftState(m.LParam));
    case WM_CHAR: Char(static_cast<char>(m.WParam)); return true;
    case CB_SHOWDROPDOWN: SetDroppedDown(m.WParam != 0); return true;
    case CB_GETDROPPEDSTATE: m.Result = DroppedDown ? 1 : 0; return true;
    // A negative limit is taken as 0.
    case CB_LIMITTEXT: Buf.MaxLength = std::max(0, static_cast<Integer>(m.WParam)); return true;
    default: return false;
  }
}

void KvNativeComboBox::Paint(TWinControl& control, TCanvas* c) {
  auto* combo = dynamic_cast<TCustomComboBox*>(&control);
  if (!combo) return;
  // The state is read through the control, so the text drawn is the one that messages and program
  // code change.
  const KvNativeComboBox& native = combo->Combo();
  TRect r = combo->ClientRect();
  SunkenBox(c, r, combo->Color());
  // The button is 16 pixels wide inside a two-pixel border. The 18 here has to agree with the
  // click test in WndProc.
  TRect btn = Rect(r.Right - 18, r.Top + 2, r.Right - 2, r.Bottom - 2);
  if (combo->Style() != csSimple) {
    TRect b = btn;
    c->DrawFrameControl(b, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | (combo->Enabled() ? 0u : DFCS_INACTIVE));
  }
  c->Font()->Assign(combo->Font());
  if (!combo->Enabled()) c->Font()->SetColor(clGrayText);
  // A list-only box shows its focus by highlighting the whole text area. With an edit field the
  // area stays plain.
  bool selected = combo->Focused() && !native.HasEdit();
  TRect tr = Rect(r.Left + 3, r.Top + 3, btn.Left - 1, r.Bottom - 3);
  if (selected) {
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clHighlight);
    c->FillRect(tr);
    c->Font()->SetColor(clHighlightText);
  }
  // The clear brush lets the text lie over the background or highlight already painted, and
  // DT_NOPREFIX shows ampersands in item texts as they are.
  c->Brush()->SetStyle(bsClear);
  c->DrawText(native.Buf.Text, tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

namespace {
// Initialising these constants at program start is what registers the two classes. The names have
// to equal the WinClassName values set in CreateParams, which is how a control gets its native
// part and its painting.
const bool gListBoxClass = KvRegisterNativeClassOf<KvNativeListBox>("LISTBOX", KvNativeListBox::Paint);
const bool gComboBoxClass = KvRegisterNativeClassOf<KvNativeComboBox>("COMBOBOX", KvNativeComboBox::Paint);
}  // namespace

// ---------------------------------------------------------------------------------------
// TCustomListBox

KV_IMPLEMENT_CLASS(TCustomListBox) {}

TCustomListBox::TCustomListBox(TComponent* AOwner) : TWinControl(AOwner) {
  NativeStateFromStart();
  // Clicks come from the native list's selection notice, not from the mouse release.
  SetControlStyle({csSetCaption, csDoubleClicks});
  SetBounds(0, 0, 121, 97);
  SetTabStop(true);
  // The list keeps the window colour instead of following its parent. Both values match the
  // defaults published for TListBox and should be changed together with them.
  SetParentColor(false);
  SetColor(clWindow);
}

TCustomListBox::~TCustomListBox() = default;

void TCustomListBox::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.WinClassName = "LISTBOX";
}

// Gives the control access to its native state, where the items and selection are kept. The cast
// is needed because the const getters come through here too.
KvNativeListBox& TCustomListBox::List() const {
  return const_cast<TCustomListBox*>(this)->NativeWindowOf<KvNativeListBox>();
}

// The returned list belongs to the native part, so a caller may change it but must not delete it.
TStrings* TCustomListBox::Items() const { return &List().Items; }

// Copies the strings into the list's own object; v stays with the caller, and null leaves the
// items as they are.
void TCustomListBox::SetItems(TStrings* v) {
  if (v) Items()->Assign(v);
}

bool TCustomListBox::Sorted() const { return List().Items.Sorted(); }

void TCustomListBox::SetSorted(bool v) { List().Items.SetSorted(v); }

Integer TCustomListBox::ItemIndex() const { return List().ItemIndex; }

// Goes straight to the native part, so setting the index in code does not raise OnClick.
void TCustomListBox::SetItemIndex(Integer v) { List().SetItemIndex(v); }

bool TCustomListBox::Selected(Integer index) const { return List().Selected(index); }

void TCustomListBox::SetSelected(Integer index, bool v) { List().SetSelected(index, v); }

Integer TCustomListBox::SelCount() const { return List().SelCount(); }

Integer TCustomListBox::TopIndex() const { return List().TopIndex; }

void TCustomListBox::SetTopIndex(Integer v) { List().TopIndex = std::max(0, v); }

// A set item height counts only for the styles other than lbStandard. A standard list follows its
// font, with 3 pixels of spacing per row.
Integer TCustomListBox::ItemHeight() const {
  if (FItemHeight > 0 && FStyle != lbStandard) return FItemHeight;
  return Font()->PixelHeight() + 3;
}

// Rows start below the two-pixel border. With a top index of 2 and rows of 16, item 4 spans 34 to
// 50. Items above the top one get negative coordinates, and no check is made against the item
// count.
TRect TCustomListBox::ItemRect(Integer index) const {
  Integer h = ItemHeight();
  Integer top = (index - TopIndex()) * h + 2;
  return Rect(2, top, Width() - 2, top + h);
}

// The reverse of ItemRect, by height alone: with the same numbers, y = 40 gives (40 - 2) / 16 = 2
// rows below the top, hence item 4. Outside the items the answer is -1 when an existing one is
// asked for; otherwise it is the top index above the rows and the count below them, which can
// serve as an insertion position.
Integer TCustomListBox::ItemAtPos(TPoint pos, bool existing) const {
  Integer h = ItemHeight();
  const Integer topIndex = TopIndex(), count = Items()->Count();
  if (pos.Y < 2 || h <= 0) return existing ? -1 : topIndex;
  Integer index = topIndex + (pos.Y - 2) / h;
  if (index >= count) return existing ? -1 : count;
  return index;
}

TCanvas* TCustomListBox::Canvas() { return FCanvas.Get(this); }

// Turns the native part's notices into events. The high word holds the notice code; LBN_SELCHANGE
// comes from UserSelect, so these events stand for user actions.
void TCustomListBox::CNCommand(TMessage& m) {
  switch (HIWORD(m.WParam)) {
    case LBN_SELCHANGE:
      Changed();
      Click();
      break;
    case LBN_DBLCLK: DblClick(); break;
    default: break;
  }
}

void TCustomListBox::Dispatch(TMessage& m) {
  if (m.Msg == CN_COMMAND) return CNCommand(m);
  TWinControl::Dispatch(m);
}

void TCustomListBox::DrawItem(Integer index, const TRect& rect, TOwnerDrawState state) {
  TCanvas* c = Canvas();
  // A handler takes over the whole item, background included, since nothing has been painted in
  // the row yet. In the standard style OnDrawItem is not called even when it is assigned.
  if (OnDrawItem && FStyle != lbStandard) {
    OnDrawItem(this, index, rect, state);
    return;
  }
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(state.Contains(odSelected) ? clHighlight : Color());
  c->FillRect(rect);
  c->Font()->SetColor(state.Contains(odSelected) ? clHighlightText : Font()->Color());
  c->Brush()->SetStyle(bsClear);
  // The highlight covers the full row, while the text starts two pixels in.
  TRect tr = Rect(rect.Left + 2, rect.Top, rect.Right, rect.Bottom);
  c->DrawText(Items()->Get(index), tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

KV_IMPLEMENT_CLASS(TListBox) {
  PublishStd(r, KvStd::Align, KvStd::Anchors, KvStd::BiDiMode);
  // Color is registered by itself so that its default can be clWindow, the colour the constructor
  // sets.
  r.Prop("Color", &TListBox::Color, &TListBox::SetColor).TypeName("TColor").Default(clWindow);
  r.Prop("Columns", &TListBox::Columns, &TListBox::SetColumns).Default(0);
  PublishStd(r, KvStd::Constraints, KvStd::Ctl3D, KvStd::DragCursor, KvStd::DragKind, KvStd::DragMode, KvStd::Enabled);
  r.Prop("ExtendedSelect", &TListBox::ExtendedSelect, &TListBox::SetExtendedSelect).Default(true);
  PublishStd(r, KvStd::Font, KvStd::ImeMode, KvStd::ImeName);
  r.Prop("IntegralHeight", &TListBox::IntegralHeight, &TListBox::SetIntegralHeight).Default(false);
  r.Prop("ItemHeight", &TListBox::ItemHeight, &TListBox::SetItemHeight).Default(16);
  r.Prop("Items", &TListBox::Items, &TListBox::SetItems);
  r.Prop("MultiSelect", &TListBox::MultiSelect, &TListBox::SetMultiSelect).Default(false);
  PublishStd(r, KvStd::ParentBiDiMode);
  r.Prop("ParentColor", &TListBox::ParentColor, &TListBox::SetParentColor).Default(false);
  PublishStd(r, KvStd::ParentCtl3D, KvStd::ParentFont, KvStd::ParentShowHint, KvStd::PopupMenu, KvStd::ShowHint);
  r.Prop("Sorted", &TListBox::Sorted, &TListBox::SetSorted).Default(false);
  r.Prop("Style", &TListBox::Style, &TListBox::SetStyle).Default(lbStandard);
  PublishStd(r, KvStd::TabOrder, KvStd::TabStop, KvStd::Visible, KvStd::OnClick, KvStd::OnContextPopup, KvStd::OnDblClick, KvStd::OnDragDrop,
                 KvStd::OnDragOver);
  r.Prop("OnDrawItem", &TListBox::OnDrawItem);
  PublishStd(r, KvStd::OnEndDock, KvStd::OnEndDrag, KvStd::OnEnter, KvStd::OnExit, KvStd::OnKeyDown, KvStd::OnKeyPress, KvStd::OnKeyUp);
  r.Prop("OnMeasureItem", &TListBox::OnMeasureItem);
  PublishStd(r, KvStd::OnMouseDown, KvStd::OnMouseMove, KvStd::OnMouseUp, KvStd::OnStartDock, KvStd::OnStartDrag);
}
TListBox::~TListBox() = default;

// ---------------------------------------------------------------------------------------
// TCustomComboBox

KV_IMPLEMENT_CLASS(TCustomComboBox) {}

TCustomComboBox::TCustomComboBox(TComponent* AOwner) : TWinControl(AOwner) {
  NativeStateFromStart();
  // Replaces the inherited style set. csClickEvents is left out as in the list box, because Click
  // is called from the selection notice in CNCommand.
  SetControlStyle({csSetCaption, csDoubleClicks, csFixedHeight});
  SetBounds(0, 0, 145, 21);
  SetTabStop(true);
  SetParentColor(false);
  SetColor(clWindow);
}

TCustomComboBox::~TCustomComboBox() = default;

void TCustomComboBox::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.WinClassName = "COMBOBOX";
}

// The combo box's counterpart of List: items, index, text and drop state are all kept in the
// object returned here.
KvNativeComboBox& TCustomComboBox::Combo() const {
  return const_cast<TCustomComboBox*>(this)->NativeWindowOf<KvNativeComboBox>();
}

// Returned by reference, so a change made through it alters the text shown but sends no notice by
// itself.
KvEditBuffer& TCustomComboBox::EditBuffer() { return Combo().Buf; }

TStrings* TCustomComboBox::Items() const { return &Combo().Items; }

void TCustomComboBox::SetItems(TStrings* v) {
  if (v) Items()->Assign(v);
}

bool TCustomComboBox::Sorted() const { return Combo().Items.Sorted(); }

void TCustomComboBox::SetSorted(bool v) { Combo().Items.SetSorted(v); }

Integer TCustomComboBox::ItemIndex() const { return Combo().ItemIndex; }

// Also replaces the text with that of the item, and raises neither OnChange nor OnSelect.
void TCustomComboBox::SetItemIndex(Integer v) { Combo().SetItemIndex(v); }

bool TCustomComboBox::DroppedDown() const { return Combo().DroppedDown; }

void TCustomComboBox::SetDroppedDown(bool v) { Combo().SetDroppedDown(v); }

void TCustomComboBox::SetStyle(TComboBoxStyle v) {
  if (!KvChange(FStyle, v)) return;
  KvNativeComboBox& combo = Combo();
  // KvChange has already stored the new style, so HasEdit answers for it. Text typed earlier that
  // belongs to no selected item is cleared, because a list-only box shows only items.
  if (!HasEdit() && combo.ItemIndex < 0) combo.Buf.Text.clear();
  // The window is rebuilt so that the new style takes effect there too.
  RecreateWnd();
}

void TCustomComboBox::Change() {
  if (OnChange) OnChange(this);
}

// OnSelect takes the place of OnChange for a choice from the list. With no OnSelect handler,
// OnChange is raised instead, so a program that handles only OnChange still learns of the choice.
void TCustomComboBox::Select() {
  if (OnSelect) OnSelect(this);
  else Change();
}

void TCustomComboBox::DropDown() {
  if (OnDropDown) OnDropDown(this);
}

void TCustomComboBox::CloseUp() {
  if (OnCloseUp) OnCloseUp(this);
}

// Receives the notices that the native part sends for user actions. A chosen item raises OnClick
// first and then OnSelect or OnChange, while typing raises OnChange alone.
void TCustomComboBox::CNCommand(TMessage& m) {
  switch (HIWORD(m.WParam)) {
    case CBN_SELCHANGE:
      Click();
      Select();
      break;
    case CBN_EDITCHANGE: Change(); break;
    case CBN_DROPDOWN: DropDown(); break;
    case CBN_CLOSEUP: CloseUp(); break;
    default: break;
  }
}

void TCustomComboBox::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case CN_COMMAND: CNCommand(m); return;
    case CM_WANTSPECIALKEY:
      // Enter and Esc close a dropped-down list instead of reaching the form's buttons.
      if (DroppedDown() && (m.WParam == VK_RETURN || m.WParam == VK_ESCAPE)) {
        // Claiming the key here lets it arrive as a normal key press, and KeyDown then closes the
        // list.
        m.Result = 1;
        return;
      }
      TWinControl::Dispatch(m);
      return;
    case WM_KILLFOCUS:
      // The list closes before the inherited handling, so OnCloseUp comes ahead of what that does
      // about the lost focus.
      if (DroppedDown()) SetDroppedDown(false);
      TWinControl::Dispatch(m);
      return;
    default: TWinControl::Dispatch(m); return;
  }
}

KV_IMPLEMENT_CLASS(TComboBox) {
  r.Prop("Style", &TComboBox::Style, &TComboBox::SetStyle).Default(csDropDown);
  PublishStd(r, KvStd::Anchors, KvStd::BiDiMode);
  r.Prop("CharCase", &TComboBox::CharCase, &TComboBox::SetCharCase).Default(ecNormal);
  // Color and ParentColor carry the values set in the constructor as their defaults.
  r.Prop("Color", &TComboBox::Color, &TComboBox::SetColor).TypeName("TColor").Default(clWindow);
  PublishStd(r, KvStd::Constraints, KvStd::Ctl3D, KvStd::DragCursor, KvStd::DragKind, KvStd::DragMode);
  r.Prop("DropDownCount", &TComboBox::DropDownCount, &TComboBox::SetDropDownCount).Default(8);
  PublishStd(r, KvStd::Enabled, KvStd::Font, KvStd::ImeMode, KvStd::ImeName);
  r.Prop("ItemHeight", &TComboBox::ItemHeight, &TComboBox::SetItemHeight).Default(16);
  r.Prop("MaxLength", &TComboBox::MaxLength, &TComboBox::SetMaxLength).Default(0);
  PublishStd(r, KvStd::ParentBiDiMode);
  r.Prop("ParentColor", &TComboBox::ParentColor, &TComboBox::SetParentColor).Default(false);
  PublishStd(r, KvStd::ParentCtl3D, KvStd::ParentFont, KvStd::ParentShowHint, KvStd::PopupMenu, KvStd::ShowHint);
  r.Prop("Sorted", &TComboBox::Sorted, &TComboBox::SetSorted).Default(false);
  PublishStd(r, KvStd::TabOrder, KvStd::TabStop);
  r.Prop("Text", &TComboBox::Text, &TComboBox::SetTextProp).TypeName("TCaption");
  PublishStd(r, KvStd::Visible);
  r.Prop("OnChange", &TComboBox::OnChange);
  PublishStd(r, KvStd::OnClick);
  r.Prop("OnCloseUp", &TComboBox::OnCloseUp);
  PublishStd(r, KvStd::OnContextPopup, KvStd::OnDblClick, KvStd::OnDragDrop, KvStd::OnDragOver);
  r.Prop("OnDrawItem", &TComboBox::OnDrawItem);
  r.Prop("OnDropDown", &TComboBox::OnDropDown);
  PublishStd(r, KvStd::OnEndDock, KvStd::OnEndDrag, KvStd::OnEnter, KvStd::OnExit, KvStd::OnKeyDown, KvStd::OnKeyPress, KvStd::OnKeyUp);
  r.Prop("OnMeasureItem", &TComboBox::OnMeasureItem);
  r.Prop("OnSelect", &TComboBox::OnSelect);
  PublishStd(r, KvStd::OnStartDock, KvStd::OnStartDrag);
  r.Prop("Items", &TComboBox::Items, &TComboBox::SetItems);
  // Registered after Items, because SetItemIndex turns an index with no matching item into -1; an
  // index applied before the items were there would be lost.
  r.Prop("ItemIndex", &TComboBox::ItemIndex, &TComboBox::SetItemIndex).Default(-1);
}
TComboBox::~TComboBox() = default;
