// TStrings and TStringList.
#include "platform/classes/stringlist.h"

#include <fstream>
#include <iterator>

#include "platform/classes/filer.h"
#include "platform/classes/streams.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

namespace {

bool NativeRead(const AnsiString& fileName, std::string& content) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return false;
  // Binary mode keeps CR LF pairs intact for SetText to split. An empty file counts as a success
  // with empty content.
  content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool NativeWrite(const AnsiString& fileName, std::string_view content) {
  std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  // The flush comes before the test so that an error in writing buffered bytes is reported too,
  // not just a failed open.
  return static_cast<bool>(out.flush());
}

// All lists share this pair, which LoadFromFile and SaveToFile call through.
KvStringsFileReader gReader = NativeRead;
KvStringsFileWriter gWriter = NativeWrite;

}  // namespace

void SetStringsFileAccess(KvStringsFileReader reader, KvStringsFileWriter writer) {
  // Null restores the native function, separately for reading and writing.
  gReader = reader ? reader : NativeRead;
  gWriter = writer ? writer : NativeWrite;
}

namespace {
// Runs f inside a BeginUpdate / EndUpdate bracket; EndUpdate also runs when f raises.
template <class F>
void InUpdate(TStrings& list, F&& f) {
  list.BeginUpdate();
  try {
    f();
  } catch (...) {
    list.EndUpdate();
    throw;
  }
  list.EndUpdate();
}
}  // namespace

// The reference holds no text, only the list and index: each conversion reads the item as it is
// then, and the list must outlive the reference.
KvStringsItemRef::operator AnsiString() const { return FList->Get(FIndex); }
KvStringsItemRef& KvStringsItemRef::operator=(const AnsiString& s) {
  // Assignment goes through the virtual Put, so the list's own checks and notifications apply; a
  // sorted TStringList raises.
  FList->Put(FIndex, s);
  return *this;
}

// ---------------------------------------------------------------------------------------
// TStrings

KV_IMPLEMENT_CLASS(TStrings) {}

TStrings::~TStrings() = default;

void TStrings::Error(const char* message, int index) const {
  throw EStringListError(AnsiString(message) + " (" + std::to_string(index) + ")");
}

void TStrings::Put(int index, const AnsiString& s) {
  InUpdate(*this, [&] {
    // The object must be fetched before Delete removes the item that carries it. The bracket makes
    // the delete and insert count as one change.
    TObject* obj = GetObject(index);
    Delete(index);
    InsertObject(index, s, obj);
  });
}

// A descendant that keeps no objects inherits these two: PutObject drops the object and GetObject
// answers nullptr, so AddObject still works for the text alone.
TObject* TStrings::GetObject(int) const { return nullptr; }
void TStrings::PutObject(int, TObject*) {}

int TStrings::Add(const AnsiString& s) {
  const int index = GetCount();
  Insert(index, s);
  return index;
}

int TStrings::AddObject(const AnsiString& s, TObject* obj) {
  // The index must come from Add, not from the count, since a sorted list chooses the place
  // itself. When Add ignores a duplicate, it answers the existing item's index, and that item
  // receives obj.
  const int index = Add(s);
  PutObject(index, obj);
  return index;
}

void TStrings::InsertObject(int index, const AnsiString& s, TObject* obj) {
  Insert(index, s);
  PutObject(index, obj);
}

void TStrings::AddStrings(const TStrings* strings) {
  if (!strings) return;
  InUpdate(*this, [&] {
    for (int i = 0; i < strings->GetCount(); ++i) AddObject(strings->Get(i), strings->GetObject(i));
  });
}

void TStrings::Assign(const TStrings& source) {
  // Clearing would empty the source as well if both were the same list.
  if (&source == this) return;
  InUpdate(*this, [&] {
    Clear();
    // The delimiter and quote character travel with the lines, so DelimitedText reads the same in
    // both lists.
    FDelimiter = source.FDelimiter;
    FQuoteChar = source.FQuoteChar;
    AddStrings(&source);
  });
}

void TStrings::Assign(TPersistent* source) {
  // A null source or one of another class fails the cast and is left to TPersistent::Assign.
  if (auto* s = dynamic_cast<TStrings*>(source)) {
    Assign(*s);
    return;
  }
  TPersistent::Assign(source);
}

int TStrings::CompareStrings(const AnsiString& s1, const AnsiString& s2) const { return AnsiCompareText(s1, s2); }

