// The shell's verbs on files (ShellExecuteEx). The one verb the module uses is
// "properties" with SEE_MASK_INVOKEIDLIST: it opens the file-properties window of the file
// (name, folder, size, modification time), a modeless window of the desktop.
#pragma once

#include "platform/ui/forms.h"

constexpr DWORD SEE_MASK_INVOKEIDLIST = 0x0000000C;

struct TShellExecuteInfo {
  DWORD fMask = 0;
  HWND hwnd = 0;
  AnsiString lpVerb;
  AnsiString lpFile;
  // The window the verb opened (the properties window), nullptr when none.
  TCustomForm* Opened = nullptr;
};

// The file-properties window.
class KV_API TKvFilePropertiesForm : public TForm {
  KV_CLASS(TKvFilePropertiesForm, TForm)

 public:
  TKvFilePropertiesForm(TComponent* AOwner, const AnsiString& FileName);
  ~TKvFilePropertiesForm() override;
  AnsiString FileName;
};

// Runs the verb on the file; false (nothing opened) for a missing file or another verb.
KV_API bool ShellExecuteEx(TShellExecuteInfo& Info);
