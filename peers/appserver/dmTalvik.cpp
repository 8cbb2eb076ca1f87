// TdmTalvik.
#include "dmTalvik.h"

#include <cstdint>
#include <sstream>

#include "platform/data/wire.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/dateutils.h"
#include "platform/rtl/sysutils.h"

namespace {

// A text argument as UTF-8: wide texts directly, narrow ones from the system code page.
std::string Utf8Of(const Variant& value) {
  // Follows a Variant passed by reference to the value it stands for, so that the type tests below
  // see the real type.
  const Variant& v = value.Deref();
  if (v.VType() == varOleStr) return Utf16ToUtf8(v.OleStrView());
  // Empty and Null both become an empty text instead of raising, so a caller that must tell them
  // from '' has to test before it calls.
  if (VarIsEmpty(v) || VarIsNull(v)) return {};
  if (v.VType() == varString) return CodePageToUtf8(v.AsString(), GetACP());
  return std::string(VarToStr(v));
}

Variant WideOf(const std::string& utf8) { return Variant(Utf8ToUtf16(utf8)); }

// What is wrong with a scheme name, or an empty text: names are 1 to 20 bytes in the
// client's code page.
std::string CheckSchemeName(const std::string& utf8) {
  // Trim serves the test alone: a name of blanks is refused, but " A" passes and is stored with
  // its leading blank.
  if (Trim(AnsiString(utf8)).empty()) return "The scheme name is empty";
  // Measured after conversion to the code page, not in UTF-8 bytes or characters: eleven
  // characters of two bytes each make 22 and are refused. The limit matches the size that
  // SchemeRecords declares for NCONDITION.
  if (Utf8ToCodePage(utf8, GetACP()).size() > 20) return "The scheme name is longer than 20 bytes";
  return {};
}

// Calls f with each index lo..hi; the bounds may be anything a Variant array holds, down to
// -2^31 and up to 2^31-1.
template <class F>
void ForEachIndex(int lo, int hi, F&& f) {
  // The counter is wider than the bounds: with hi at 2^31-1 an int could not step past hi, so the
  // loop would overflow instead of ending. An empty array (hi = lo - 1) gets no call.
  for (std::int64_t i = lo; i <= hi; ++i) f(static_cast<int>(i));
}

// The day numbers a run time may have: 0001-01-01 00:00 up to the end of 9999-12-31.
constexpr double kFirstDay = -693593.0;
// The upper bound is exclusive, so 2958465.75, 18:00 on the last day, is still accepted.
constexpr double kDayAfterLast = 2958466.0;

// Element i of a one-dimensional array, or raises with the caller's words.
Variant ElementOf(const Variant& a, int i, const char* what) {
  // The order of the tests matters: the bounds are asked for only once the value is known to be an
  // array of one dimension.
  if (!VarIsArray(a) || VarArrayDimCount(a) != 1 || i < VarArrayLowBound(a, 1) || i > VarArrayHighBound(a, 1))
    throw Exception(AnsiString("Invalid argument: ") + what);
  return a.GetElement({i});
}

// True when value and every element below it is filled and has sound bounds; else false,
// with the indexes of the first that is not (path) and what is wrong with it. The elements
// are read where they are (ElementAt), not copied.
bool Filled(const Variant& value, std::vector<int>& path, const char*& wrong) {
  const Variant& v = value.Deref();
  if (VarIsNull(v) || VarIsEmpty(v)) {
    wrong = " is empty";
    return false;
  }
  if (!VarIsArray(v)) return true;
  // An empty array such as 0..-1 is sound, while 0..-2 is not. The sum is done in 64 bits because
  // the lower bound may be -2^31, and one less does not fit an int.
  for (int d = 1; d <= VarArrayDimCount(v); ++d)
    if (std::int64_t{VarArrayHighBound(v, d)} < std::int64_t{VarArrayLowBound(v, d)} - 1) {
      wrong = " has bad bounds";
      return false;
    }
  // An array of more dimensions is judged by its bounds alone; its elements are not visited.
  if (VarArrayDimCount(v) != 1) return true;
  bool filled = true;
  ForEachIndex(VarArrayLowBound(v, 1), VarArrayHighBound(v, 1), [&](int i) {
    // ForEachIndex cannot be stopped early, so the calls after a failure return at once and leave
    // path and wrong as the first failure set them.
    if (!filled) return;
    path.push_back(i);
    filled = Filled(v.ElementAt(i), path, wrong);
    // The index is taken off only on success. After a failure, path therefore still leads from the
    // outermost array down to the bad element.
    if (filled) path.pop_back();
  });
  return filled;
}

// An empty text when the layout is sound, else what is wrong with it ("request[1][2] is
// empty"); the place is spelt out only then.
std::string CheckFilled(const Variant& v, const std::string& where) {
  std::vector<int> path;
  const char* wrong = "";
  // For request[1] with an empty second element, where is "request[1]" and path ends as {2}, which
  // gives "request[1][2] is empty".
  if (Filled(v, path, wrong)) return {};
  std::string e = where;
  for (int i : path) e += "[" + std::to_string(i) + "]";
  return e + wrong;
}

// Checks the shape first and the contents after, and answers the first thing wrong. DoRequest
// relies on it: once this passes, elements 1 to 9 of the environment can be read without testing
// bounds again.
std::string CheckRequest(const Variant& req) {
  if (!VarIsArray(req) || VarArrayDimCount(req) != 1) return "The request is not an array";
  const int lo = VarArrayLowBound(req, 1), hi = VarArrayHighBound(req, 1);
  // Three parts (environment, captions, values) are the short form; the long form adds the period
  // information and the dynamic date fields.
  if (lo != 0 || (hi != 2 && hi != 4)) return "The request must have the bounds 0..2 or 0..4";
  const Variant& env = req.ElementAt(0).Deref();
  if (!VarIsArray(env) || VarArrayDimCount(env) != 1 || VarArrayLowBound(env, 1) != 1 || VarArrayHighBound(env, 1) < 9)
    return "The environment must be an array 1..n with n of at least 9";
  int envCount = 0, optCount = 0;
  try {
    // Element 2 declares the environment's own size and element 3 the number of options. Either
    // may hold text that is no number, hence the try.
    envCount = env.ElementAt(2).AsInteger();
    optCount = env.ElementAt(3).AsInteger();
  } catch (const Exception&) {
    return "The environment's counts are not numbers";
  }
  // An environment 1..11 must hold 11 in its element 2.
  if (envCount != VarArrayHighBound(env, 1)) return "The environment does not have the size it declares";
  for (int part = 1; part <= 2; ++part) {
    const Variant& a = req.ElementAt(part).Deref();
    // Captions and values must both match the declared option count, so that they pair up by
    // index; a count of 0 asks for the bounds 1..0. A count of -1 can match bounds 1..-1 here, but
    // CheckFilled then refuses them as bad.
    if (!VarIsArray(a) || VarArrayDimCount(a) != 1 || VarArrayLowBound(a, 1) != 1 || VarArrayHighBound(a, 1) != optCount)
      return std::string(part == 1 ? "The captions" : "The values") + " must have the bounds 1.." + std::to_string(optCount);
  }
  // Covers parts 0 to 2 only; the period information and the dynamic date fields may hold empty
  // elements.
  for (int part = 0; part <= 2; ++part)
    if (std::string e = CheckFilled(req.ElementAt(part), "request[" + std::to_string(part) + "]"); !e.empty())
      return e;
  if (hi == 4) {
    const Variant& period = req.ElementAt(3).Deref();
    if (!VarIsArray(period) || VarArrayLowBound(period, 1) != 0 || VarArrayHighBound(period, 1) != 3)
      return "The period information must have the bounds 0..3";
    if (!VarIsArray(req.ElementAt(4).Deref())) return "The dynamic date fields are not an array";
  }
  return {};
}

// KvPrintableText's spelling of text, after out.
void AppendPrintable(std::string& out, std::string_view text) {
  // Read as unsigned, because where char is signed a UTF-8 byte such as 0xC3 would be negative and
  // be taken for a control byte.
  for (unsigned char c : text) {
    if (c < 32 || c == 127) {
      // A line feed becomes "#10". A '#' in the text is not marked, so this spelling is for
      // reading and cannot be turned back.
      out += '#';
      out += std::to_string(c);
    } else {
      out += static_cast<char>(c);
    }
  }
}

// KvVariantText's rendering of value, after out.
void AppendVariantText(std::string& out, const Variant& value) {
  const Variant& v = value.Deref();
  if (VarIsArray(v)) {
    out += '[';
    const int lo = VarArrayLowBound(v, 1), hi = VarArrayHighBound(v, 1);
    if (VarArrayDimCount(v) != 1) {
      // Two dimensions are written as rows within one list: a 2 by 2 array gives [[1, 2], [3, 4]].
      const int lo2 = VarArrayLowBound(v, 2), hi2 = VarArrayHighBound(v, 2);
      ForEachIndex(lo, hi, [&](int i) {
        out += i > lo ? ", [" : "[";
        ForEachIndex(lo2, hi2, [&](int j) {
          if (j > lo2) out += ", ";
          AppendVariantText(out, v.ElementAt({i, j}));
        });
        out += ']';
      });
    } else {
      ForEachIndex(lo, hi, [&](int i) {
        if (i > lo) out += ", ";
        AppendVariantText(out, v.ElementAt(i));
      });
    }
    out += ']';
    return;
  }
  switch (v.VType()) {
    case varEmpty: out += "Unassigned"; return;
    case varNull: out += "Null"; return;
    case varOleStr:
    case varString:
      out += '\'';
      AppendPrintable(out, Utf8Of(v));
      out += '\'';
      return;
    case varDate: out += FormatDateTime("yyyy-mm-dd hh:nn:ss", v.AsDateTime()); return;
    default: out += VarToStr(v); return;
  }
}

}  // namespace