int TStrings::IndexOf(const AnsiString& s) const {
  for (int i = 0; i < GetCount(); ++i)
    if (CompareStrings(Get(i), s) == 0) return i;
  return -1;
}

namespace {
// The name part of a name=value line; empty when the line has no "=".
AnsiString NameOf(const AnsiString& line) {
  const int p = AnsiPos("=", line);
  // The position counts from 1: for "ab=c" p is 3 and the name is the first 2 bytes. A line
  // starting with "=" has an empty name.
  return p > 0 ? line.substr(0, static_cast<size_t>(p - 1)) : AnsiString();
}
}  // namespace

int TStrings::IndexOfName(const AnsiString& name) const {
  for (int i = 0; i < GetCount(); ++i) {
    const AnsiString line = Get(i);
    const int p = AnsiPos("=", line);
    // The test p > 0 keeps a line without "=" from matching an empty name, which NameOf alone
    // could not tell apart.
    if (p > 0 && CompareStrings(line.substr(0, static_cast<size_t>(p - 1)), name) == 0) return i;
  }
  return -1;
}

int TStrings::IndexOfObject(const TObject* obj) const {
  for (int i = 0; i < GetCount(); ++i)
    if (GetObject(i) == obj) return i;
  return -1;
}

void TStrings::Exchange(int index1, int index2) {
  InUpdate(*this, [&] {
    // All four values are read before anything is written, because the first Put already
    // overwrites one of them. Put comes before PutObject, since a Put built on delete and insert
    // replaces the item.
    const AnsiString s1 = Get(index1), s2 = Get(index2);
    TObject* o1 = GetObject(index1);
    TObject* o2 = GetObject(index2);
    Put(index1, s2);
    Put(index2, s1);
    PutObject(index1, o2);
    PutObject(index2, o1);
  });
}

void TStrings::Move(int curIndex, int newIndex) {
  if (curIndex == newIndex) return;
  InUpdate(*this, [&] {
    const AnsiString s = Get(curIndex);
    TObject* obj = GetObject(curIndex);
    Delete(curIndex);
    // newIndex counts positions after the removal: moving 0 to 2 in A B C D first leaves B C D,
    // then gives B C A D.
    InsertObject(newIndex, s, obj);
  });
}

bool TStrings::Equals(const TStrings* strings) const {
  if (!strings || strings->GetCount() != GetCount()) return false;
  for (int i = 0; i < GetCount(); ++i)
    if (Get(i) != strings->Get(i)) return false;
  return true;
}

AnsiString TStrings::Names(int index) const { return NameOf(Get(index)); }

AnsiString TStrings::GetValue(const AnsiString& name) const {
  const int i = IndexOfName(name);
  // A missing name and an empty value both answer an empty string; IndexOfName tells them apart.
  return i >= 0 ? ValueFromIndex(i) : AnsiString();
}

AnsiString TStrings::ValueFromIndex(int index) const {
  const AnsiString line = Get(index);
  const int p = AnsiPos("=", line);
  // The text after the first "=" is kept whole: for "a=b=c" p is 2 and the value is "b=c".
  return p > 0 ? line.substr(static_cast<size_t>(p)) : AnsiString();
}

void TStrings::SetValue(const AnsiString& name, const AnsiString& value) {
  int i = IndexOfName(name);
  if (!value.empty()) {
    if (i < 0) i = Add("");
    // The whole line is replaced, so the name takes the spelling given here even if the old line
    // matched in another case.
    Put(i, name + "=" + value);
  } else if (i >= 0) {
    Delete(i);
  }
}

AnsiString TStrings::Text() const {
  AnsiString r;
  for (int i = 0; i < GetCount(); ++i) {
    r += Get(i);
    // The last line is terminated too, so a list of one empty line gives CR LF while an empty list
    // gives an empty string.
    r += "\r\n";
  }
  return r;
}

void TStrings::SetText(std::string_view text) {
  InUpdate(*this, [&] {
    Clear();
    size_t start = 0;
    // The loop ends at the end of the text, so a final line break adds no extra empty line and
    // Text can be read back unchanged in count.
    while (start < text.size()) {
      size_t end = text.find_first_of("\r\n", start);
      if (end == std::string_view::npos) end = text.size();
      Add(AnsiString(text.substr(start, end - start)));
      start = end;
      // CR is tested before LF so that CR LF counts as one break. LF followed by CR counts as two,
      // with an empty line between them.
      if (start < text.size() && text[start] == '\r') ++start;
      if (start < text.size() && text[start] == '\n') ++start;
    }
  });
}

