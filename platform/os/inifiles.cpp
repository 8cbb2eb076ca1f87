#include "platform/os/inifiles.h"

#include <memory>

#include "platform/os/files.h"
#include "platform/os/keptfiles.h"
#include "platform/os/osutil.h"
#include "platform/os/paths.h"
#include "platform/rtl/exceptions.h"

#include "platform/classes/stringlist.h"

namespace {

// The section name of a line, when it is a section line.
bool SectionLine(std::string_view line, std::string_view& name) {
  // The count close - 1 leaves out both brackets: in "[ab]x" close is 3, so two bytes from index 1
  // give "ab", and the text after "]" is ignored.
  const std::string_view t = kvos::TrimView(line);
  if (t.empty() || t[0] != '[') return false;
  const std::size_t close = t.find(']');
  name = kvos::TrimView(t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
  return true;
}

// The key name and value of a key line.
bool KeyLine(std::string_view line, std::string_view& name, std::string_view& value) {
  // The name may be overwritten even when the result is false. The first "=" splits the line:
  // "a=b=c" gives "a" and "b=c", while "=x" is no key line.
  const std::string_view t = kvos::TrimView(line);
  if (t.empty() || t[0] == ';' || t[0] == '[') return false;
  const std::size_t eq = t.find('=');
  if (eq == std::string_view::npos) return false;
  name = kvos::TrimView(t.substr(0, eq));
  if (name.empty()) return false;
  value = kvos::TrimView(t.substr(eq + 1));
  return true;
}

// Quotes go before the cut, so they do not count towards the limit, and blanks inside them stay.
// The size test keeps a lone quote from passing as both ends of a pair.
AnsiString CleanValue(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  if (v.size() > IniValueLimit) v = v.substr(0, IniValueLimit);
  return AnsiString(v);
}

}  // namespace

IniDocument IniDocument::Parse(std::string_view content) {
  IniDocument doc;
  // Null before the first section line and inside a repeated section, so key lines there are
  // dropped. It points into doc.Sections, whose elements may move when it grows; the statement
  // that adds a section also resets this pointer.
  Section* current = nullptr;
  for (const std::string_view line : kvos::SplitLines(content)) {
    std::string_view name, value;
    if (SectionLine(line, name)) {
      // A section seen before is not read again: the first occurrence wins.
      current = doc.FindSection(name) ? nullptr : &doc.Sections.emplace_back(Section{AnsiString(name), {}});
      continue;
    }
    if (current && KeyLine(line, name, value)) current->Entries.push_back({AnsiString(name), CleanValue(value)});
  }
  return doc;
}

// The pointer leads into this document, so callers must keep the document alive and unchanged
// while they use the result.
const IniDocument::Section* IniDocument::FindSection(std::string_view name) const {
  for (const auto& s : Sections)
    if (kvos::SameTextAnsi(s.Name, name)) return &s;
  return nullptr;
}

const AnsiString* IniDocument::FindValue(std::string_view section, std::string_view name) const {
  const Section* s = FindSection(section);
  if (!s) return nullptr;
  for (const auto& e : s->Entries)
    if (kvos::SameTextAnsi(e.Name, name)) return &e.Value;
  return nullptr;
}

TIniFile::TIniFile(AnsiString fileName) : FFileName(std::move(fileName)) {}
TIniFile::~TIniFile() = default;

namespace {

// The profiles read, kept while their files are unchanged (see platform/os/keptfiles.h): a
// program reads one profile many times (the client profile some sixty times while the report
// window starts). Writes through TIniFile drop the copy at once.
KvKeptFiles<IniDocument>& Kept() {
  static KvKeptFiles<IniDocument> kept(1 << 20, 64);
  return kept;
}

void DropKeptProfile(const std::string& native) { Kept().Drop(native); }

const std::shared_ptr<const IniDocument>& EmptyDocument() {
  static const auto empty = std::make_shared<const IniDocument>();
  return empty;
}

// The parsed profile at a native path, as the file is now; Before is the file's stamp, when
// it was taken.
std::shared_ptr<const IniDocument> ProfileAt(const std::string& native, const kvos::KvFileStamp* stampedBefore) {
  kvos::KvReadResult result;
  auto document = Kept().At(native, stampedBefore, result, [](const std::string& content) { return IniDocument::Parse(content); });
  return document ? document : EmptyDocument();
}

}  // namespace

std::shared_ptr<const IniDocument> TIniFile::Load() const {
  // A file that exists as its name is written is the one resolving the name gives: one
  // status call finds it and tells whether the kept copy still stands.
  std::string native = WindowsToNativePath(FFileName);
  kvos::KvFileStamp stamp;
  if (!native.empty() && kvos::StampOf(native, false, stamp)) return ProfileAt(native, &stamp);
  native = ResolveNativePath(FFileName);
  if (native.empty()) return EmptyDocument();
  return ProfileAt(native, nullptr);
}

AnsiString TIniFile::ReadString(const AnsiString& section, const AnsiString& ident,
                                const AnsiString& defaultValue) const {
  const auto doc = Load();
  const AnsiString* v = doc->FindValue(section, ident);
  return v ? *v : defaultValue;
}

Integer TIniFile::ReadInteger(const AnsiString& section, const AnsiString& ident, Integer defaultValue) const {
  const AnsiString text = ReadString(section, ident, "");
  Integer v = 0;
  return kvos::TryParseInteger(text, v) ? v : defaultValue;
}

bool TIniFile::ReadBool(const AnsiString& section, const AnsiString& ident, bool defaultValue) const {
  return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

bool TIniFile::SectionExists(const AnsiString& section) const {
  const auto doc = Load();
  const auto* s = doc->FindSection(section);
  return s && !s->Entries.empty();
}

bool TIniFile::ValueExists(const AnsiString& section, const AnsiString& ident) const {
  return Load()->FindValue(section, ident) != nullptr;
}

std::vector<AnsiString> TIniFile::ReadSection(const AnsiString& section) const {
  std::vector<AnsiString> names;
  const auto doc = Load();
  if (const auto* s = doc->FindSection(section))
    for (const auto& e : s->Entries) names.push_back(e.Name);
  return names;
}

std::vector<AnsiString> TIniFile::ReadSections() const {
  std::vector<AnsiString> names;
  for (const auto& s : Load()->Sections) names.push_back(s.Name);
  return names;
}

std::vector<AnsiString> TIniFile::ReadSectionValues(const AnsiString& section) const {
  std::vector<AnsiString> lines;
  const auto doc = Load();
  if (const auto* s = doc->FindSection(section))
    for (const auto& e : s->Entries) lines.push_back(e.Name + "=" + *doc->FindValue(section, e.Name));
  return lines;
}

namespace {
// The lines are complete before the list is touched, so an error while reading leaves it
// unchanged. EndUpdate must also run when Clear or Add throws, to match BeginUpdate.
void Fill(TStrings& strings, const std::vector<AnsiString>& lines) {
  strings.BeginUpdate();
  try {
    strings.Clear();
    for (const auto& l : lines) strings.Add(l);
  } catch (...) {
    strings.EndUpdate();
    throw;
  }
  strings.EndUpdate();
}
}  // namespace

void TIniFile::ReadSection(const AnsiString& section, TStrings& strings) const { Fill(strings, ReadSection(section)); }
void TIniFile::ReadSections(TStrings& strings) const { Fill(strings, ReadSections()); }
void TIniFile::ReadSectionValues(const AnsiString& section, TStrings& strings) const {
  Fill(strings, ReadSectionValues(section));
}

namespace {

struct RawFile {
  std::vector<std::string> Lines;
};

// The file's lines for a change. A missing file is an empty one; a file that exists but
// cannot be read raises, so that a change never rewrites a profile from a failed read.
RawFile ReadRaw(const AnsiString& fileName) {
  RawFile raw;
  std::string content;
  const std::string native = ResolveNativePath(fileName);
  if (native.empty()) throw EIniFileException("Unable to write to " + fileName);
  switch (kvos::ReadWholeFile(native, content)) {
    case kvos::KvReadResult::Read: break;
    case kvos::KvReadResult::Missing: return raw;
    case kvos::KvReadResult::Failed: throw EIniFileException("Unable to read " + fileName);
  }
  for (const auto l : kvos::SplitLines(content)) raw.Lines.emplace_back(l);
  return raw;
}

// Writes the whole file anew beside the old one and puts it in its place only when it was
// written completely: a full disk or a failed write leaves the old file as it was.
void WriteRaw(const AnsiString& fileName, const RawFile& raw) {
  std::string out;
  for (const auto& l : raw.Lines) out += l + "\r\n";
  const std::string native = ResolveNativePath(fileName);
  if (native.empty()) throw EIniFileException("Unable to write to " + fileName);
  const bool written = kvos::ReplaceFileContent(native, out);
  DropKeptProfile(native);
  DropKeptProfile(WindowsToNativePath(fileName));  // the name the reads may keep it under
  if (!written) throw EIniFileException("Unable to write to " + fileName);
}

// The line range [begin, end) of the first section named Section; begin is its header line.
bool FindRawSection(const RawFile& raw, std::string_view section, std::size_t& begin, std::size_t& end) {
  // Begin and end are set only on success. The range stops at the next section line, whatever its
  // name: for "[A]", "x=1", "[B]" and the name "A" it is 0 to 2.
  for (std::size_t i = 0; i < raw.Lines.size(); ++i) {
    std::string_view name;
    if (SectionLine(raw.Lines[i], name) && kvos::SameTextAnsi(name, section)) {
      begin = i;
      end = i + 1;
      std::string_view other;
      while (end < raw.Lines.size() && !SectionLine(raw.Lines[end], other)) ++end;
      return true;
    }
  }
  return false;
}

}  // namespace

void TIniFile::WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value) {
  RawFile raw = ReadRaw(FFileName);
  const std::string line = ident + "=" + value;
  std::size_t begin = 0, end = 0;
  if (!FindRawSection(raw, section, begin, end)) {
    raw.Lines.push_back("[" + section + "]");
    raw.Lines.push_back(line);
  } else {
    // The last line that is not blank, at first the header, marks where a new key goes. With
    // "[A]", "x=1", a blank line and "[B]" it ends at 1, so the key lands at index 2, ahead of the
    // blank line.
    std::size_t last = begin;
    bool replaced = false;
    for (std::size_t i = begin + 1; i < end && !replaced; ++i) {
      std::string_view name, v;
      if (KeyLine(raw.Lines[i], name, v) && kvos::SameTextAnsi(name, ident)) {
        raw.Lines[i] = line;
        replaced = true;
      }
      if (!kvos::TrimView(raw.Lines[i]).empty()) last = i;
    }
    if (!replaced) raw.Lines.insert(raw.Lines.begin() + static_cast<std::ptrdiff_t>(last + 1), line);
  }
  WriteRaw(FFileName, raw);
}

void TIniFile::WriteInteger(const AnsiString& section, const AnsiString& ident, Integer value) {
  WriteString(section, ident, std::to_string(value));
}

void TIniFile::WriteBool(const AnsiString& section, const AnsiString& ident, bool value) {
  WriteString(section, ident, value ? "1" : "0");
}

void TIniFile::EraseSection(const AnsiString& section) {
  RawFile raw = ReadRaw(FFileName);
  std::size_t begin = 0, end = 0;
  // Without the section nothing is written and the file keeps its bytes. Otherwise just the first
  // section of that name goes; a later one of the same name is then the one that is read.
  if (!FindRawSection(raw, section, begin, end)) return;
  raw.Lines.erase(raw.Lines.begin() + static_cast<std::ptrdiff_t>(begin), raw.Lines.begin() + static_cast<std::ptrdiff_t>(end));
  WriteRaw(FFileName, raw);
}

void TIniFile::DeleteKey(const AnsiString& section, const AnsiString& ident) {
  RawFile raw = ReadRaw(FFileName);
  std::size_t begin = 0, end = 0;
  if (!FindRawSection(raw, section, begin, end)) return;
  for (std::size_t i = begin + 1; i < end; ++i) {
    std::string_view name, v;
    if (KeyLine(raw.Lines[i], name, v) && kvos::SameTextAnsi(name, ident)) {
      // The function must leave after this, since end no longer fits the shortened list. A later
      // line with the same key, if there is one, now supplies the value.
      raw.Lines.erase(raw.Lines.begin() + static_cast<std::ptrdiff_t>(i));
      WriteRaw(FFileName, raw);
      return;
    }
  }
}
