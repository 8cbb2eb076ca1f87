// KvtEdit: the labelled edits.
#include "controls/KvtEdit.h"

#include "controls/F2Button.h"
#include "controls/KVForm.h"

// ---- the caption label ---------------------------------------------------------------

void TKvEditLabelLink::Create(TWinControl* edit) {
  // The edit owns the label and asks to be told of its removal, because the label can be freed
  // before the edit.
  Label = new TLabel(edit);
  Label->SetName("EditLabel");
  Label->SetCaption("");
  // The label's accelerator key moves the focus to the edit.
  Label->SetFocusControl(edit);
  Label->FreeNotification(edit);
}

void TKvEditLabelLink::Place(const TWinControl* edit) const {
  // The bounds are read from the edit, so callers must have set them before they call this.
  if (!Label) return;
  const Integer lw = Label->Width(), lh = Label->Height();
  // Centres the label beside the edit: top 40, height 21 and a label 13 high give 44. Placed above
  // with spacing 4, the same label has its top at 40 - 13 - 4 = 23.
  const Integer middle = edit->Top() + (edit->Height() - lh) / 2;
  switch (Position) {
    case lpAbove: Label->SetBounds(edit->Left(), edit->Top() - lh - Spacing, lw, lh); break;
    case lpBelow: Label->SetBounds(edit->Left(), edit->Top() + edit->Height() + Spacing, lw, lh); break;
    case lpLeft: Label->SetBounds(edit->Left() - lw - Spacing, middle, lw, lh); break;
    case lpRight: Label->SetBounds(edit->Left() + edit->Width() + Spacing, middle, lw, lh); break;
  }
}

void TKvEditLabelLink::SetCaption(const TWinControl* edit, const AnsiString& value) {
  if (!Label) return;
  Label->SetCaption(value);
  // A new caption can change the label's width, and on the left side its position depends on that
  // width.
  Place(edit);
}

void TKvEditLabelLink::SetPosition(const TWinControl* edit, TLabelPosition value) {
  // Without a label the old position is kept.
  if (!Label) return;
  Position = value;
  Place(edit);
}

void TKvEditLabelLink::SetSpacing(const TWinControl* edit, Integer value) {
  // A negative distance is ignored and the old one stays; zero puts the label directly against the
  // edit.
  if (value < 0) return;
  Spacing = value;
  Place(edit);
}

// Copies the edit's present state and not anything from the message, so the edit must have handled
// the message first.
void TKvEditLabelLink::Follow(const TWinControl* edit, UINT msg) {
  if (!Label) return;
  if (msg == CM_ENABLEDCHANGED) Label->SetEnabled(edit->Enabled());
  if (msg == CM_VISIBLECHANGED) Label->SetVisible(edit->Visible());
}

// ---- TKvEdit -------------------------------------------------------------------------

KV_IMPLEMENT_CLASS(TKvEdit) {
  r.Prop("Caption", &TKvEdit::Caption, &TKvEdit::SetCaption).TypeName("TCaption");
  r.Prop("LabelPosition", &TKvEdit::LabelPosition, &TKvEdit::SetLabelPosition).Default(lpLeft);
  r.Prop("LabelSpacing", &TKvEdit::LabelSpacing, &TKvEdit::SetLabelSpacing).Default(4);
}

// A SetBounds call made inside the constructor of TEdit does not reach the override below, so the
// label gets its first place from a later move or from a change of its caption, position or
// spacing.
TKvEdit::TKvEdit(TComponent* AOwner) : TEdit(AOwner) { FLink.Create(this); }
TKvEdit::~TKvEdit() = default;

void TKvEdit::Notification(TComponent* component, TOperation operation) {
  TEdit::Notification(component, operation);
  // Lets the link react when its label is freed ahead of the edit; other components are passed on
  // too, and the link has to tell them apart.
  if (operation == opRemove) FLink.Forget(component);
}

void TKvEdit::SetParent(TWinControl* AParent) {
  TEdit::SetParent(AParent);
  // The label is a sibling of the edit, not its child: Place computes in the parent's coordinates,
  // so both need the same parent.
  if (FLink.Label) FLink.Label->SetParent(AParent);
}

void TKvEdit::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  TEdit::SetBounds(ALeft, ATop, AWidth, AHeight);
  // After the base class, so that the label is placed by the new bounds.
  FLink.Place(this);
}

void TKvEdit::Dispatch(TMessage& m) {
  TEdit::Dispatch(m);
  if (m.Msg == CM_ENABLEDCHANGED || m.Msg == CM_VISIBLECHANGED) FLink.Follow(this, m.Msg);
}

// ---- TKvDBEdit -----------------------------------------------------------------------

KV_IMPLEMENT_CLASS(TKvDBEdit) {
  r.Prop("Caption", &TKvDBEdit::Caption, &TKvDBEdit::SetCaption).TypeName("TCaption");
  r.Prop("LabelPosition", &TKvDBEdit::LabelPosition, &TKvDBEdit::SetLabelPosition).Default(lpLeft);
  r.Prop("LabelSpacing", &TKvDBEdit::LabelSpacing, &TKvDBEdit::SetLabelSpacing).Default(4);
  r.Prop("DataField", &TKvDBEdit::DataField, &TKvDBEdit::SetDataField);
}

TKvDBEdit::TKvDBEdit(TComponent* AOwner) : TDBEdit(AOwner) { FLink.Create(this); }
TKvDBEdit::~TKvDBEdit() = default;

void TKvDBEdit::SetDataField(const AnsiString& value) {
  TDBEdit::SetDataField(value);
  // Only in the form designer does choosing a field fill in the caption; at run time a caption
  // from the form description or a language file is not overwritten. Without a field the caption
  // stays as it is.
  if (ComponentState().Contains(csDesigning) && FLink.Label)
    if (TField* f = Field()) SetCaption(f->FDisplayLabel);
}

