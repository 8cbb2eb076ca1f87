// The grid's property records, cell controls and pick lists, their tagged stream, and the
// grid's form-file properties (current and older layouts).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "controls/Aligrid.h"
#include "platform/classes/filer.h"
#include "platform/classes/formtext.h"
#include "platform/classes/streams.h"
#include "platform/ui/forms.h"

namespace {

// The length comes from the stream's size, not from a terminating zero, because nearly every
// record here contains zero bytes; the end tag itself is one. The expected literals carry an
// explicit length for the same reason.
std::string Bytes(TMemoryStream& s) { return std::string(static_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size())); }

// Gives the exact bytes a record writes. The writer lives in an inner block so that it is
// destroyed, and anything it still buffers is flushed, before the stream is copied.
std::string WriteRecord(const TCellProperties& p) {
  TMemoryStream stream;
  {
    TWriter w(&stream);
    p.WriteData(&w);
  }
  return Bytes(stream);
}

// Derives from TObject so that Changed can be bound to a TNotifyEvent; the count shows whether a
// setter fired at all.
class TChangeCounter : public TObject {
 public:
  int Count = 0;
  void Changed(TObject*) { ++Count; }
};

TEST(GridRecords, EachTagIsWrittenOnlyWhenSetAndEndsWithTheEndTag) {
  TStringAlignGrid grid(nullptr);
  TCellProperties p(&grid);
  EXPECT_TRUE(p.IsEmpty());
  // An integer is stored as a type byte 02 and its value, so an empty record is just the end tag:
  // 02 00.
  EXPECT_EQ(WriteRecord(p), std::string("\x02\x00", 2));
  p.Alignment = TMyAlign::alCenter;
  // Read in pairs: 02 01 is tag 1, 02 02 is the value alCenter, 02 00 ends the record.
  EXPECT_EQ(WriteRecord(p), std::string("\x02\x01\x02\x02\x02\x00", 6));
  p.Alignment = TMyAlign::alDefault;
  p.Editable = 2;
  // Setting the alignment back to alDefault makes tag 1 disappear altogether; only tag 3 with
  // value 2 is left.
  EXPECT_EQ(WriteRecord(p), std::string("\x02\x03\x02\x02\x02\x00", 6));
  // An edit mask is a raw short string cut to 255 characters.
  p.Editable = 0;
  p.EditMask = std::string(300, '9');
  // The length byte FF (255) follows the tag directly, without the 06 type byte that the strings
  // of a control group have. One byte cannot count further, hence the cut from 300.
  EXPECT_EQ(WriteRecord(p), std::string("\x02\x08\xff", 3) + std::string(255, '9') + std::string("\x02\x00", 2));
  // A check control alone is not empty: tag 9 and its group.
  TCellProperties check(&grid);
  TControlInfo info;
  // The kind has to be set first: a control of another kind ignores the two check values.
  info.SetKind(ckCheckBox);
  info.SetCheckedValue("Y");
  info.SetUncheckedValue("N");
  check.SetControlInfo(&info);
  EXPECT_FALSE(check.IsEmpty());
  // The items part is written even though a check control has no list. Its two 08 bytes differ:
  // the first is the integer 8 after its type byte 02, the second is the type byte that by itself
  // means False.
  const std::string expected = std::string("\x02\x09\x02\x02", 4) +  // tag 9, kind 2
                               std::string("\x06\x00", 2) +          // Text
                               std::string("\x02\x08\x08\x06\x00", 5) +  // items: 8, False, ""
                               std::string("\x06\x01Y\x06\x01N", 6) + std::string("\x02\x00", 2);
  EXPECT_EQ(WriteRecord(check), expected);
}

