// Fuzzes the readers of the completion notification: any text is loaded into the recipient
// editor as a recipient list, and read as a portal reply. A list loads or leaves one empty
// row, never a crash; what the editor writes from it loads back into the same list; a reply
// gives a status and users or nothing.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "controls/Aligrid.h"
#include "platform/rtl/exceptions.h"
#include "reportbase/KvNotify.h"

namespace {

TfrmNotify& Editor() {
  static std::unique_ptr<TfrmNotify> editor(NewForm<TfrmNotify>(nullptr, AnsiString("Y"), AnsiString("http://p")));
  return *editor;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const AnsiString text(reinterpret_cast<const char*>(data), size);
  TfrmNotify& editor = Editor();
  try {
    editor.LoadRecipientsXml(text);
    if (editor.grReceive->RowCount() < 2) std::abort();
    const AnsiString written = editor.BuildRecipientsXml();
    editor.LoadRecipientsXml(written);
    if (editor.BuildRecipientsXml() != written) std::abort();
  } catch (const Exception&) {
    // Text the system code page cannot hold is refused by the DOM's automation error.
  }
  try {
    const KvPortalReply reply = ReadPortalReply(text);
    if (reply.Succeeded() && !reply.HasStatus) std::abort();
  } catch (const Exception&) {
  }
  return 0;
}
