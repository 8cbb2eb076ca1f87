/*
 * Exercises string lists: splitting text, name and value lines, sorting, comma text, change
 * events, copying, and storage in streams, files and form files. Many tests compare through Lines,
 * which puts brackets around each entry, so an empty line shows as [] and differs from no line at
 * all. Listener counts the two change events. TLinesHolder publishes its list as a property, which
 * the last test writes with TWriter, searches for in the raw bytes and reads back with TReader.
 */
#include "platform/classes/stringlist.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/classes/classes.h"
#include "platform/classes/filer.h"
#include "platform/classes/streams.h"
#include "platform/rtl/exceptions.h"

namespace {

AnsiString Lines(const TStrings& list) {
  AnsiString r;
  for (int i = 0; i < list.Count(); ++i) r += "[" + list.Get(i) + "]";
  return r;
}

TEST(StringList, TextEndsEveryLineAndSplitsAtCrLfOrBoth) {
  // Each row pairs a text with the expected output of Lines. CR LF counts as one line end but LF
  // CR as two, which is why "a\n\rb" has an empty line in the middle.
  struct Case {
    const char* text;
    const char* lines;
  } cases[] = {
      {"", ""},
      {"a", "[a]"},
      {"a\r\n", "[a]"},
      {"\r\n", "[]"},
      {"a\r\nb\nc\rd", "[a][b][c][d]"},
      {"a\n\rb", "[a][][b]"},
      {"a\r\n\r\nb\r\n", "[a][][b]"},
      {std::string_view("a\0b\n", 4).data(), "[a]"},  // a C text stops at the zero
  };
  for (const auto& c : cases) {
    TStringList list;
    list.SetText(c.text);
    EXPECT_EQ(Lines(list), c.lines) << c.text;
  }
  TStringList list;
  list.SetText(std::string_view("x\0y\nz", 5));  // a zero byte inside a line is kept
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Get(0), std::string("x\0y", 3));
  list.SetText("a\nb");
  EXPECT_EQ(list.Text(), "a\r\nb\r\n");
}