TEST(GridRecords, ARecordWithEveryTagReadsBackEqual) {
  TStringAlignGrid grid(nullptr);
  TCellProperties p(&grid);
  p.Alignment = TMyAlign::alRight;
  p.Wordwrap = ww_ellipsis;
  p.Editable = 1;
  p.EditMask = "000;1;_";
  TBrush b;
  b.SetColor(clYellow);
  b.SetStyle(bsCross);
  p.SetBrush(&b);
  // The same brush is changed and handed over again. The record must therefore hold its own copy:
  // the ordinary brush is still yellow below while the selected one is red.
  b.SetColor(clRed);
  p.SetSelectedBrush(&b);
  TFont f;
  f.SetName("Arial");
  f.SetHeight(-15);
  f.SetColor(clBlue);
  f.SetStyle({fsBold, fsUnderline});
  f.SetPitch(fpFixed);
  p.SetFont(&f);
  f.SetColor(clGreen);
  p.SetSelectedFont(&f);
  TControlInfo pick;
  // The kind comes before the items, since only a pick list has a list to fill.
  pick.SetKind(ckPickList);
  TGridStrings items;
  items.Add("a\tfirst");
  items.Add("b");
  items.ListOnly = true;
  items.DropDownRows = 3;
  pick.SetItems(&items);
  p.SetControlInfo(&pick);

  TMemoryStream stream;
  {
    TWriter w(&stream);
    p.WriteData(&w);
  }
  // Writing left the position at the end; without the rewind the reader would find no data.
  stream.SetPosition(0);
  TCellProperties q(&grid);
  {
    TReader r(&stream);
    q.ReadData(&r, &grid);
  }
  EXPECT_EQ(q.Alignment, TMyAlign::alRight);
  EXPECT_EQ(q.Wordwrap, ww_ellipsis);
  EXPECT_EQ(q.Editable, 1);
  EXPECT_EQ(q.EditMask, "000;1;_");
  EXPECT_EQ(q.Brush()->Color(), clYellow);
  EXPECT_EQ(q.Brush()->Style(), bsCross);
  EXPECT_EQ(q.SelectedBrush()->Color(), clRed);
  EXPECT_TRUE(q.Font()->Equals(*p.Font()));
  EXPECT_EQ(q.SelectedFont()->Color(), clGreen);
  ASSERT_NE(q.ControlInfo(), nullptr);
  EXPECT_EQ(q.ControlInfo()->Kind(), ckPickList);
  EXPECT_EQ(q.ControlInfo()->Items()->Text(), "a\tfirst\r\nb\r\n");
  EXPECT_TRUE(q.ControlInfo()->Items()->ListOnly);
  EXPECT_EQ(q.ControlInfo()->Items()->DropDownRows, 3);
  // Writing the copy again and comparing bytes also covers what is not checked field by field
  // above, such as the selected font's name and height.
  EXPECT_EQ(WriteRecord(q), WriteRecord(p));
  // A read record repaints the grid when its font changes.
  const int before = grid.InvalidateCount();
  // The count is taken after reading, so only this font change can raise it. It shows that reading
  // connected the new font to the grid.
  q.Font()->SetSize(20);
  EXPECT_GT(grid.InvalidateCount(), before);
}

TEST(GridRecords, BrokenStreamsRaiseTheReadError) {
  TStringAlignGrid grid(nullptr);
  // Each input breaks off or goes wrong at a different place. The mask, for example, announces
  // 0x20 = 32 characters and supplies two.
  const std::string cases[] = {
      std::string("\x02\x01", 2),                  // the value of tag 1 is missing
      std::string("\x02\x06\x02\x05", 4),          // a font group that ends early
      std::string("\x02\x0a\x02\x00", 4),          // a tag the record does not know
      std::string("\x02\x01\x06\x01x\x02\x00", 7), // a string where an integer belongs
      std::string("\x02\x08\x20zz", 5),            // a mask whose length passes the end
  };
  // Stream, reader and record are new for every input, so bytes or fields left over from a failed
  // read cannot influence the next one.
  for (const std::string& bytes : cases) {
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<Longint>(bytes.size()));
    stream.SetPosition(0);
    TReader r(&stream);
    TCellProperties p(&grid);
    EXPECT_THROW(p.ReadData(&r, &grid), EReadError) << testing::PrintToString(bytes);
  }
}

