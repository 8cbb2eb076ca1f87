// Aligrid: the property records. The fonts, brushes, pick lists and control infos a record
// owns, the tagged groups they are streamed in, and TCellProperties with its tagged stream.
#include "controls/Aligrid.h"

#include "platform/classes/filer.h"

// ---- fonts, brushes, pick lists, control infos ---------------------------------------------------
KV_IMPLEMENT_CLASS_UNREGISTERED(TMyFont) {}
TMyFont::~TMyFont() = default;
KV_IMPLEMENT_CLASS_UNREGISTERED(TMyBrush) {}
TMyBrush::~TMyBrush() = default;
KV_IMPLEMENT_CLASS_UNREGISTERED(TGridStrings) {}
TGridStrings::~TGridStrings() = default;

// The two settings go back to their defaults before the source is looked at, so a plain TStrings
// source gives its lines with ListOnly false and 8 rows. A source that is no TStrings, null
// included, leaves the lines as they are.
void TGridStrings::Assign(TPersistent* source) {
  ListOnly = false;
  DropDownRows = 8;
  if (auto* strings = dynamic_cast<TStrings*>(source)) {
    TStringList::Assign(strings);
    if (auto* grid = dynamic_cast<TGridStrings*>(source)) {
      ListOnly = grid->ListOnly;
      DropDownRows = grid->DropDownRows;
      Separator = grid->Separator;
    }
  }
}

TControlInfo::~TControlInfo() = default;

// Keeps the contents in step with the kind: FItems exists only under ckPickList, and values that
// do not belong to the new kind are dropped. Going from ckCheckBox to ckPickList, for example,
// clears both check values and creates an empty list. Setting the current kind again returns
// early, so contents survive and no change is reported.
void TControlInfo::SetKind(TCellControlKind value) {
  if (value == FKind) return;
  FKind = value;
  if (value != ckText && value != ckEditButton) FText.clear();
  if (value != ckCheckBox) {
    FCheckedValue.clear();
    FUncheckedValue.clear();
  }
  if (value == ckPickList) {
    if (!FItems) FItems = std::make_unique<TGridStrings>();
  } else {
    FItems.reset();
  }
  Changed();
}

// Like the other value setters, this one ignores the call unless the matching kind is already set,
// so the kind has to come first.
void TControlInfo::SetText(const AnsiString& value) {
  if (FKind != ckText || value == FText) return;
  FText = value;
  Changed();
}

void TControlInfo::SetCheckedValue(const AnsiString& value) {
  if (FKind != ckCheckBox || value == FCheckedValue) return;
  FCheckedValue = value;
  Changed();
}

void TControlInfo::SetUncheckedValue(const AnsiString& value) {
  if (FKind != ckCheckBox || value == FUncheckedValue) return;
  FUncheckedValue = value;
  Changed();
}

// Copies the lines, so the caller keeps its own list. Unlike the text setters it does not compare
// first and reports a change on each call under ckPickList.
void TControlInfo::SetItems(TStrings* value) {
  if (FKind != ckPickList) return;
  if (!FItems) FItems = std::make_unique<TGridStrings>();
  FItems->Assign(value);
  Changed();
}

void TControlInfo::Assign(const TControlInfo* Source) {
  if (!Source) {
    SetKind(ckNone);
    FItems.reset();
    return;
  }
  // The kind must be copied first, because the setters below test it. They can then all be called
  // without a switch: for a check box source, SetText and SetItems simply do nothing.
  SetKind(Source->Kind());
  SetText(Source->Text());
  SetCheckedValue(Source->CheckedValue());
  SetUncheckedValue(Source->UncheckedValue());
  SetItems(Source->Items());
}

void TControlInfo::Changed() {
  if (OnChange) OnChange(this);
}

// ---- the stream groups -------------------------------------------------------------------------
namespace {

// The object stays in a unique_ptr while fill reads, so an exception from the reader frees the
// half-filled object. On success the caller takes ownership of the raw pointer.
template <class T, class F>
T* ReadOwned(F&& fill) {
  auto obj = std::make_unique<T>();
  fill(*obj);
  return obj.release();
}

}  // namespace

// The five values carry no names or lengths, so their order is the format: a change here needs the
// same change in ReadCellFont.
void WriteCellFont(TWriter* Writer, const TFont* Font) {
  Writer->WriteInteger(static_cast<Integer>(Font->Color()));
  Writer->WriteInteger(Font->Height());
  Writer->WriteString(Font->Name());
  Writer->WriteInteger(static_cast<Integer>(Font->Pitch()));
  Writer->WriteInteger(static_cast<Integer>(Font->Style().Bits()));
}

TMyFont* ReadCellFont(TReader* Reader) {
  return ReadOwned<TMyFont>([&](TMyFont& f) {
    f.SetColor(static_cast<TColor>(Reader->ReadInteger()));
    f.SetHeight(Reader->ReadInteger());
    f.SetName(Reader->ReadString());
    f.SetPitch(static_cast<TFontPitch>(static_cast<Byte>(Reader->ReadInteger())));
    // Only the four lowest style bits are accepted: a stored 0x13 becomes 0x03.
    f.SetStyle(TFontStyles::FromBits(static_cast<std::uint64_t>(Reader->ReadInteger()) & 0x0F));
  });
}