TEST(StringList, EditsAndIndexErrors) {
  TStringList list;
  list.Add("one");
  list.Add("two");
  list.Insert(0, "zero");
  // Strings returns something assignable, so this replaces entry 1 in place; a sorted list refuses
  // the same assignment in a later test.
  list.Strings(1) = "ONE";
  EXPECT_EQ(Lines(list), "[zero][ONE][two]");
  EXPECT_EQ(AnsiString(list[2]), "two");
  list.Delete(0);
  EXPECT_EQ(Lines(list), "[ONE][two]");
  EXPECT_EQ(list.IndexOf("one"), 0);  // ignoring case
  EXPECT_EQ(list.IndexOf("three"), -1);
  list.Move(0, 1);
  EXPECT_EQ(Lines(list), "[two][ONE]");
  list.Exchange(0, 1);
  EXPECT_EQ(Lines(list), "[ONE][two]");
  try {
    (void)list.Get(5);
    FAIL();
  } catch (const EStringListError& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (5)");
  }
  EXPECT_THROW(list.Insert(3, "x"), EStringListError);
  EXPECT_THROW(list.Delete(-1), EStringListError);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST(StringList, NamesAndValues) {
  TStringList list;
  list.SetText("Path=C:\\A\nNOVALUE\npath=second\nKey=a=b\n=empty");
  EXPECT_EQ(list.Values("PATH"), "C:\\A");  // first match, ignoring case
  EXPECT_EQ(list.Values("key"), "a=b");     // the value runs from the first "="
  EXPECT_EQ(list.Values("NOVALUE"), "");
  EXPECT_EQ(list.Values(""), "empty");
  EXPECT_EQ(list.Names(0), "Path");
  EXPECT_EQ(list.Names(1), "");
  EXPECT_EQ(list.IndexOfName("KEY"), 3);
  list.SetValue("Key", "c");
  EXPECT_EQ(list.Get(3), "Key=c");
  list.SetValue("New", "1");
  EXPECT_EQ(list.Get(list.Count() - 1), "New=1");
  // Only the first match goes: "Path=C:\A" is deleted, and the lookup below then reaches the later
  // "path=second".
  list.SetValue("path", "");  // an empty value deletes the line
  EXPECT_EQ(list.Values("path"), "second");
}

TEST(StringList, SortedListsFindAndRefuseDuplicates) {
  TStringList list;
  list.SetText("pear\napple\nFig");
  // Sorting applies to the lines already present and ignores case, so Fig stands between apple and
  // pear.
  list.SetSorted(true);
  EXPECT_EQ(Lines(list), "[apple][Fig][pear]");
  EXPECT_EQ(list.Add("banana"), 1);
  EXPECT_EQ(list.Add("APPLE"), 0);  // dupIgnore: not added, index of the match
  EXPECT_EQ(list.Count(), 4);
  int index = -1;
  EXPECT_TRUE(list.Find("fig", index));
  EXPECT_EQ(index, 2);
  EXPECT_FALSE(list.Find("cherry", index));
  // On a miss Find still sets the index, to the place where the text would go: cherry belongs
  // after apple and banana, at 2.
  EXPECT_EQ(index, 2);
  // A position chosen by the caller could break the order, so a sorted list takes new lines
  // through Add alone.
  EXPECT_THROW(list.Insert(0, "x"), EStringListError);
  EXPECT_THROW(list.Strings(0) = "x", EStringListError);
  list.SetDuplicates(dupError);
  EXPECT_THROW(list.Add("Pear"), EStringListError);
  list.SetDuplicates(dupAccept);
  list.Add("Pear");
  EXPECT_EQ(list.Count(), 5);
  list.SetCaseSensitive(true);
  // The list now holds both "pear" and "Pear", but neither matches "PEAR" once case counts.
  EXPECT_EQ(list.IndexOf("PEAR"), -1);
}

TEST(StringList, CustomSortUsesTheComparison) {
  TStringList list;
  list.SetCommaText("10,9,100,1");
  // The comparison receives two indexes, not two strings, and fetches the lines itself. Comparing
  // them as numbers puts 9 before 10; as text, "10" and "100" would come before "9".
  list.CustomSort([](TStringList* l, int a, int b) {
    return std::stoi(l->Get(a)) - std::stoi(l->Get(b));
  });
  EXPECT_EQ(list.CommaText(), "1,9,10,100");
}

TEST(StringList, CommaTextQuotesWhatNeedsIt) {
  TStringList list;
  list.Add("plain");
  list.Add("two words");
  list.Add("a,b");
  list.Add("say \"hi\"");
  list.Add("");
  const AnsiString text = list.CommaText();
  // A blank, a comma or a quote in a line calls for quotes, and inner quotes are doubled. The
  // empty last line shows only as the comma at the end.
  EXPECT_EQ(text, "plain,\"two words\",\"a,b\",\"say \"\"hi\"\"\",");
  TStringList back;
  back.SetCommaText(text);
  EXPECT_EQ(Lines(back), Lines(list));
  back.SetCommaText("a b, c ,,\"x");
  // Blanks separate as commas do, yet blanks around a comma add no empty line; only the two
  // adjacent commas do. The quote before x is never closed, and its text runs to the end.
  EXPECT_EQ(Lines(back), "[a][b][c][][x]");
  back.SetCommaText(std::string_view("a\0b", 3));  // a zero byte separates as a blank does
  EXPECT_EQ(Lines(back), "[a][b]");
  TStringList odd;
  odd.Add("\xDA\"b");  // a lead byte before the quote: still read back the same
  back.SetCommaText(odd.CommaText());
  EXPECT_EQ(Lines(back), Lines(odd));
  TStringList one;
  one.Add("");
  // A single empty line is written as a pair of quotes, because it has no comma to show that it
  // exists.
  EXPECT_EQ(one.CommaText(), "\"\"");
  one.SetDelimiter(';');
  one.SetDelimitedText("p;q r");
  // Blanks go on separating after the delimiter has changed, so "q r" still gives two lines.
  EXPECT_EQ(Lines(one), "[p][q][r]");
}

class Listener : public TObject {
 public:
  void Changed(TObject*) { ++changes; }
  void Changing(TObject*) { ++changings; }
  int changes = 0;
  int changings = 0;
};

TEST(StringList, ChangeEventsOncePerUpdateBracket) {
  Listener l;
  TStringList list;
  list.OnChange = KvEvent<void(TObject*)>(&l, &Listener::Changed);
  list.OnChanging = KvEvent<void(TObject*)>(&l, &Listener::Changing);
  list.Add("a");
  EXPECT_EQ(l.changes, 1);
  EXPECT_EQ(l.changings, 1);
  list.BeginUpdate();
  list.Add("b");
  list.Add("c");
  list.BeginUpdate();
  list.Delete(0);
  list.EndUpdate();
  // The inner EndUpdate only closes the nested bracket. OnChange waits for the outer one, so the
  // three edits raise it once, and OnChanging likewise rises from 1 to 2.
  EXPECT_EQ(l.changes, 1);
  list.EndUpdate();
  EXPECT_EQ(l.changes, 2);
  EXPECT_EQ(l.changings, 2);
  list.SetText("x\ny\nz");  // one bracket for the whole text
  EXPECT_EQ(l.changes, 3);
}

TEST(StringList, AssignCopiesStringsAndObjects) {
  Listener o1, o2;
  TStringList a;
  a.AddObject("one", &o1);
  a.AddObject("two", &o2);
  TStringList b;
  b.Add("old");
  b.Assign(&a);
  EXPECT_EQ(Lines(b), "[one][two]");
  EXPECT_EQ(b.Objects(1), &o2);
  EXPECT_EQ(b.IndexOfObject(&o1), 0);
  b.AddStrings(&a);
  // AddStrings appends where Assign replaced: two copied lines plus the same two again.
  EXPECT_EQ(b.Count(), 4);
  EXPECT_TRUE(a.Equals(&a));
  EXPECT_FALSE(a.Equals(&b));
}

TEST(StringList, StreamsAndFilesCarryTheBytes) {
  const AnsiString gb = "\xB1\xA8\xB1\xED";
  TStringList list;
  list.Add(gb);
  list.Add("x");
  TMemoryStream ms;
  ms.WriteBuffer("head", 4);
  list.SaveToStream(&ms);
  // Saving began behind the four bytes of "head", so the stream goes back to 4 for loading to
  // start at the first line and not at that prefix.
  ms.SetPosition(4);
  TStringList back;
  back.LoadFromStream(&ms);
  EXPECT_EQ(Lines(back), "[" + gb + "][x]");

  // The process id in the name keeps test runs that share the temporary directory from using the
  // same file.
  const auto path = std::filesystem::temp_directory_path() / ("kv_stringlist_" + std::to_string(::getpid()) + ".txt");
  list.SaveToFile(path.string());
  TStringList fromFile;
  fromFile.LoadFromFile(path.string());
  EXPECT_EQ(fromFile.Text(), list.Text());
  std::filesystem::remove(path);
  EXPECT_THROW(fromFile.LoadFromFile(path.string()), EFOpenError);
  EXPECT_EQ(fromFile.Count(), 2);  // a failed load keeps the lines
  EXPECT_THROW(list.SaveToFile("/nonexistent-dir/x.txt"), EFCreateError);
}

}  // namespace