std::string KvPrintableText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  AppendPrintable(out, text);
  return out;
}

// An array of 5, the text ab and Null gives [5, 'ab', Null]; nested arrays nest their brackets.
std::string KvVariantText(const Variant& value) {
  std::string out;
  AppendVariantText(out, value);
  return out;
}

KV_IMPLEMENT_CLASS_UNREGISTERED(TdmTalvik) {
  r.DispMethod("SQLType", &TdmTalvik::SQLType);
  r.DispMethod("GetPower", &TdmTalvik::GetPower);
  r.DispMethod("Request", &TdmTalvik::Request);
  r.DispMethod("Request1", &TdmTalvik::Request1);
  r.DispMethod("UpdateStatus1", &TdmTalvik::UpdateStatus1);
  r.DispMethod("ErrorDescript", &TdmTalvik::ErrorDescript);
  r.DispMethod("LoadTable", &TdmTalvik::LoadTable);
  r.DispMethod("InsertConTable", &TdmTalvik::InsertConTable);
  r.DispMethod("DeleteConTable", &TdmTalvik::DeleteConTable);
  r.DispMethod("ChangeConName", &TdmTalvik::ChangeConName);
  r.DispMethod("AS_GetRecords", &TdmTalvik::AS_GetRecords);
}

TdmTalvik::TdmTalvik(std::shared_ptr<KvAppStore> store, AnsiString road, bool oneUser)
    : FStore(std::move(store)), FRoad(std::move(road)), FOneUser(oneUser) {}