TEST(GridRecords, TheControlKindDecidesWhichFieldsAreKept) {
  TControlInfo c;
  TChangeCounter counter;
  c.OnChange = TNotifyEvent(&counter, &TChangeCounter::Changed);
  c.SetText("ignored");  // only a text control takes a text
  EXPECT_EQ(c.Text(), "");
  c.SetKind(ckText);
  c.SetText("t");
  c.SetKind(ckEditButton);  // keeps the text
  EXPECT_EQ(c.Text(), "t");
  EXPECT_EQ(c.Items(), nullptr);
  // Taken after several changes, so it serves twice: it must stay the same when the kind is set
  // again, and be exceeded at the end, which proves the handler was really connected.
  const int n = counter.Count;
  c.SetKind(ckEditButton);  // the same kind: nothing changes, nothing fires
  EXPECT_EQ(counter.Count, n);
  c.SetKind(ckPickList);
  // Unlike the step from text to edit button, the step to a pick list drops the text and creates
  // the list.
  EXPECT_EQ(c.Text(), "");
  ASSERT_NE(c.Items(), nullptr);
  c.SetCheckedValue("Y");
  EXPECT_EQ(c.CheckedValue(), "");
  c.SetKind(ckCheckBox);
  EXPECT_EQ(c.Items(), nullptr);
  c.SetCheckedValue("Y");
  c.SetUncheckedValue("N");
  c.SetKind(ckNone);
  EXPECT_EQ(c.CheckedValue(), "");
  EXPECT_EQ(c.UncheckedValue(), "");
  EXPECT_GT(counter.Count, n);
}

TEST(GridRecords, PickListAssignResetsItsSettingsFromAPlainList) {
  TGridStrings target;
  target.ListOnly = true;
  target.DropDownRows = 2;
  TStringList plain;
  plain.Add("x");
  target.Assign(&plain);
  // A plain string list has no such settings to copy, so they go back to the defaults, False and
  // 8, instead of keeping the target's old values.
  EXPECT_FALSE(target.ListOnly);
  EXPECT_EQ(target.DropDownRows, 8);
  EXPECT_EQ(target.Text(), "x\r\n");
  TGridStrings source;
  source.Add("y");
  source.ListOnly = true;
  source.DropDownRows = 5;
  source.Separator = ";";
  target.Assign(&source);
  EXPECT_TRUE(target.ListOnly);
  EXPECT_EQ(target.DropDownRows, 5);
  EXPECT_EQ(target.Separator, ";");
  TFont notAList;
  // A source that is no list raises nothing and leaves the lines alone, yet the settings are still
  // reset: the row count falls from 5 to 8.
  target.Assign(&notAList);  // the lines stay
  EXPECT_EQ(target.Text(), "y\r\n");
  EXPECT_EQ(target.DropDownRows, 8);
}

// ---- form-file properties -------------------------------------------------------------------------
TEST(GridFormFile, APropCellListCentresTheCellAndNothingElse) {
  TStringAlignGrid grid(nullptr);
  // The list is the cell's two indexes, 0 and 0, followed by the same tags as in the binary
  // record: tag 1, value 2 (alCenter), end tag 0.
  ReadComponentFromText(
      "object Grid1: TStringAlignGrid\n"
      "  ColCount = 3\n"
      "  PropCell = (\n    0\n    0\n    1\n    2\n    0)\n"
      "end\n",
      &grid);
  TCellProperties* p = grid.CellProps(0, 0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Alignment, TMyAlign::alCenter);
  EXPECT_EQ(p->Wordwrap, ww_default);
  // A part whose tag is absent stays null rather than becoming a default font.
  EXPECT_EQ(p->Font(), nullptr);
  EXPECT_EQ(grid.GetEffectiveAlignment(0, 0), TMyAlign::alCenter);
  EXPECT_EQ(grid.GetEffectiveAlignment(1, 0), TMyAlign::alLeft);
}

TEST(GridFormFile, StoredTextsFillTheCellsWhenLoadingEndsAndAreSavedAgain) {
  TStringAlignGrid grid(nullptr);
  grid.SetCells(1, 1, "before");  // replaced: every cell takes its stored text or none
  ReadComponentFromText(
      "object Grid1: TStringAlignGrid\n"
      "  ColCount = 2\n"
      "  Cells = (\n    0\n    0\n    'head')\n"
      "end\n",
      &grid);
  EXPECT_EQ(grid.Cells(0, 0), "head");
  EXPECT_EQ(grid.Cells(1, 1), "");
  grid.SetCells(1, 2, "more");
  const std::string text = ComponentToText(&grid);
  // The quotes are part of the search, so only a stored string value matches.
  EXPECT_NE(text.find("'head'"), std::string::npos);
  EXPECT_NE(text.find("'more'"), std::string::npos);
}

