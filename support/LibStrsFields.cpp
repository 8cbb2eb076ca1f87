// LibStrs: delimited fields and small text routines.
#include "support/LibStrsFields.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "platform/os/environment.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

AnsiString ExtractField(const AnsiString& S, const AnsiString& Sep, int N) {
  if (N < 1 || S.empty()) return {};
  std::string_view rest = S;
  std::string_view field;
  bool found = true;
  int i = 1;
  for (; i <= N && found; ++i) {
    const int p = AnsiPos(Sep, rest);
    if (p > 0) {
      field = rest.substr(0, static_cast<size_t>(p - 1));
      rest.remove_prefix(static_cast<size_t>(p - 1) + Sep.size());
    } else {
      field = rest;
      found = false;
    }
  }
  // The walk reached field N only when it ran N times.
  return i > N ? AnsiString(field) : AnsiString();
}

int CountFields(const AnsiString& S, const AnsiString& Sep) {
  if (S.empty()) return 0;
  if (Sep.empty()) return 1;
  int count = 1;
  std::string_view rest = S;
  for (int p; (p = AnsiPos(Sep, rest)) > 0;) {
    ++count;
    rest.remove_prefix(static_cast<size_t>(p - 1) + Sep.size());
  }
  return count;
}

AnsiString SplitHead(AnsiString& S, const AnsiString& Sep) {
  const int p = AnsiPos(Sep, S);
  if (p <= 0) return std::exchange(S, AnsiString());
  AnsiString head = S.substr(0, static_cast<size_t>(p - 1));
  S.erase(0, static_cast<size_t>(p - 1) + Sep.size());
  return head;
}

WideString PackList(const AnsiString& Prefix, const Variant& List) {
  const Variant sep(AnsiString(1, FieldSep));
  Variant r = Variant(Prefix) + sep + Variant(VarToStr(List[0])) + sep;
  const int n = List[0].AsInteger();
  for (int i = 1; i <= n; ++i) r = r + List[i] + sep;
  return r.AsWideString();
}

std::size_t ReplaceAllLimit(std::size_t sourceLength) { return 16 * sourceLength + 4096; }

AnsiString ReplaceAll(const AnsiString& S, const AnsiString& Old, const AnsiString& New, bool DoTrim) {
  if (AnsiSameText(Old, New)) return S;
  AnsiString r = S;
  if (!Old.empty()) {
    if (AnsiPos(Old, New) > 0) {
      // Searching from the start again would find the inserted text for ever: one pass.
      r = StringReplace(r, Old, New, rfReplaceAll);
    } else {
      // Every search starts again at the beginning, so that an occurrence formed by a
      // replacement goes too. A replacement no longer than the text it replaces always ends;
      // a longer one can keep forming occurrences and grow the text without end, which the
      // limit on the result's length stops.
      const std::size_t limit = ReplaceAllLimit(S.size());
      for (int p; (p = AnsiPos(Old, r)) > 0;) {
        if (New.size() > Old.size() && r.size() - Old.size() + New.size() > limit)
          throw EOutOfResources("ReplaceAll: the result would exceed " + IntToStr(static_cast<Integer>(limit)) +
                                " characters");
        r.replace(static_cast<size_t>(p - 1), Old.size(), New);
      }
    }
  }
  return DoTrim ? Trim(r) : r;
}

Variant VarIIf(bool Flag, const Variant& A, const Variant& B) { return Flag ? A : B; }

bool VarIsBlank(const Variant& V) { return VarIsEmpty(V) || VarIsNull(V); }

AnsiString LocalizeButtonCaption(const AnsiString& Name) {
  static const std::array<std::pair<const char*, const char*>, 11> kCaptions{{
      {"Yes", "是(&Y)"},
      {"No", "否(&N)"},
      {"OK", "确定"},
      {"Cancel", "取消"},
      {"Abort", "中断(&A)"},
      {"Retry", "重试(&R)"},
      {"Ignore", "忽略(&I)"},
      {"All", "全部(&A)"},
      {"NoToAll", "全否(&o)"},
      {"YesToAll", "全是(&A)"},
      {"Help", "帮助(&H)"},
  }};
  for (const auto& [name, caption] : kCaptions)
    if (Name == name) return DesignText(caption);
  return Name;
}

Extended StrToFloatDefault(const AnsiString& S, Extended Default) {
  Extended value = 0;
  int code = 0;
  Val(S, value, code);
  return code == 0 ? value : Default;
}

AnsiString GetLongTempPath() {
  char temp[260] = {};
  const DWORD n = GetTempPathA(sizeof temp, temp);
  if (n == 0 || n >= sizeof temp) return {};
  char longPath[260] = {};
  const DWORD m = GetLongPathNameA(temp, longPath, sizeof longPath);
  if (m == 0 || m >= sizeof longPath) return {};
  return AnsiString(longPath, m);
}

bool IsLoopback(const AnsiString& Host) { return Host == "127.0.0.1"; }
