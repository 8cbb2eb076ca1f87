// KVDialogCF: the base of the framework's modal dialogs.
#include "reportbase/KVDialogCF.h"

#include "controls/Aligrid.h"
#include "platform/classes/typinfo.h"
#include "platform/ui/grids.h"
#include "platform/ui/messages.h"
#include "platform/ui/stdctrls.h"
#include "support/CodeConverter.h"

// A dialog base that funnels two input routes, function keys and posted lookup messages, into
// three virtual actions. Key presses act on the active control, while messages name their control
// in LParam. As written here each action merely moves the focus, so a derived dialog overrides one
// to open a lookup and serves both routes at once.
KV_IMPLEMENT_CLASS_UNREGISTERED(TfrmKVDialog) {
  r.Method("FormCreate", &TfrmKVDialog::FormCreate);
  r.Method("FormKeyDown", &TfrmKVDialog::FormKeyDown);
  r.Method("FormKeyPress", &TfrmKVDialog::FormKeyPress);
  r.Method("FormShow", &TfrmKVDialog::FormShow);
}

TfrmKVDialog::TfrmKVDialog(TComponent* AOwner) : TKVForm(AOwner) {}

TfrmKVDialog::~TfrmKVDialog() = default;

// A null Control or one that is not a windowed control fails the cast, so callers pass
// ActiveControl() unchecked.
void TfrmKVDialog::FocusIfPossible(TControl* Control) {
  if (auto* w = dynamic_cast<TWinControl*>(Control); w && w->CanFocus()) w->SetFocus();
}

void TfrmKVDialog::F2Action(Word /*Key*/, TControl* Control) { FocusIfPossible(Control); }
void TfrmKVDialog::F3Action(Word /*Key*/, TControl* Control) { FocusIfPossible(Control); }
void TfrmKVDialog::F4Action(Word /*Key*/, TControl* Control) { FocusIfPossible(Control); }

void TfrmKVDialog::Dispatch(TMessage& Message) {
  // The sender must put a live TControl pointer in LParam; a pointer to another base of the same
  // object would be misread by this cast.
  auto* control = reinterpret_cast<TControl*>(Message.LParam);
  switch (Message.Msg) {
    case WM_USER + 10: F2Action(VK_F2, control); return;
    case WM_F3LOOKUP: F3Action(VK_F3, control); return;
    case WM_F4LOOKUP: F4Action(VK_F4, control); return;
    default: TKVForm::Dispatch(Message);
  }
}

void TfrmKVDialog::FormCreate(TObject* Sender) {
  TKVForm::FormCreate(Sender);
  ConvertFormOnce();
  // Set after the conversion, so the owner's caption is not put through it.
  if (auto* owner = dynamic_cast<TCustomForm*>(Owner())) SetCaption(owner->Caption());
}

void TfrmKVDialog::FormKeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/) {
  switch (Key) {
    case VK_F2: F2Action(Key, ActiveControl()); break;
    case VK_F3: F3Action(Key, ActiveControl()); break;
    case VK_F4: F4Action(Key, ActiveControl()); break;
    default: break;
  }
}

// Enter walks to the next control, as Tab does, except where it is the control's own key.
void TfrmKVDialog::FormKeyPress(TObject* /*Sender*/, char& Key) {
  if (Key != '\r') return;
  TWinControl* active = ActiveControl();
  if (dynamic_cast<TCustomMemo*>(active) || dynamic_cast<TCustomGrid*>(active)) return;
  // Clearing the key keeps the control from handling Enter as well as the form.
  Key = 0;
  Perform(WM_NEXTDLGCTL, 0, 0);
}

void TfrmKVDialog::FormShow(TObject* Sender) { TKVForm::FormShow(Sender); }
