// A control's references to other components (pop-up menu, action, a label's focus
// control) never outlive their targets, and the native window classes behind the handle.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>

#include "platform/graphics/graphics.h"
#include "platform/ui/menus.h"
#include "platform/ui/nativewnd.h"
#include "platform/ui/stdctrls.h"

namespace {

// Storage in which a component is made, freed, and a new one made at the very same address.
template <class T>
class TReusedSlot {
 public:
  T* Make() { return ::new (static_cast<void*>(FBytes)) T(nullptr); }
  // Frees as delete does (BeforeDestruction, then the destructors), the memory stays.
  static void Free(T* obj) {
    obj->BeforeDestruction();
    obj->~T();
  }

 private:
  alignas(T) unsigned char FBytes[sizeof(T)];
};

// One reference a control holds: how to make its target in a slot, set it and read it.
struct TRefCase {
  const char* Name;
  std::function<TComponent*()> Make;  // in the slot
  std::function<void(TComponent*)> Free;
  std::function<void(TComponent*)> Set;
  std::function<TComponent*()> Get;
};

TEST(ControlRefs, FreedTargetsLeaveNoReferenceEvenWhenANewOneTakesTheirAddress) {
  TComponent owner(nullptr);
  auto* edit = new TEdit(&owner);
  auto* button = new TButton(&owner);
  auto* label = new TLabel(&owner);
  TReusedSlot<TPopupMenu> menus;
  TReusedSlot<TComponent> actions;
  TReusedSlot<TEdit> edits;
  const TRefCase cases[] = {
      {"PopupMenu", [&] { return menus.Make(); }, [](TComponent* c) { TReusedSlot<TPopupMenu>::Free(static_cast<TPopupMenu*>(c)); },
       [&](TComponent* c) { edit->SetPopupMenu(static_cast<TPopupMenu*>(c)); }, [&] { return edit->PopupMenu(); }},
      {"Action", [&] { return actions.Make(); }, [](TComponent* c) { TReusedSlot<TComponent>::Free(c); },
       [&](TComponent* c) { button->SetAction(c); }, [&] { return button->Action(); }},
      {"FocusControl", [&] { return edits.Make(); }, [](TComponent* c) { TReusedSlot<TEdit>::Free(static_cast<TEdit*>(c)); },
       [&](TComponent* c) { label->SetFocusControl(static_cast<TEdit*>(c)); }, [&] { return label->FocusControl(); }},
  };
  for (const TRefCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TComponent* first = c.Make();
    c.Set(first);
    EXPECT_EQ(c.Get(), first);
    c.Free(first);
    EXPECT_EQ(c.Get(), nullptr);
    TComponent* second = c.Make();
    ASSERT_EQ(second, first);  // the same address, another object
    EXPECT_EQ(c.Get(), nullptr);
    // The new object was never referred to: freeing it reaches no control.
    c.Free(second);
    EXPECT_EQ(c.Get(), nullptr);
  }
}

TEST(ControlRefs, ReplacedTargetsDropTheirNotificationAndTheHolderMayGoFirst) {
  TComponent owner(nullptr);
  auto* menuA = new TPopupMenu(&owner);
  auto* menuB = new TPopupMenu(&owner);
  auto* action = new TComponent(&owner);
  auto* target = new TEdit(&owner);
  auto* edit = new TEdit(nullptr);
  auto* label = new TLabel(nullptr);
  edit->SetPopupMenu(menuA);
  edit->SetPopupMenu(menuB);  // A no longer knows of the edit
  edit->SetAction(action);
  label->SetFocusControl(target);
  delete menuA;
  EXPECT_EQ(edit->PopupMenu(), menuB);
  // The holders go first: freeing the targets afterwards reaches nothing freed.
  delete edit;
  delete label;
  delete menuB;
  delete action;
  delete target;
}

TEST(ControlRefs, PublishedPopupMenuTakesOnlyAPopupMenu) {
  TComponent owner(nullptr);
  auto* edit = new TEdit(&owner);
  auto* menu = new TPopupMenu(&owner);
  edit->SetPopupMenuComponent(menu);
  EXPECT_EQ(edit->PopupMenu(), menu);
  EXPECT_EQ(edit->PopupMenuComponent(), menu);
  edit->SetPopupMenuComponent(new TComponent(&owner));  // not a pop-up menu: refused
  EXPECT_EQ(edit->PopupMenu(), nullptr);
}

// ---- the native window classes ---------------------------------------------------------

TEST(NativeWindows, TheWindowClassNamedByCreateParamsHoldsTheStateAndPaintsTheLook) {
  TComponent owner(nullptr);
  struct TCase {
    TWinControl* Control;
    const char* Class;
  };
  const TCase cases[] = {{new TEdit(&owner), "EDIT"},         {new TMemo(&owner), "EDIT"},
                         {new TButton(&owner), "BUTTON"},     {new TCheckBox(&owner), "BUTTON"},
                         {new TRadioButton(&owner), "BUTTON"}, {new TListBox(&owner), "LISTBOX"},
                         {new TComboBox(&owner), "COMBOBOX"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Class);
    EXPECT_EQ(c.Control->NativeClass(), KvFindNativeClass(c.Class));
    EXPECT_NE(c.Control->NativeWindow(), nullptr);
    ASSERT_NE(c.Control->NativeClass(), nullptr);
    EXPECT_TRUE(c.Control->NativeClass()->Paint);
  }
  EXPECT_EQ(KvFindNativeClass("edit"), KvFindNativeClass("EDIT"));  // names ignore case
  EXPECT_EQ(KvFindNativeClass("NoSuchClass"), nullptr);
}

TEST(NativeWindows, AnEditsTextHasOneHomeWhateverWritesIt) {
  TComponent owner(nullptr);
  auto* edit = new TEdit(&owner);
  edit->SetText("abc");
  // The window's own messages see what the property wrote, and the other way round.
  char buf[16] = {};
  EXPECT_EQ(edit->Perform(WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf)), 3);
  EXPECT_STREQ(buf, "abc");
  edit->Perform(EM_SETSEL, 1, 2);
  edit->SetSelText("XY");
  EXPECT_EQ(edit->Text(), "aXYc");
  EXPECT_TRUE(edit->Modified());
  edit->Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("new"));
  EXPECT_EQ(edit->Text(), "new");
  EXPECT_EQ(edit->DisplayText(), "new");
  EXPECT_FALSE(edit->Modified());
  edit->SetPasswordChar('*');
  EXPECT_EQ(edit->DisplayText(), "***");
  // The text lives through a new window.
  edit->SetBorderStyle(bsNone);
  EXPECT_EQ(edit->Text(), "new");
}

TEST(NativeWindows, ARegisteredPainterReplacesTheStandardLook) {
  const KvNativeClass* button = KvFindNativeClass("BUTTON");
  ASSERT_NE(button, nullptr);
  const KvNativeClass saved = *button;
  int painted = 0;
  KvNativeClass replaced = saved;
  replaced.Paint = [&](TWinControl& control, TCanvas* canvas) {
    ++painted;
    canvas->TextOut(0, 0, control.Caption());
  };
  KvRegisterNativeClass("Button", replaced);
  TComponent owner(nullptr);
  auto* b = new TButton(&owner);
  b->SetCaption("OK");
  TBitmap bmp(100, 40);
  b->PaintTo(bmp.Canvas(), 0, 0);
  KvRegisterNativeClass("BUTTON", saved);
  EXPECT_EQ(painted, 1);
  // The standard look is back for the next paint.
  b->PaintTo(bmp.Canvas(), 0, 0);
  EXPECT_EQ(painted, 1);
}

}  // namespace