AnsiString TStrings::DelimitedTextWith(char delimiter, char quote) const {
  const int count = GetCount();
  // A lone empty item is written as two quotes, since an empty string would read back as no items
  // at all.
  if (count == 1 && Get(0).empty()) return AnsiString(2, quote);
  AnsiString r;
  for (int i = 0; i < count; ++i) {
    AnsiString s = Get(i);
    bool needsQuote = false;
    // Bytes are taken as unsigned, otherwise those from 128 up would be negative and count as
    // control characters.
    for (unsigned char c : s)
      if (c <= ' ' || c == static_cast<unsigned char>(quote) || c == static_cast<unsigned char>(delimiter)) {
        needsQuote = true;
        break;
      }
    if (needsQuote) {
      // Byte by byte, as the reader takes it back (a quote is never the trail byte of a
      // valid double-byte character).
      AnsiString q(1, quote);
      for (char c : s) {
        q += c;
        if (c == quote) q += quote;
      }
      // The item a"b becomes "a""b": the inner quote is doubled and the outer pair added. Empty
      // items among several need no quotes, as the delimiters mark them.
      s = q + quote;
    }
    if (i) r += delimiter;
    r += s;
  }
  return r;
}

void TStrings::SetDelimitedTextWith(std::string_view text, char delimiter, char quote) {
  InUpdate(*this, [&] {
    Clear();
    size_t p = 0;
    const size_t n = text.size();
    // Blanks, control characters and zero bytes separate items as a blank does.
    auto skipBlanks = [&] {
      while (p < n && static_cast<unsigned char>(text[p]) <= ' ') ++p;
    };
    // Leading blanks are dropped first, so a text of blanks alone leaves the list empty.
    skipBlanks();
    while (p < n) {
      const size_t itemStart = p;
      AnsiString item;
      if (text[p] == quote) {
        // A quoted item: a doubled quote stands for one; an unclosed quote takes the rest.
        ++p;
        while (p < n) {
          if (text[p] == quote) {
            // The doubled quote must be recognised before the closing one, or the item would end
            // at its first inner quote.
            if (p + 1 < n && text[p + 1] == quote) {
              item += quote;
              p += 2;
              continue;
            }
            ++p;
            break;
          }
          item += text[p++];
        }
      } else {
        const size_t start = p;
        while (p < n && static_cast<unsigned char>(text[p]) > ' ' && text[p] != delimiter) ++p;
        // A blank ends an unquoted item just as the delimiter does: a b,c gives three items, while
        // "a b",c gives two. Standing on a delimiter, the item is empty, so a,,b keeps its middle
        // item.
        item.assign(text.substr(start, p - start));
      }
      Add(item);
      skipBlanks();
      if (p < n && text[p] == delimiter) {
        const size_t at = p;
        ++p;
        skipBlanks();
        // The loop would end without seeing the item after a last delimiter. Both tests together
        // mean that "a," gives a and an empty item, but "a, " with a blank after the comma gives a
        // alone.
        if (p >= n && at + 1 >= n) Add("");  // a trailing delimiter ends with an empty item
      }
      if (p == itemStart) ++p;  // never stay on a byte nothing consumed
    }
  });
}

// The comma form uses a fixed pair of characters, whatever Delimiter and QuoteChar are set to.
AnsiString TStrings::CommaText() const { return DelimitedTextWith(',', '"'); }
void TStrings::SetCommaText(std::string_view text) { SetDelimitedTextWith(text, ',', '"'); }
AnsiString TStrings::DelimitedText() const { return DelimitedTextWith(FDelimiter, FQuoteChar); }
void TStrings::SetDelimitedText(std::string_view text) { SetDelimitedTextWith(text, FDelimiter, FQuoteChar); }

void TStrings::LoadFromStream(TStream* stream) {
  const Int64 pos = stream->Position();
  const Int64 size = stream->Size();
  // Reading starts at the current position, without a rewind; a position at or past the end gives
  // an empty list.
  AnsiString data(static_cast<size_t>(size > pos ? size - pos : 0), '\0');
  if (!data.empty()) stream->ReadBuffer(data.data(), static_cast<Longint>(data.size()));
  SetText(data);
}

void TStrings::SaveToStream(TStream* stream) const {
  const AnsiString data = Text();
  stream->WriteBuffer(data.data(), static_cast<Longint>(data.size()));
}

