// Aligrid: the form-file properties. The record tables, the hints and the cell texts as
// written and read, the older per-setting layouts (read only) and Loaded.
#include "controls/Aligrid.h"

#include "platform/classes/filer.h"
#include "platform/classes/streams.h"

// ---- form-file properties ---------------------------------------------------------------------------------
namespace {

// The record lists store their indexes in 16 bits: a record past that index cannot be
// written, and the writer says so rather than store it under another index.
constexpr Integer kStoredIndexLimit = 0xFFFF;
// The cast folds whatever was stored into 0 to 65535, so the readers that use it test only the
// upper bound. A stored -1 comes back as 65535 and is dropped like other indexes past the end,
// unless the grid is that large.
Integer ReadIndex16(TReader* r) { return static_cast<Word>(r->ReadInteger()); }
void WriteIndex16(TWriter* w, Integer i) {
  // 65535 is still written and 65536 throws. Without the test, ReadIndex16 would turn 65536 into 0
  // and the record would land on the first column or row.
  if (i > kStoredIndexLimit)
    throw EWriteError("A grid's cell settings are stored up to index " + std::to_string(kStoredIndexLimit) +
                      ", not at " + std::to_string(i));
  w->WriteInteger(i);
}

// A list of (column, row, text) entries; an entry outside the grid's cols x rows is passed over.
template <class F>
void ReadCellTexts(TReader* r, Integer cols, Integer rows, F&& each) {
  r->ReadListBegin();
  while (!r->EndOfList()) {
    // All three fields are read before the range test. Skipping an entry half read would leave the
    // reader in its middle, and the next pass would take a row or a text for a column.
    const Integer c = r->ReadInteger();
    const Integer row = r->ReadInteger();
    const AnsiString text = r->ReadString();
    if (c < 0 || row < 0 || c >= cols || row >= rows) continue;
    each(c, row, text);
  }
  r->ReadListEnd();
}

}  // namespace

// Only records that exist and hold a setting are written, column by column. ReadPropTable relies
// on the same field order: column, row, then the record's own data.
void TStringAlignGrid::WritePropTable(TWriter* w) const {
  w->WriteListBegin();
  for (Integer c = 0; c < ColCount(); ++c)
    for (Integer r = 0; r < RowCount(); ++r)
      if (TCellProperties* p = CellProps(c, r); p && !p->IsEmpty()) {
        WriteIndex16(w, c);
        WriteIndex16(w, r);
        p->WriteData(w);
      }
  w->WriteListEnd();
}

// Entries for cells beyond the grid's size (which the writer never writes) are read and
// dropped, so a stream cannot make the grid keep records it has no cells for.
void TStringAlignGrid::ReadPropTable(TReader* r) {
  r->ReadListBegin();
  while (!r->EndOfList()) {
    const Integer c = ReadIndex16(r);
    const Integer row = ReadIndex16(r);
    // The record is built and read even when its cell turns out not to exist, because only
    // ReadData moves the reader past the record's data. A dropped record is freed as p goes out of
    // scope.
    std::unique_ptr<TCellProperties> p(NewProps());
    p->ReadData(r, this);
    if (c >= ColCount() || row >= RowCount()) continue;
    // The table grows only as far as needed and its columns may differ in length. An entry for
    // column 3, row 2 in an empty table makes the table 4 columns long and column 3 three rows
    // long; the other slots stay null, so a lookup must allow for short columns and null records.
    if (c >= static_cast<Integer>(FCellProps.size())) FCellProps.resize(static_cast<std::size_t>(c) + 1);
    auto& col = FCellProps[static_cast<std::size_t>(c)];
    if (row >= static_cast<Integer>(col.size())) col.resize(static_cast<std::size_t>(row) + 1);
    // A second entry for the same cell replaces the first one's record as a whole; the two are not
    // merged.
    col[static_cast<std::size_t>(row)] = std::move(p);
  }
  r->ReadListEnd();
}

// count is the number of columns or rows the store stands for, chosen by DefineProperties. Records
// kept past it are not written.
void TStringAlignGrid::WritePropStore(TWriter* w, const Store& s, Integer count) const {
  w->WriteListBegin();
  for (Integer i = 0; i < count; ++i)
    if (TCellProperties* p = Get(s, i); p && !p->IsEmpty()) {
      WriteIndex16(w, i);
      p->WriteData(w);
    }
  w->WriteListEnd();
}

