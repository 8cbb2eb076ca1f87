// Message dialogs and message boxes, built as forms and shown through the desktop.
#include "platform/ui/dialogs.h"

#include <algorithm>

#include "platform/ui/desktop.h"

namespace {

// Turns a message and a choice of buttons into an ordinary form, runs it modally and returns the
// pressed button's result. The dialog functions pick buttons from a set through a fixed table,
// while the message box function picks them from flag bits. Both routes meet in BuildMessageForm,
// which creates, measures and lays out the form. The caller then fills in the fields that describe
// the box, before RunMessageForm shows the form and deletes it.
struct TButtonKind {
  TMsgDlgBtn Btn;
  const char* Name;
  const char* Caption;
  TModalResult Result;
};

// The table's order is the order of the buttons on the form, however the set was written:
// {mbCancel, mbYes} still gives Yes, then Cancel. CreateMessageDialog also picks the default and
// cancel buttons by these names, so a renamed entry would lose that role.
constexpr TButtonKind kButtonKinds[] = {
    {mbYes, "Yes", "&Yes", mrYes},
    {mbNo, "No", "&No", mrNo},
    {mbOK, "OK", "OK", mrOk},
    {mbCancel, "Cancel", "Cancel", mrCancel},
    {mbAbort, "Abort", "&Abort", mrAbort},
    {mbRetry, "Retry", "&Retry", mrRetry},
    {mbIgnore, "Ignore", "&Ignore", mrIgnore},
    {mbAll, "All", "&All", mrAll},
    {mbNoToAll, "NoToAll", "N&o to All", mrNoToAll},
    {mbYesToAll, "YesToAll", "Yes to &All", mrYesToAll},
    {mbHelp, "Help", "&Help", mrNone},
};

// Null, for mtCustom or a value outside the enum, tells the caller to use the application's title
// instead.
const char* TypeCaption(TMsgDlgType t) {
  switch (t) {
    case mtWarning: return "Warning";
    case mtError: return "Error";
    case mtInformation: return "Information";
    case mtConfirmation: return "Confirm";
    default: return nullptr;
  }
}

// One button to build. The result is a plain number, so mr* and ID* sets share one builder. The
// names are borrowed pointers; the callers here pass string literals, which outlive the form.
struct TButtonSpec {
  const char* Name;
  const char* Caption;
  TModalResult Result;
};

// Lays out the label and the buttons of a message form: the text at (8, 8) (48 pixels in
// when the box has an icon), the buttons centred in one row below it.
TMessageForm* BuildMessageForm(const AnsiString& msg, const AnsiString& caption, bool icon,
                               const std::vector<TButtonSpec>& buttons, std::size_t defaultIndex,
                               int cancelIndex) {
  // Created outside the try: if the creation itself throws, there is no form to delete. After this
  // line, a failure deletes the half-built form and passes the exception on.
  auto* f = NewForm<TMessageForm>(Application);
  try {
    f->SetBorderStyle(bsDialog);
    f->SetPosition(poScreenCenter);
    f->SetCaption(caption);
    f->SetKeyPreview(false);
    f->MessageText = msg;
    const Integer margin = 8, textLeft = icon ? 48 : margin;
    auto* label = new TLabel(f);
    label->SetName("Message");
    label->SetParent(f);
    label->SetWordWrap(false);
    label->SetCaption(msg);
    // An ampersand in the message is shown as it stands. DT_NOPREFIX below measures it the same
    // way, so the label's size fits its text.
    label->SetShowAccelChar(false);
    TCanvas measure;
    measure.SetRecording(false);
    measure.Font()->Assign(f->Font());
    // With DT_CALCRECT nothing is drawn: the width given is the wrapping limit, and the rectangle
    // comes back with the size the text needs. On a screen 1024 wide, lines wrap at 512. An empty
    // message is measured as one space.
    TRect tr = Rect(0, 0, Screen->Width() / 2, 0);
    measure.DrawText(msg.empty() ? AnsiString(" ") : msg, tr, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    label->SetWordWrap(true);
    label->SetBounds(textLeft, margin, tr.Width(), tr.Height());
    f->MessageLabel = label;
    const Integer bw = 75, bh = 25, gap = 8;
    const Integer n = static_cast<Integer>(buttons.size());
    // Three buttons take 3 * 75 + 2 * 8 = 241 pixels. The max keeps a row without buttons at 0
    // instead of -8.
    const Integer rowWidth = n * bw + std::max(0, n - 1) * gap;
    // The wider of text and button row decides. With an icon, text 100 wide and three buttons:
    // max(48 + 100 + 8, 241 + 16) = 257, so the row starts at (257 - 241) / 2 = 8.
    const Integer clientW = std::max(textLeft + tr.Width() + margin, rowWidth + 2 * margin);
    // An icon reserves at least 32 pixels of height, so one short line of text does not pull the
    // buttons up beside it.
    const Integer textBottom = margin + std::max<Integer>(tr.Height(), icon ? 32 : 0);
    const Integer top = textBottom + 16;
    f->SetClientWidth(clientW);
    f->SetClientHeight(top + bh + margin);
    Integer x = (clientW - rowWidth) / 2;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      auto* b = new TButton(f);
      b->SetName(buttons[i].Name);
      b->SetParent(f);
      b->SetCaption(buttons[i].Caption);
      b->SetModalResult(buttons[i].Result);
      b->SetBounds(x, top, bw, bh);
      if (i == defaultIndex) b->SetDefault(true);
      // Compared as int, so a cancelIndex of -1 matches no button and the form gets no cancel
      // button.
      if (static_cast<int>(i) == cancelIndex) b->SetCancel(true);
      f->Buttons.push_back(b);
      x += bw + gap;
    }
    // The default button comes first in the tab order: the box opens with it focused.
    if (defaultIndex < f->Buttons.size()) f->Buttons[defaultIndex]->SetTabOrder(0);
  } catch (...) {
    delete f;
    throw;
  }
  return f;
}

}  // namespace