void TStrings::LoadFromFile(const AnsiString& fileName) {
  std::string content;
  // The file is read completely before SetText clears anything, so a failure leaves the lines as
  // they were.
  if (!gReader(fileName, content)) throw EFOpenError("Cannot open file \"" + fileName + "\"");
  SetText(content);
}

void TStrings::SaveToFile(const AnsiString& fileName) const {
  if (!gWriter(fileName, Text())) throw EFCreateError("Cannot create file \"" + fileName + "\"");
}

void TStrings::DefineProperties(TFiler* filer) {
  bool hasData = GetCount() > 0;
  if (TPersistent* ancestor = filer->Ancestor()) {
    const auto* strings = dynamic_cast<const TStrings*>(ancestor);
    // Comparison with the ancestor replaces the count test: an emptied list whose ancestor has
    // lines must be written, or reading would bring those lines back. An ancestor that is no
    // TStrings also forces writing.
    hasData = !strings || !Equals(strings);
  }
  filer->DefineProperty(
      "Strings",
      [this](TReader* reader) {
        reader->ReadListBegin();
        InUpdate(*this, [&] {
          // The stored lines replace those already present, such as lines set by an earlier
          // description, instead of adding to them.
          Clear();
          while (!reader->EndOfList()) Add(reader->ReadString());
        });
        reader->ReadListEnd();
      },
      [this](TWriter* writer) {
        writer->WriteListBegin();
        for (int i = 0; i < GetCount(); ++i) writer->WriteString(Get(i));
        writer->WriteListEnd();
      },
      hasData);
}

void TStrings::BeginUpdate() {
  if (FUpdateCount == 0) SetUpdateState(true);  // still 0: the bracket's OnChanging fires
  ++FUpdateCount;
}

void TStrings::EndUpdate() {
  // The count drops to 0 before the call, because Changed stays silent while it is above 0. Inner
  // brackets only count down, and an EndUpdate without a BeginUpdate does nothing.
  if (FUpdateCount > 0 && --FUpdateCount == 0) SetUpdateState(false);
}

// ---------------------------------------------------------------------------------------
// TStringList

// No published properties: a list is stored only through its Strings.
KV_IMPLEMENT_CLASS(TStringList) {}

TStringList::~TStringList() {
  OnChange = nullptr;
  OnChanging = nullptr;
}

void TStringList::CheckIndex(int index) const {
  if (index < 0 || index >= GetCount()) Error("List index out of bounds", index);
}

AnsiString TStringList::Get(int index) const {
  CheckIndex(index);
  return FItems[static_cast<size_t>(index)].s;
}

void TStringList::Put(int index, const AnsiString& s) {
  if (FSorted) throw EStringListError("Operation not allowed on sorted string list");
  // The checks come before Changing, so a refused call sends no notification.
  CheckIndex(index);
  Changing();
  FItems[static_cast<size_t>(index)].s = s;
  Changed();
}

TObject* TStringList::GetObject(int index) const {
  CheckIndex(index);
  return FItems[static_cast<size_t>(index)].obj;
}

void TStringList::PutObject(int index, TObject* obj) {
  CheckIndex(index);
  Changing();
  FItems[static_cast<size_t>(index)].obj = obj;
  Changed();
}

void TStringList::InsertItem(int index, const AnsiString& s, TObject* obj) {
  // This neither checks the index nor refuses a sorted list; callers ensure both. That lets Add
  // place an item in a sorted list, which Insert refuses.
  Changing();
  FItems.insert(FItems.begin() + index, Item{s, obj});
  Changed();
}

void TStringList::Insert(int index, const AnsiString& s) {
  if (FSorted) throw EStringListError("Operation not allowed on sorted string list");
  // An index equal to the count is valid here and appends.
  if (index < 0 || index > GetCount()) Error("List index out of bounds", index);
  InsertItem(index, s, nullptr);
}

int TStringList::Add(const AnsiString& s) {
  int index;
  if (!FSorted) {
    index = GetCount();
  } else if (Find(s, index)) {
    switch (FDuplicates) {
      case dupIgnore: return index;
      case dupError: throw EStringListError("String list does not allow duplicates");
      // Accepted duplicates go in front of their equals: adding b to a, b, b, c gives index 1.
      case dupAccept: break;
    }
  }
  InsertItem(index, s, nullptr);
  return index;
}

void TStringList::Delete(int index) {
  CheckIndex(index);
  Changing();
  FItems.erase(FItems.begin() + index);
  Changed();
}