void TStringAlignGrid::ReadPropStore(TReader* r, Store& s) {
  // StoreLimit recognises the store by its address, so s has to be the grid's own field and not a
  // copy of it.
  const Integer limit = StoreLimit(&s);
  r->ReadListBegin();
  while (!r->EndOfList()) {
    const Integer i = ReadIndex16(r);
    std::unique_ptr<TCellProperties> p(NewProps());
    p->ReadData(r, this);
    // As in ReadPropTable, this test may only come after ReadData has consumed the entry.
    if (i >= limit) continue;
    if (i >= static_cast<Integer>(s.size())) s.resize(static_cast<std::size_t>(i) + 1);
    s[static_cast<std::size_t>(i)] = std::move(p);
  }
  r->ReadListEnd();
}

void TStringAlignGrid::WriteHints(TWriter* w) const {
  w->WriteListBegin();
  // The loops follow the hint table's own sizes, as its columns can differ in length and be fewer
  // than the grid's. HasCellHint comes before the dereference below.
  for (Integer c = 0; c < static_cast<Integer>(FHints.size()); ++c)
    for (Integer r = 0; r < static_cast<Integer>(FHints[static_cast<std::size_t>(c)].size()); ++r)
      if (HasCellHint(c, r)) {
        // Hints and cell texts store their indexes as plain integers, so the 16-bit limit of
        // WriteIndex16 does not apply to them.
        w->WriteInteger(c);
        w->WriteInteger(r);
        w->WriteString(*FHints[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)]);
      }
  w->WriteListEnd();
}

void TStringAlignGrid::ReadHints(TReader* r) {
  ReadCellTexts(r, ColCount(), RowCount(),
                [this](Integer c, Integer row, const AnsiString& text) { SetHintCell(c, row, text); });
  // Set even when the list was empty. DefineProperties passes this flag as the condition for
  // writing HintCell, so a grid that was read with the property writes it again.
  FHintsPresent = true;
}

// Empty texts are left out. That loses nothing, since Loaded gives an empty text to each cell that
// has no entry.
void TStringAlignGrid::WriteCellsProp(TWriter* w) const {
  w->WriteListBegin();
  for (Integer c = 0; c < ColCount(); ++c)
    for (Integer r = 0; r < RowCount(); ++r)
      if (const AnsiString t = GetCellDisplayText(c, r); !t.empty()) {
        w->WriteInteger(c);
        w->WriteInteger(r);
        w->WriteString(t);
      }
  w->WriteListEnd();
}

// The texts are only put aside here, in FStoredCells; Loaded moves them into the cells once the
// rest of the grid has been read. The range test uses the column and row counts at the moment of
// reading, so the counts must already be set when this property arrives.
void TStringAlignGrid::ReadCellsProp(TReader* r) {
  if (!FStoredCells) FStoredCells = std::make_unique<TextTable>();
  auto& table = *FStoredCells;
  ReadCellTexts(r, ColCount(), RowCount(), [&table](Integer c, Integer row, const AnsiString& text) {
    if (c >= static_cast<Integer>(table.size())) table.resize(static_cast<std::size_t>(c) + 1);
    auto& col = table[static_cast<std::size_t>(c)];
    if (row >= static_cast<Integer>(col.size())) col.resize(static_cast<std::size_t>(row) + 1);
    // A repeated cell keeps its last text. Slots without an entry stay null, which Loaded treats
    // as empty.
    col[static_cast<std::size_t>(row)] = std::make_unique<AnsiString>(text);
  });
  FStoredCellsPresent = true;
}

namespace {

// The records of an older binary property: fixed-size records until the data ends.
template <class F>
void ForEachRecord(TStream* s, Longint size, F&& each) {
  // The buffer fits the longest record, so size must not exceed 5; ReadBinaryRecords passes 5 or
  // 3. A short read ends the loop: with 12 bytes and a size of 5, two records are handled and the
  // last 2 bytes are ignored.
  Byte rec[5];
  while (s->Read(rec, size) == size) each(rec);
}

// Low byte first: the bytes 44 and 1 give 44 + 256 = 300. The result is never negative, so callers
// check only the upper bound.
Integer Le16(const Byte* p) { return p[0] | (p[1] << 8); }

}  // namespace

// Each record names a cell (column, row) or an index of the store, then one value byte.
void TStringAlignGrid::ReadBinaryRecords(TStream* s, bool cell, Store* store,
                                         const std::function<void(TCellProperties&, Byte)>& apply) {
  // A cell record is 5 bytes: column in 0 and 1, row in 2 and 3, value in 4. An index record is 3
  // bytes: index in 0 and 1, value in 2. With cell true the store is not touched, which is why
  // callers may pass null for it.
  ForEachRecord(s, cell ? 5 : 3, [&](const Byte* rec) {
    if (cell) {
      const Integer c = Le16(rec), r = Le16(rec + 2);
      // The range test comes before Need, so no record is asked for on behalf of a cell the grid
      // does not have.
      if (c < ColCount() && r < RowCount()) apply(Need(FCellProps, c, r), rec[4]);
    } else {
      const Integer i = Le16(rec);
      if (i < StoreLimit(store)) apply(Need(*store, i), rec[2]);
    }
  });
}

