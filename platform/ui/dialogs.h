// Message dialogs and message boxes.
//
// MessageDlg builds a real form (CreateMessageDialog): a label named "Message" with the
// text and one button per kind, named after the kind ("Yes", "No", "OK", "Cancel", "Abort",
// "Retry", "Ignore", "All", "NoToAll", "YesToAll", "Help"), so callers can find a button and
// rename its caption before showing the form modally. Application->MessageBox builds the
// same kind of form for the MB_* button sets and answers ID* results. Every box is shown
// through the scriptable desktop (desktop.h), which records it and answers it.
#pragma once

#include <vector>

#include "platform/ui/forms.h"
#include "platform/ui/stdctrls.h"

enum TMsgDlgType : Byte { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
KV_ENUM(TMsgDlgType, mtWarning, mtError, mtInformation, mtConfirmation, mtCustom)
enum TMsgDlgBtn : Byte { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp };
KV_ENUM(TMsgDlgBtn, mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp)
using TMsgDlgButtons = TSet<TMsgDlgBtn>;

inline const TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel};
inline const TMsgDlgButtons mbYesAllNoAllCancel{mbYes, mbYesToAll, mbNo, mbNoToAll, mbCancel};
inline const TMsgDlgButtons mbOKCancel{mbOK, mbCancel};
inline const TMsgDlgButtons mbAbortRetryIgnore{mbAbort, mbRetry, mbIgnore};
inline const TMsgDlgButtons mbAbortIgnore{mbAbort, mbIgnore};

// Message box flags and results.
constexpr Integer MB_OK = 0x0000;
constexpr Integer MB_OKCANCEL = 0x0001;
constexpr Integer MB_ABORTRETRYIGNORE = 0x0002;
constexpr Integer MB_YESNOCANCEL = 0x0003;
constexpr Integer MB_YESNO = 0x0004;
constexpr Integer MB_RETRYCANCEL = 0x0005;
constexpr Integer MB_TYPEMASK = 0x000F;
constexpr Integer MB_ICONHAND = 0x0010;
constexpr Integer MB_ICONSTOP = MB_ICONHAND;
constexpr Integer MB_ICONERROR = MB_ICONHAND;
constexpr Integer MB_ICONQUESTION = 0x0020;
constexpr Integer MB_ICONEXCLAMATION = 0x0030;
constexpr Integer MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr Integer MB_ICONASTERISK = 0x0040;
constexpr Integer MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr Integer MB_ICONMASK = 0x00F0;
constexpr Integer MB_DEFBUTTON1 = 0x0000;
constexpr Integer MB_DEFBUTTON2 = 0x0100;
constexpr Integer MB_DEFBUTTON3 = 0x0200;
constexpr Integer MB_DEFBUTTON4 = 0x0300;
constexpr Integer MB_DEFMASK = 0x0F00;
constexpr Integer MB_APPLMODAL = 0x0000;
constexpr Integer MB_SYSTEMMODAL = 0x1000;
constexpr Integer MB_TASKMODAL = 0x2000;
constexpr Integer MB_SETFOREGROUND = 0x10000;
constexpr Integer MB_TOPMOST = 0x40000;

constexpr Integer IDOK = 1;
constexpr Integer IDCANCEL = 2;
constexpr Integer IDABORT = 3;
constexpr Integer IDRETRY = 4;
constexpr Integer IDIGNORE = 5;
constexpr Integer IDYES = 6;
constexpr Integer IDNO = 7;

// The form of a message dialog or message box. Kind is "MessageDlg", "ShowMessage",
// "MessageBox" or "Exception"; the desktop matches and records it by these fields.
class KV_API TMessageForm : public TForm {
  KV_CLASS(TMessageForm, TForm)

 public:
  explicit TMessageForm(TComponent* AOwner);
  ~TMessageForm() override;

  AnsiString Kind;
  AnsiString MessageText;
  TMsgDlgType DlgType = mtCustom;
  // The buttons in their order on the form.
  std::vector<TButton*> Buttons;
  TButton* DefaultButton() const;
  TButton* FindButton(const AnsiString& name) const;
  // The name of the button whose modal result is r ("" when none).
  AnsiString ButtonNameFor(TModalResult r) const;
  TLabel* MessageLabel = nullptr;
};

// Builds the dialog form (not shown). The caller owns it.
KV_API TMessageForm* CreateMessageDialog(const AnsiString& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons);
// Shows a message dialog modally and answers its modal result (mrYes, mrOk ...).
KV_API Integer MessageDlg(const AnsiString& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons, Integer helpCtx);
KV_API Integer MessageDlgPos(const AnsiString& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons, Integer helpCtx,
                             Integer x, Integer y);
// A plain box with the text and an OK button; its caption is the application's title.
KV_API void ShowMessage(const AnsiString& msg);
// A message box: buttons by the MB_* type, the MB_DEFBUTTONn default, an ID* result.
KV_API Integer ShowMessageBox(const AnsiString& text, const AnsiString& caption, Integer flags,
                              const AnsiString& kind = "MessageBox");