void WriteCellBrush(TWriter* Writer, const TBrush* Brush) {
  Writer->WriteInteger(static_cast<Integer>(Brush->Color()));
  Writer->WriteInteger(static_cast<Integer>(Brush->Style()));
}

TMyBrush* ReadCellBrush(TReader* Reader) {
  return ReadOwned<TMyBrush>([&](TMyBrush& b) {
    b.SetColor(static_cast<TColor>(Reader->ReadInteger()));
    b.SetStyle(static_cast<TBrushStyle>(static_cast<Byte>(Reader->ReadInteger())));
  });
}

// A null list is written as 8, false and an empty text, so the group has the same three values
// either way and the reader needs no flag for a missing list.
void WriteGridStrings(TWriter* Writer, const TGridStrings* Items) {
  Writer->WriteInteger(Items ? Items->DropDownRows : 8);
  Writer->WriteBoolean(Items ? Items->ListOnly : false);
  Writer->WriteString(Items ? Items->Text() : AnsiString());
}

TGridStrings* ReadGridStrings(TReader* Reader) {
  return ReadOwned<TGridStrings>([&](TGridStrings& s) {
    s.DropDownRows = Reader->ReadInteger();
    s.ListOnly = Reader->ReadBoolean();
    s.SetText(Reader->ReadString());
  });
}

// All parts are written whatever the kind, which gives the group a fixed shape. The kind leads
// because ReadControlInfo needs it before it can set the rest.
void WriteControlInfo(TWriter* Writer, const TControlInfo* Info) {
  Writer->WriteInteger(static_cast<Integer>(Info->Kind()));
  Writer->WriteString(Info->Text());
  WriteGridStrings(Writer, Info->Items());
  Writer->WriteString(Info->CheckedValue());
  Writer->WriteString(Info->UncheckedValue());
}

TControlInfo* ReadControlInfo(TReader* Reader) {
  return ReadOwned<TControlInfo>([&](TControlInfo& c) {
    c.SetKind(static_cast<TCellControlKind>(static_cast<Byte>(Reader->ReadInteger())));
    c.SetText(Reader->ReadString());
    // The list is read for every kind to keep the stream in step, even when SetItems then ignores
    // it. SetItems copies, so the temporary is freed here.
    std::unique_ptr<TGridStrings> items(ReadGridStrings(Reader));
    c.SetItems(items.get());
    c.SetCheckedValue(Reader->ReadString());
    c.SetUncheckedValue(Reader->ReadString());
  });
}

// ---- TCellProperties ---------------------------------------------------------------------------
TCellProperties::TCellProperties(TStringAlignGrid* AGrid) : FGrid(AGrid) {}
TCellProperties::~TCellProperties() = default;

namespace {

// A null source removes the graphic, which lets the grid's lookup pass on to the next level.
// Otherwise an existing object is reused, so a pointer handed out earlier still points to the live
// graphic.
template <class Own, class Src>
void CopyGraphic(std::unique_ptr<Own>& own, const Src* source, TStringAlignGrid* grid) {
  if (!source) {
    own.reset();
    return;
  }
  if (!own) own = std::make_unique<Own>();
  own->Assign(const_cast<Src*>(source));
  // From here on, changing the graphic directly also notifies the grid.
  if (grid) own->OnChange = TNotifyEvent(grid, &TStringAlignGrid::InvalidateNotify);
}

}  // namespace

void TCellProperties::SetBrush(const TBrush* Source) { CopyGraphic(FBrush, Source, FGrid); }
void TCellProperties::SetSelectedBrush(const TBrush* Source) { CopyGraphic(FSelectedBrush, Source, FGrid); }
void TCellProperties::SetFont(const TFont* Source) { CopyGraphic(FFont, Source, FGrid); }
void TCellProperties::SetSelectedFont(const TFont* Source) { CopyGraphic(FSelectedFont, Source, FGrid); }

// The colour travels in a fresh brush, so the whole selected brush is replaced, not just its
// colour.
void TCellProperties::SetSelectedColor(TColor Color) {
  TBrush b;
  b.SetColor(Color);
  SetSelectedBrush(&b);
}

void TCellProperties::SetControlInfo(const TControlInfo* Source) {
  if (!Source) {
    FControlInfo.reset();
    return;
  }
  if (!FControlInfo) FControlInfo = std::make_unique<TControlInfo>();
  FControlInfo->Assign(Source);
  if (FGrid) FControlInfo->OnChange = TNotifyEvent(FGrid, &TStringAlignGrid::InvalidateNotify);
}