void TStringAlignGrid::ReadBinaryAlign(TStream* s, bool cell, Store* store) {
  ReadBinaryRecords(s, cell, store, [](TCellProperties& p, Byte v) { p.Alignment = static_cast<TMyAlign>(v); });
}

void TStringAlignGrid::ReadBinaryEdit(TStream* s, bool cell, Store* store) {
  // The stored byte is moved up by one: 0 becomes 1 and 1 becomes 2. The cast back to Byte makes
  // 255 wrap round to 0.
  ReadBinaryRecords(s, cell, store, [](TCellProperties& p, Byte v) { p.Editable = static_cast<Byte>(v + 1); });
}

Integer TStringAlignGrid::StoreLimit(const Store* store) const {
  // The choice is made by address, not by content. Any pointer other than the two column stores
  // counts as a row store, so a new column store must be added here and to the same test in
  // DefineProperties.
  return (store == &FColProps || store == &FFixedColProps) ? ColCount() : RowCount();
}

// A list of a cell (column, row) or an index, each followed by a group that the own font
// or brush of that record takes.
void TStringAlignGrid::ReadGroupList(TReader* r, bool cell, Store* store, bool fonts) {
  r->ReadListBegin();
  while (!r->EndOfList()) {
    const Integer c = ReadIndex16(r);
    // An index list has no second number. Row is then 0 and plays no part in the range test below.
    const Integer row = cell ? ReadIndex16(r) : 0;
    // The group is read before the range test so that the reader stands at the next entry even if
    // this one is dropped. The temporary object lives for one pass only; the record's own font or
    // brush takes its values through Assign.
    std::unique_ptr<TGraphicsObject> group(fonts ? static_cast<TGraphicsObject*>(ReadCellFont(r))
                                                 : static_cast<TGraphicsObject*>(ReadCellBrush(r)));
    if (cell ? (c >= ColCount() || row >= RowCount()) : c >= StoreLimit(store)) continue;
    TCellProperties& p = cell ? Need(FCellProps, c, row) : Need(*store, c);
    if (fonts) OwnFont(p)->Assign(group.get());
    else OwnBrush(p)->Assign(group.get());
  }
  r->ReadListEnd();
}

void TStringAlignGrid::ReadFontList(TReader* r, bool cell, Store* store) { ReadGroupList(r, cell, store, true); }
void TStringAlignGrid::ReadBrushList(TReader* r, bool cell, Store* store) { ReadGroupList(r, cell, store, false); }

void TStringAlignGrid::ReadColorList(TReader* r, bool cell, Store* store, bool selected) {
  r->ReadListBegin();
  while (!r->EndOfList()) {
    // These indexes are read in full, without the cast of ReadIndex16, so negative values can
    // appear and are tested for separately below.
    const Integer c = r->ReadInteger();
    const Integer row = cell ? r->ReadInteger() : 0;
    const auto color = static_cast<TColor>(r->ReadInteger());
    if (c < 0 || row < 0) continue;
    if (cell ? (c >= ColCount() || row >= RowCount()) : c >= StoreLimit(store)) continue;
    TCellProperties& p = cell ? Need(FCellProps, c, row) : Need(*store, c);
    // The plain colour goes into the record's own brush, the same one the Brush lists fill. If a
    // form holds both for one record, the property read later decides the colour.
    if (selected) p.SetSelectedColor(color);
    else OwnBrush(p)->SetColor(color);
  }
  r->ReadListEnd();
}

