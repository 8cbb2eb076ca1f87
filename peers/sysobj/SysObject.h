// The host's system object: the automation object a host hands to a module's controller as
// SystemObject, which the module calls late-bound.
//
// It answers the calls the module makes of its host: the edition (VersionType, ProductID)
// and the coded message texts (GetMessage). Its members are declared in its class, as every
// automation object's are (TAutoObject). Message texts are kept as (type letter, six-digit
// id) -> text; a message that is not in the table is answered with
// a text that names it, so a module always has something to show.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "platform/com/comobj.h"

namespace kvsys {

// One entry of the host's message table. Texts are UTF-8 here and handed to the module in
// the system ANSI code page.
struct MessageText {
  AnsiString Type;  // "E", "W", "I", "C", "Q", "D" or "R"
  AnsiString Id;    // six digits
  std::string Utf8;
};

// The messages the host knows from the start.
const std::vector<MessageText>& DefaultMessages();

class TSysObject : public TAutoObject {
  KV_CLASS(TSysObject, TAutoObject)
 public:
  TSysObject();

  // Creates a system object holding one reference for the caller, as a Variant.
  static Variant Create();

  // Settings a host or a test changes before handing the object out.
  Integer VersionType = 1;
  Integer ProductID = 1;
  void SetMessage(const AnsiString& type, const AnsiString& id, const std::string& utf8);
  // The text GetMessage answers for (type, id), in the system ANSI code page.
  AnsiString MessageFor(const AnsiString& type, const AnsiString& id) const;

  // Every member call the module made, in order ("GetMessage(E, 000038)"), for transcripts.
  const std::vector<AnsiString>& Calls() const { return FCalls; }

 protected:
  ~TSysObject() override;
  void Record(AnsiString call) { FCalls.push_back(std::move(call)); }

  // Members called late-bound.
  Integer GetVersionType();
  Integer GetProductID();
  Variant GetMessage(TDispArgs& a);

 private:
  std::map<std::pair<AnsiString, AnsiString>, std::string> FMessages;
  std::vector<AnsiString> FCalls;
};

}  // namespace kvsys