void TKvDBEdit::Notification(TComponent* component, TOperation operation) {
  TDBEdit::Notification(component, operation);
  if (operation == opRemove) FLink.Forget(component);
}

void TKvDBEdit::SetParent(TWinControl* AParent) {
  TDBEdit::SetParent(AParent);
  // Keeps the label in the edit's own parent, which Place relies on.
  if (FLink.Label) FLink.Label->SetParent(AParent);
}

void TKvDBEdit::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  TDBEdit::SetBounds(ALeft, ATop, AWidth, AHeight);
  FLink.Place(this);
}

void TKvDBEdit::Dispatch(TMessage& m) {
  // The base class updates the enabled and visible states that Follow then reads.
  TDBEdit::Dispatch(m);
  if (m.Msg == CM_ENABLEDCHANGED || m.Msg == CM_VISIBLECHANGED) FLink.Follow(this, m.Msg);
}

// ---- TKvBtnDBEdit --------------------------------------------------------------------

KV_IMPLEMENT_CLASS(TKvBtnDBEdit) {
  r.Prop("ButtonSpacing", &TKvBtnDBEdit::ButtonSpacing, &TKvBtnDBEdit::SetButtonSpacing).Default(2);
  r.Prop("GlyphIndex", &TKvBtnDBEdit::GlyphIndex, &TKvBtnDBEdit::SetGlyphIndex).Default(8);
  r.Prop("ButtonHint", &TKvBtnDBEdit::ButtonHint, &TKvBtnDBEdit::SetButtonHint);
  r.Prop("OnDialog", &TKvBtnDBEdit::OnDialog);
}

TKvBtnDBEdit::TKvBtnDBEdit(TComponent* AOwner) : TKvDBEdit(AOwner) {
  // Owned by the edit, so it is freed with it; the notification covers a button that is freed
  // earlier.
  FButton = new TGSpeedButton(this);
  FButton->FreeNotification(this);
  FButton->SetName("F2Button");
  FButton->SetFlat(true);
  // The same index as the default declared for the property GlyphIndex.
  FButton->SetGlyphIndex(8);
  FButton->OnClick = TNotifyEvent(this, &TKvBtnDBEdit::ButtonClick);
}

TKvBtnDBEdit::~TKvBtnDBEdit() = default;

void TKvBtnDBEdit::Notification(TComponent* component, TOperation operation) {
  TKvDBEdit::Notification(component, operation);
  // From here on the methods that move, show or enable the button find no button and leave it
  // alone.
  if (operation == opRemove && component == FButton) FButton = nullptr;
}

void TKvBtnDBEdit::SetParent(TWinControl* AParent) {
  TKvDBEdit::SetParent(AParent);
  // Like the label, the button stands beside the edit in the same parent.
  if (FButton) FButton->SetParent(AParent);
}

void TKvBtnDBEdit::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  TKvDBEdit::SetBounds(ALeft, ATop, AWidth, AHeight);
  // The base class has placed the edit and its label by now, and the button follows the new right
  // edge.
  AlignButton();
}

void TKvBtnDBEdit::AlignButton() {
  if (!FButton) return;
  // A square as high as the edit: with left 10, width 100 and spacing 2 it starts at x = 112.
  FButton->SetBounds(Left() + Width() + FButtonSpacing, Top(), Height(), Height());
}

void TKvBtnDBEdit::SetButtonSpacing(Integer value) {
  FButtonSpacing = value;
  AlignButton();
}

void TKvBtnDBEdit::SetGlyphIndex(Integer value) {
  // The index is recorded only together with the glyph, so the property never names a glyph that
  // was not handed to a button.
  if (!FButton) return;
  FButton->SetGlyphIndex(value);
  FGlyphIndex = value;
}

void TKvBtnDBEdit::Dispatch(TMessage& m) {
  TKvDBEdit::Dispatch(m);
  // Tested after the base class has run, so the edit and its label react even without a button.
  if (!FButton) return;
  if (m.Msg == CM_ENABLEDCHANGED) FButton->SetEnabled(Enabled());
  if (m.Msg == CM_VISIBLECHANGED) FButton->SetVisible(Visible());
}

void TKvBtnDBEdit::ButtonClick(TObject* /*Sender*/) {
  // A handler replaces the lookup altogether: the focus is not moved and no lookup is sent.
  if (OnDialog) {
    OnDialog(this);
    return;
  }
  if (CanFocus()) SetFocus();
  // Asked again after SetFocus, because the focus may not have arrived: a disabled edit cannot
  // take it, and another control may hold on to it. The lookup is sent only for an edit that
  // really has the focus.
  if (Focused()) SendF2Lookup(Owner(), this);
}

namespace {

// The button edit's lookup button gets its disabled glyph with the window; the edit is
// tried before the speed buttons, as its button is not one of the window's own components.
struct KvBtnDBEditGlyphs {
  KvBtnDBEditGlyphs() {
    // The entry is used only for components of this class, which is what makes the cast in its
    // function valid.
    RegisterGlyphButtons({TKvBtnDBEdit::StaticClass(),
                          [](TComponent* c) { return std::vector<TObject*>{static_cast<TKvBtnDBEdit*>(c)->Button()}; }},
                         TSpeedButton::StaticClass());
  }
  // The entry's function lives in this library, so it must leave the table before the library is
  // unloaded.
  ~KvBtnDBEditGlyphs() { UnregisterGlyphButtons(TKvBtnDBEdit::StaticClass()); }
};
// The registration lasts as long as this object: made when the library is loaded, undone when it
// is unloaded.
const KvBtnDBEditGlyphs kvBtnDBEditGlyphs;

}  // namespace