TEST(GridFormFile, RecordsHintsAndTextsSurviveAWriteAndReadOfTheGrid) {
  TStringAlignGrid grid(nullptr);
  grid.SetColCount(4);
  grid.SetCellAlignment(2, 3, TMyAlign::alRight);
  grid.SetColEditable(1, false);
  grid.SetFixedRowAlignment(0, TMyAlign::alCenter);
  grid.ColFont(3)->SetColor(clRed);
  grid.SetCellControl(2, -1, ckCheckBox, "Y;N", false);
  grid.SetHintCell(1, 2, "tip");
  grid.SetCells(2, 2, "Y");  // a cell that was never read from a description is kept too
  TMemoryStream stream;
  WriteComponentToStream(&stream, &grid);
  stream.SetPosition(0);
  TStringAlignGrid copy(nullptr);
  ReadComponentFromStream(&stream, &copy);
  EXPECT_EQ(copy.GetEffectiveAlignment(2, 3), TMyAlign::alRight);
  EXPECT_FALSE(copy.IsCellEditable(1, 2));
  EXPECT_EQ(copy.GetEffectiveAlignment(3, 0), TMyAlign::alCenter);
  EXPECT_EQ(copy.GetEffectiveFont(3, 1)->Color(), clRed);
  // The control was set with row -1, so it belongs to the whole column and must show in a row that
  // was never named.
  EXPECT_TRUE(copy.IsCheckCell(2, 4));
  EXPECT_EQ(copy.GetEffectiveControl(2, 1)->UncheckedValue(), "N");
  EXPECT_EQ(copy.GetHintCell(1, 2), "tip");
  EXPECT_EQ(copy.Cells(2, 2), "Y");
}

// The record lists keep 16-bit indexes: a grid in memory may be longer, and a record past
// the stored range is refused when written, not stored under another row.
TEST(GridFormFile, ARecordPastTheStoredIndexRangeIsRefusedWhenWritten) {
  TStringAlignGrid grid(nullptr);
  grid.SetColCount(2);
  // More than 65536 rows, so that the indexes on both sides of the 16-bit limit are real rows of
  // the grid.
  grid.SetRowCount(70000);
  grid.SetCellAlignment(1, 65534, TMyAlign::alRight);
  grid.SetRowAlignment(65535, TMyAlign::alCenter);
  TMemoryStream stream;
  WriteComponentToStream(&stream, &grid);
  stream.SetPosition(0);
  TStringAlignGrid copy(nullptr);
  ReadComponentFromStream(&stream, &copy);
  EXPECT_EQ(copy.RowCount(), 70000);
  EXPECT_EQ(copy.GetEffectiveAlignment(1, 65534), TMyAlign::alRight);
  EXPECT_EQ(copy.GetEffectiveAlignment(1, 65535), TMyAlign::alCenter);
  // The first index that no longer fits: cut to 16 bits, 65536 would become 0 and the record would
  // return on row 0.
  grid.SetCellAlignment(1, 65536, TMyAlign::alRight);
  TMemoryStream again;
  EXPECT_THROW(WriteComponentToStream(&again, &grid), EWriteError);
  EXPECT_EQ(grid.GetEffectiveAlignment(1, 65536), TMyAlign::alRight);
  // The cell's alignment is unset first; otherwise its record alone would raise the error again
  // and the row list would go untested.
  grid.SetCellAlignment(1, 65536, TMyAlign::alDefault);
  grid.SetRowAlignment(65536, TMyAlign::alRight);
  EXPECT_THROW(WriteComponentToStream(&again, &grid), EWriteError);
}

