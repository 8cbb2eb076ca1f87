// DBLabel: the attached label.
#include "controls/DBLabel.h"

#include "platform/classes/typinfo.h"
#include "platform/rtl/codepage.h"
#include "platform/ui/dbctrls.h"
#include "platform/ui/dialogs.h"

// Ties a label to its FocusControl and derives its place and caption from that control. Setting
// the control or changing a property runs UpdateCaption first and AlignToControl second, because a
// new caption can change the label's width, which the left position depends on. Nothing here
// watches the control itself, so after it moves AlignToControl has to be called again.
KV_IMPLEMENT_CLASS(TDBLabel) {
  r.Prop("AutoAlign", &TDBLabel::AutoAlign, &TDBLabel::SetAutoAlign);
  r.Prop("AutoCaption", &TDBLabel::AutoCaption, &TDBLabel::SetAutoCaption);
  r.Prop("FocusControl", &TDBLabel::FocusControl, &TDBLabel::SetFocusControl);
  r.Prop("Gap", &TDBLabel::Gap, &TDBLabel::SetGap);
  r.Prop("Pos", &TDBLabel::Pos, &TDBLabel::SetPos);
}

TDBLabel::TDBLabel(TComponent* AOwner) : TLabel(AOwner) { SetCaption(DesignText("挂靠标签")); }

TDBLabel::~TDBLabel() = default;

// A refused control leaves the old link, caption and position as they were. Null skips the check
// and only unlinks.
void TDBLabel::SetFocusControl(TWinControl* value) {
  if (value && !CheckUniqueControl(value)) return;
  TLabel::SetFocusControl(value);
  if (value) {
    UpdateCaption();
    AlignToControl();
  }
}

void TDBLabel::SetAutoAlign(bool value) {
  FAutoAlign = value;
  UpdateCaption();
  AlignToControl();
}

void TDBLabel::SetAutoCaption(bool value) {
  FAutoCaption = value;
  UpdateCaption();
  AlignToControl();
}

void TDBLabel::SetGap(Byte value) {
  if (value == FGap) return;
  FGap = value;
  UpdateCaption();
  AlignToControl();
}

void TDBLabel::SetPos(TPos value) {
  if (value == FPos) return;
  FPos = value;
  UpdateCaption();
  AlignToControl();
}

void TDBLabel::AlignToControl() {
  TWinControl* c = FocusControl();
  if (!c || !FAutoAlign) return;
  // Centres the label on the control: for a control at Top 100 with Height 21 and a label of
  // Height 13, the result is 100 + 10 - 6 = 104.
  auto sideTop = [&] {
    if (Height() == c->Height()) return c->Top();
    return std::max(0, c->Top() + c->Height() / 2 - Height() / 2);
  };
  Integer left = Left(), top = Top();
  switch (FPos) {
    case psTop:
      left = c->Left();
      top = std::max(0, c->Top() - Height() - FGap);
      break;
    case psLeft:
      top = sideTop();
      // A control at Left 80, a label 52 wide and a gap of 4 give 24; a control at Left 40 would
      // give -16, so the label stops at 0.
      left = std::max(0, c->Left() - Width() - FGap);
      break;
    case psRight:
      top = sideTop();
      left = std::max(0, c->Left() + c->Width() + FGap);
      break;
    case psBottom:
      left = c->Left();
      top = std::max(0, c->Top() + c->Height() + FGap);
      break;
  }
  SetBounds(left, top, Width(), Height());
}

void TDBLabel::UpdateCaption() {
  TWinControl* c = FocusControl();
  if (!FAutoCaption || !c) return;
  try {
    // The properties are found by name at run time, so the control's class need not be known here.
    // A control without them keeps the label's caption.
    PPropInfo source = GetPropInfo(c, "DataSource");
    if (!source || source->Kind() != tkClass) return;
    auto* ds = dynamic_cast<TDataSource*>(GetObjectProp(c, source));
    if (!ds) return;
    PPropInfo fieldProp = GetPropInfo(c, "DataField");
    if (!fieldProp) return;
    const AnsiString fieldName = GetStrProp(c, fieldProp);
    if (TDataSet* data = ds->DataSet()) SetCaption(data->FieldByName(fieldName)->FDisplayLabel);
  } catch (const Exception&) {
    // No such field: the caption stays.
  }
}

// Searches the components owned by the parent, not its child controls. It also answers false,
// without a message, when this label already serves the control; without a parent it answers true.
bool TDBLabel::CheckUniqueControl(TWinControl* control) {
  bool unique = true;
  if (TWinControl* parent = Parent()) {
    for (int i = 0; i < parent->ComponentCount(); ++i) {
      auto* other = dynamic_cast<TDBLabel*>(parent->Components(i));
      if (!other || other->FocusControl() != control) continue;
      unique = false;
      if (other != this)
        MessageDlg(DesignText("不能同时有两个 DBLabel 指到同一个 Control."), mtError, TMsgDlgButtons{mbOK}, 0);
    }
  }
  return unique;
}
