// TStrings and TStringList: lists of byte strings, each with an associated object.
//
// TStrings is the abstract list the class library's controls expose (Items, Lines): a
// descendant supplies Get, GetCount, Put, Insert, Delete and Clear (and the object
// accessors if it keeps objects); everything else is built on them:
//   Text        every line followed by CR LF; the setter splits at CR, LF or CR LF.
//   IndexOf     compares ignoring case (AnsiCompareText); -1 when absent.
//   Names/Values  lines of the form name=value; the first line whose name matches (ignoring
//               case) counts; setting an empty value deletes the line.
//   CommaText / DelimitedText  items joined by the delimiter, quoted with QuoteChar when
//               they hold blanks, control characters, the quote or the delimiter.
// Index errors raise EStringListError "List index out of bounds (%d)".
//
// TStringList keeps the lines in memory, can keep them sorted (Sorted, Duplicates,
// CaseSensitive), and notifies OnChanging / OnChange around each change, once per
// BeginUpdate / EndUpdate bracket.
#pragma once

#include <string_view>
#include <vector>

#include "platform/classes/object.h"
#include "platform/classes/typinfo.h"
#include "platform/rtl/types.h"

class TStream;
class TStrings;

// Reads a whole file or writes one, by its Windows path text. The operating-system layer
// installs its own (name mapping); until then a native path is used as it stands.
using KvStringsFileReader = bool (*)(const AnsiString& fileName, std::string& content);
using KvStringsFileWriter = bool (*)(const AnsiString& fileName, std::string_view content);
KV_API void SetStringsFileAccess(KvStringsFileReader reader, KvStringsFileWriter writer);

// One element of a string list, readable and assignable: list->Strings(i) = "x".
class KV_API KvStringsItemRef {
 public:
  KvStringsItemRef(TStrings* list, int index) : FList(list), FIndex(index) {}
  operator AnsiString() const;  // NOLINT: reads as the string
  KvStringsItemRef& operator=(const AnsiString& s);
  KvStringsItemRef& operator=(const KvStringsItemRef& r) { return *this = static_cast<AnsiString>(r); }
  KvStringsItemRef(const KvStringsItemRef&) = default;
  friend bool operator==(const KvStringsItemRef& a, std::string_view b) {
    return static_cast<AnsiString>(a) == b;
  }

 private:
  TStrings* FList;
  int FIndex;
};

class KV_API TStrings : public TPersistent {
  KV_CLASS(TStrings, TPersistent)
 public:
  TStrings() = default;
  ~TStrings() override;

  // The primitives.
  virtual AnsiString Get(int index) const = 0;
  virtual int GetCount() const = 0;
  virtual void Put(int index, const AnsiString& s);
  virtual TObject* GetObject(int index) const;
  virtual void PutObject(int index, TObject* obj);
  virtual void Insert(int index, const AnsiString& s) = 0;
  virtual void Delete(int index) = 0;
  virtual void Clear() = 0;

  int Count() const { return GetCount(); }
  KvStringsItemRef Strings(int index) { return KvStringsItemRef(this, index); }
  AnsiString Strings(int index) const { return Get(index); }
  KvStringsItemRef operator[](int index) { return Strings(index); }
  AnsiString operator[](int index) const { return Get(index); }
  TObject* Objects(int index) const { return GetObject(index); }

  virtual int Add(const AnsiString& s);
  int AddObject(const AnsiString& s, TObject* obj);
  void InsertObject(int index, const AnsiString& s, TObject* obj);
  void Append(const AnsiString& s) { Add(s); }
  virtual void AddStrings(const TStrings* strings);
  void Assign(TPersistent* source) override;
  void Assign(const TStrings& source);
  virtual int IndexOf(const AnsiString& s) const;
  int IndexOfName(const AnsiString& name) const;
  int IndexOfObject(const TObject* obj) const;
  virtual void Exchange(int index1, int index2);
  virtual void Move(int curIndex, int newIndex);
  bool Equals(const TStrings* strings) const;