KV_IMPLEMENT_CLASS_UNREGISTERED(TMessageForm) {}

TMessageForm::TMessageForm(TComponent* AOwner) : TForm(AOwner, KvCreateNew) {}
TMessageForm::~TMessageForm() = default;

// Falls back to the first button when none is marked as default; null only for a form without
// buttons.
TButton* TMessageForm::DefaultButton() const {
  for (TButton* b : Buttons)
    if (b->Default()) return b;
  return Buttons.empty() ? nullptr : Buttons.front();
}

// Searches by component name, so a button is still found after its caption was changed.
TButton* TMessageForm::FindButton(const AnsiString& name) const {
  for (TButton* b : Buttons)
    if (KvSameIdent(b->Name(), name)) return b;
  return nullptr;
}

// The first match in form order wins. Results are mr* values on a dialog and ID* values on a
// message box, so r must come from the same kind of form.
AnsiString TMessageForm::ButtonNameFor(TModalResult r) const {
  for (TButton* b : Buttons)
    if (b->ModalResult() == r) return b->Name();
  return {};
}

TMessageForm* CreateMessageDialog(const AnsiString& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons) {
  std::vector<TButtonSpec> specs;
  for (const auto& k : kButtonKinds)
    if (buttons.Contains(k.Btn)) specs.push_back({k.Name, k.Caption, k.Result});
  auto indexOf = [&](const char* name) -> int {
    for (std::size_t i = 0; i < specs.size(); ++i)
      if (AnsiString(specs[i].Name) == name) return static_cast<int>(i);
    return -1;
  };
  // The default is OK, else Yes, else Retry, else the first button: Abort, Retry, Ignore gives
  // Retry. With an empty set the index 0 lies past the end, and the builder then marks no default.
  int def = indexOf("OK");
  if (def < 0) def = indexOf("Yes");
  if (def < 0) def = indexOf("Retry");
  if (def < 0) def = 0;
  // Without a Cancel button, No takes its role, then OK. Abort, Retry, Ignore has none of them and
  // keeps -1.
  int cancel = indexOf("Cancel");
  if (cancel < 0) cancel = indexOf("No");
  if (cancel < 0) cancel = indexOf("OK");
  const char* cap = TypeCaption(dlgType);
  AnsiString caption = cap ? AnsiString(cap) : (Application ? Application->Title() : AnsiString());
  TMessageForm* f = BuildMessageForm(msg, caption, dlgType != mtCustom, specs, static_cast<std::size_t>(def), cancel);
  f->Kind = "MessageDlg";
  f->DlgType = dlgType;
  return f;
}

