// TalvikS.dll: the in-process server library that the ProgID registry names for
// "TalvikS.dmTalvik" (registry key HKEY_CLASSES_ROOT "TalvikS.dmTalvik\InprocServer32",
// value "Entry" = KvCreateTalvikServer). The database is KvAppStore::DefaultFileName(),
// opened once (KvAppStore::Shared).
#include "dmTalvik.h"

#include "platform/rtl/sysutils.h"

extern "C" __attribute__((visibility("default"))) IDispatch* KvCreateTalvikServer(const char* progId) {
  if (!progId || !SameText(progId, kTalvikProgId)) return nullptr;
  auto store = KvAppStore::Shared(KvAppStore::DefaultFileName());
  auto* obj = new TdmTalvik(std::move(store));
  obj->AddRef();
  return obj;
}