// Form files: a component whose lines are a published TStrings property.
class TLinesHolder : public TComponent {
  KV_CLASS(TLinesHolder, TComponent)
 public:
  explicit TLinesHolder(TComponent* AOwner) : TComponent(AOwner) {}
  TStrings* GetLines() const { return FLines.get(); }
  // Copies the lines into the holder's own list and does not keep v, which stays with the caller.
  void SetLines(TStrings* v) { FLines->Assign(v); }

 private:
  std::unique_ptr<TStringList> FLines = std::make_unique<TStringList>();
};

// The getter and setter pair makes Lines a property that the writer and reader can find by name.
KV_IMPLEMENT_CLASS(TLinesHolder) { r.Prop("Lines", &TLinesHolder::GetLines, &TLinesHolder::SetLines); }

namespace {

TEST(StringList, FormFilesKeepTheLinesAsStrings) {
  TLinesHolder source(nullptr);
  source.SetName("Holder");
  source.GetLines()->SetText("first\nsecond line\n\xB1\xA8");
  TMemoryStream ms;
  {
    // The inner block ends the writer's life before the bytes are examined, so whatever it does on
    // destruction is already done.
    TWriter writer(&ms);
    writer.WriteRootComponent(&source);
  }
  const std::string bytes(static_cast<const char*>(ms.Memory()), static_cast<size_t>(ms.Size()));
  EXPECT_NE(bytes.find("Lines.Strings"), std::string::npos);
  EXPECT_EQ(bytes.find("Sorted"), std::string::npos);  // nothing but the lines
  // Writing left the position behind the last byte; the reader has to start at the first.
  ms.SetPosition(0);
  TLinesHolder back(nullptr);
  {
    TReader reader(&ms);
    reader.ReadRootComponent(&back);
  }
  EXPECT_EQ(back.GetLines()->Text(), source.GetLines()->Text());

  TLinesHolder empty(nullptr);
  empty.SetName("Empty");
  TMemoryStream none;
  {
    TWriter writer(&none);
    writer.WriteRootComponent(&empty);
  }
  const std::string noneBytes(static_cast<const char*>(none.Memory()), static_cast<size_t>(none.Size()));
  EXPECT_EQ(noneBytes.find("Strings"), std::string::npos);  // no lines: nothing written
}

}  // namespace
