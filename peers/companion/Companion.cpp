// GLDP41S.DLL, the accounting report's companion server module: runs a job the report module
// hands it and writes the report into a file.
//
// Settings: HKEY_LOCAL_MACHINE "Software\KVT\Companion"
//   ReportFolder  where the reports go: "<JobName>.txt" there, the job's parameters one a line
//                 ("<index>=<value>", arrays as "[a, b, ...]"); a JobName that is empty or holds
//                 "\", "/", ":" or ".." is refused
//   ResultText    the text GetErrorText gives after a job that ran (empty by default)
//   CallRecord    a file to which every Execute is appended as one line: "Execute", then the
//                 parameters, tab-separated
// ServerJobParams hold 12 elements, or 7 for report kind "B" ([JobId, CompanyId, UserId,
// condition values, DbName, JobName, ProductID]). A job that cannot run raises, and
// GetErrorText then gives why.
#include <fstream>
#include <string>
#include <vector>

#include "framework/DLLBaseSvrCtrller.h"
#include "peers/callrecord/KvPeerSettings.h"
#include "platform/os/paths.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

namespace {

constexpr const char* kSettingsKey = "Software\\KVT\\Companion";

std::string Describe(const Variant& v) {
  if (!VarIsArray(v)) return VarToStr(v);
  std::string out = "[";
  for (int i = VarArrayLowBound(v, 1); i <= VarArrayHighBound(v, 1); ++i)
    out += (i > VarArrayLowBound(v, 1) ? ", " : "") + Describe(v[i]);
  return out + "]";
}

class KvCompanionController : public TDLLBaseSvrController {
 public:
  WideString GetErrorText() override { return FText; }

  void Execute(const Variant& Params) override {
    FText.clear();
    try {
      Run(Params);
      FText = AnsiToWide(kvpeer::Setting(kSettingsKey, "ResultText"));
    } catch (const Exception& e) {
      FText = AnsiToWide(e.Message());
      throw;
    }
  }

 private:
  static void Run(const Variant& Params) {
    if (!VarIsArray(Params)) throw Exception("The job's parameters are not an array");
    const int low = VarArrayLowBound(Params, 1);
    const int count = VarArrayHighBound(Params, 1) - low + 1;
    std::vector<std::string> lines;
    std::vector<std::string> fields{"Execute"};
    for (int i = 0; i < count; ++i) {
      lines.push_back(std::to_string(i) + "=" + Describe(Params[low + i]));
      fields.push_back(Describe(Params[low + i]));
    }
    kvpeer::RecordCall(kSettingsKey, fields);
    if (count != 12 && count != 7) throw Exception("The job's parameters hold " + std::to_string(count) + " elements");
    const std::string jobName = VarToStr(Params[low + (count == 12 ? 8 : 5)]);
    if (jobName.empty() || jobName.find_first_of("\\/:") != std::string::npos || jobName.find("..") != std::string::npos)
      throw Exception("The job name [" + jobName + "] cannot name a report");
    const std::string folder = kvpeer::Setting(kSettingsKey, "ReportFolder");
    if (folder.empty()) throw Exception("No report folder is configured");
    const std::string file = kvpeer::NativePath(IncludeTrailingBackslash(kvpeer::WindowsFolder(folder)) + jobName + ".txt");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines) out << line << "\r\n";
    if (file.empty() || !out.flush()) throw Exception("Cannot write the report " + jobName + ".txt");
  }

  WideString FText;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) TDLLBaseSvrController* GetSvrController() {
  return new KvCompanionController();
}
