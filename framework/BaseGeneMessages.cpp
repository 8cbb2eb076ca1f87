// BaseGene: coded messages. A message reference "T;id;p1;p2..." names a message of the
// host's system object by type letter and id; its text is fetched, converted for display,
// filled with the parameters, recorded in MessageTexts and shown in the form's message box.
#include <algorithm>
#include <array>
#include <memory>

#include "framework/BaseGene.h"
#include "platform/com/comobj.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "platform/ui/stdctrls.h"
#include "support/CodeConverter.h"
#include "support/LibStrsFields.h"

namespace {

constexpr std::size_t kMessageParams = 10;

// Splits off the text before the next ";" (all of Rest when there is none).
AnsiString NextField(AnsiString& Rest) {
  const auto p = Rest.find(';');
  AnsiString field = p == AnsiString::npos ? Rest : Rest.substr(0, p);
  Rest = p == AnsiString::npos ? AnsiString() : Rest.substr(p + 1);
  return field;
}

TMsgDlgType DialogTypeOf(const AnsiString& Type) {
  if (Type == "C" || Type == "D" || Type == "W") return mtWarning;
  if (Type == "E") return mtError;
  if (Type == "I") return mtInformation;
  if (Type == "Q") return mtConfirmation;
  return mtCustom;
}

TMsgDlgButtons DefaultButtonsOf(const AnsiString& Type) {
  if (Type == "C" || Type == "W" || Type == "Q") return TMsgDlgButtons{mbOK, mbCancel};
  if (Type == "D") return mbYesNoCancel;
  return TMsgDlgButtons{mbOK};
}

// Text formatted with the parameters; when they do not fit it, the text, a line break and
// each parameter followed by ";".
AnsiString FormatMessage(const AnsiString& Text, const std::array<AnsiString, kMessageParams>& Params,
                         std::size_t Used) {
  try {
    std::vector<TVarRec> args(Params.begin(), Params.end());
    return Format(Text, std::span<const TVarRec>(args));
  } catch (const Exception&) {
    AnsiString listed = Text + "\r";
    for (std::size_t i = 0; i < Params.size(); ++i) listed += (i < Used ? Params[i] : AnsiString()) + ";";
    return listed;
  }
}

}  // namespace

AnsiString TfrmBaseGene::GetMessageText(const AnsiString& Type, const AnsiString& Id) {
  AnsiString text;
  GetMessageText(Type, Id, text);
  return text;
}

void TfrmBaseGene::GetMessageText(const AnsiString& MsgType, const AnsiString& MsgId, AnsiString& Text) {
  if (VarIsEmpty(SystemObject))
    Text = Format("Can not Get Message\rType= %s, ID= %s ", {MsgType, MsgId});
  else
    Text = VarToStr(OleFunction(SystemObject, "GetMessage", {Variant(MsgType), Variant(MsgId)}));
  Text = VarToStr(ConvertFromDB(Text));
}

void TfrmBaseGene::AddErrorText(const AnsiString& Text) {
#if KV_BUILD == 90
  // A check that runs while the user leaves through Cancel records nothing.
  if (btnCancel && ActiveControl() == btnCancel) return;
#endif
  const AnsiString t = Trim(Text);
  if (t.empty()) {
    MessageTexts.clear();
    return;
  }
  if (MessageTexts.find(t) == AnsiString::npos) MessageTexts += t + "; ";
}

void TfrmBaseGene::ReportMessage(const AnsiString& MessageRef) {
  if (MessageRef.empty()) return;
  AnsiString rest = MessageRef;
  const AnsiString type = NextField(rest);
  const AnsiString id = NextField(rest);
  // The parameters: at least one (possibly empty). The last slot takes the rest of the text
  // whole, so that a reference with more fields than the message has slots loses nothing.
  std::vector<AnsiString> params;
  do {
    params.push_back(params.size() + 1 == kMessageParams ? rest : NextField(rest));
    if (params.size() == kMessageParams) rest.clear();
  } while (!rest.empty());
  ReportParsedMessage(type, id, params);
}

