// ServerModuleU: running the report's companion server module "<program id>S.DLL" in this
// process, for a direct query, a design run or a web report.
//
// The module is sought in the server profile's work folders (updated first by the module
// upgrader), loaded by its full path, asked for its controller ("GetSvrController"), handed
// the job (Execute with the server job parameters), asked for its result text, and released.
#pragma once

#include "platform/classes/stringlist.h"
#include "platform/rtl/types.h"
#include "platform/rtl/variant.h"

class TfrmBaseGene;

// The module's file name for a program id: ProgramId + "S.DLL".
AnsiString ServerModuleName(const AnsiString& ProgramId);

// Finds (and updates) the module. A folder (each ends with "\") whose module exists and is
// current or was updated wins at once. Otherwise the module is fetched into the first folder
// that names "S_PKG" (in any letter case), else the first folder, and the upgrader's answer
// for it is the result. The update descriptor of a file is the system object's GetFileList
// of the file's name in lower case.
bool FindServerModule(const AnsiString& ProgramId, TStrings* Folders, AnsiString& Path, TfrmBaseGene* Form);

// The server job parameters: 12 elements, or 7 when ReportKind in upper case is "B"
// ([JobId, CompanyId, UserId, Values, DbName, JobName, ProductID]).
Variant BuildServerJobParams(const AnsiString& JobId, const AnsiString& ExtName, const AnsiString& CompanyId,
                             const AnsiString& UserId, const AnsiString& ReportKind, const AnsiString& DbName,
                             const Variant& Values, Integer Mode, const AnsiString& JobName, Integer ProductID,
                             bool DirectQuery, const AnsiString& UICodePage);

// Runs the job through the module; True when its Execute returned normally. Afterwards the
// form's MessageTexts holds the module's result or error text (empty when it gave none).
bool RunServerModuleFor(const AnsiString& JobId, const AnsiString& ProgramId, const AnsiString& ExtName,
                        const AnsiString& CompanyId, const AnsiString& UserId, const AnsiString& ReportKind,
                        const AnsiString& DbName, const Variant& Values, Integer Mode, const AnsiString& JobName,
                        TfrmBaseGene* Form);
