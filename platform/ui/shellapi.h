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

constexpr Integer SW_HIDE = 0;
constexpr Integer SW_SHOWNORMAL = 1;
// The shell's answer when no program is associated with the verb or the file.
constexpr Integer SE_ERR_NOASSOC = 31;

// The shell's "open" verb on a file or an address: the program associated with it opens it.
// No program is started on this machine: the opened file or address is appended, one line
// each ("open", a tab, the file), to the file that HKEY_LOCAL_MACHINE "Software\KVT\Shell"
// value "OpenRecord" names (a Windows or native path; nothing is written when it is unset).
// The file is handed on as one whole argument: no command line is built and no command
// interpreter sees it. Answers a value above 32 when the verb was carried out, SE_ERR_NOASSOC
// for another verb or an empty file.
KV_API Integer ShellExecute(HWND Wnd, const AnsiString& Operation, const AnsiString& File,
                            const AnsiString& Parameters, const AnsiString& Directory, Integer ShowCmd);