// With FOneUser set, the first user named binds the object for its lifetime, and a call for
// another user raises. The match is exact, so "Anna" and "anna" are two users. Methods that take a
// user call this before they read or change that user's data.
void TdmTalvik::ActFor(const std::string& user) {
  if (!FOneUser) return;
  if (!FUser) {
    FUser = user;
    return;
  }
  if (*FUser != user)
    throw Exception("This connection acts for the user " + AnsiString(KvPrintableText(*FUser)) +
                    "; a call for the user " + AnsiString(KvPrintableText(user)) + " is refused");
}

Variant TdmTalvik::SQLType(KvDispArgs&) { return Variant(static_cast<Byte>(1)); }

Variant TdmTalvik::Request(KvDispArgs& a) {
  a.Require(1, "Request");
  return DoRequest(a.Arg(0), FRoad, "");
}

// The road is "local" here whatever road the object was made with; the second argument is recorded
// as the computer.
Variant TdmTalvik::Request1(KvDispArgs& a) {
  a.Require(2, "Request1");
  return DoRequest(a.Arg(0), "local", VarToStr(a.Arg(1)));
}

Variant TdmTalvik::UpdateStatus1(KvDispArgs& a) {
  a.Require(3, "UpdateStatus1");
  const std::string job = Utf8Of(a.Arg(0));
  // The call names no user, so the one who queued the job is looked up and held against the
  // connection's user before anything is written.
  const std::optional<std::string> owner = FStore->JobUser(job);
  if (!owner) throw Exception("Unknown job " + AnsiString(KvPrintableText(job)));
  ActFor(*owner);
  // JobUser and AddStatus are separate calls on a file that others may share, so the second answer
  // is tested too. The arguments are job, reason and time; the status is always "finished".
  if (!FStore->AddStatus(job, "finished", Utf8Of(a.Arg(1)), a.Arg(2).AsDouble()))
    throw Exception("Unknown job " + AnsiString(KvPrintableText(job)));
  return Variant();
}