// FGrid is not copied: the record stays with its own grid, and the copied graphics notify that
// one. A null source restores the state IsEmpty tests for.
void TCellProperties::Assign(const TCellProperties* Source) {
  if (!Source) {
    Alignment = TMyAlign::alDefault;
    Wordwrap = ww_default;
    Editable = 0;
    EditMask.clear();
    FBrush.reset();
    FSelectedBrush.reset();
    FFont.reset();
    FSelectedFont.reset();
    FControlInfo.reset();
    return;
  }
  Alignment = Source->Alignment;
  Wordwrap = Source->Wordwrap;
  SetBrush(Source->Brush());
  SetSelectedBrush(Source->SelectedBrush());
  SetFont(Source->Font());
  SetSelectedFont(Source->SelectedFont());
  Editable = Source->Editable;
  EditMask = Source->EditMask;
  SetControlInfo(Source->ControlInfo());
}

// Graphics and control info count by presence, not content: a font identical to the grid's still
// makes the record non-empty.
bool TCellProperties::IsEmpty() const {
  return Alignment == TMyAlign::alDefault && Wordwrap == ww_default && Editable == 0 && EditMask.empty() && !FBrush &&
         !FSelectedBrush && !FFont && !FSelectedFont && !FControlInfo;
}

// The caller owns the copy, which is tied to the same grid.
TCellProperties* TCellProperties::Clone() const {
  auto* copy = new TCellProperties(FGrid);
  copy->Assign(this);
  return copy;
}

// Writes tag and value groups for the settings that differ from their defaults, then a 0. A record
// with just Editable 2 gives 3, 2, 0; an empty one gives 0 alone.
void TCellProperties::WriteData(TWriter* Writer) const {
  if (Alignment != TMyAlign::alDefault) {
    Writer->WriteInteger(1);
    Writer->WriteInteger(static_cast<Integer>(Alignment));
  }
  if (Wordwrap != ww_default) {
    Writer->WriteInteger(2);
    Writer->WriteInteger(static_cast<Integer>(Wordwrap));
  }
  if (Editable != 0) {
    Writer->WriteInteger(3);
    Writer->WriteInteger(Editable);
  }
  const std::pair<Integer, const TBrush*> brushes[] = {{4, FBrush.get()}, {5, FSelectedBrush.get()}};
  for (const auto& [tag, brush] : brushes)
    if (brush) {
      Writer->WriteInteger(tag);
      WriteCellBrush(Writer, brush);
    }
  const std::pair<Integer, const TFont*> fonts[] = {{6, FFont.get()}, {7, FSelectedFont.get()}};
  for (const auto& [tag, font] : fonts)
    if (font) {
      Writer->WriteInteger(tag);
      WriteCellFont(Writer, font);
    }
  if (!EditMask.empty()) {
    Writer->WriteInteger(8);
    // A mask of 300 bytes is stored as its first 255.
    Writer->WriteStr(EditMask.substr(0, 255));
  }
  // An info of kind ckNone is treated as absent, so it does not come back on reading.
  if (FControlInfo && FControlInfo->Kind() != ckNone) {
    Writer->WriteInteger(9);
    WriteControlInfo(Writer, FControlInfo.get());
  }
  Writer->WriteInteger(0);
}

// The caller has already read Tag; each case consumes exactly the values WriteData puts after that
// tag.
void TCellProperties::ReadItem(Integer Tag, TReader* Reader, TStringAlignGrid* AGrid) {
  switch (Tag) {
    case 0: return;
    case 1: Alignment = static_cast<TMyAlign>(static_cast<Byte>(Reader->ReadInteger())); return;
    case 2: Wordwrap = static_cast<T_Wordwrap>(static_cast<Byte>(Reader->ReadInteger())); return;
    case 3: Editable = static_cast<Byte>(Reader->ReadInteger()); return;
    case 4:
    case 5: {
      // The setters copy, so the object read is a temporary that is freed on leaving the case.
      std::unique_ptr<TMyBrush> brush(ReadCellBrush(Reader));
      if (Tag == 4) SetBrush(brush.get());
      else SetSelectedBrush(brush.get());
      return;
    }
    case 6:
    case 7: {
      std::unique_ptr<TMyFont> font(ReadCellFont(Reader));
      if (Tag == 6) SetFont(font.get());
      else SetSelectedFont(font.get());
      return;
    }
    case 8: EditMask = Reader->ReadStr(); return;
    case 9: {
      std::unique_ptr<TControlInfo> info(ReadControlInfo(Reader));
      SetControlInfo(info.get());
      return;
    }
    default:
      // A tag this record does not know has no length to skip: whatever follows would be
      // misread, so the stream is refused.
      throw EReadError("Invalid property value");
  }
}

// Nothing is reset beforehand: a setting whose group is missing keeps its present value, so an
// exact restore needs an empty record. If an unknown tag raises, the groups read before it stay
// applied.
void TCellProperties::ReadData(TReader* Reader, TStringAlignGrid* AGrid) {
  Integer tag;
  do {
    tag = Reader->ReadInteger();
    ReadItem(tag, Reader, AGrid);
  } while (tag != 0);
}