void TfrmBaseGene::ReportMessage(const AnsiString& MessageRef, const AnsiString& FreeText) {
  if (MessageRef.empty()) return;
  AnsiString rest = MessageRef;
  const AnsiString type = NextField(rest);
  const AnsiString id = NextField(rest);
  // The reference's own parameters, then the free text as one more, whatever it holds.
  std::vector<AnsiString> params;
  while (!rest.empty() && params.size() + 1 < kMessageParams) params.push_back(NextField(rest));
  if (!rest.empty()) params.back() += ";" + rest;
  params.push_back(FreeText);
  ReportParsedMessage(type, id, params);
}

void TfrmBaseGene::ReportParsedMessage(const AnsiString& Type, AnsiString Id, const std::vector<AnsiString>& Params) {
#if KV_BUILD == 90
  // A check that runs while the user leaves through Cancel reports nothing.
  if (btnCancel && ActiveControl() == btnCancel) return;
#endif
  const bool shown = StrToIntDef(Id, 0) > 0;
  if (!shown && !Id.empty()) Id.erase(0, 1);
  std::array<AnsiString, kMessageParams> slots;
  const std::size_t used = std::min(Params.size(), kMessageParams);
  std::copy_n(Params.begin(), used, slots.begin());
  const AnsiString text = FormatMessage(GetMessageText(Type, Id), slots, used);
  if (MessageTexts.find(text) == AnsiString::npos) MessageTexts += text + "; ";
  if (shown) ShowMessageBox(text, DialogTypeOf(Type), TMsgDlgButtons{mbOK});
}

Integer TfrmBaseGene::ShowMessageBox(const AnsiString& Text, TMsgDlgType DlgType, TMsgDlgButtons Buttons) {
  if (SuppressMessages && DlgType != mtError) return 0;
  std::unique_ptr<TMessageForm> box(CreateMessageDialog(Text, DlgType, Buttons));
  box->SetCaption(Caption());
  if (UICodePage != "437") {
    for (TButton* b : box->Buttons) b->SetCaption(VarToStr(ConvertToUI(LocalizeButtonCaption(b->Name()))));
  }
  TCodeConverter::ApplyFontCharset(GetUIConvertMode(), box->Font());
  const Integer result = box->ShowModal();
  box.reset();
  if (TWinControl* active = ActiveControl()) PostMessage(active->Handle(), WM_LBUTTONUP, 0, 0);
#if KV_BUILD == 90
  // After an error box the control that had the focus has it again (a form not shown yet
  // has nothing to refocus).
  if (DlgType == mtError && LastFocused && LastFocused != this && LastFocused->CanFocus() && IsShowing())
    LastFocused->SetFocus();
#else
  // After an error box the control that had the focus is given it again, whatever its
  // state: one that cannot take the focus (a disabled or hidden control, or the form itself
  // while it is still starting) raises, and the error leaves the operation that reported the
  // message. That is how an error of the start ends the start.
  if (DlgType == mtError && LastFocused) LastFocused->SetFocus();
#endif
  return result;
}

Integer TfrmBaseGene::ShowMessageById(const AnsiString& MsgType, const AnsiString& MsgId,
                                      const std::vector<Variant>& Args, TMsgDlgButtons Buttons) {
  std::vector<AnsiString> texts;
  for (const Variant& a : Args) texts.push_back(VarToStr(a));
  std::vector<TVarRec> args(texts.begin(), texts.end());
  AnsiString text = GetMessageText(MsgType, MsgId);
  try {
    text = Format(text, std::span<const TVarRec>(args));
  } catch (const Exception&) {
  }
  return ShowMessageBox(text, DialogTypeOf(MsgType), Buttons.Empty() ? DefaultButtonsOf(MsgType) : Buttons);
}