// Holds the outcome of the latest Request or Request1: each of them clears it first, and the other
// methods leave it alone. Ask for it before sending the next request.
Variant TdmTalvik::ErrorDescript(KvDispArgs&) { return Variant(FLastError); }

// Only remembers the user and program; the rows are read when AS_GetRecords is called, so that
// call must come after this one.
Variant TdmTalvik::LoadTable(KvDispArgs& a) {
  const Variant k = a.Arg(0);
  FSchemeUser = Utf8Of(ElementOf(k, 0, "LoadTable user"));
  FSchemeProgram = Utf8Of(ElementOf(k, 1, "LoadTable program"));
  // Cleared before ActFor, which may raise. A refused user then leaves no choice behind, and
  // AS_GetRecords gives no rows instead of that user's schemes.
  FSchemesChosen = false;
  ActFor(FSchemeUser);
  FSchemesChosen = true;
  return Variant(AnsiString());
}

Variant TdmTalvik::InsertConTable(KvDispArgs& a) {
  const Variant k = a.Arg(0);
  KvSchemeRecord s;
  s.Name = Utf8Of(ElementOf(k, 0, "scheme name"));
  s.Creator = Utf8Of(ElementOf(k, 1, "scheme user"));
  s.CreateDate = Utf8Of(ElementOf(k, 2, "scheme date"));
  s.Programme = Utf8Of(ElementOf(k, 3, "scheme program"));
  s.Properties = Utf8Of(ElementOf(k, 4, "scheme properties"));
  s.Values = Utf8Of(ElementOf(k, 5, "scheme values"));
  const bool replace = ElementOf(k, 6, "scheme replace flag").AsBoolean();
  ActFor(s.Creator);
  // A bad name comes back as an answer text, as the store's own refusals do; a wrong argument
  // shape or a foreign user raises instead.
  if (const std::string e = CheckSchemeName(s.Name); !e.empty()) return WideOf(e);
  // The store runs ListFits on the list as it would be after the change, within the same
  // transaction, so a refused scheme leaves the old list in place.
  return WideOf(FStore->InsertScheme(s, replace, ListFits));
}

// The program is element 2 here but element 3 in InsertConTable, which has the date before it. No
// ListFits is needed, as a deletion cannot make the list longer.
Variant TdmTalvik::DeleteConTable(KvDispArgs& a) {
  const Variant k = a.Arg(0);
  const std::string user = Utf8Of(ElementOf(k, 1, "scheme user"));
  ActFor(user);
  return WideOf(FStore->DeleteScheme(Utf8Of(ElementOf(k, 0, "scheme name")), user,
                                     Utf8Of(ElementOf(k, 2, "scheme program"))));
}

Variant TdmTalvik::ChangeConName(KvDispArgs& a) {
  a.Require(2, "ChangeConName");
  const Variant o = a.Arg(0), n = a.Arg(1);
  const std::string user = Utf8Of(ElementOf(o, 1, "scheme user"));
  const std::string prog = Utf8Of(ElementOf(o, 2, "scheme program"));
  ActFor(user);
  // Both keys carry user and program. They must agree, because RenameScheme takes one pair and
  // changes the name alone.
  if (Utf8Of(ElementOf(n, 1, "scheme user")) != user || Utf8Of(ElementOf(n, 2, "scheme program")) != prog)
    return Variant(AnsiString("A scheme keeps its user and program"));
  const std::string newName = Utf8Of(ElementOf(n, 0, "new scheme name"));
  if (const std::string e = CheckSchemeName(newName); !e.empty()) return WideOf(e);
  return WideOf(FStore->RenameScheme(Utf8Of(ElementOf(o, 0, "scheme name")), newName, user, prog, ListFits));
}