  // Name=value lines.
  AnsiString Names(int index) const;
  AnsiString Values(const AnsiString& name) const { return GetValue(name); }
  AnsiString GetValue(const AnsiString& name) const;
  void SetValue(const AnsiString& name, const AnsiString& value);
  AnsiString ValueFromIndex(int index) const;

  virtual AnsiString Text() const;
  virtual void SetText(std::string_view text);
  AnsiString CommaText() const;
  void SetCommaText(std::string_view text);
  AnsiString DelimitedText() const;
  void SetDelimitedText(std::string_view text);
  char Delimiter() const { return FDelimiter; }
  void SetDelimiter(char c) { FDelimiter = c; }
  char QuoteChar() const { return FQuoteChar; }
  void SetQuoteChar(char c) { FQuoteChar = c; }

  // Bytes from the stream's position to its end become the lines; the text goes out as bytes.
  virtual void LoadFromStream(TStream* stream);
  virtual void SaveToStream(TStream* stream) const;
  // Raise EFOpenError "Cannot open file "<name>"" / EFCreateError "Cannot create file
  // "<name>"" when the file cannot be read or written.
  virtual void LoadFromFile(const AnsiString& fileName);
  virtual void SaveToFile(const AnsiString& fileName) const;

  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }

  // Form files keep the lines as the property "Strings", a list of texts; written when
  // there are lines (or when they differ from the ancestor's).
  void DefineProperties(TFiler* filer) override;

 protected:
  // Called when the first BeginUpdate starts (true) and the last EndUpdate ends (false).
  virtual void SetUpdateState(bool updating) {}
  virtual int CompareStrings(const AnsiString& s1, const AnsiString& s2) const;
  [[noreturn]] void Error(const char* message, int index) const;

 private:
  AnsiString DelimitedTextWith(char delimiter, char quote) const;
  void SetDelimitedTextWith(std::string_view text, char delimiter, char quote);

  int FUpdateCount = 0;
  char FDelimiter = ',';
  char FQuoteChar = '"';
};

enum TDuplicates { dupIgnore, dupAccept, dupError };
KV_ENUM(TDuplicates, dupIgnore, dupAccept, dupError)

class TStringList;
// The comparison of TStringList::CustomSort: below 0, 0 or above 0 for items index1, index2.
using TStringListSortCompare = int (*)(TStringList* list, int index1, int index2);

class KV_API TStringList : public TStrings {
  KV_CLASS(TStringList, TStrings)
 public:
  TStringList() = default;
  ~TStringList() override;

  AnsiString Get(int index) const override;
  int GetCount() const override { return static_cast<int>(FItems.size()); }
  void Put(int index, const AnsiString& s) override;
  TObject* GetObject(int index) const override;
  void PutObject(int index, TObject* obj) override;
  void Insert(int index, const AnsiString& s) override;
  void Delete(int index) override;
  void Clear() override;
  int Add(const AnsiString& s) override;
  int IndexOf(const AnsiString& s) const override;
  void Exchange(int index1, int index2) override;

  // Binary search of a sorted list: true when found; index is the match or the place to
  // insert s.
  virtual bool Find(const AnsiString& s, int& index) const;
  virtual void Sort();
  virtual void CustomSort(TStringListSortCompare compare);

  bool Sorted() const { return FSorted; }
  void SetSorted(bool sorted);
  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates d) { FDuplicates = d; }
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool cs);

  KvEvent<void(TObject*)> OnChange;
  KvEvent<void(TObject*)> OnChanging;

 protected:
  virtual void Changed();
  virtual void Changing();
  void SetUpdateState(bool updating) override;
  int CompareStrings(const AnsiString& s1, const AnsiString& s2) const override;

 private:
  struct Item {
    AnsiString s;
    TObject* obj = nullptr;
  };
  void InsertItem(int index, const AnsiString& s, TObject* obj);
  void CheckIndex(int index) const;
  void QuickSort(int l, int r, TStringListSortCompare compare);

  std::vector<Item> FItems;
  bool FSorted = false;
  bool FCaseSensitive = false;
  TDuplicates FDuplicates = dupIgnore;
};
