// ServerModuleU: the companion server module (see ServerModuleU.h).
#include "framework/ServerModuleU.h"

#include <memory>

#include "framework/BaseGene.h"
#include "framework/DLLBaseSvrCtrller.h"
#include "platform/com/comobj.h"
#include "platform/os/dynlib.h"
#include "platform/os/environment.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/forms.h"
#include "support/KVDownLoadNewFileU.h"
#include "support/TrevaloINI.h"

namespace {

// The platform on which a released module could not be loaded again: it stays loaded there.
constexpr const char* kKeepLoadedVersion = "4.90.73010104";

// The upgrader's error text is dropped here, so callers learn only whether it succeeded; an
// exception from the system object passes through to them.
bool UpdateModule(const AnsiString& Path, TfrmBaseGene* Form) {
  const Variant descriptor =
      OleFunction(Form->SystemObject, "GetFileList", {VarArrayOf({Variant(LowerCase(ExtractFileName(Path)))})});
  AnsiString error;
  return UpdateFromDescriptor(VarToStr(descriptor), Path, error, true);
}

// Gives major, minor and build joined by dots, such as "10.0.19045"; the comparison with
// kKeepLoadedVersion is on the whole text.
AnsiString PlatformVersion() {
  OSVERSIONINFO info;
  GetVersionEx(&info);
  return IntToStr(static_cast<Int64>(info.dwMajorVersion)) + "." + IntToStr(static_cast<Int64>(info.dwMinorVersion)) +
         "." + IntToStr(static_cast<Int64>(info.dwBuildNumber));
}

}  // namespace

AnsiString ServerModuleName(const AnsiString& ProgramId) { return ProgramId + "S.DLL"; }

bool FindServerModule(const AnsiString& ProgramId, TStrings* Folders, AnsiString& Path, TfrmBaseGene* Form) {
  AnsiString preferred;
  bool havePreferred = false;
  for (int i = 0; i < Folders->Count(); ++i) {
    const AnsiString folder = Folders->Strings(i);
    Path = folder + ServerModuleName(ProgramId);
    if (FileExists(Path) && UpdateModule(Path, Form)) return true;
    // Only the first matching folder is remembered; later ones are still tried for an existing
    // module but do not replace it.
    if (!havePreferred && UpperCase(folder).find("S_PKG") != AnsiString::npos) {
      preferred = folder;
      havePreferred = true;
    }
  }
  if (!havePreferred && Folders->Count() > 0) preferred = Folders->Strings(0);
  // Reached when no folder won. With "C:\A\" and "C:\S_PKG\" Path ends in the second, and the
  // upgrader is asked there even if it was asked before. With no folders Path is the bare file
  // name.
  Path = preferred + ServerModuleName(ProgramId);
  return UpdateModule(Path, Form);
}

Variant BuildServerJobParams(const AnsiString& JobId, const AnsiString& ExtName, const AnsiString& CompanyId,
                             const AnsiString& UserId, const AnsiString& ReportKind, const AnsiString& DbName,
                             const Variant& Values, Integer Mode, const AnsiString& JobName, Integer ProductID,
                             bool DirectQuery, const AnsiString& UICodePage) {
  // The shape is chosen by the upper-case kind, so "b" also gives the short form. Elements carry
  // no names, so their order has to match what the module's Execute expects.
  const AnsiString kind = UpperCase(ReportKind);
  if (kind == "B")
    return VarArrayOf({Variant(JobId), Variant(CompanyId), Variant(UserId), Values, Variant(DbName), Variant(JobName),
                       Variant(ProductID)});
  return VarArrayOf({Variant(JobId), Variant(ExtName), Variant(CompanyId), Variant(UserId), Variant(DbName), Values,
                     Variant(Mode), Variant(kind), Variant(JobName), Variant(ProductID),
                     Variant(static_cast<Integer>(DirectQuery ? 1 : 0)), Variant(UICodePage)});
}

bool RunServerModuleFor(const AnsiString& JobId, const AnsiString& ProgramId, const AnsiString& ExtName,
                        const AnsiString& CompanyId, const AnsiString& UserId, const AnsiString& ReportKind,
                        const AnsiString& DbName, const Variant& Values, Integer Mode, const AnsiString& JobName,
                        TfrmBaseGene* Form) {
  // Handles waiting window messages before the job occupies this thread; other handlers of the
  // application may run here.
  Application->ProcessMessages();
  bool result = false;
  {
    TStringList folders;
    {
      // The profile lives only in this inner block and is released before the search and the job
      // begin.
      TTrevaloIniS profile;
      profile.GetWorkDLLPaths(&folders);
    }
    AnsiString path;
    if (FindServerModule(ProgramId, &folders, path, Form)) {
      const HMODULE module = LoadLibrary(path);
      if (module) {
        try {
          const auto getController = reinterpret_cast<TGetSvrController>(GetProcAddress(module, GetSvrControllerName));
          if (getController) {
            // Destruction order matters: resultText goes first and still reads the controller,
            // then the controller is deleted, and only then may the library be freed, because the
            // controller's code lies in the module. A module without the exported function leaves
            // the result false.
            std::unique_ptr<TDLLBaseSvrController> controller(getController());
            // The controller's text is recorded however Execute ends.
            struct KvResultText {
              TDLLBaseSvrController* Controller;
              TfrmBaseGene* Form;
              ~KvResultText() {
                // An exception leaving this destructor would end the process, so a failure to
                // fetch or record the text is dropped.
                try {
                  Form->AddErrorText(WideToAnsi(Controller->GetErrorText()));
                } catch (...) {
                }
              }
            } resultText{controller.get(), Form};
            try {
              controller->Execute(BuildServerJobParams(JobId, ExtName, CompanyId, UserId, ReportKind, DbName, Values,
                                                       Mode, JobName, Form->ProductID, Form->DirectQuery,
                                                       Form->UICodePage));
              result = true;
            } catch (const Exception& e) {
              // The exception's message is added before the controller's own text, which follows
              // when resultText is destroyed; result stays false.
              Form->AddErrorText(e.Message());
            }
          }
        } catch (...) {
          if (PlatformVersion() != kKeepLoadedVersion) FreeLibrary(module);
          throw;
        }
        if (PlatformVersion() != kKeepLoadedVersion) FreeLibrary(module);
      }
    }
  }
  Application->ProcessMessages();
  return result;
}