namespace {
// Takes ownership of the form and deletes it whether ShowModal returns or throws; the pointer is
// dead afterwards. The result is held in a local because the form is gone by the return.
Integer RunMessageForm(TMessageForm* f) {
  Integer r;
  try {
    r = f->ShowModal();
  } catch (...) {
    delete f;
    throw;
  }
  delete f;
  return r;
}
}  // namespace

Integer MessageDlg(const AnsiString& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons, Integer helpCtx) {
  return MessageDlgPos(msg, dlgType, buttons, helpCtx, -1, -1);
}

// A negative coordinate means "not given". With both negative the form stays centred; giving
// either one switches to poDesigned, which keeps the centring from overriding it.
Integer MessageDlgPos(const AnsiString& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons, Integer helpCtx,
                      Integer x, Integer y) {
  TMessageForm* f = CreateMessageDialog(msg, dlgType, buttons);
  f->SetHelpContext(helpCtx);
  if (x >= 0) {
    f->SetPosition(poDesigned);
    f->SetLeft(x);
  }
  if (y >= 0) {
    f->SetPosition(poDesigned);
    f->SetTop(y);
  }
  return RunMessageForm(f);
}

void ShowMessage(const AnsiString& msg) {
  TMessageForm* f = CreateMessageDialog(msg, mtCustom, {mbOK});
  f->Kind = "ShowMessage";
  RunMessageForm(f);
}

// The ID* numbers are stored as the buttons' modal results, so what ShowModal returns needs no
// translation. An unknown button type falls back to a single OK.
Integer ShowMessageBox(const AnsiString& text, const AnsiString& caption, Integer flags, const AnsiString& kind) {
  std::vector<TButtonSpec> specs;
  int cancel = -1;
  switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL: specs = {{"OK", "OK", IDOK}, {"Cancel", "Cancel", IDCANCEL}}; cancel = 1; break;
    case MB_ABORTRETRYIGNORE: specs = {{"Abort", "&Abort", IDABORT}, {"Retry", "&Retry", IDRETRY}, {"Ignore", "&Ignore", IDIGNORE}}; break;
    case MB_YESNOCANCEL: specs = {{"Yes", "&Yes", IDYES}, {"No", "&No", IDNO}, {"Cancel", "Cancel", IDCANCEL}}; cancel = 2; break;
    case MB_YESNO: specs = {{"Yes", "&Yes", IDYES}, {"No", "&No", IDNO}}; break;
    case MB_RETRYCANCEL: specs = {{"Retry", "&Retry", IDRETRY}, {"Cancel", "Cancel", IDCANCEL}}; cancel = 1; break;
    default: specs = {{"OK", "OK", IDOK}}; cancel = 0; break;
  }
  // The default button's number sits in bits 8 to 11: MB_DEFBUTTON2 is 0x0100, which gives index
  // 1. An index past the last button, such as the third of two, becomes the first.
  std::size_t def = static_cast<std::size_t>((flags & MB_DEFMASK) >> 8);
  if (def >= specs.size()) def = 0;
  TMessageForm* f = BuildMessageForm(text, caption.empty() ? AnsiString("Error") : caption,
                                     (flags & MB_ICONMASK) != 0, specs, def, cancel);
  f->Kind = kind;
  // The icon field is compared as a whole, not bit by bit: MB_ICONEXCLAMATION (0x30) contains the
  // bits of both MB_ICONHAND and MB_ICONQUESTION.
  switch (flags & MB_ICONMASK) {
    case MB_ICONHAND: f->DlgType = mtError; break;
    case MB_ICONQUESTION: f->DlgType = mtConfirmation; break;
    case MB_ICONEXCLAMATION: f->DlgType = mtWarning; break;
    case MB_ICONASTERISK: f->DlgType = mtInformation; break;
    default: f->DlgType = mtCustom; break;
  }
  return RunMessageForm(f);
}

Integer TApplication::MessageBox(const AnsiString& text, const AnsiString& caption, Integer flags) {
  return ShowMessageBox(text, caption, flags, "MessageBox");
}