TEST(GridFormFile, EntriesBeyondTheGridAreDroppedAndHugeIndexesAllocateNothing) {
  TStringAlignGrid grid(nullptr);
  ReadComponentFromText(
      "object Grid1: TStringAlignGrid\n"
      "  PropCell = (\n    65535\n    65535\n    1\n    2\n    0\n    1\n    1\n    1\n    1\n    0)\n"
      "  PropRow = (\n    40000\n    3\n    1\n    0)\n"
      "  HintCell = (\n    -1\n    2\n    'x'\n    9999999\n    1\n    'y')\n"
      "  Cells = (\n    99999\n    99999\n    'z')\n"
      "end\n",
      &grid);
  EXPECT_EQ(grid.CellProps(65535, 65535), nullptr);
  // The second entry of PropCell. It is found only if the tags of the dropped entry before it were
  // read through to their end tag.
  ASSERT_NE(grid.CellProps(1, 1), nullptr);
  EXPECT_EQ(grid.CellProps(1, 1)->Alignment, TMyAlign::alLeft);
  EXPECT_EQ(grid.RowProps(40000), nullptr);
  EXPECT_FALSE(grid.HasCellHint(9999999, 1));
}

TEST(GridFormFile, OlderLayoutsAreReadIntoTheRecords) {
  TStringAlignGrid grid(nullptr);
  // AlignCell: column 1, row 2, alRight; EditCol: column 3 not editable; AlignRow: row 4 centred.
  ReadComponentFromText(
      "object Grid1: TStringAlignGrid\n"
      "  AlignCell = {0100020000}\n"
      "  EditCol = {030000}\n"
      "  AlignRow = {040002}\n"
      "  FontCol = (\n    2\n    255\n    -12\n    'Courier'\n    2\n    1)\n"
      "  ColorRow = (\n    1\n    65280)\n"
      "  SelectedColorCell = (\n    1\n    1\n    255)\n"
      "end\n",
      &grid);
  // The binary layouts hold 16-bit indexes, low byte first, then one value byte: 01 00 is column
  // 1, 02 00 is row 2, 00 is alRight.
  EXPECT_EQ(grid.GetEffectiveAlignment(1, 2), TMyAlign::alRight);
  EXPECT_FALSE(grid.IsCellEditable(3, 1));
  EXPECT_EQ(grid.GetEffectiveAlignment(2, 4), TMyAlign::alCenter);
  TFont* f = grid.GetEffectiveFont(2, 1);
  EXPECT_EQ(f->Name(), "Courier");
  // Colours are plain numbers with red in the lowest byte: 255 is clRed, and the row's 65280
  // (0x00FF00) is clLime.
  EXPECT_EQ(f->Color(), clRed);
  EXPECT_EQ(f->Style(), TFontStyles{fsBold});
  EXPECT_EQ(grid.GetEffectiveColor(1, 1), clLime);
  EXPECT_EQ(grid.GetSelectedCellColor(1, 1), clRed);
  // The older layouts are never written.
  const std::string text = ComponentToText(&grid);
  EXPECT_EQ(text.find("AlignCell"), std::string::npos);
  // What was read from AlignCell is saved in the current layout, so one load and save converts an
  // older form.
  EXPECT_NE(text.find("PropCell"), std::string::npos);
}

// The form readers' fuzzing seed with a grid reads to a whole grid, so that the fuzzer starts
// from an input that reaches every current property and one older layout.
TEST(GridFormFile, TheFuzzingSeedReadsToAWholeGrid) {
  std::ifstream f(std::string(KV_TEST_SOURCE_DIR) + "/fuzz/seeds/formreaders/grid.txt", std::ios::binary);
  std::string input((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // Also stops the test when the file could not be opened, as the input is then empty.
  ASSERT_GT(input.size(), 1u);
  // The seed's first byte is not part of the form text and has to go before parsing.
  input.erase(0, 1);
  // With no instance passed in, the reader creates the root itself and the test owns it. The grid
  // found below belongs to that root and must not be deleted separately.
  std::unique_ptr<TComponent> root(ReadComponentFromText(input, nullptr));
  auto* g = dynamic_cast<TStringAlignGrid*>(root->FindComponent("grReceive"));
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->Cells(0, 0), "No.");
  EXPECT_EQ(g->Cells(5, 1), "Y");
  EXPECT_TRUE(g->IsCheckCell(5, 2));
  EXPECT_EQ(g->GetHintCell(1, 1), "tip");
  EXPECT_EQ(g->GetEffectiveAlignment(2, 0), TMyAlign::alCenter);
  EXPECT_EQ(g->ColWidths(0), 30);
  EXPECT_EQ(g->NextCellEdit(), nc_downright);
}

}  // namespace