TdmTalvik::~TdmTalvik() = default;

void TdmTalvik::RegisterProgId(const std::string& dbFile) {
  // The factory outlives this call, so it keeps its own copy of dbFile. An empty name is resolved
  // each time an object is made, not at registration.
  RegisterOleFactory(kTalvikProgId, [dbFile]() -> IDispatch* {
    auto store = KvAppStore::Shared(dbFile.empty() ? KvAppStore::DefaultFileName() : dbFile);
    return new TdmTalvik(std::move(store));
  });
}

Variant TdmTalvik::GetPower(KvDispArgs& a) {
  const Variant keys = a.Arg(0);
  const Variant db = ElementOf(keys, 0, "GetPower database");
  const std::string user = Utf8Of(ElementOf(keys, 1, "GetPower user"));
  ActFor(user);
  const KvRightsRecord r = FStore->Rights(user, Utf8Of(ElementOf(keys, 2, "GetPower program")));
  // One element more than there are items, as element 0 holds the count: two items give 0..2 with
  // 2, first, second, and none gives 0..0 with 0.
  Variant items = VarArrayCreate({0, static_cast<int>(r.Items.size())}, varVariant);
  items.PutElement({0}, Variant(static_cast<int>(r.Items.size())));
  for (std::size_t i = 0; i < r.Items.size(); ++i) items.PutElement({static_cast<int>(i) + 1}, WideOf(r.Items[i]));
  // The database key goes back unchanged as the first element. With the default flags the second
  // reads "ALL,ALL,ALL,YYYYYYYY,,".
  return VarArrayOf({db, WideOf("ALL,ALL,ALL," + r.Flags + ",,"), Variant(AnsiString()), Variant(AnsiString()),
                     WideOf(r.Limited), items});
}

// Answers the job text, or "ERROR" with the reason left in FLastError for ErrorDescript. A user
// refused by ActFor is no such answer but an exception.
Variant TdmTalvik::DoRequest(const Variant& request, const AnsiString& road, const AnsiString& computer) {
  FLastError.clear();
  // Comes before the request is looked at, so while the switch is on even a malformed request gets
  // the switch's text.
  if (const std::string fail = FStore->Setting("fail-requests"); !fail.empty()) {
    FLastError = Utf8ToCodePage(fail, GetACP());
    // The failure answer may be spelled another way (clients take "ERROR" in any case).
    const std::string answer = FStore->Setting("fail-answer");
    return Variant(AnsiString(answer.empty() ? "ERROR" : answer));
  }
  const Variant& req = request.Deref();
  if (const std::string e = CheckRequest(req); !e.empty()) {
    FLastError = e;
    return Variant(AnsiString("ERROR"));
  }
  const Variant& env = req.ElementAt(0).Deref();
  const int envHigh = VarArrayHighBound(env, 1);
  KvJobRecord j;
  j.Program = Utf8Of(env.ElementAt(1));
  j.Company = Utf8Of(env.ElementAt(4));
  j.User = Utf8Of(env.ElementAt(5));
  j.DbName = Utf8Of(env.ElementAt(6));
  j.Kind = Utf8Of(env.ElementAt(9));
  try {
    // Elements 10 and 11 are optional. An environment 1..9 gets run mode 0 and its run time from
    // element 7; 1..10 sets the mode but still takes the time from 7; from 1..11 on, element 11 is
    // the run time.
    j.RunMode = envHigh >= 10 ? env.ElementAt(10).AsInteger() : 0;
    j.RunTime = envHigh >= 11 ? env.ElementAt(11).AsDouble() : env.ElementAt(7).AsDouble();
  } catch (const Exception&) {
    FLastError = "The run mode or run time is not a number";
    return Variant(AnsiString("ERROR"));
  }
  // NaN fails both comparisons.
  if (!(j.RunTime >= kFirstDay && j.RunTime < kDayAfterLast)) {
    FLastError = "The run time is not a date from the year 1 to 9999";
    return Variant(AnsiString("ERROR"));
  }
  // Placed after all checks, so a request that is answered with ERROR does not bind the connection
  // to a user.
  ActFor(j.User);
  j.Road = std::string(road);
  j.Computer = std::string(computer);
  // The bytes keep the types and are what KvShowJob decodes; the text beside them is only for
  // reading.
  j.RequestBytes = KvEncodeValue(req);
  j.RequestText = KvVariantText(req);
  // A short request leaves both texts empty, and KvListStore then leaves out their lines.
  if (VarArrayHighBound(req, 1) == 4) {
    j.PeriodText = KvVariantText(req.ElementAt(3));
    j.DynamicText = KvVariantText(req.ElementAt(4));
  }
  return Variant(AnsiString(FStore->AddJob(std::move(j))));
}