void TStringList::Clear() {
  // Clearing an empty list changes nothing and so notifies nobody.
  if (FItems.empty()) return;
  Changing();
  FItems.clear();
  Changed();
}

void TStringList::Exchange(int index1, int index2) {
  CheckIndex(index1);
  CheckIndex(index2);
  Changing();
  // Text and object move together as one item, with one notification pair instead of several.
  std::swap(FItems[static_cast<size_t>(index1)], FItems[static_cast<size_t>(index2)]);
  Changed();
}

int TStringList::CompareStrings(const AnsiString& s1, const AnsiString& s2) const {
  return FCaseSensitive ? AnsiCompareStr(s1, s2) : AnsiCompareText(s1, s2);
}

int TStringList::IndexOf(const AnsiString& s) const {
  if (!FSorted) return TStrings::IndexOf(s);
  int index;
  return Find(s, index) ? index : -1;
}

bool TStringList::Find(const AnsiString& s, int& index) const {
  // The items must already be in CompareStrings order. Everything before l is below s, so l ends
  // as the place to insert: in a, b, d, searching c ends with l = 2.
  bool found = false;
  int l = 0, h = GetCount() - 1;
  while (l <= h) {
    const int i = (l + h) / 2;
    const int c = CompareStrings(FItems[static_cast<size_t>(i)].s, s);
    if (c < 0) {
      l = i + 1;
    } else {
      h = i - 1;
      if (c == 0) {
        found = true;
        // Without accepted duplicates one match is enough: h is already i - 1, so l = i ends the
        // loop at the match. With them the search goes on to the left, to the first of the equal
        // items.
        if (FDuplicates != dupAccept) l = i;
      }
    }
  }
  index = l;
  return found;
}

void TStringList::QuickSort(int l, int r, TStringListSortCompare compare) {
  while (l < r) {
    int i = l, j = r;
    // The pivot is an index, not a copy of the item, because compare takes indexes into the list.
    int p = (l + r) / 2;
    while (i <= j) {
      while (compare(this, i, p) < 0) ++i;
      while (compare(this, j, p) > 0) --j;
      if (i <= j) {
        std::swap(FItems[static_cast<size_t>(i)], FItems[static_cast<size_t>(j)]);
        // When a swap moves the pivot item, p must follow it, or later comparisons would use
        // another item. For c, a, b the pivot is a at 1; swapping 0 and 1 puts it at 0, so p
        // becomes 0.
        if (p == i)
          p = j;
        else if (p == j)
          p = i;
        ++i;
        --j;
      }
    }
    // Recurse into the smaller side, loop over the larger: the stack stays shallow.
    if (j - l < r - i) {
      if (l < j) QuickSort(l, j, compare);
      l = i;
    } else {
      if (i < r) QuickSort(i, r, compare);
      r = j;
    }
  }
}

void TStringList::CustomSort(TStringListSortCompare compare) {
  // A sorted list is left alone, since another order would break the binary search in Find.
  if (FSorted || GetCount() <= 1) return;
  Changing();
  QuickSort(0, GetCount() - 1, compare);
  Changed();
}

void TStringList::Sort() {
  if (GetCount() <= 1) return;
  Changing();
  // Sort works on a list already marked sorted as well, which SetCaseSensitive relies on.
  QuickSort(0, GetCount() - 1, [](TStringList* list, int a, int b) {
    return list->CompareStrings(list->FItems[static_cast<size_t>(a)].s, list->FItems[static_cast<size_t>(b)].s);
  });
  Changed();
}

void TStringList::SetSorted(bool sorted) {
  if (sorted == FSorted) return;
  // The items are put in order before the flag is set, because Find and Add trust the order once
  // it is. Clearing the flag leaves the items where they are.
  if (sorted) Sort();
  FSorted = sorted;
}

void TStringList::SetCaseSensitive(bool cs) {
  if (cs == FCaseSensitive) return;
  // The new setting must be in place before Sort, which compares through it; the old order may not
  // suit Find under the new comparison.
  FCaseSensitive = cs;
  if (FSorted) Sort();
}

void TStringList::Changing() {
  // Inside a bracket the count is above 0 and single changes stay silent; SetUpdateState calls
  // this while it is 0, which gives one notification for the whole bracket.
  if (UpdateCount() == 0) OnChanging(this);
}

void TStringList::Changed() {
  if (UpdateCount() == 0) OnChange(this);
}

void TStringList::SetUpdateState(bool updating) {
  if (updating)
    Changing();
  else
    Changed();
}
