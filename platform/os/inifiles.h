// INI files with the Windows profile semantics (TIniFile).
//
// Reading follows what GetPrivateProfileString does:
// - section and key names ignore case (ASCII letters; double-byte characters compare as bytes);
// - a section line is "[name]" after leading blanks; its name is trimmed; a line without "]"
//   takes the rest of the line as the name;
// - a key line is "name=value": the name is trimmed, the value is trimmed and loses one pair
//   of matching surrounding quotes ('...' or "...");
// - lines starting with ";" are comments; lines without "=" are skipped; a ";" inside a value
//   is part of the value;
// - when a section or a key occurs twice, the first occurrence wins (a later section of the
//   same name is not read at all);
// - a value is cut to 2047 bytes (the class library reads into a 2048-byte buffer);
// - a missing file, section or key gives the default.
// "Trim" removes bytes up to and including #32 at both ends. Files hold bytes of the system
// ANSI code page (or whatever the writer used); nothing is converted. Every read answers the
// file as it is now (a parsed copy is kept while the file is unchanged); every write changes
// the file at once, as the Windows calls do.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/types.h"

class TStrings;

// The parsed content of an INI file.
struct KV_API IniDocument {
  struct Entry {
    AnsiString Name;
    AnsiString Value;
  };
  struct Section {
    AnsiString Name;
    std::vector<Entry> Entries;  // every key line, in file order (duplicates kept)
  };
  std::vector<Section> Sections;  // first occurrence of each name only

  // Parses a file's bytes. Never fails: what cannot be read is skipped.
  static IniDocument Parse(std::string_view content);
  const Section* FindSection(std::string_view name) const;
  // The value of the first key line with that name; nullptr when missing.
  const AnsiString* FindValue(std::string_view section, std::string_view name) const;
};

constexpr std::size_t IniValueLimit = 2047;

class KV_API TIniFile {
 public:
  explicit TIniFile(AnsiString fileName);
  virtual ~TIniFile();

  const AnsiString& FileName() const { return FFileName; }

  AnsiString ReadString(const AnsiString& section, const AnsiString& ident,
                        const AnsiString& defaultValue) const;
  // The value as an integer (optional sign, decimal, or hex after "$" or "0x"); the default
  // when the key is missing or its value is not an integer.
  Integer ReadInteger(const AnsiString& section, const AnsiString& ident, Integer defaultValue) const;
  // ReadInteger with the default's 0 or 1, then not 0.
  bool ReadBool(const AnsiString& section, const AnsiString& ident, bool defaultValue) const;

  bool SectionExists(const AnsiString& section) const;
  bool ValueExists(const AnsiString& section, const AnsiString& ident) const;

  // The key names of a section, one per key line (duplicates kept), in file order.
  std::vector<AnsiString> ReadSection(const AnsiString& section) const;
  // The section names, in file order.
  std::vector<AnsiString> ReadSections() const;
  // "name=value" for each key name of ReadSection, the value of the first line with it.
  std::vector<AnsiString> ReadSectionValues(const AnsiString& section) const;
  // The same into a string list (its contents are replaced).
  void ReadSection(const AnsiString& section, TStrings& strings) const;
  void ReadSections(TStrings& strings) const;
  void ReadSectionValues(const AnsiString& section, TStrings& strings) const;

  // Writers, for set-up and tests: replace the first occurrence of the key, else add it at the
  // end of the section, else add the section at the end of the file. False-free: a file that
  // cannot be written raises EIniFileException.
  void WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value);
  void WriteInteger(const AnsiString& section, const AnsiString& ident, Integer value);
  void WriteBool(const AnsiString& section, const AnsiString& ident, bool value);
  void EraseSection(const AnsiString& section);
  void DeleteKey(const AnsiString& section, const AnsiString& ident);
  // Writes are immediate; kept for the class library's signature.
  void UpdateFile() {}

 private:
  std::shared_ptr<const IniDocument> Load() const;
  AnsiString FFileName;
};