Variant TdmTalvik::AS_GetRecords(KvDispArgs& a) {
  const AnsiString provider = VarToStr(a.Arg(0));
  if (!SameText(provider, "pvdConSave")) throw Exception("Unknown provider " + provider);
  std::vector<KvSchemeRecord> rows;
  // Without an accepted LoadTable the answer still holds the field definitions, with no rows.
  if (FSchemesChosen) rows = FStore->Schemes(FSchemeUser, FSchemeProgram);
  return SchemeRecords(rows);
}

// Answers two elements: the field definitions (name, kind, size) and the rows. ListFits measures
// this same structure, so a change here also changes which schemes are accepted.
Variant TdmTalvik::SchemeRecords(const std::vector<KvSchemeRecord>& rows) {
  auto def = [](const char* name, const char* kind, int size) {
    return VarArrayOf({Variant(name), Variant(kind), Variant(size)});
  };
  // The order of the fields is the order of the values in each row below; change both together.
  const Variant defs = VarArrayOf({def("NCONDITION", "S", 20), def("CREATOR", "S", 10), def("PROGRAMME", "S", 10),
                                   def("SCONDITION", "M", 0), def("VCONDITION", "M", 0), def("CREATE_DATE", "S", 8)});
  // Three rows give the bounds 0..2, and none gives 0..-1, an array without elements.
  Variant data = rows.empty() ? VarArrayCreate({0, -1}, varVariant)
                              : VarArrayCreate({0, static_cast<int>(rows.size()) - 1}, varVariant);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& s = rows[i];
    data.PutElement({static_cast<int>(i)}, VarArrayOf({WideOf(s.Name), WideOf(s.Creator), WideOf(s.Programme),
                                                       WideOf(s.Properties), WideOf(s.Values), WideOf(s.CreateDate)}));
  }
  return VarArrayOf({defs, data});
}

// Encodes the list as a reply and compares its size with the frame limit, so a list too long to
// send is refused when a scheme is stored or renamed, not when it is read. A reply of exactly the
// limit fits.
std::string TdmTalvik::ListFits(const std::vector<KvSchemeRecord>& rows) {
  const std::size_t bytes = KvEncodeReply(SchemeRecords(rows), {}, {}).size();
  const std::size_t limit = KvMaxFrame();
  if (bytes <= limit) return {};
  return "The schemes of this user and program would take " + std::to_string(bytes) +
         " bytes to list, more than the limit of " + std::to_string(limit) + " bytes";
}