void TStringAlignGrid::DefineProperties(TFiler* filer) {
  TStringGrid::DefineProperties(filer);
  filer->DefineProperty(
      "HintCell", [this](TReader* r) { ReadHints(r); }, [this](TWriter* w) { WriteHints(w); }, FHintsPresent);
  // The texts are kept when the grid has any to keep, not only when it was read with them.
  bool anyText = FStoredCellsPresent;
  // The search stops at the first text found. A grid that was read with the Cells property skips
  // it and writes the property even if its texts are all empty by now.
  for (Integer c = 0; !anyText && c < ColCount(); ++c)
    for (Integer r = 0; !anyText && r < RowCount(); ++r) anyText = !GetCellDisplayText(c, r).empty();
  filer->DefineProperty(
      "Cells", [this](TReader* r) { ReadCellsProp(r); }, [this](TWriter* w) { WriteCellsProp(w); }, anyText);
  filer->DefineProperty(
      "PropCell", [this](TReader* r) { ReadPropTable(r); }, [this](TWriter* w) { WritePropTable(w); }, true);
  const std::pair<const char*, Store*> stores[] = {
      {"PropCol", &FColProps}, {"PropRow", &FRowProps}, {"PropFixedCol", &FFixedColProps}, {"PropFixedRow", &FFixedRowProps}};
  for (const auto& [name, store] : stores) {
    // The lambdas capture this plain pointer because a structured binding cannot be captured
    // before C++20. It points to a field of the grid, so it stays valid after the loop.
    Store* s = store;
    // This must give the same count as StoreLimit. If the two differed, the writer would store
    // entries that the reader drops, or leave out some it accepts.
    const Integer count = (s == &FColProps || s == &FFixedColProps) ? ColCount() : RowCount();
    filer->DefineProperty(
        name, [this, s](TReader* r) { ReadPropStore(r, *s); },
        [this, s, count](TWriter* w) { WritePropStore(w, *s, count); }, true);
  }
  // The older layouts: read, never written.
  const auto binary = [&](const char* name, auto read) { filer->DefineBinaryProperty(name, read, nullptr, false); };
  binary("AlignCell", [this](TStream* s) { ReadBinaryAlign(s, true, nullptr); });
  binary("AlignCol", [this](TStream* s) { ReadBinaryAlign(s, false, &FColProps); });
  binary("FixedAlignCol", [this](TStream* s) { ReadBinaryAlign(s, false, &FFixedColProps); });
  binary("AlignRow", [this](TStream* s) { ReadBinaryAlign(s, false, &FRowProps); });
  binary("FixedAlignRow", [this](TStream* s) { ReadBinaryAlign(s, false, &FFixedRowProps); });
  binary("EditCell", [this](TStream* s) { ReadBinaryEdit(s, true, nullptr); });
  binary("EditCol", [this](TStream* s) { ReadBinaryEdit(s, false, &FColProps); });
  binary("EditRow", [this](TStream* s) { ReadBinaryEdit(s, false, &FRowProps); });
  const auto list = [&](const char* name, auto read) { filer->DefineProperty(name, read, nullptr, false); };
  // The suffix completes the property name: "Font" and "FixedCol" give FontFixedCol, which fills
  // FFixedColProps. The same four pairs serve the Font, Brush and Color lists.
  const std::pair<const char*, Store*> lists[] = {
      {"Col", &FColProps}, {"FixedCol", &FFixedColProps}, {"Row", &FRowProps}, {"FixedRow", &FFixedRowProps}};
  list("FontCell", [this](TReader* r) { ReadFontList(r, true, nullptr); });
  for (const auto& [suffix, store] : lists) {
    Store* s = store;
    filer->DefineProperty(AnsiString("Font") + suffix, [this, s](TReader* r) { ReadFontList(r, false, s); }, nullptr,
                          false);
  }
  list("BrushCell", [this](TReader* r) { ReadBrushList(r, true, nullptr); });
  for (const auto& [suffix, store] : lists) {
    Store* s = store;
    filer->DefineProperty(AnsiString("Brush") + suffix, [this, s](TReader* r) { ReadBrushList(r, false, s); }, nullptr,
                          false);
  }
  list("ColorCell", [this](TReader* r) { ReadColorList(r, true, nullptr, false); });
  for (const auto& [suffix, store] : lists) {
    Store* s = store;
    filer->DefineProperty(AnsiString("Color") + suffix, [this, s](TReader* r) { ReadColorList(r, false, s, false); },
                          nullptr, false);
  }
  list("SelectedColorCell", [this](TReader* r) { ReadColorList(r, true, nullptr, true); });
  list("SelectedColorCol", [this](TReader* r) { ReadColorList(r, false, &FColProps, true); });
  list("SelectedColorRow", [this](TReader* r) { ReadColorList(r, false, &FRowProps, true); });
}

void TStringAlignGrid::Loaded() {
  TStringGrid::Loaded();
  if (FStoredCells) {
    const auto& table = *FStoredCells;
    // Each cell is set, not only those with a stored text, so a text the cell got earlier in
    // loading is replaced by an empty one if Cells had no entry for it.
    for (Integer c = 0; c < ColCount(); ++c)
      for (Integer r = 0; r < RowCount(); ++r) {
        const AnsiString* text = nullptr;
        // Both sizes are checked because ReadCellsProp lets the table and each of its columns end
        // at the last entry read.
        if (c < static_cast<Integer>(table.size()) && r < static_cast<Integer>(table[static_cast<std::size_t>(c)].size()))
          text = table[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)].get();
        SetCells(c, r, text ? *text : AnsiString());
      }
    // At run time the table is freed as soon as the cells hold the texts. In the designer it is
    // kept.
    if (!ComponentState().Contains(csDesigning)) FStoredCells.reset();
  }
  FReopen = Options().Contains(goAlwaysShowEditor);
  if (FReopen && FSelectEditText) FSavedSelLength = -1;
  HideEditor();
}
