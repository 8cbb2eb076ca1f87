// The shell's "properties" verb: a file-properties window.
#include "platform/ui/shellapi.h"

#include <fstream>

#include "platform/classes/typinfo.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/os/registry.h"
#include "platform/rtl/dateutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/stdctrls.h"

// Shows a small window of facts about one file for the "properties" verb and writes "open"
// requests to a record file. ShellExecuteEx checks the verb and the file, then creates the form
// and hands it back in Info.Opened; the form reads the file's details once, in its constructor.
// ShellExecute opens no window: it looks up the record path in the registry and appends a line.
KV_IMPLEMENT_CLASS_UNREGISTERED(TKvFilePropertiesForm) {}

TKvFilePropertiesForm::TKvFilePropertiesForm(TComponent* AOwner, const AnsiString& Name)
    : TForm(AOwner, KvCreateNew), FileName(Name) {
  SetCaption(ExtractFileName(Name) + " Properties");
  SetBounds(0, 0, 360, 140);
  TDateTime modified = 0;
  FileAge(Name, modified);
  const AnsiString lines[] = {
      "Name: " + ExtractFileName(Name),
      "Location: " + ExtractFilePath(Name),
      "Size: " + IntToStr(FileSizeByName(Name)) + " bytes",
      "Modified: " + FormatDateTime("yyyy-mm-dd hh:nn:ss", modified),
  };
  Integer top = 8;
  int i = 0;
  for (const AnsiString& text : lines) {
    auto* label = new TLabel(this);
    // Pre-increment numbers the names from Line1 to Line4, while the tops run 8, 28, 48, 68.
    label->SetName("Line" + IntToStr(++i));
    label->SetParent(this);
    label->SetBounds(8, top, 340, 16);
    label->SetCaption(text);
    top += 20;
  }
}

TKvFilePropertiesForm::~TKvFilePropertiesForm() = default;

bool ShellExecuteEx(TShellExecuteInfo& Info) {
  // Cleared first, so a refused call cannot leave an old window pointer in Info.
  Info.Opened = nullptr;
  if (!SameText(Info.lpVerb, "properties") || !(Info.fMask & SEE_MASK_INVOKEIDLIST)) return false;
  if (!FileExists(Info.lpFile)) return false;
  auto* form = NewForm<TKvFilePropertiesForm>(Application, Info.lpFile);
  form->Show();
  Info.Opened = form;
  return true;
}

Integer ShellExecute(HWND /*Wnd*/, const AnsiString& Operation, const AnsiString& File,
                     const AnsiString& /*Parameters*/, const AnsiString& /*Directory*/, Integer /*ShowCmd*/) {
  if (!SameText(Operation, "open") || File.empty()) return SE_ERR_NOASSOC;
  AnsiString record;
  {
    TRegistry reg(KEY_READ);
    reg.RootKey = HKEY_LOCAL_MACHINE;
    if (reg.OpenKeyReadOnly("\\Software\\KVT\\Shell")) record = reg.ReadString("OpenRecord");
  }
  if (!record.empty()) {
    const std::string native = record[0] == '/' ? std::string(record) : WindowsToNativePath(record);
    std::string line = "open\t";
    // Line breaks and tabs become spaces, so a record stays one line with one separator: "a", tab,
    // "b" is written as "a b".
    for (char c : File) line += (c == '\r' || c == '\n' || c == '\t') ? ' ' : c;
    if (!native.empty()) std::ofstream(native, std::ios::app | std::ios::binary) << line << "\n";
  }
  return 42;
}