std::string KvListStore(KvAppStore& store) {
  std::ostringstream out;
  // Every stored text goes to the terminal with its control bytes spelt out.
  const auto p = KvPrintableText;
  const auto jobs = store.Jobs();
  out << "Jobs: " << jobs.size() << "\n";
  for (const auto& j : jobs) {
    out << "job " << p(j.Job) << "  program " << p(j.Program) << "  company " << p(j.Company) << "  user "
        << p(j.User) << "  db " << p(j.DbName) << "  kind " << p(j.Kind) << "  run mode " << j.RunMode
        << "  run time " << FormatDateTime("yyyy-mm-dd hh:nn:ss", j.RunTime) << "  road " << p(j.Road);
    if (!j.Computer.empty()) out << "  computer " << p(j.Computer);
    out << "  submitted " << p(j.Submitted) << "\n";
    if (!j.PeriodText.empty()) out << "  period " << p(j.PeriodText) << "\n";
    if (!j.DynamicText.empty()) out << "  dynamic dates " << p(j.DynamicText) << "\n";
    // The request text was already spelt out when it was stored; a second pass leaves a "#10" in
    // it as it is.
    out << "  request " << p(j.RequestText) << "\n";
    // Each history is read by a call of its own after the job list, so a status added meanwhile
    // may already show.
    for (const auto& s : store.StatusHistory(j.Job)) out << "  status " << p(s) << "\n";
  }
  const auto schemes = store.AllSchemes();
  out << "Schemes: " << schemes.size() << "\n";
  for (const auto& s : schemes)
    out << "scheme '" << p(s.Name) << "'  user " << p(s.Creator) << "  program " << p(s.Programme) << "  created "
        << p(s.CreateDate) << "\n  properties " << p(s.Properties) << "\n  values " << p(s.Values) << "\n";
  return out.str();
}

namespace {
const char* TypeName(const Variant& v) {
  switch (v.VType()) {
    case varOleStr: return "wide text";
    case varString: return "narrow text";
    case varDate: return "date-time";
    case varBoolean: return "boolean";
    case varEmpty: return "unassigned";
    case varNull: return "null";
    case varDouble:
    case varSingle:
    case varCurrency: return "real";
    // Every type not named above is shown as "integer". Callers sort out arrays first, so none
    // gets here.
    default: return "integer";
  }
}

// A leaf element on one line with its type; an array of leaves on one line; deeper arrays
// one element a line, indented.
void ShowElement(std::ostringstream& out, const Variant& value, const std::string& label, int depth) {
  const Variant& v = value.Deref();
  const std::string pad(static_cast<std::size_t>(depth) * 2, ' ');
  // An array of several dimensions is treated as a leaf: KvVariantText writes it whole, and its
  // type reads "array".
  if (!VarIsArray(v) || VarArrayDimCount(v) != 1) {
    out << pad << label << " " << KvVariantText(v) << "  (" << (VarIsArray(v) ? "array" : TypeName(v)) << ")\n";
    return;
  }
  const int lo = VarArrayLowBound(v, 1), hi = VarArrayHighBound(v, 1);
  bool flat = true;
  ForEachIndex(lo, hi, [&](int i) { flat = flat && !VarIsArray(v.GetElement({i}).Deref()); });
  // At depth 0 even an array of plain values is spread out, so each environment field gets a line
  // with its index; deeper down such an array stays on one line.
  if (flat && depth > 0) {
    std::string types;
    ForEachIndex(lo, hi, [&](int i) { types += std::string(i > lo ? ", " : "") + TypeName(v.GetElement({i}).Deref()); });
    out << pad << label << " " << KvVariantText(v) << "  (" << types << ")\n";
    return;
  }
  out << pad << label << " array " << lo << ".." << hi << "\n";
  ForEachIndex(lo, hi, [&](int i) { ShowElement(out, v.GetElement({i}), "[" + std::to_string(i) + "]", depth + 1); });
}
}  // namespace

// Looks through all stored jobs for an exact match of the job text; an unknown job gives an empty
// text.
std::string KvShowJob(KvAppStore& store, const std::string& job) {
  for (const auto& j : store.Jobs()) {
    if (j.Job != job) continue;
    std::ostringstream out;
    out << "job " << KvPrintableText(j.Job) << " as the server stored it\n";
    // Decoded from the wire bytes, not taken from RequestText, because ShowElement needs the
    // original types to tell wide text from narrow.
    const Variant req = KvDecodeValue(j.RequestBytes);
    static const char* const kParts[] = {"environment", "option captions", "option values", "period information",
                                         "dynamic date fields"};
    if (!VarIsArray(req)) {
      ShowElement(out, req, "request", 0);
      return out.str();
    }
    ForEachIndex(VarArrayLowBound(req, 1), VarArrayHighBound(req, 1), [&](int i) {
      // The test on i keeps the index within the five names of kParts; any other element is
      // labelled "part".
      ShowElement(out, req.GetElement({i}), "[" + std::to_string(i) + "] " + (i >= 0 && i < 5 ? kParts[i] : "part"), 0);
    });
    return out.str();
  }
  return {};
}
