// MoravelC.dll: the suite's queue manager "MoravelC.Class1". OpenReport opens the report of a
// job in the report designer; here it records what it was asked and answers.
//
// Settings: HKEY_LOCAL_MACHINE "Software\KVT\Moravel"
//   CallRecord  a file to which every OpenReport is appended as one line: "OpenReport", the
//               job id, the job name, the user, the product id, the user again and the flag,
//               tab-separated
//   Answer      the integer OpenReport answers (0, success, by default)
// OpenReport(Args): Args = [[JobId, JobName, UserId, ProductID], UserId, Flag]; anything else
// raises.
#include <string>

#include "peers/callrecord/KvPeerSettings.h"
#include "platform/com/comobj.h"
#include "platform/rtl/sysutils.h"

namespace {

constexpr const char* kSettingsKey = "Software\\KVT\\Moravel";

// Element i of an array from its lower bound; raises when there is none.
Variant Element(const Variant& v, int i) {
  if (!VarIsArray(v) || VarArrayHighBound(v, 1) - VarArrayLowBound(v, 1) < i)
    throw Exception("OpenReport: the arguments are not [[job, job name, user, product], user, flag]");
  return v[VarArrayLowBound(v, 1) + i];
}

class KvMoravel : public TAutoObject {
  KV_CLASS(KvMoravel, TAutoObject)

 public:
  Variant OpenReport(KvDispArgs& a) {
    a.Require(1, "OpenReport");
    const Variant args = a.Arg(0);
    const Variant job = Element(args, 0);
    std::vector<std::string> fields{"OpenReport"};
    for (int i = 0; i < 4; ++i) fields.push_back(VarToStr(Element(job, i)));
    fields.push_back(VarToStr(Element(args, 1)));
    fields.push_back(Element(args, 2).AsBoolean() ? "True" : "False");
    kvpeer::RecordCall(kSettingsKey, fields);
    const std::string answer = kvpeer::Setting(kSettingsKey, "Answer");
    return Variant(static_cast<Integer>(answer.empty() ? 0 : StrToIntDef(answer, -1)));
  }

 protected:
  ~KvMoravel() override = default;
};

KV_IMPLEMENT_CLASS_UNREGISTERED(KvMoravel) { r.DispMethod("OpenReport", &KvMoravel::OpenReport); }

}  // namespace

extern "C" __attribute__((visibility("default"))) IDispatch* KvCreateMoravel(const char* progId) {
  if (!progId || !SameText(progId, "MoravelC.Class1")) return nullptr;
  auto* obj = new KvMoravel();
  obj->AddRef();
  return obj;
}
