// Aligrid: property records and their stream, the store and lookups, rows and columns, the
// form-file properties, hints, the edit life cycle, drawing, navigation, clipboard, sorting.
#include "controls/Aligrid.h"

#include <algorithm>

#include "platform/classes/filer.h"
#include "platform/classes/resources.h"
#include "platform/classes/streams.h"
#include "platform/os/environment.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/forms.h"
#include "platform/ui/publish.h"
#include "support/CodeConverter.h"

// ---- fonts, brushes, pick lists, control infos ---------------------------------------------------
KV_IMPLEMENT_CLASS_UNREGISTERED(TMyFont) {}
TMyFont::~TMyFont() = default;
KV_IMPLEMENT_CLASS_UNREGISTERED(TMyBrush) {}
TMyBrush::~TMyBrush() = default;
KV_IMPLEMENT_CLASS_UNREGISTERED(TGridStrings) {}
TGridStrings::~TGridStrings() = default;

// The two settings go back to false and 8 before the copy, so lines taken from a plain string list
// come with default settings; another TGridStrings also hands over its own settings and its
// Separator. A source that is null or no string list leaves the lines as they are.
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

// Moving to another kind drops the values that kind cannot hold: the text survives only between
// ckText and ckEditButton, the two check values only in ckCheckBox. FItems exists while the kind
// is ckPickList and is freed on leaving it, so code that has just set ckPickList may use Items()
// without a test.
void TControlInfo::SetKind(TCellControlKind value) {
  // Setting the kind it already has is no reset: a pick list that is made a pick list again keeps
  // its lines.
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

// This setter and the three after it silently ignore a value that does not belong to the current
// kind, so a caller has to set the kind first and the values second. An unchanged value raises no
// Changed either, which spares the grid a repaint.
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

// The lines are copied and the caller keeps its own list. The copy goes through
// TGridStrings::Assign, so a plain string list also puts ListOnly back to false and DropDownRows
// to 8; a caller that wants other settings sets them afterwards.
void TControlInfo::SetItems(TStrings* value) {
  if (FKind != ckPickList) return;
  if (!FItems) FItems = std::make_unique<TGridStrings>();
  FItems->Assign(value);
  Changed();
}

// Copies kind and values but not OnChange, which stays bound to whoever owns this object. The kind
// comes first, because each value setter tests it and would otherwise drop its value. A null
// source turns the object back to ckNone.
void TControlInfo::Assign(const TControlInfo* Source) {
  if (!Source) {
    SetKind(ckNone);
    FItems.reset();
    return;
  }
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

// The new object belongs to the unique_ptr until fill has returned, so a read error thrown halfway
// frees it. After that the caller owns the plain pointer.
template <class T, class F>
T* ReadOwned(F&& fill) {
  auto obj = std::make_unique<T>();
  fill(*obj);
  return obj.release();
}

}  // namespace

// The group has neither tags nor a length: color, height, name, pitch and style stand in a fixed
// order that ReadCellFont must follow exactly, or everything behind the group is misread.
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
    // Only the low four style bits are taken from the stream; a stored 0x13, for example, becomes
    // 0x03. Bits above them never reach the style set.
    f.SetStyle(TFontStyles::FromBits(static_cast<std::uint64_t>(Reader->ReadInteger()) & 0x0F));
  });
}

// Two integers, color then style, in the order ReadCellBrush takes them.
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

// A missing list is written as the defaults (8 rows, not list-only, no lines), so the group has
// its three values in every case and the reader needs no flag to tell whether a list was there.
// Separator is not stored.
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

// All parts are written whatever the kind is, with a null Items() covered by WriteGridStrings. The
// fixed layout lets ReadControlInfo read on without looking at the kind.
void WriteControlInfo(TWriter* Writer, const TControlInfo* Info) {
  Writer->WriteInteger(static_cast<Integer>(Info->Kind()));
  Writer->WriteString(Info->Text());
  WriteGridStrings(Writer, Info->Items());
  Writer->WriteString(Info->CheckedValue());
  Writer->WriteString(Info->UncheckedValue());
}

TControlInfo* ReadControlInfo(TReader* Reader) {
  return ReadOwned<TControlInfo>([&](TControlInfo& c) {
    // The kind is read and set first, as the setters below accept only what fits it. The other
    // parts are still read in full for each kind, so the stream stands at the next item even when
    // a setter drops the value.
    c.SetKind(static_cast<TCellControlKind>(static_cast<Byte>(Reader->ReadInteger())));
    c.SetText(Reader->ReadString());
    // SetItems copies the list, settings included, so the temporary one is freed at the end of
    // this step.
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

// A null source removes the own copy, which makes the property count as not set again, and the
// lookups pass on to the next record. Otherwise an existing copy is reused rather than replaced,
// so pointers that CellFont or CellBrush handed out before stay valid.
template <class Own, class Src>
void CopyGraphic(std::unique_ptr<Own>& own, const Src* source, TStringAlignGrid* grid) {
  if (!source) {
    own.reset();
    return;
  }
  if (!own) own = std::make_unique<Own>();
  own->Assign(const_cast<Src*>(source));
  // From here on a change made directly to the copy, such as a new color on the font that CellFont
  // returns, notifies the grid. A record without a grid is left unbound.
  if (grid) own->OnChange = TNotifyEvent(grid, &TStringAlignGrid::InvalidateNotify);
}

}  // namespace

void TCellProperties::SetBrush(const TBrush* Source) { CopyGraphic(FBrush, Source, FGrid); }
void TCellProperties::SetSelectedBrush(const TBrush* Source) { CopyGraphic(FSelectedBrush, Source, FGrid); }
void TCellProperties::SetFont(const TFont* Source) { CopyGraphic(FFont, Source, FGrid); }
void TCellProperties::SetSelectedFont(const TFont* Source) { CopyGraphic(FSelectedFont, Source, FGrid); }

// Follows the rule of CopyGraphic: null means not set, an existing object is filled again, and the
// grid is told of later changes.
void TCellProperties::SetControlInfo(const TControlInfo* Source) {
  if (!Source) {
    FControlInfo.reset();
    return;
  }
  if (!FControlInfo) FControlInfo = std::make_unique<TControlInfo>();
  FControlInfo->Assign(Source);
  if (FGrid) FControlInfo->OnChange = TNotifyEvent(FGrid, &TStringAlignGrid::InvalidateNotify);
}

// Makes a deep copy, so the two records share no font, brush or control info afterwards. FGrid is
// not copied: the copies report their changes to the grid of the record that receives them. Null
// puts each property back to not set.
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

// True when the record overrides nothing; the writers then leave it out of the form file. A
// control info object counts as an override here even when its kind is ckNone.
bool TCellProperties::IsEmpty() const {
  return Alignment == TMyAlign::alDefault && Wordwrap == ww_default && Editable == 0 && EditMask.empty() && !FBrush &&
         !FSelectedBrush && !FFont && !FSelectedFont && !FControlInfo;
}

// The caller owns the copy, which is bound to the same grid.
TCellProperties* TCellProperties::Clone() const {
  auto* copy = new TCellProperties(FGrid);
  copy->Assign(this);
  return copy;
}

// Writes a tag before each property that is set and a 0 at the end. A record with only Alignment a
// and Editable 2 becomes 1, a, 3, 2, 0. Properties that are not set cost nothing, and ReadData
// finds the end without a count.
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
    // WriteStr stores a short string, whose length takes one byte, so the mask is cut to its first
    // 255 bytes.
    Writer->WriteStr(EditMask.substr(0, 255));
  }
  // A control info of kind ckNone is skipped by the lookup just as a missing one is, so it need
  // not be stored.
  if (FControlInfo && FControlInfo->Kind() != ckNone) {
    Writer->WriteInteger(9);
    WriteControlInfo(Writer, FControlInfo.get());
  }
  // ReadData stops at this zero. Without it the index of the next entry would be read as a tag.
  Writer->WriteInteger(0);
}

// Reads the value that belongs to one tag and sets it in this record; tag 0 has no value. The
// brush, font and control setters copy, so the objects read here are temporaries and are freed on
// return, also when a setter throws.
void TCellProperties::ReadItem(Integer Tag, TReader* Reader, TStringAlignGrid* AGrid) {
  switch (Tag) {
    case 0: return;
    case 1: Alignment = static_cast<TMyAlign>(static_cast<Byte>(Reader->ReadInteger())); return;
    case 2: Wordwrap = static_cast<T_Wordwrap>(static_cast<Byte>(Reader->ReadInteger())); return;
    case 3: Editable = static_cast<Byte>(Reader->ReadInteger()); return;
    case 4:
    case 5: {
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

// The record is not cleared first: a property without a tag in the stream keeps the value it has,
// so the list readers pass a new record. The closing 0 also goes through ReadItem, which does
// nothing with it.
void TCellProperties::ReadData(TReader* Reader, TStringAlignGrid* AGrid) {
  Integer tag;
  do {
    tag = Reader->ReadInteger();
    ReadItem(tag, Reader, AGrid);
  } while (tag != 0);
}

// ---- support routines ----------------------------------------------------------------------------
AnsiString ExtractListField(const AnsiString& Text, const AnsiString& Separator, Integer Index) {
  // Fields are counted from 1. For the text "a|b|c", the separator "|" and index 2 the loop moves
  // start from 0 to 2, the next separator is at 3, and "b" comes back; index 4 runs out of
  // separators and gives an empty string.
  if (Index < 1) return AnsiString();
  std::size_t start = 0;
  for (Integer i = 1; i < Index; ++i) {
    // An empty separator would be found at every position without moving on. It is treated as
    // never found, so field 1 is the whole text and higher fields are empty.
    const std::size_t at = Separator.empty() ? AnsiString::npos : Text.find(Separator, start);
    if (at == AnsiString::npos) return AnsiString();
    start = at + Separator.size();
  }
  // Every field but the last ends at the next separator; the last runs to the end.
  const std::size_t end = Separator.empty() ? AnsiString::npos : Text.find(Separator, start);
  return end == AnsiString::npos ? Text.substr(start) : Text.substr(start, end - start);
}

// Removes at most one waiting message of this kind. PeekMessage returns WM_QUIT whatever filter is
// given, so one that is caught here is posted again; otherwise the application would never learn
// that it should end.
void KillMessage(HWND Wnd, UINT Msg) {
  TMsg m;
  if (PeekMessage(m, Wnd, Msg, Msg, PM_REMOVE) && m.message == WM_QUIT) PostQuitMessage(static_cast<int>(m.wParam));
}

// ---- TStringAlignGrid: creation -------------------------------------------------------------------
KV_IMPLEMENT_CLASS(TStringAlignGrid) {
  // The defaults given here have to agree with what the constructor and Initialize set. A property
  // that equals its default is left out of the form file, and on loading it then keeps the
  // constructor's value; with two different defaults a saved form would come back changed.
  r.Prop("EditMask", &TStringAlignGrid::EditMask, &TStringAlignGrid::SetEditMask);
  r.Prop("Alignment", &TStringAlignGrid::Alignment, &TStringAlignGrid::SetAlignment).Default(TMyAlign::alLeft);
  r.Prop("Wordwrap", &TStringAlignGrid::Wordwrap, &TStringAlignGrid::SetWordwrap).Default(ww_none);
  r.Prop("Editable", &TStringAlignGrid::Editable, &TStringAlignGrid::SetEditable).Default(true);
  r.Prop("SelectedCellColor", &TStringAlignGrid::SelectedCellColor, &TStringAlignGrid::SetSelectedCellColor)
      .TypeName("TColor")
      .Default(clActiveCaption);
  r.Prop("SelectedFontColor", &TStringAlignGrid::SelectedFontColor, &TStringAlignGrid::SetSelectedFontColor)
      .TypeName("TColor")
      .Default(clWhite);
  r.Prop("ShowCellHints", &TStringAlignGrid::ShowCellHints, &TStringAlignGrid::SetShowCellHints).Default(true);
  r.Prop("OnShowHintCell", &TStringAlignGrid::OnShowHintCell);
  r.Prop("OnAfterEdit", &TStringAlignGrid::OnAfterEdit);
  r.Prop("OnCancelEdit", &TStringAlignGrid::OnCancelEdit);
  r.Prop("OnBeforeEdit", &TStringAlignGrid::OnBeforeEdit);
  r.Prop("OnValidateEdit", &TStringAlignGrid::OnValidateEdit);
  r.Prop("SelectEditText", &TStringAlignGrid::SelectEditText, &TStringAlignGrid::SetSelectEditText).Default(true);
  r.Prop("EditMultiline", &TStringAlignGrid::EditMultiline, &TStringAlignGrid::SetEditMultiline).Default(false);
  PublishStd(r, KvStd::ImeMode, KvStd::ImeName);
  r.Prop("AutoEditNextCell", &TStringAlignGrid::AutoEditNextCell, &TStringAlignGrid::SetAutoEditNextCell).Default(false);
  r.Prop("NextCellEdit", &TStringAlignGrid::NextCellEdit, &TStringAlignGrid::SetNextCellEdit).Default(nc_rightdown);
  r.Prop("NextCellTab", &TStringAlignGrid::NextCellTab, &TStringAlignGrid::SetNextCellTab).Default(nc_rightdown);
  r.Prop("AfterLastCellEdit", &TStringAlignGrid::AfterLastCellEdit, &TStringAlignGrid::SetAfterLastCellEdit)
      .Default(lc_newcolrow);
  r.Prop("AfterLastCellTab", &TStringAlignGrid::AfterLastCellTab, &TStringAlignGrid::SetAfterLastCellTab)
      .Default(lc_first);
  r.Prop("DrawSelection", &TStringAlignGrid::DrawSelection, &TStringAlignGrid::SetDrawSelection).Default(true);
  r.Prop("OnCompareRow", &TStringAlignGrid::OnCompareRow);
  r.Prop("OnCompareCol", &TStringAlignGrid::OnCompareCol);
  r.Prop("OnColWidthsChanged", &TStringAlignGrid::OnColWidthsChanged);
  r.Prop("OnRowHeightsChanged", &TStringAlignGrid::OnRowHeightsChanged);
  r.Prop("AutoAdjustLastCol", &TStringAlignGrid::AutoAdjustLastCol, &TStringAlignGrid::SetAutoAdjustLastCol)
      .Default(false);
  r.Prop("OnFixedColClick", &TStringAlignGrid::OnFixedColClick);
  r.Prop("OnFixedRowClick", &TStringAlignGrid::OnFixedRowClick);
  r.Prop("RedrawWhileScroll", &TStringAlignGrid::RedrawWhileScroll, &TStringAlignGrid::SetRedrawWhileScroll)
      .Default(false);
  r.Prop("GridLineColor", &TStringAlignGrid::GridLineColor, &TStringAlignGrid::SetGridLineColor)
      .TypeName("TColor")
      .Default(clSilver);
  r.Prop("OnEditButtonClick", &TStringAlignGrid::OnEditButtonClick);
  r.Prop("OnComboBoxClick", &TStringAlignGrid::OnComboBoxClick);
  r.Prop("OnCalcCellColors", &TStringAlignGrid::OnCalcCellColors);
}

TStringAlignGrid::TStringAlignGrid(TComponent* AOwner) : TStringGrid(AOwner) {
  // With csOpaque the grid declares that it paints its whole area, so what lies behind it need not
  // be drawn first.
  SetControlStyle(ControlStyle() + TControlStyle{csOpaque});
  FGridLineColor = clSilver;
  FEditable = true;
  Initialize();
}

void TStringAlignGrid::Initialize() {
  // NewProps calls this factory for each new record, so replacing it gives the grid records of a
  // derived type without touching the stores.
  CellPropertiesClass = [](TStringAlignGrid* grid) { return new TCellProperties(grid); };
  FAlignment = TMyAlign::alLeft;
  FWordwrap = ww_none;
  FShowCellHints = true;
  // The pair -1, -1 stands for no cell whose hint is up; MouseMove tests for it.
  FHintCell = {-1, -1};
  FSelectedCellColor = clActiveCaption;
  FSelectedFontColor = clWhite;
  FAutoEditNextCell = false;
  FNextCellEdit = FNextCellTab = nc_rightdown;
  FDrawSelection = true;
  FAfterLastCellEdit = lc_newcolrow;
  FAfterLastCellTab = lc_first;
  FFixedBrush = std::make_unique<TMyBrush>();
  // The brush gets its color before it is bound, so setting it up sends no repaint notice to a
  // grid that is still being built. The fixed font below is handled in the same order.
  FFixedBrush->SetColor(FixedColor());
  Bind(FFixedBrush.get());
  // SortPartition calls whichever handler is set without testing it, so the grid starts with its
  // own comparisons. A program may put its handlers in their place through the published events.
  OnCompareCol = TCompareFunction(this, &TStringAlignGrid::CompareColCells);
  OnCompareRow = TCompareFunction(this, &TStringAlignGrid::CompareRowCells);
  FSelectEditText = true;
  FFixedFont = std::make_unique<TMyFont>();
  // Fixed cells get a font of their own, a copy of the grid's font as it is at this moment.
  FFixedFont->Assign(Font());
  Bind(FFixedFont.get());
  SortEntry = [this](Integer colRow, Integer from, Integer to, bool rows, bool ascending) {
    SortColRow(colRow, from, to, rows, ascending);
  };
  // This object ends the lookup in GetEffectiveControl, whose callers use the result without a
  // null test; it has to exist for the whole life of the grid.
  FDefaultControl = std::make_unique<TControlInfo>();
  FBackground = std::make_unique<TBitmap>();
  FCheckBitmap = std::make_unique<TBitmap>();
  FUncheckBitmap = std::make_unique<TBitmap>();
  // The bitmaps come from the module that holds this class, which need not be the running program
  // when the controls live in a library.
  HINSTANCE module = FindClassHInstance(TStringAlignGrid::StaticClass());
  FCheckBitmap->LoadFromResourceName(module, "CHECK");
  FUncheckBitmap->LoadFromResourceName(module, "UNCHECK");
}

// The editor and its list go first, while the grid they call is still whole.
TStringAlignGrid::~TStringAlignGrid() {
  // The members of this class are gone by the time the base destructors run, so leaving the owned
  // components to those would be too late.
  Destroying();
  DestroyComponents();
}

void TStringAlignGrid::Bind(TGraphicsObject* o) {
  if (o) o->OnChange = TNotifyEvent(this, &TStringAlignGrid::InvalidateNotify);
}

void TStringAlignGrid::Bind(TControlInfo* o) {
  if (o) o->OnChange = TNotifyEvent(this, &TStringAlignGrid::InvalidateNotify);
}

// ---- grid-wide settings -----------------------------------------------------------------------------
void TStringAlignGrid::SetEditMask(const AnsiString& value) {
  if (value != FEditMask) RepaintWith(FEditMask, value);
}

void TStringAlignGrid::SetAlignment(TMyAlign value) {
  if (value != FAlignment) RepaintWith(FAlignment, value);
}

void TStringAlignGrid::SetWordwrap(T_Wordwrap value) {
  if (value != FWordwrap) RepaintWith(FWordwrap, value);
}

// Fixed cells without a brush of their own are painted with FFixedBrush and not with the base's
// fixed color, so the two are kept equal here.
void TStringAlignGrid::SetFixedColor(TColor value) {
  TStringGrid::SetFixedColor(value);
  if (FFixedBrush) FFixedBrush->SetColor(value);
  Invalidate();
}

void TStringAlignGrid::SetSelectedCellColor(TColor value) { RepaintWith(FSelectedCellColor, value); }

void TStringAlignGrid::SetSelectedFontColor(TColor value) { RepaintWith(FSelectedFontColor, value); }

void TStringAlignGrid::SetDrawSelection(bool value) { RepaintWith(FDrawSelection, value); }

void TStringAlignGrid::SetGridLineColor(TColor value) { RepaintWith(FGridLineColor, value); }

// Switching on adjusts the column at once; switching off leaves the width it has.
void TStringAlignGrid::SetAutoAdjustLastCol(bool value) {
  FAutoAdjustLastCol = value;
  if (value) AdjustLastCol();
}

void TStringAlignGrid::SetGridLineWidth(Integer value) {
  if (value == GridLineWidth()) return;
  TStringGrid::SetGridLineWidth(value);
  // AdjustLastCol subtracts the room of the lines, so a new line width changes the width left for
  // the last column.
  if (FAutoAdjustLastCol) AdjustLastCol();
}

// ---- the stores ---------------------------------------------------------------------------------------
TCellProperties* TStringAlignGrid::NewProps() {
  // The caller takes ownership of the new record.
  return CellPropertiesClass ? CellPropertiesClass(this) : new TCellProperties(this);
}

// The stores are sparse: they grow on demand, may be shorter than the grid and may hold null
// slots. An index out of range and an empty slot therefore both answer null, which the lookups
// read as nothing set here.
TCellProperties* TStringAlignGrid::Get(const Store& s, Integer i) const {
  if (i < 0 || i >= static_cast<Integer>(s.size())) return nullptr;
  return s[static_cast<std::size_t>(i)].get();
}

// A table is indexed by column first, and each column has a length of its own.
TCellProperties* TStringAlignGrid::Get(const Table& t, Integer c, Integer r) const {
  if (c < 0 || c >= static_cast<Integer>(t.size())) return nullptr;
  return Get(t[static_cast<std::size_t>(c)], r);
}

// The writing counterpart of Get: it grows the store up to i and creates the record. On an empty
// store, i = 4 gives five slots of which the first four stay null. The index is not held against
// the grid's size, so the stream readers test that before they call.
TCellProperties& TStringAlignGrid::Need(Store& s, Integer i) {
  if (i < 0) throw EInvalidGridOperation("Grid index out of range");
  if (i >= static_cast<Integer>(s.size())) s.resize(static_cast<std::size_t>(i) + 1);
  auto& slot = s[static_cast<std::size_t>(i)];
  if (!slot) slot.reset(NewProps());
  // The record is held by pointer, so this reference stays good when the store grows later.
  return *slot;
}

TCellProperties& TStringAlignGrid::Need(Table& t, Integer c, Integer r) {
  // Both indexes are tested before the table grows, so a refused call leaves it as it was.
  if (c < 0 || r < 0) throw EInvalidGridOperation("Grid index out of range");
  if (c >= static_cast<Integer>(t.size())) t.resize(static_cast<std::size_t>(c) + 1);
  return Need(t[static_cast<std::size_t>(c)], r);
}

// The first request copies the grid's font into the record. From then on the record overrides:
// later changes to the grid's font, and for a cell also the fonts of its column and row, no longer
// show there.
TMyFont* TStringAlignGrid::OwnFont(TCellProperties& p) {
  if (!p.Font()) p.SetFont(Font());
  return p.Font();
}

// A new own brush starts as a default one in the grid's color, so creating it does not change the
// look of a cell that had only that color.
TMyBrush* TStringAlignGrid::OwnBrush(TCellProperties& p) {
  if (!p.Brush()) {
    TBrush b;
    b.SetColor(Color());
    p.SetBrush(&b);
  }
  return p.Brush();
}

TControlInfo* TStringAlignGrid::OwnControl(TCellProperties& p) {
  // The copy of the default control sets nothing as long as its kind is ckNone, since the lookup
  // passes over that kind.
  if (!p.ControlInfo()) p.SetControlInfo(FDefaultControl.get());
  return p.ControlInfo();
}

TCellProperties* TStringAlignGrid::CellProps(Integer ACol, Integer ARow) const { return Get(FCellProps, ACol, ARow); }
TCellProperties* TStringAlignGrid::ColProps(Integer ACol) const { return Get(FColProps, ACol); }
TCellProperties* TStringAlignGrid::RowProps(Integer ARow) const { return Get(FRowProps, ARow); }
TCellProperties* TStringAlignGrid::FixedColProps(Integer ACol) const { return Get(FFixedColProps, ACol); }
TCellProperties* TStringAlignGrid::FixedRowProps(Integer ARow) const { return Get(FFixedRowProps, ARow); }

// These accessors create the record and its font, brush or control on first use, so even a call
// meant only to look at the value leaves an override behind. GetEffectiveFont, GetEffectiveBrush
// and GetEffectiveControl read without creating anything.
TMyFont* TStringAlignGrid::CellFont(Integer ACol, Integer ARow) { return OwnFont(Need(FCellProps, ACol, ARow)); }
TMyFont* TStringAlignGrid::ColFont(Integer ACol) { return OwnFont(Need(FColProps, ACol)); }
TMyFont* TStringAlignGrid::FixedColFont(Integer ACol) { return OwnFont(Need(FFixedColProps, ACol)); }
TMyFont* TStringAlignGrid::RowFont(Integer ARow) { return OwnFont(Need(FRowProps, ARow)); }
TMyFont* TStringAlignGrid::FixedRowFont(Integer ARow) { return OwnFont(Need(FFixedRowProps, ARow)); }
TMyBrush* TStringAlignGrid::CellBrush(Integer ACol, Integer ARow) { return OwnBrush(Need(FCellProps, ACol, ARow)); }
TMyBrush* TStringAlignGrid::ColBrush(Integer ACol) { return OwnBrush(Need(FColProps, ACol)); }
TMyBrush* TStringAlignGrid::FixedColBrush(Integer ACol) { return OwnBrush(Need(FFixedColProps, ACol)); }
TMyBrush* TStringAlignGrid::RowBrush(Integer ARow) { return OwnBrush(Need(FRowProps, ARow)); }
TMyBrush* TStringAlignGrid::FixedRowBrush(Integer ARow) { return OwnBrush(Need(FFixedRowProps, ARow)); }
TControlInfo* TStringAlignGrid::CellControl(Integer ACol, Integer ARow) {
  return OwnControl(Need(FCellProps, ACol, ARow));
}
TControlInfo* TStringAlignGrid::ColControl(Integer ACol) { return OwnControl(Need(FColProps, ACol)); }
TControlInfo* TStringAlignGrid::RowControl(Integer ARow) { return OwnControl(Need(FRowProps, ARow)); }

// Passing alDefault hands the cell back to its column, its row and then the grid. The record
// itself stays in the store.
void TStringAlignGrid::SetCellAlignment(Integer ACol, Integer ARow, TMyAlign Value) {
  Need(FCellProps, ACol, ARow).Alignment = Value;
  Invalidate();
}
void TStringAlignGrid::SetColAlignment(Integer ACol, TMyAlign Value) {
  Need(FColProps, ACol).Alignment = Value;
  Invalidate();
}
void TStringAlignGrid::SetFixedColAlignment(Integer ACol, TMyAlign Value) {
  Need(FFixedColProps, ACol).Alignment = Value;
  Invalidate();
}
void TStringAlignGrid::SetRowAlignment(Integer ARow, TMyAlign Value) {
  Need(FRowProps, ARow).Alignment = Value;
  Invalidate();
}
void TStringAlignGrid::SetFixedRowAlignment(Integer ARow, TMyAlign Value) {
  Need(FFixedRowProps, ARow).Alignment = Value;
  Invalidate();
}
// Stores 2 for yes and 1 for no, because 0 is taken by "not set". A cell set to false thus stays
// locked in an editable column, while an untouched cell follows the column.
void TStringAlignGrid::SetCellEditable(Integer ACol, Integer ARow, bool Value) {
  Need(FCellProps, ACol, ARow).Editable = Value ? 2 : 1;
}
void TStringAlignGrid::SetColEditable(Integer ACol, bool Value) { Need(FColProps, ACol).Editable = Value ? 2 : 1; }
void TStringAlignGrid::SetRowEditable(Integer ARow, bool Value) { Need(FRowProps, ARow).Editable = Value ? 2 : 1; }
void TStringAlignGrid::SetCellEditMask(Integer ACol, Integer ARow, const AnsiString& Value) {
  Need(FCellProps, ACol, ARow).EditMask = Value;
  Invalidate();
}
void TStringAlignGrid::SetCellWordwrap(Integer ACol, Integer ARow, T_Wordwrap Value) {
  Need(FCellProps, ACol, ARow).Wordwrap = Value;
  Invalidate();
}

namespace {
// The brush only carries the color. SetSelectedBrush copies it, so the local object may go; an
// existing selected brush takes over its other settings as well.
void SetSelectedColorOf(TCellProperties& p, TColor color) {
  TBrush b;
  b.SetColor(color);
  p.SetSelectedBrush(&b);
}
}  // namespace

void TStringAlignGrid::SetCellSelectedColor(Integer ACol, Integer ARow, TColor Value) {
  SetSelectedColorOf(Need(FCellProps, ACol, ARow), Value);
  Invalidate();
}
void TStringAlignGrid::SetColSelectedColor(Integer ACol, TColor Value) {
  SetSelectedColorOf(Need(FColProps, ACol), Value);
  Invalidate();
}
void TStringAlignGrid::SetRowSelectedColor(Integer ARow, TColor Value) {
  SetSelectedColorOf(Need(FRowProps, ARow), Value);
  Invalidate();
}

// ---- hints --------------------------------------------------------------------------------------------
bool TStringAlignGrid::HasCellHint(Integer ACol, Integer ARow) const {
  // A hint set to an empty text still counts as present, since the slot then holds a string. Only
  // a cell that was never given one answers false.
  if (ACol < 0 || ARow < 0 || ACol >= static_cast<Integer>(FHints.size())) return false;
  const auto& col = FHints[static_cast<std::size_t>(ACol)];
  return ARow < static_cast<Integer>(col.size()) && col[static_cast<std::size_t>(ARow)];
}

// A cell without its own hint shows the Hint of the whole grid, while an own empty text hides
// that.
AnsiString TStringAlignGrid::GetHintCell(Integer ACol, Integer ARow) const {
  if (!HasCellHint(ACol, ARow)) return Hint();
  return *FHints[static_cast<std::size_t>(ACol)][static_cast<std::size_t>(ARow)];
}

void TStringAlignGrid::SetHintCell(Integer ACol, Integer ARow, const AnsiString& Text) {
  if (ACol < 0 || ARow < 0) throw EInvalidGridOperation("Grid index out of range");
  if (ACol >= static_cast<Integer>(FHints.size())) FHints.resize(static_cast<std::size_t>(ACol) + 1);
  auto& col = FHints[static_cast<std::size_t>(ACol)];
  if (ARow >= static_cast<Integer>(col.size())) col.resize(static_cast<std::size_t>(ARow) + 1);
  col[static_cast<std::size_t>(ARow)] = std::make_unique<AnsiString>(Text);
  // DefineProperties writes the hint list only when this flag is set.
  FHintsPresent = true;
}

// ---- effective values -----------------------------------------------------------------------------------
bool TStringAlignGrid::IsFixedCell(Integer ACol, Integer ARow) const { return ACol < FixedCols() || ARow < FixedRows(); }

// Gives the records to ask, strongest first: cell, column, row. With one fixed column, cell (0, 5)
// asks its own record, then the fixed column 0 and the fixed row 5. When useFixed is false, fixed
// cells ask the ordinary column and row records too, as for masks, selection colors and controls.
// Each of the three may be null.
std::array<TCellProperties*, 3> TStringAlignGrid::Chain(Integer ACol, Integer ARow, bool useFixed) const {
  const bool fixed = useFixed && IsFixedCell(ACol, ARow);
  return {CellProps(ACol, ARow), fixed ? FixedColProps(ACol) : ColProps(ACol), fixed ? FixedRowProps(ARow) : RowProps(ARow)};
}

TMyAlign TStringAlignGrid::GetEffectiveAlignment(Integer ACol, Integer ARow) const {
  for (TCellProperties* p : Chain(ACol, ARow, true))
    if (p && p->Alignment != TMyAlign::alDefault) return p->Alignment;
  // A grid-wide alDefault ends as alLeft, so the callers never have to handle the default value.
  // The word wrap below ends the same way in ww_none.
  return FAlignment == TMyAlign::alDefault ? TMyAlign::alLeft : FAlignment;
}

T_Wordwrap TStringAlignGrid::GetEffectiveWordwrap(Integer ACol, Integer ARow) const {
  for (TCellProperties* p : Chain(ACol, ARow, true))
    if (p && p->Wordwrap != ww_default) return p->Wordwrap;
  return FWordwrap == ww_default ? ww_none : FWordwrap;
}

// The first record with a choice decides: 1 locks the cell and any other value but 0 opens it.
// Whether the grid allows editing at all (goEditing) is not looked at here.
bool TStringAlignGrid::IsCellEditable(Integer ACol, Integer ARow) const {
  for (TCellProperties* p : Chain(ACol, ARow, true))
    if (p && p->Editable != 0) return p->Editable != 1;
  return FEditable;
}

AnsiString TStringAlignGrid::GetEffectiveEditMask(Integer ACol, Integer ARow) const {
  for (TCellProperties* p : Chain(ACol, ARow, false))
    if (p && !p->EditMask.empty()) return p->EditMask;
  return FEditMask;
}

TFont* TStringAlignGrid::GetEffectiveFont(Integer ACol, Integer ARow) const {
  for (TCellProperties* p : Chain(ACol, ARow, true))
    if (p && p->Font()) return p->Font();
  // At the end of the chain fixed cells take the fixed font and the others the grid's. The result
  // is borrowed from its owner and may be shared by many cells, so changing it changes them all.
  return IsFixedCell(ACol, ARow) ? static_cast<TFont*>(FFixedFont.get()) : Font();
}

TBrush* TStringAlignGrid::GetEffectiveBrush(Integer ACol, Integer ARow) const {
  for (TCellProperties* p : Chain(ACol, ARow, true))
    if (p && p->Brush()) return p->Brush();
  return IsFixedCell(ACol, ARow) ? static_cast<TBrush*>(FFixedBrush.get()) : Brush();
}

TColor TStringAlignGrid::GetEffectiveColor(Integer ACol, Integer ARow) const {
  return GetEffectiveBrush(ACol, ARow)->Color();
}

TColor TStringAlignGrid::GetSelectedCellColor(Integer ACol, Integer ARow) const {
  // Only the color of the selected brush is used. Fixed column and fixed row records take no part
  // in selection colors.
  for (TCellProperties* p : Chain(ACol, ARow, false))
    if (p && p->SelectedBrush()) return p->SelectedBrush()->Color();
  return FSelectedCellColor;
}

TColor TStringAlignGrid::GetSelectedFontColor(Integer ACol, Integer ARow) const {
  for (TCellProperties* p : Chain(ACol, ARow, false))
    if (p && p->SelectedFont()) return p->SelectedFont()->Color();
  return FSelectedFontColor;
}

// A control info of kind ckNone does not stop the search, so a column that was asked for its
// control but never given a kind does not hide the control of the row. The result is never null
// once Initialize has run.
TControlInfo* TStringAlignGrid::GetEffectiveControl(Integer ACol, Integer ARow) const {
  for (TCellProperties* p : Chain(ACol, ARow, false))
    if (p && p->ControlInfo() && p->ControlInfo()->Kind() != ckNone) return p->ControlInfo();
  return FDefaultControl.get();
}

TGridStrings* TStringAlignGrid::GetEffectivePickList(Integer ACol, Integer ARow) const {
  TControlInfo* c = GetEffectiveControl(ACol, ARow);
  return c->Kind() == ckPickList ? c->Items() : nullptr;
}

AnsiString TStringAlignGrid::GetEditMask(Integer ACol, Integer ARow) {
  // The editor accepts nothing but the space in a check cell, so a mask inherited from the column
  // or the grid is kept away from it.
  if (IsCheckCell(ACol, ARow)) return AnsiString();
  return GetEffectiveEditMask(ACol, ARow);
}

// ---- cell controls and texts --------------------------------------------------------------------------------
void TStringAlignGrid::SetCellControl(Integer ACol, Integer ARow, TCellControlKind Kind, const AnsiString& Text,
                                      bool ListOnly) {
  // A negative index widens the target: (2, -1) sets column 2, (-1, 3) sets row 3, and (-1, -1)
  // does nothing.
  TControlInfo* info = nullptr;
  if (ACol >= 0 && ARow >= 0) info = CellControl(ACol, ARow);
  else if (ARow < 0 && ACol >= 0) info = ColControl(ACol);
  else if (ACol < 0 && ARow >= 0) info = RowControl(ARow);
  if (!info) return;
  // The setters used below ignore values that do not fit the kind, so the kind has to be in place
  // first.
  info->SetKind(Kind);
  switch (Kind) {
    case ckCheckBox: {
      // The text gives both values around the first semicolon: "Y;N" makes "Y" checked and "N"
      // unchecked, and "a;b;c" gives "a" and "b;c". Without a semicolon both values are empty.
      const std::size_t at = Text.find(';');
      info->SetCheckedValue(at == AnsiString::npos ? AnsiString() : Text.substr(0, at));
      info->SetUncheckedValue(at == AnsiString::npos ? AnsiString() : Text.substr(at + 1));
      break;
    }
    case ckPickList: {
      TStringList lines;
      lines.SetText(Text);
      info->SetItems(&lines);
      // Set after SetItems, because copying a plain list puts ListOnly back to false.
      info->Items()->ListOnly = ListOnly;
      break;
    }
    case ckText: info->SetText(Text); break;
    default: break;
  }
}

// A check cell shows one of just two texts: whatever differs from the checked value reads as the
// unchecked one. With the values "1" and "0" an empty cell therefore reads "0", although the
// stored text stays empty. Fixed cells always show their stored text.
AnsiString TStringAlignGrid::GetCellDisplayText(Integer ACol, Integer ARow) const {
  const AnsiString text = Cells(ACol, ARow);
  if (IsFixedCell(ACol, ARow)) return text;
  const TControlInfo* c = GetEffectiveControl(ACol, ARow);
  if (c->Kind() != ckCheckBox) return text;
  return text == c->CheckedValue() ? c->CheckedValue() : c->UncheckedValue();
}

void TStringAlignGrid::SetCellText(Integer ACol, Integer ARow, const AnsiString& Text) { SetCells(ACol, ARow, Text); }

// Answers from the control alone and does not ask whether the cell is fixed; DrawCell makes that
// test itself.
bool TStringAlignGrid::IsCheckCell(Integer ACol, Integer ARow) const {
  return GetEffectiveControl(ACol, ARow)->Kind() == ckCheckBox;
}

void TStringAlignGrid::DoEditButtonClick() {
  if (OnEditButtonClick) OnEditButtonClick(this);
}

void TStringAlignGrid::DoComboBoxClick() {
  if (OnComboBoxClick) OnComboBoxClick(this);
}

void TStringAlignGrid::DoCalcCellColors(Integer ACol, Integer ARow, const TRect& Rect, TGridDrawState State,
                                        TFont* Font, TBrush* Brush) {
  if (OnCalcCellColors) OnCalcCellColors(this, ACol, ARow, Rect, State, Font, Brush);
}

// ---- rows and columns -------------------------------------------------------------------------------------
namespace {

// A list that ends before the place needs no new slot, since missing entries already mean nothing
// set. Growing it here would only add empty ones.
template <class V>
void InsertAt(V& list, Integer at) {
  if (at >= 0 && at <= static_cast<Integer>(list.size()) && at < static_cast<Integer>(list.size()))
    list.insert(list.begin() + at, typename V::value_type());
}

template <class V>
void RemoveAt(V& list, Integer at) {
  if (at >= 0 && at < static_cast<Integer>(list.size())) list.erase(list.begin() + at);
}

// Moves the entry at from to to, as the grid moves its texts.
template <class V>
void MoveEntry(V& list, Integer from, Integer to) {
  const Integer need = std::max(from, to) + 1;
  if (static_cast<Integer>(list.size()) < need) {
    if (from >= static_cast<Integer>(list.size())) return;  // nothing to move, nothing shifts into view
    // The list is filled up to the target so that the insertion below stays in range. Moving 1 to
    // 5 in [a, b, c] first gives six slots, then erases b and inserts it as the last: [a, c, -, -,
    // -, b].
    list.resize(static_cast<std::size_t>(need));
  }
  auto entry = std::move(list[static_cast<std::size_t>(from)]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + to, std::move(entry));
}

// The index a remembered position takes when the entry at from moves to to.
Integer FollowMove(Integer index, Integer from, Integer to) {
  // Negative stands for no cell and stays so. When 2 moves to 5, index 2 becomes 5, index 4
  // becomes 3 and index 6 stays; when 5 moves to 2, index 3 becomes 4.
  if (index < 0) return index;
  if (index == from) return to;
  if (from < to && index > from && index <= to) return index - 1;
  if (to < from && index >= to && index < from) return index + 1;
  return index;
}

}  // namespace

// Null until the editor has been created, or when it is of another type, so each caller tests the
// result.
TNewInplaceEdit* TStringAlignGrid::Editor() const { return dynamic_cast<TNewInplaceEdit*>(InplaceEditor()); }

void TStringAlignGrid::InsertRow(Integer ARow) {
  // A place inside the fixed rows is moved to the first free row. A place at or behind the end
  // appends, since then neither the lists nor the exchanges below have anything to shift.
  ARow = std::max(ARow, FixedRows());
  // The editor lies over a row that is about to shift, so it is hidden during the work and shown
  // again when the current cell has been moved.
  const bool hide = InplaceEditor() && InplaceEditor()->Visible() && Row() >= ARow;
  if (hide) HideEditor();
  SetRowCount(RowCount() + 1);
  // Records and hints shift by one insertion each, while the texts can only be exchanged row by
  // row further down. All of them have to end in the same place, or formats and hints would part
  // from their texts.
  InsertAt(FRowProps, ARow);
  for (auto& col : FCellProps) InsertAt(col, ARow);
  for (auto& col : FHints) InsertAt(col, ARow);
  const Integer last = RowCount() - 1;
  for (Integer c = 0; c < ColCount(); ++c) {
    SetCells(c, last, AnsiString());
    SetObjects(c, last, nullptr);
  }
  // The emptied last row is carried up by exchanges: with rows 0 to 5 after the growth and ARow 2,
  // the pairs 5-4, 4-3 and 3-2 leave the empty row at 2 and the others one lower.
  for (Integer r = last; r > ARow; --r) ExchangeRowData(r, r - 1);
  // The current cell moves down with its row, so the user stays on the same data.
  if (Row() >= ARow && Row() + 1 < RowCount()) MoveColRow(Col(), Row() + 1, true, false);
  if (hide) ShowEditor();
  Invalidate();
}

// The mirror of InsertRow. The cell records and hints are stored by column, so one insertion in
// the outer list moves a whole column of them.
void TStringAlignGrid::InsertCol(Integer ACol) {
  ACol = std::max(ACol, FixedCols());
  const bool hide = InplaceEditor() && InplaceEditor()->Visible() && Col() >= ACol;
  if (hide) HideEditor();
  SetColCount(ColCount() + 1);
  InsertAt(FColProps, ACol);
  InsertAt(FCellProps, ACol);
  InsertAt(FHints, ACol);
  const Integer last = ColCount() - 1;
  for (Integer r = 0; r < RowCount(); ++r) {
    SetCells(last, r, AnsiString());
    SetObjects(last, r, nullptr);
  }
  for (Integer c = last; c > ACol; --c) ExchangeColData(c, c - 1);
  if (Col() >= ACol && Col() + 1 < ColCount()) MoveColRow(Col() + 1, Row(), true, false);
  if (hide) ShowEditor();
  Invalidate();
}

void TStringAlignGrid::RemoveRow(Integer ARow) {
  // Fixed rows and rows outside the grid are left alone.
  if (ARow < FixedRows() || ARow >= RowCount()) return;
  if (InplaceEditor() && InplaceEditor()->Visible() && Row() >= ARow) HideEditor();
  RemoveAt(FRowProps, ARow);
  for (auto& col : FCellProps) RemoveAt(col, ARow);
  for (auto& col : FHints) RemoveAt(col, ARow);
  // The exchanges carry the removed row down to the end, where its texts and objects are cleared
  // before the count shrinks.
  for (Integer r = ARow; r < RowCount() - 1; ++r) ExchangeRowData(r, r + 1);
  const Integer last = RowCount() - 1;
  for (Integer c = 0; c < ColCount(); ++c) {
    SetCells(c, last, AnsiString());
    SetObjects(c, last, nullptr);
  }
  // The last free row is emptied but not taken away, as a grid needs at least one row besides its
  // fixed ones: with one fixed row the count stops at 2.
  if (RowCount() != FixedRows() + 1) SetRowCount(RowCount() - 1);
  if (ARow < Row()) MoveColRow(Col(), Row() - 1, true, false);
  ShowEditor();
  Invalidate();
}

// The base moves only what it knows, so the records and hints are moved by the same two indexes
// here. Each column of cell records has its own list and is moved separately.
void TStringAlignGrid::RowMoved(Integer FromIndex, Integer ToIndex) {
  MoveEntry(FRowProps, FromIndex, ToIndex);
  for (auto& col : FCellProps) MoveEntry(col, FromIndex, ToIndex);
  for (auto& col : FHints) MoveEntry(col, FromIndex, ToIndex);
  TStringGrid::RowMoved(FromIndex, ToIndex);
  // The edited cell follows its row.
  if (TNewInplaceEdit* e = Editor()) e->EditRow = FollowMove(e->EditRow, FromIndex, ToIndex);
}

// As in RowMoved, but the outer lists are indexed by column, so each table needs only a single
// move.
void TStringAlignGrid::ColumnMoved(Integer FromIndex, Integer ToIndex) {
  MoveEntry(FColProps, FromIndex, ToIndex);
  MoveEntry(FCellProps, FromIndex, ToIndex);
  MoveEntry(FHints, FromIndex, ToIndex);
  TStringGrid::ColumnMoved(FromIndex, ToIndex);
  if (TNewInplaceEdit* e = Editor()) e->EditCol = FollowMove(e->EditCol, FromIndex, ToIndex);
}

// ---- form-file properties ---------------------------------------------------------------------------------
namespace {

// A 16-bit index of the record lists.
Integer ReadIndex16(TReader* r) { return static_cast<Word>(r->ReadInteger()); }

}  // namespace

// Each entry is column, row and the tagged record, column by column. Records beyond the present
// size of the grid and records that set nothing are left out.
void TStringAlignGrid::WritePropTable(TWriter* w) const {
  w->WriteListBegin();
  for (Integer c = 0; c < ColCount(); ++c)
    for (Integer r = 0; r < RowCount(); ++r)
      if (TCellProperties* p = CellProps(c, r); p && !p->IsEmpty()) {
        w->WriteInteger(c);
        w->WriteInteger(r);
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
    std::unique_ptr<TCellProperties> p(NewProps());
    // The record is read in full before its place is tested, because an entry can only be skipped
    // by reading it.
    p->ReadData(r, this);
    if (c >= ColCount() || row >= RowCount()) continue;
    if (c >= static_cast<Integer>(FCellProps.size())) FCellProps.resize(static_cast<std::size_t>(c) + 1);
    auto& col = FCellProps[static_cast<std::size_t>(c)];
    if (row >= static_cast<Integer>(col.size())) col.resize(static_cast<std::size_t>(row) + 1);
    col[static_cast<std::size_t>(row)] = std::move(p);
  }
  r->ReadListEnd();
}

// Count is the number of columns or rows of the grid, so records left over from a larger grid are
// not saved.
void TStringAlignGrid::WritePropStore(TWriter* w, const Store& s, Integer count) const {
  w->WriteListBegin();
  for (Integer i = 0; i < count; ++i)
    if (TCellProperties* p = Get(s, i); p && !p->IsEmpty()) {
      w->WriteInteger(i);
      p->WriteData(w);
    }
  w->WriteListEnd();
}

void TStringAlignGrid::ReadPropStore(TReader* r, Store& s) {
  const Integer limit = StoreLimit(&s);
  r->ReadListBegin();
  while (!r->EndOfList()) {
    const Integer i = ReadIndex16(r);
    std::unique_ptr<TCellProperties> p(NewProps());
    p->ReadData(r, this);
    if (i >= limit) continue;
    if (i >= static_cast<Integer>(s.size())) s.resize(static_cast<std::size_t>(i) + 1);
    s[static_cast<std::size_t>(i)] = std::move(p);
  }
  r->ReadListEnd();
}

// Runs over the hints that exist instead of over the grid. An own empty hint is written too, since
// it hides the grid's Hint and would otherwise be lost.
void TStringAlignGrid::WriteHints(TWriter* w) const {
  w->WriteListBegin();
  for (Integer c = 0; c < static_cast<Integer>(FHints.size()); ++c)
    for (Integer r = 0; r < static_cast<Integer>(FHints[static_cast<std::size_t>(c)].size()); ++r)
      if (HasCellHint(c, r)) {
        w->WriteInteger(c);
        w->WriteInteger(r);
        w->WriteString(*FHints[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)]);
      }
  w->WriteListEnd();
}

void TStringAlignGrid::ReadHints(TReader* r) {
  r->ReadListBegin();
  while (!r->EndOfList()) {
    const Integer c = r->ReadInteger();
    const Integer row = r->ReadInteger();
    const AnsiString text = r->ReadString();
    if (c < 0 || row < 0 || c >= ColCount() || row >= RowCount()) continue;
    SetHintCell(c, row, text);
  }
  r->ReadListEnd();
  // Set even when the list was empty or fully skipped, so a form that had the property keeps it
  // when it is saved again.
  FHintsPresent = true;
}

// Stores the displayed text, so a check cell is saved with one of its two values whatever its
// stored text is. Empty texts are left out and Loaded fills them in.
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

// The texts only wait in FStoredCells; Loaded puts them into the grid when the whole form has been
// read. Entries outside the size the grid has at this point are dropped.
void TStringAlignGrid::ReadCellsProp(TReader* r) {
  if (!FStoredCells) FStoredCells = std::make_unique<TextTable>();
  r->ReadListBegin();
  while (!r->EndOfList()) {
    const Integer c = r->ReadInteger();
    const Integer row = r->ReadInteger();
    const AnsiString text = r->ReadString();
    if (c < 0 || row < 0 || c >= ColCount() || row >= RowCount()) continue;
    auto& table = *FStoredCells;
    if (c >= static_cast<Integer>(table.size())) table.resize(static_cast<std::size_t>(c) + 1);
    auto& col = table[static_cast<std::size_t>(c)];
    if (row >= static_cast<Integer>(col.size())) col.resize(static_cast<std::size_t>(row) + 1);
    col[static_cast<std::size_t>(row)] = std::make_unique<AnsiString>(text);
  }
  r->ReadListEnd();
  FStoredCellsPresent = true;
}

namespace {

// The records of an older binary property: fixed-size records until the data ends.
template <class F>
void ForEachRecord(TStream* s, Longint size, F&& each) {
  // Room for the longest record, so size must not exceed 5. A last record that is cut short ends
  // the loop and is dropped.
  Byte rec[5];
  while (s->Read(rec, size) == size) each(rec);
}

// The low byte comes first whatever the machine's own order: the bytes 0x2C and 0x01 give 44 + 256
// = 300.
Integer Le16(const Byte* p) { return p[0] | (p[1] << 8); }

}  // namespace

// Each record names a cell (column, row) or an index of the store, then one value byte.
void TStringAlignGrid::ReadBinaryRecords(TStream* s, bool cell, Store* store,
                                         const std::function<void(TCellProperties&, Byte)>& apply) {
  // A cell record takes 2 + 2 + 1 = 5 bytes, an index record 2 + 1 = 3. The place is held against
  // the grid before Need is called, so a record from outside cannot make a store grow. For cells
  // store is null and is not used.
  ForEachRecord(s, cell ? 5 : 3, [&](const Byte* rec) {
    if (cell) {
      const Integer c = Le16(rec), r = Le16(rec + 2);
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
  // The older byte has 0 for no and 1 for yes; adding 1 turns it into the 1 and 2 that Editable
  // uses, where 0 is kept for not set.
  ReadBinaryRecords(s, cell, store, [](TCellProperties& p, Byte v) { p.Editable = static_cast<Byte>(v + 1); });
}

// Tells the stores apart by their address: the two column stores are bounded by the column count,
// the row stores by the row count.
Integer TStringAlignGrid::StoreLimit(const Store* store) const {
  return (store == &FColProps || store == &FFixedColProps) ? ColCount() : RowCount();
}

// A list of a cell (column, row) or an index, each followed by a group that the own font
// or brush of that record takes.
void TStringAlignGrid::ReadGroupList(TReader* r, bool cell, Store* store, bool fonts) {
  r->ReadListBegin();
  while (!r->EndOfList()) {
    const Integer c = ReadIndex16(r);
    const Integer row = cell ? ReadIndex16(r) : 0;
    // The group is read before the range test so that the list goes on at the right place, and the
    // unique_ptr frees it also when the entry is skipped.
    std::unique_ptr<TGraphicsObject> group(fonts ? static_cast<TGraphicsObject*>(ReadCellFont(r))
                                                 : static_cast<TGraphicsObject*>(ReadCellBrush(r)));
    if (cell ? (c >= ColCount() || row >= RowCount()) : c >= StoreLimit(store)) continue;
    TCellProperties& p = cell ? Need(FCellProps, c, row) : Need(*store, c);
    // The own font is created from the grid's and then wholly overwritten. The record takes a copy
    // and the group read here is freed.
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
    const Integer c = r->ReadInteger();
    const Integer row = cell ? r->ReadInteger() : 0;
    const auto color = static_cast<TColor>(r->ReadInteger());
    // These indexes are full integers and may be negative, unlike the 16-bit ones of the font and
    // brush lists, so they need this extra test before Need, which would throw.
    if (c < 0 || row < 0) continue;
    if (cell ? (c >= ColCount() || row >= RowCount()) : c >= StoreLimit(store)) continue;
    TCellProperties& p = cell ? Need(FCellProps, c, row) : Need(*store, c);
    if (selected) SetSelectedColorOf(p, color);
    else OwnBrush(p)->SetColor(color);
  }
  r->ReadListEnd();
}

// Serves reading and writing alike: the filer picks a reader by the stored name, and on saving it
// calls the writers whose last argument is true. The names are part of the form-file format, so
// renaming one cuts off the forms already saved.
void TStringAlignGrid::DefineProperties(TFiler* filer) {
  TStringGrid::DefineProperties(filer);
  filer->DefineProperty(
      "HintCell", [this](TReader* r) { ReadHints(r); }, [this](TWriter* w) { WriteHints(w); }, FHintsPresent);
  // The texts are kept when the grid has any to keep, not only when it was read with them.
  bool anyText = FStoredCellsPresent;
  for (Integer c = 0; !anyText && c < ColCount(); ++c)
    for (Integer r = 0; !anyText && r < RowCount(); ++r) anyText = !GetCellDisplayText(c, r).empty();
  filer->DefineProperty(
      "Cells", [this](TReader* r) { ReadCellsProp(r); }, [this](TWriter* w) { WriteCellsProp(w); }, anyText);
  // The record lists are written each time, even when they are empty.
  filer->DefineProperty(
      "PropCell", [this](TReader* r) { ReadPropTable(r); }, [this](TWriter* w) { WritePropTable(w); }, true);
  const std::pair<const char*, Store*> stores[] = {
      {"PropCol", &FColProps}, {"PropRow", &FRowProps}, {"PropFixedCol", &FFixedColProps}, {"PropFixedRow", &FFixedRowProps}};
  for (const auto& [name, store] : stores) {
    // A plain local copy, because a structured binding cannot be captured by a lambda before
    // C++20, and each reader and writer has to keep its own store.
    Store* s = store;
    const Integer count = (s == &FColProps || s == &FFixedColProps) ? ColCount() : RowCount();
    filer->DefineProperty(
        name, [this, s](TReader* r) { ReadPropStore(r, *s); },
        [this, s, count](TWriter* w) { WritePropStore(w, *s, count); }, true);
  }
  // The older layouts: read, never written.
  const auto binary = [&](const char* name, auto read) { filer->DefineBinaryProperty(name, read, nullptr, false); };
  // The binary readers get a store for columns and rows and null for cells, in agreement with the
  // cell flag they are given.
  binary("AlignCell", [this](TStream* s) { ReadBinaryAlign(s, true, nullptr); });
  binary("AlignCol", [this](TStream* s) { ReadBinaryAlign(s, false, &FColProps); });
  binary("FixedAlignCol", [this](TStream* s) { ReadBinaryAlign(s, false, &FFixedColProps); });
  binary("AlignRow", [this](TStream* s) { ReadBinaryAlign(s, false, &FRowProps); });
  binary("FixedAlignRow", [this](TStream* s) { ReadBinaryAlign(s, false, &FFixedRowProps); });
  binary("EditCell", [this](TStream* s) { ReadBinaryEdit(s, true, nullptr); });
  binary("EditCol", [this](TStream* s) { ReadBinaryEdit(s, false, &FColProps); });
  binary("EditRow", [this](TStream* s) { ReadBinaryEdit(s, false, &FRowProps); });
  const auto list = [&](const char* name, auto read) { filer->DefineProperty(name, read, nullptr, false); };
  // The names are put together from a prefix and these suffixes, as in "Font" + "FixedCol", so the
  // font, brush and color lists share one table of stores.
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
  // An older color becomes the color of the record's own brush, so it is saved again as part of
  // the brush.
  list("ColorCell", [this](TReader* r) { ReadColorList(r, true, nullptr, false); });
  for (const auto& [suffix, store] : lists) {
    Store* s = store;
    filer->DefineProperty(AnsiString("Color") + suffix, [this, s](TReader* r) { ReadColorList(r, false, s, false); },
                          nullptr, false);
  }
  list("SelectedColorCell", [this](TReader* r) { ReadColorList(r, true, nullptr, true); });
  // Selected colors exist for ordinary columns and rows only, as GetSelectedCellColor never asks
  // the fixed records.
  list("SelectedColorCol", [this](TReader* r) { ReadColorList(r, false, &FColProps, true); });
  list("SelectedColorRow", [this](TReader* r) { ReadColorList(r, false, &FRowProps, true); });
}

void TStringAlignGrid::Loaded() {
  TStringGrid::Loaded();
  if (FStoredCells) {
    const auto& table = *FStoredCells;
    for (Integer c = 0; c < ColCount(); ++c)
      for (Integer r = 0; r < RowCount(); ++r) {
        const AnsiString* text = nullptr;
        if (c < static_cast<Integer>(table.size()) && r < static_cast<Integer>(table[static_cast<std::size_t>(c)].size()))
          text = table[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)].get();
        // Each cell is set, and one without a stored text is cleared, since the form file leaves
        // empty texts out.
        SetCells(c, r, text ? *text : AnsiString());
      }
    // At design time the stored texts are kept; at run time they have done their work and the
    // memory is released.
    if (!ComponentState().Contains(csDesigning)) FStoredCells.reset();
  }
  // The editor is closed after loading and only noted for reopening, which DoEnter does when the
  // grid gets the focus. A saved selection length of -1 tells WMGridReopenEditor to select the
  // whole text.
  FReopen = Options().Contains(goAlwaysShowEditor);
  if (FReopen && FSelectEditText) FSavedSelLength = -1;
  HideEditor();
}

// ---- hints ------------------------------------------------------------------------------------------------
void TStringAlignGrid::CMHintShow(TMessage& m) {
  auto* info = reinterpret_cast<THintInfo*>(m.LParam);
  // A hint asked for by another control, or with cell hints switched off, is left to the base.
  if (!info || info->HintControl != this || !FShowCellHints) {
    TStringGrid::Dispatch(m);
    return;
  }
  Integer c, r;
  MouseToCell(info->CursorPos.X, info->CursorPos.Y, c, r);
  // The cell is remembered so that MouseMove can take the hint away as soon as the pointer is over
  // another cell.
  FHintCell = {c, r};
  const TRect rect = CellRect(c, r);
  info->HintPos = ClientToScreen({rect.Left, rect.Top});
  AnsiString text = GetHintCell(c, r);
  bool canShow = true;
  // The handler may change the text, refuse the hint or adjust the hint's data. The text is copied
  // into the data after the call, so a text the handler writes there directly is overwritten.
  if (OnShowHintCell) OnShowHintCell(this, c, r, text, canShow, *info);
  info->HintStr = text;
  // Zero lets the hint appear and any other result suppresses it.
  m.Result = canShow ? 0 : 1;
}

void TStringAlignGrid::MouseMove(TShiftState shift, Integer x, Integer y) {
  if (FHintCell.X != -1 || FHintCell.Y != -1) {
    Integer c, r;
    MouseToCell(x, y, c, r);
    if (c != FHintCell.X || r != FHintCell.Y) {
      Application->CancelHint();
      // Forgetting the cell makes the hint be cancelled once, not on each further movement.
      FHintCell = {-1, -1};
    }
  }
  TStringGrid::MouseMove(shift, x, y);
}

// ---- the edit life cycle ---------------------------------------------------------------------------------
TInplaceEdit* TStringAlignGrid::CreateEditor() {
  auto* editor = new TNewInplaceEdit(this);
  // -1 marks an editor that is tied to no cell yet; UpdateContents gives it the current one.
  editor->EditCol = editor->EditRow = -1;
  return editor;
}

bool TStringAlignGrid::CanEditShow() {
  // With the editor always shown, the mode flag has to be on before the base is asked.
  if (Options().Contains(goAlwaysShowEditor) && !EditorMode()) SetEditorModeFlag(true);
  bool result = TStringGrid::CanEditShow();
  TNewInplaceEdit* e = Editor();
  // The editor still belongs to another cell than the current one, so the user has moved away from
  // an open edit. The end of that edit is posted and not sent, so validation and OnAfterEdit run
  // when the move is over, and they get the old cell's position.
  if (e && e->EditCol >= 0 && e->EditRow >= 0 && (e->EditCol != Col() || e->EditRow != Row())) {
    PostMessage(Handle(), WM_GRIDENDEDITONMOVE, static_cast<WPARAM>(e->EditCol), e->EditRow);
    e->Started = false;
  }
  if (!ComponentState().Contains(csDesigning)) result = result && IsCellEditable(Col(), Row());
  if (result) {
    if (e && !e->Started) {
      // Marked before the message goes out, so an OnBeforeEdit handler that makes the grid ask
      // again does not start the same edit twice.
      e->Started = true;
      SendMessage(Handle(), WM_GRIDBEFOREEDIT, static_cast<WPARAM>(Col()), Row());
      // Taken after OnBeforeEdit has run: a text that the handler puts into the cell is the one
      // Esc brings back.
      e->SavedText = GetCellDisplayText(Col(), Row());
    }
    if (e && !FSelectEditText) e->Deselect();
    PostMessage(Handle(), WM_GRIDFLUSH, static_cast<WPARAM>(Col()), Row());
  } else {
    // Where no editing is allowed the editor is cut loose from its cell, so the next move does not
    // report the end of an edit that never began.
    if (e) e->EditCol = e->EditRow = -1;
    SetEditorModeFlag(false);
    if (InplaceEditor() && InplaceEditor()->Visible()) HideEditor();
  }
  return result;
}

void TStringAlignGrid::WMGridBeforeEdit(TMessage& m) {
  const auto c = static_cast<Integer>(m.WParam);
  const auto r = static_cast<Integer>(m.LParam);
  if (c >= 0 && r >= 0 && OnBeforeEdit) OnBeforeEdit(this, c, r);
  // Set after the handler has run. The end handlers clear it again, and DoExit and WMGridEndEdit
  // read it to learn whether an edit is still open.
  FInEdit = true;
}

void TStringAlignGrid::ShowEditorEditing() {
  ShowEditor();
  // ShowEditor starts no new edit when the editor counts as started already, so the flag is set
  // here in each case.
  FInEdit = true;
}

// Used when OnValidateEdit refuses a value: the current cell goes back and the editor opens again.
// FInEdit, which this leaves true, is how the callers notice the refusal.
void TStringAlignGrid::ReturnToCell(Integer ACol, Integer ARow) {
  if (ACol != Col() || ARow != Row()) MoveColRow(ACol, ARow, true, true);
  ShowEditorEditing();
}

void TStringAlignGrid::WMGridEndEdit(TMessage& m) {
  const auto c = static_cast<Integer>(m.WParam);
  const auto r = static_cast<Integer>(m.LParam);
  FInEdit = false;
  // The next time the editor shows, CanEditShow begins a new edit with its own OnBeforeEdit and
  // saved text.
  if (TNewInplaceEdit* e = Editor()) e->Started = false;
  // Both bounds are tested, because rows or columns may have changed since the message was made.
  const bool valid = c >= 0 && r >= 0 && c < ColCount() && r < RowCount();
  if (valid) {
    // The editor's text goes into the cell before validation, so the handler finds the new value
    // in the grid.
    if (TNewInplaceEdit* e = Editor(); e && e->Text() != GetCellDisplayText(c, r)) SetEditText(c, r, e->Text());
    bool ok = true;
    if (OnValidateEdit) OnValidateEdit(this, c, r, ok);
    if (!ok) {
      ReturnToCell(c, r);
    } else if (OnAfterEdit) {
      OnAfterEdit(this, c, r);
    }
  }
  // A refused value has set FInEdit again through ReturnToCell, which keeps the editor from moving
  // on to the next cell.
  if (FAutoEditNextCell && !FInEdit && valid) {
    Integer nc = Col(), nr = Row();
    if (FindNextEditableCell(nc, nr)) {
      // This edit has just ended. With the editor cut loose, CanEditShow does not report an end of
      // it a second time when the current cell changes.
      if (TNewInplaceEdit* e = Editor()) e->EditCol = e->EditRow = -1;
      MoveColRow(nc, nr, true, true);
      // Cleared once more, since the move may have shown the editor and so tied it to the new cell
      // already.
      if (TNewInplaceEdit* e = Editor()) e->EditCol = e->EditRow = -1;
      ShowEditorEditing();
    }
  }
}

// Ends the edit of the cell in the message, not that of the current cell, as the grid has usually
// moved on by now. A refusal brings the user back to the old cell.
void TStringAlignGrid::WMGridEndEditOnMove(TMessage& m) {
  const auto c = static_cast<Integer>(m.WParam);
  const auto r = static_cast<Integer>(m.LParam);
  FInEdit = false;
  if (TNewInplaceEdit* e = Editor()) e->Started = false;
  if (c < 0 || r < 0) return;
  bool ok = true;
  if (OnValidateEdit) OnValidateEdit(this, c, r, ok);
  if (!ok) {
    ReturnToCell(c, r);
    return;
  }
  if (OnAfterEdit) OnAfterEdit(this, c, r);
  // The edit goes on only where the editor still is: an edit begun on another cell
  // meanwhile keeps its own start (its OnBeforeEdit and the text Esc restores).
  if (TNewInplaceEdit* e = Editor(); e && e->EditCol == c && e->EditRow == r) e->Started = true;
}

// Only reports the cancel: the old text was already put back into the editor by its KeyPress
// before this message was posted.
void TStringAlignGrid::WMGridCancelEdit(TMessage& m) {
  const auto c = static_cast<Integer>(m.WParam);
  const auto r = static_cast<Integer>(m.LParam);
  FInEdit = false;
  if (TNewInplaceEdit* e = Editor()) e->Started = false;
  if (c >= 0 && r >= 0 && OnCancelEdit) OnCancelEdit(this, c, r);
}

void TStringAlignGrid::WMGridReopenEditor(TMessage&) {
  ShowEditor();
  if (TNewInplaceEdit* e = Editor()) {
    // A negative length, as Loaded leaves it, means the whole text; otherwise the selection that
    // DoExit saved comes back.
    if (FSavedSelLength < 0) e->SelectAll();
    else {
      e->SetSelStart(FSavedSelStart);
      e->SetSelLength(FSavedSelLength);
    }
  }
}

// Calls the handler directly instead of posting, because DoExit needs the verdict at once. FInEdit
// is cleared first, so when it is true afterwards the value was refused.
void TStringAlignGrid::EndEditOnLeave() {
  FInEdit = false;
  if (InplaceEditor() && InplaceEditor()->Visible()) {
    HideEditor();
    TMessage m{WM_GRIDENDEDITONMOVE, static_cast<WPARAM>(Col()), Row(), 0};
    WMGridEndEditOnMove(m);
  }
}

void TStringAlignGrid::DoExit() {
  bool refused = false;
  if (InplaceEditor() && EditorMode()) {
    FReopen = true;
    // The selection is read before EndEditOnLeave hides the editor.
    FSavedSelStart = InplaceEditor()->SelStart();
    FSavedSelLength = InplaceEditor()->SelLength();
    EndEditOnLeave();
    refused = FInEdit;
  }
  if (refused) {
    // The value was refused: the grid keeps the focus and the editor stays open.
    if (CanFocus()) SetFocus();
    if (!InplaceEditor() || !InplaceEditor()->Visible()) ShowEditorEditing();
    return;
  }
  // Reached only when the value was accepted or no edit was open, so the exit event of the base
  // does not run for a grid that keeps the focus.
  TStringGrid::DoExit();
  SetEditorModeFlag(false);
}

void TStringAlignGrid::DoEnter() {
  TStringGrid::DoEnter();
  // Posted, so the editor opens when the change of focus is complete.
  if (FReopen && Options().Contains(goAlwaysShowEditor)) PostMessage(Handle(), WM_GRIDREOPENEDITOR, 0, 0);
}

void TStringAlignGrid::TopLeftChanged() {
  TStringGrid::TopLeftChanged();
  if (EditorMode()) PostMessage(Handle(), WM_GRIDFLUSH, static_cast<WPARAM>(Col()), Row());
}

void TStringAlignGrid::RefreshEditorSavedText() {
  if (TNewInplaceEdit* e = Editor()) e->SavedText = GetCellDisplayText(e->EditCol, e->EditRow);
}

void TStringAlignGrid::ColWidthsChanged() {
  TStringGrid::ColWidthsChanged();
  if (OnColWidthsChanged) OnColWidthsChanged(this);
}

void TStringAlignGrid::RowHeightsChanged() {
  TStringGrid::RowHeightsChanged();
  if (OnRowHeightsChanged) OnRowHeightsChanged(this);
}

// ---- drawing ----------------------------------------------------------------------------------------------
void TStringAlignGrid::DrawCell(Integer ACol, Integer ARow, TRect ARect, TGridDrawState AState) {
  // The steps below work on this copy and shrink or widen it: a cell button takes its 16 pixels
  // off first, so the background and the text leave the button alone.
  TRect rect = ARect;
  if (DefaultDrawing()) DrawCellControl(ACol, ARow, AState, rect);
  DrawCellBackground(ACol, ARow, AState, rect);
  if (DefaultDrawing() && !IsFixedCell(ACol, ARow) && IsCheckCell(ACol, ARow)) {
    DrawCheckCell(ACol, ARow, rect);
    // A check cell is finished here, and OnDrawCell is not raised for it.
    return;
  }
  DrawCellText(ACol, ARow, AState, rect);
  // The handler gets the rectangle as the steps left it, that is without a button's 16 pixels and,
  // with default drawing, inside the text margin of 2.
  if (OnDrawCell) OnDrawCell(this, ACol, ARow, rect, AState);
}

void TStringAlignGrid::DrawCellControl(Integer ACol, Integer ARow, TGridDrawState State, TRect& Rect) {
  // Buttons show only in the selected or focused cell, and only where the grid can be edited cell
  // by cell.
  if (!State.Contains(gdSelected) && !State.Contains(gdFocused)) return;
  if (!Options().Contains(goEditing) || Options().Contains(goRowSelect)) return;
  switch (GetEffectiveControl(ACol, ARow)->Kind()) {
    case ckEditButton: DrawEllipsisButton(ACol, ARow, State, Rect); break;
    case ckPickList: DrawComboButton(ACol, ARow, State, Rect); break;
    default: break;
  }
}

namespace {

// The face of a cell button: filled, framed twice.
TRect DrawButtonFace(TCanvas* c, const TRect& cell) {
  // The button takes the rightmost 16 pixels: a cell from 0 to 100 gets its button from 84 to 100.
  // The callers take the same 16 off the cell, so the two figures belong together.
  TRect b = Rect(cell.Right - 16, cell.Top, cell.Right, cell.Bottom);
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(clBtnFace);
  c->FillRect(b);
  // Frame3D shrinks the rectangle it is given, so the frames work on a copy and the caller gets
  // the whole face.
  TRect f = b;
  Frame3D(c, f, cl3DLight, cl3DDkShadow, 1);
  Frame3D(c, f, clBtnHighlight, clBtnShadow, 1);
  return b;
}

void FillTriangle(TCanvas* c, TColor color, std::vector<TPoint> points) {
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(color);
  // The pen takes the fill color as well, otherwise the outline would keep whatever color was
  // drawn last.
  c->Pen()->SetColor(color);
  c->Pen()->SetWidth(1);
  c->Polygon(points);
}

}  // namespace

void TStringAlignGrid::DrawComboButton(Integer ACol, Integer ARow, TGridDrawState State, TRect& Rect) {
  TCanvas* c = Canvas();
  DrawButtonFace(c, Rect);
  const Integer x0 = Rect.Right - 8;
  const Integer y0 = Rect.Top + (Rect.Bottom - Rect.Top) / 2;
  // For a cell with right edge 100, top 0 and bottom 20, x0 is 92 and y0 is 10, which puts the
  // corners at (88, 8), (94, 8) and (91, 11).
  const std::vector<TPoint> arrow = {{x0 - 4, y0 - 2}, {x0 + 2, y0 - 2}, {x0 - 1, y0 + 1}};
  if (Enabled() && IsCellEditable(ACol, ARow)) {
    FillTriangle(c, clBtnText, arrow);
  } else {
    // In a disabled button a light copy, two to the right and one down, lies under the darker
    // arrow and gives it an engraved look. It must be drawn first.
    std::vector<TPoint> shadow = arrow;
    for (TPoint& p : shadow) {
      p.X += 2;
      p.Y += 1;
    }
    FillTriangle(c, clBtnHighlight, shadow);
    FillTriangle(c, clBtnShadow, arrow);
  }
  Rect.Right -= 16;
}

// The ellipsis keeps its three black dots in every state (a disabled button shows no arrow).
void TStringAlignGrid::DrawEllipsisButton(Integer ACol, Integer ARow, TGridDrawState State, TRect& Rect) {
  TCanvas* c = Canvas();
  const TRect b = DrawButtonFace(c, Rect);
  Integer offset = (Rect.Bottom - Rect.Top) / 2 - 2;
  // In a cell only a few pixels high the offset would reach zero or less; 1 keeps the dots below
  // the upper edge.
  if (offset <= 0) offset = 1;
  const Integer y = Rect.Top + offset;
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(clBlack);
  // Three squares of 2 by 2 pixels, starting 3, 7 and 11 pixels into the face.
  for (Integer dx : {3, 7, 11}) c->FillRect(::Rect(b.Left + dx, y, b.Left + dx + 2, y + 2));
  Rect.Right -= 16;
}

void TStringAlignGrid::DrawCellBackground(Integer ACol, Integer ARow, TGridDrawState State, TRect& Rect) {
  TCanvas* c = Canvas();
  // Font and brush are settled in steps, each overriding the one before: the effective values, the
  // selection colors, and last what OnCalcCellColors does to the canvas.
  c->Font()->Assign(GetEffectiveFont(ACol, ARow));
  c->Brush()->Assign(GetEffectiveBrush(ACol, ARow));
  // The focused cell keeps its normal colors unless goDrawFocusSelected or goRowSelect is on, so
  // it stands out from the rest of a selected block.
  if (FDrawSelection && State.Contains(gdSelected) &&
      (!State.Contains(gdFocused) || Options().Contains(goDrawFocusSelected) || Options().Contains(goRowSelect))) {
    c->Brush()->SetColor(GetSelectedCellColor(ACol, ARow));
    c->Font()->SetColor(GetSelectedFontColor(ACol, ARow));
  }
  const bool fixed = State.Contains(gdFixed);
  if (!fixed) {
    c->Pen()->SetColor(FGridLineColor);
    c->Pen()->SetWidth(GridLineWidth());
    c->Polyline({{Rect.Left, Rect.Top}, {Rect.Right, Rect.Top}, {Rect.Right, Rect.Bottom}, {Rect.Left, Rect.Bottom},
                 {Rect.Left, Rect.Top}});
  }
  DoCalcCellColors(ACol, ARow, Rect, State, c->Font(), c->Brush());
  // Without default drawing nothing is filled, but the canvas already has the cell's font and
  // brush for an OnDrawCell handler.
  if (!DefaultDrawing()) return;
  c->FillRect(Rect);
  // Where no line separates the cells, the cell takes the line's room: the right side
  // without vertical lines, the bottom without horizontal ones.
  const TGridOptions o = Options();
  if (!o.Contains(fixed ? goFixedVertLine : goVertLine)) Rect.Right += GridLineWidth();
  if (!o.Contains(fixed ? goFixedHorzLine : goHorzLine)) Rect.Bottom += GridLineWidth();
  // The text is drawn without a background of its own, so the fill or the background picture stays
  // visible between the letters.
  c->SetBkMode(TRANSPARENT);
  if (!FBackground->Empty() && !fixed) {
    DrawBackgroundTiles(Rect, State);
    c->Brush()->SetStyle(bsClear);
    if (State.Contains(gdSelected) || State.Contains(gdFocused)) c->Font()->SetColor(clHighlightText);
  }
}

void TStringAlignGrid::DrawBackgroundTiles(const TRect& Rect, TGridDrawState State) {
  TCanvas* c = Canvas();
  const Integer w = FBackground->Width();
  const Integer h = FBackground->Height();
  // An empty picture would make the divisions below divide by zero.
  if (w <= 0 || h <= 0) return;
  const TCopyMode saved = c->CopyMode();
  c->SetCopyMode(State.Contains(gdSelected) ? cmNotSrcCopy : cmSrcCopy);
  // The tiles start at the corner of the client area and not at the cell, so the pattern runs on
  // from cell to cell. The loop includes the last partial tile: a width of 100 with tiles of 40
  // takes tiles 0, 1 and 2.
  for (Integer ty = 0; ty <= ClientHeight() / h; ++ty)
    for (Integer tx = 0; tx <= ClientWidth() / w; ++tx) {
      const TRect tile = ::Rect(tx * w, ty * h, tx * w + w, ty * h + h);
      TRect part;
      if (!IntersectRect(part, tile, Rect)) continue;
      TRect src = part;
      // Moves the visible part into the picture's own coordinates: for a tile at 40 and a part
      // from 50 to 60, the pixels 10 to 20 are copied.
      OffsetRect(src, -tile.Left, -tile.Top);
      c->CopyRect(part, FBackground->Canvas(), src);
    }
  c->SetCopyMode(saved);
}

void TStringAlignGrid::DrawCellText(Integer ACol, Integer ARow, TGridDrawState State, TRect& Rect) {
  if (!DefaultDrawing()) return;
  const TMyAlign align = GetEffectiveAlignment(ACol, ARow);
  const T_Wordwrap wrap = GetEffectiveWordwrap(ACol, ARow);
  AnsiString text = GetCellDisplayText(ACol, ARow);
  const AnsiString mask = GetEffectiveEditMask(ACol, ARow);
  if (!mask.empty()) {
    // A text that fills nothing in looks exactly like the empty mask. It is then shown as blank,
    // so an empty cell does not display the mask's bare separators.
    const AnsiString masked = FormatMaskText(mask, text);
    text = masked != FormatMaskText(mask, AnsiString()) ? masked : AnsiString();
  }
  InflateRect(Rect, -2, -2);
  // Without this flag an ampersand would vanish and underline the next letter.
  unsigned flags = DT_NOPREFIX;
  if (align == TMyAlign::alRight) flags |= DT_RIGHT;
  else if (align == TMyAlign::alCenter) flags |= DT_CENTER;
  if (wrap == ww_wordwrap) flags |= DT_WORDBREAK;
  else if (wrap == ww_ellipsis) flags |= DT_END_ELLIPSIS;
  Canvas()->DrawText(text, Rect, flags);
}

void TStringAlignGrid::DrawCheckCell(Integer ACol, Integer ARow, TRect& Rect) {
  const TControlInfo* info = GetEffectiveControl(ACol, ARow);
  if (info->Kind() != ckCheckBox) return;
  TCanvas* c = Canvas();
  c->Brush()->Assign(GetEffectiveBrush(ACol, ARow));
  c->Brush()->SetStyle(bsClear);
  TBitmap* bmp = GetCellDisplayText(ACol, ARow) == info->CheckedValue() ? FCheckBitmap.get() : FUncheckBitmap.get();
  // Both pictures are placed by the size of the checked one, so the box does not jump when the
  // state changes, even if the two differ in size.
  const Integer cw = FCheckBitmap->Width();
  const Integer ch = FCheckBitmap->Height();
  const Integer x = Rect.Left + (Rect.Width() - cw) / 2 + 2;
  const Integer y = Rect.Top + (Rect.Height() - ch) / 2 + 1;
  c->BrushCopy(::Rect(x, y, x + bmp->Width(), y + bmp->Height()), bmp, ::Rect(0, 0, bmp->Width(), bmp->Height()),
               bmp->TransparentColor());
}

void TStringAlignGrid::Paint() {
  TStringGrid::Paint();
  TCanvas* c = Canvas();
  const TRect cur = CellRect(Col(), Row());
  // A current cell that is scrolled out of view has an empty rectangle, and no line is drawn for
  // it.
  if (cur.Width() > 0) {
    c->Pen()->SetColor(FGridLineColor);
    c->Pen()->SetWidth(GridLineWidth());
    c->Polyline({{cur.Right, cur.Top}, {cur.Right, cur.Bottom}, {cur.Left, cur.Bottom}});
  }
  if (!FBackground->Empty()) {
    // Adds up the fixed cells and those from the first visible one onward to find where the cells
    // end. The picture then fills the strips to the right and below.
    Integer x = 0, y = 0;
    for (Integer i = 0; i < FixedCols(); ++i) x += ColWidths(i) + 1;
    for (Integer i = LeftCol(); i < ColCount(); ++i) x += ColWidths(i) + 1;
    for (Integer i = 0; i < FixedRows(); ++i) y += RowHeights(i) + 1;
    for (Integer i = TopRow(); i < RowCount(); ++i) y += RowHeights(i) + 1;
    if (x < ClientWidth()) DrawBackgroundTiles(::Rect(x + 1, 0, ClientWidth(), y), {});
    if (y < ClientHeight()) DrawBackgroundTiles(::Rect(0, y, ClientWidth(), ClientHeight()), {});
  }
  const TGridOptions o = Options();
  TCustomForm* form = GetParentForm(this);
  // When the selection is not colored, a focus frame has to show where the user is. It is drawn
  // only while the grid itself is the form's active control and no permanent editor or row
  // selection marks the place.
  if (DefaultDrawing() && !ComponentState().Contains(csDesigning) && form && form->ActiveControl() == this &&
      !(o.Contains(goEditing) && o.Contains(goAlwaysShowEditor)) && !o.Contains(goRowSelect) && !FDrawSelection &&
      cur.Width() > 0) {
    const TCellControlKind kind = GetEffectiveControl(Col(), Row())->Kind();
    if ((kind == ckEditButton || kind == ckPickList) && o.Contains(goEditing)) {
      c->DrawFocusRect(cur);
      TRect inner = cur;
      // A second frame leaves the 16 pixels of the button out, so the text part is framed by
      // itself.
      inner.Right -= 16;
      c->DrawFocusRect(inner);
    } else if (kind == ckCheckBox) {
      c->DrawFocusRect(cur);
    }
  }
}

void TStringAlignGrid::AdjustLastCol() {
  if (ColCount() < 1) return;
  Integer s = 0;
  for (Integer i = 0; i < ColCount() - 1; ++i) s += ColWidths(i);
  // The lines count once for each column. Three columns with 50 and 60 before the last, a client
  // width of 200 and lines of 1 leave 200 - 110 - 3 = 87. When the other columns already fill the
  // width, the last one is not touched.
  const Integer l =
      (Options().Contains(goVertLine) || Options().Contains(goFixedVertLine)) ? ColCount() * GridLineWidth() : 0;
  if (s < ClientWidth()) SetColWidths(ColCount() - 1, ClientWidth() - s - l);
}

// ---- navigation ---------------------------------------------------------------------------------------------
void TStringAlignGrid::NextCell(T_nextcell Order, T_lastcell LastCell, Integer& ACol, Integer& ARow) {
  // The sizes are taken before a row or column may be added below. The first word of the order is
  // the direction of the step, the second the change of line at the edge: with four columns, one
  // of them fixed, nc_rightdown goes from (3, 2) to (1, 3). Fixed cells are never visited.
  const Integer cc = ColCount(), rc = RowCount(), fc = FixedCols(), fr = FixedRows();
  bool past = false;
  switch (Order) {
    case nc_rightdown:
      if (++ACol >= cc) ACol = fc, ++ARow;
      past = ARow >= rc;
      break;
    case nc_downright:
      if (++ARow >= rc) ARow = fr, ++ACol;
      past = ACol >= cc;
      break;
    case nc_leftdown:
      if (--ACol < fc) ACol = cc - 1, ++ARow;
      past = ARow >= rc;
      break;
    case nc_downleft:
      if (++ARow >= rc) ARow = fr, --ACol;
      past = ACol < fc;
      break;
    case nc_leftup:
      if (--ACol < fc) ACol = cc - 1, --ARow;
      past = ARow < fr;
      break;
    case nc_upleft:
      if (--ARow < fr) ARow = rc - 1, --ACol;
      past = ACol < fc;
      break;
    case nc_rightup:
      if (++ACol >= cc) ACol = fc, --ARow;
      past = ARow < fr;
      break;
    case nc_upright:
      if (--ARow < fr) ARow = rc - 1, ++ACol;
      past = ACol >= cc;
      break;
  }
  if (!past) return;
  // The pair -1, -1 tells the callers that there is no next cell; lc_stop and lc_exit leave it
  // that way.
  ACol = ARow = -1;
  switch (LastCell) {
    case lc_newcolrow:
      switch (Order) {
        case nc_rightdown:
        case nc_leftdown:
          // A downward walk appends a row behind the old last one, and an upward walk inserts it
          // right below the fixed rows. The cell is then the one where the walk enters that row,
          // such as the right end for nc_leftdown.
          InsertRow(rc);
          ARow = RowCount() - 1;
          ACol = Order == nc_rightdown ? fc : cc - 1;
          break;
        case nc_leftup:
        case nc_rightup:
          InsertRow(fr);
          ARow = fr;
          ACol = Order == nc_leftup ? cc - 1 : fc;
          break;
        case nc_downright:
        case nc_upright:
          InsertCol(cc);
          ACol = ColCount() - 1;
          ARow = Order == nc_downright ? fr : rc - 1;
          break;
        case nc_downleft:
        case nc_upleft:
          InsertCol(fc);
          ACol = fc;
          ARow = Order == nc_downleft ? fr : rc - 1;
          break;
      }
      break;
    case lc_stop: break;
    case lc_first:
      // Starts over in the corner where this order begins: the top right for nc_leftdown, the
      // bottom left for nc_rightup.
      switch (Order) {
        case nc_rightdown:
        case nc_downright: ACol = fc, ARow = fr; break;
        case nc_leftdown:
        case nc_downleft: ACol = cc - 1, ARow = fr; break;
        case nc_leftup:
        case nc_upleft: ACol = cc - 1, ARow = rc - 1; break;
        case nc_rightup:
        case nc_upright: ACol = fc, ARow = rc - 1; break;
      }
      break;
    case lc_exit:
      // Asks the form to move the focus to the next control, as the Tab key would in a dialog.
      if (TCustomForm* form = GetParentForm(this)) form->Perform(WM_NEXTDLGCTL, 0, 0);
      break;
  }
}

// Walks on from the given cell until one can be edited. The two arguments are changed also when
// the answer is false, so callers use them only after true.
bool TStringAlignGrid::FindNextEditableCell(Integer& ACol, Integer& ARow) {
  const Integer startCol = ACol, startRow = ARow;
  for (;;) {
    const Integer cc = ColCount(), rc = RowCount();
    NextCell(FNextCellEdit, FAfterLastCellEdit, ACol, ARow);
    if (ACol == -1 && ARow == -1) return false;
    // A cell in a row or column just added is taken without asking whether it can be edited.
    // Otherwise a grid with nothing editable would keep growing.
    if (cc != ColCount() || rc != RowCount()) return true;
    if (ACol == startCol && ARow == startRow) return false;
    if (IsCellEditable(ACol, ARow)) return true;
  }
}

namespace {
// Relies on the declared order of T_nextcell: an order and its exact opposite must be four apart
// among the eight values.
T_nextcell Reversed(T_nextcell d) { return static_cast<T_nextcell>((static_cast<int>(d) + 4) % 8); }
}  // namespace

void TStringAlignGrid::KeyDown(Word& key, TShiftState shift) {
  const TShiftState keys = ShiftKeys(shift);
  if (key == VK_RETURN && FAutoEditNextCell && !FEditMultiline) {
    // WMGridEndEdit reads the direction from this member, so Shift+Enter turns it round for the
    // length of the call. The message is sent and not posted, so the edit has ended when the
    // direction is put back, and the catch restores it when an event handler throws.
    const T_nextcell saved = FNextCellEdit;
    if (keys.Contains(ssShift)) FNextCellEdit = Reversed(saved);
    try {
      SendMessage(Handle(), WM_GRIDENDEDIT, static_cast<WPARAM>(Col()), Row());
    } catch (...) {
      FNextCellEdit = saved;
      throw;
    }
    FNextCellEdit = saved;
    key = 0;
    return;
  }
  if (key == VK_TAB && !keys.Contains(ssAlt)) {
    const T_nextcell order = keys.Contains(ssShift) ? Reversed(FNextCellTab) : FNextCellTab;
    const Integer startCol = Col(), startRow = Row();
    Integer c = startCol, r = startRow;
    for (;;) {
      const Integer cc = ColCount(), rc = RowCount();
      NextCell(order, FAfterLastCellTab, c, r);
      if (c == -1 && r == -1) {
        // No next cell: the walk ends where it began, and the test below then moves nothing. Tab
        // is still used up.
        c = startCol;
        r = startRow;
        break;
      }
      // A row or column added at the end is where the walk stops, tab stop or not: the
      // walk would otherwise add rows without end in a grid without tab stops.
      if (cc != ColCount() || rc != RowCount()) break;
      // Stops at the first column with a tab stop, or after a full round, which would otherwise go
      // on for ever when there is none.
      if ((c == startCol && r == startRow) || TabStops(c)) break;
    }
    if (c != Col() || r != Row()) FocusCell(c, r, true);
    key = 0;
    return;
  }
  // The older clipboard keys are turned into the clipboard messages, so they follow the same rules
  // as any other cut, copy or paste. The key still goes on to the base.
  if (key == VK_INSERT && keys == TShiftState{ssShift}) SendMessage(Handle(), WM_PASTE, 0, 0);
  else if (key == VK_INSERT && keys == TShiftState{ssCtrl}) SendMessage(Handle(), WM_COPY, 0, 0);
  else if (key == VK_DELETE && keys == TShiftState{ssShift}) SendMessage(Handle(), WM_CUT, 0, 0);
  TStringGrid::KeyDown(key, shift);
}

void TStringAlignGrid::KeyPress(char& key) {
  if (key == '\r' && FEditMultiline) {
    // In multiline editing Enter belongs to the text, so the base grid's own handling of that key
    // is passed over.
    TWinControl::KeyPress(key);
    return;
  }
  TStringGrid::KeyPress(key);
}

void TStringAlignGrid::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) {
  if (button == mbLeft && (x >= 0 || y >= 0)) {
    Integer c, r;
    MouseToCell(x, y, c, r);
    // A click in a fixed column names a row, and one in a fixed row names a column, hence the
    // crossed events below.
    const bool inCol = c >= 0 && c < FixedCols();
    const bool inRow = r >= 0 && r < FixedRows();
    if (inCol && inRow) {
      // The fixed corner answers nothing.
    } else if (inCol) {
      if (OnFixedRowClick) OnFixedRowClick(this, r);
    } else if (inRow) {
      if (OnFixedColClick) OnFixedColClick(this, c);
    }
  }
  TStringGrid::MouseDown(button, shift, x, y);
}

void TStringAlignGrid::MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) {
  TStringGrid::MouseUp(button, shift, x, y);
  // The mouse may just have dragged a column border, so the last column takes up the difference.
  if (FAutoAdjustLastCol) AdjustLastCol();
}

// ---- clipboard ----------------------------------------------------------------------------------------------
TGridRect TStringAlignGrid::Normalized(TGridRect r) const {
  // A right or bottom edge that is negative or lies before its opposite means up to the end, so a
  // rectangle of -1 on all sides covers the whole grid: (0, 0) to (4, 3) for five columns and four
  // rows.
  if (r.Right < r.Left || r.Right < 0) r.Right = ColCount() - 1;
  if (r.Left < 0) r.Left = 0;
  if (r.Bottom < r.Top || r.Bottom < 0) r.Bottom = RowCount() - 1;
  if (r.Top < 0) r.Top = 0;
  r.Right = std::min(r.Right, ColCount() - 1);
  r.Bottom = std::min(r.Bottom, RowCount() - 1);
  return r;
}

void TStringAlignGrid::GridToStream(TStream* Stream, char Separator, TGridRect Rect) const {
  Rect = Normalized(Rect);
  for (Integer r = Rect.Top; r <= Rect.Bottom; ++r) {
    AnsiString line;
    for (Integer c = Rect.Left; c <= Rect.Right; ++c) {
      // Each text is followed by the separator, the last one too, so two cells a and b give a,
      // tab, b, tab and a line break. A separator inside a text is not marked in any way.
      line += GetCellDisplayText(c, r);
      line += Separator;
    }
    line += "\r\n";
    Stream->WriteBuffer(line.data(), static_cast<Longint>(line.size()));
  }
}

// Only cells the user may edit take pasted texts.
void TStringAlignGrid::StreamToGrid(TStream* Stream, char Separator, TGridRect Rect) {
  if (Rect.Top < 0) Rect.Top = 0;
  if (Rect.Left < 0) Rect.Left = 0;
  Rect.Right = std::min(Rect.Right, ColCount() - 1);
  Rect.Bottom = std::min(Rect.Bottom, RowCount() - 1);
  TStringList lines;
  // The stream is read from its start, wherever the caller left it.
  Stream->SetPosition(0);
  lines.LoadFromStream(Stream);
  for (Integer j = 0; j < lines.Count() && Rect.Top + j <= Rect.Bottom; ++j) {
    // The added separator closes the last field. With a line that GridToStream wrote, one
    // separator is left over at the end; the size test stops there, so no further cell is
    // overwritten. Empty fields in the middle do clear their cells.
    AnsiString rest = lines.Get(j) + Separator;
    Integer c = Rect.Left;
    while (rest.size() > 1 && c <= Rect.Right) {
      const std::size_t at = rest.find(Separator);
      const AnsiString value = rest.substr(0, at);
      rest.erase(0, at + 1);
      if (IsCellEditable(c, Rect.Top + j)) SetCells(c, Rect.Top + j, value);
      // A locked cell uses up its field, so the later texts still land in their own columns.
      ++c;
    }
  }
}

// Cut and paste change the grid only where the user may edit it.
void TStringAlignGrid::WMClipboard(TMessage& m) {
  const TGridRect sel = Selection();
  switch (m.Msg) {
    case WM_COPY: CopyToClipboard('\t', sel); break;
    case WM_CUT: {
      // The same corrected rectangle serves for copying and clearing, so a cell is cleared only
      // when its text is on the clipboard.
      const TGridRect r = Normalized(sel);
      CopyToClipboard('\t', r);
      if (Options().Contains(goEditing))
        for (Integer row = r.Top; row <= r.Bottom; ++row)
          for (Integer c = r.Left; c <= r.Right; ++c)
            if (IsCellEditable(c, row)) SetCells(c, row, AnsiString());
      break;
    }
    case WM_PASTE:
      if (Options().Contains(goEditing)) PasteFromClipboard('\t', sel);
      break;
    default: break;
  }
  TStringGrid::Dispatch(m);
}

// ---- sorting --------------------------------------------------------------------------------------------------
t_relation TStringAlignGrid::CompareColCells(TObject*, int ColRow, int Compare1, int Compare2) {
  // Compares two rows by the text they show in column ColRow. The comparison is by character code,
  // so "10" comes before "9" and capitals before small letters; another order needs an
  // OnCompareCol handler.
  const int r = CompareStr(GetCellDisplayText(ColRow, Compare1), GetCellDisplayText(ColRow, Compare2));
  return r < 0 ? rel_smaller : r == 0 ? rel_equal : rel_greater;
}

t_relation TStringAlignGrid::CompareRowCells(TObject*, int ColRow, int Compare1, int Compare2) {
  const int r = CompareStr(GetCellDisplayText(Compare1, ColRow), GetCellDisplayText(Compare2, ColRow));
  return r < 0 ? rel_smaller : r == 0 ? rel_equal : rel_greater;
}

void TStringAlignGrid::SortColRow(Integer ColRow, Integer From, Integer To, bool SortRows, bool Ascending) {
  FSortColRow = ColRow;
  FSortRows = SortRows;
  // The result that means an entry stands rightly before the pivot; turning it round is all that a
  // descending sort needs.
  FSortWanted = Ascending ? rel_smaller : rel_greater;
  SortRange(From, To);
}

// A quicksort: the partition puts one entry in its final place, and the two sides are sorted
// without it. Ranges of one entry or none end the recursion. Equal entries may change their order.
void TStringAlignGrid::SortRange(Integer Lo, Integer Hi) {
  if (Hi - Lo <= 0) return;
  const Integer p = SortPartition(Lo, Hi);
  SortRange(Lo, p - 1);
  SortRange(p + 1, Hi);
}

Integer TStringAlignGrid::SortPartition(Integer Lo, Integer Hi) {
  const auto compare = [this](Integer a, Integer b) {
    // Rows are ordered by the cells of one column, so sorting rows asks the column comparison, and
    // the other way round.
    return FSortRows ? OnCompareCol(this, FSortColRow, a, b) : OnCompareRow(this, FSortColRow, a, b);
  };
  const auto swap = [this](Integer a, Integer b) {
    if (FSortRows) SwapRows(a, b);
    else SwapCols(a, b);
  };
  // The last entry is the pivot and stays at Hi until the end, as the comparisons work on
  // positions and not on copies. For 3, 1, 2 the scans stop at 3 and 1 and swap them, giving 1, 3,
  // 2; then they cross, the pivot changes places with 3, and 1, 2, 3 remains with 1 as its
  // position.
  Integer i = Lo, j = Hi - 1;
  for (;;) {
    while (i < Hi && compare(i, Hi) == FSortWanted) ++i;
    while (j > Lo && compare(Hi, j) == FSortWanted) --j;
    if (j > i) {
      swap(i, j);
      ++i;
      --j;
      continue;
    }
    swap(i, Hi);
    return i;
  }
}

namespace {

// Exchanges the entries at a and b of a list that grows on demand.
template <class V>
void SwapEntries(V& list, Integer a, Integer b) {
  // Either entry may lie beyond a sparse list, so it grows far enough for both before they are
  // swapped.
  const std::size_t need = static_cast<std::size_t>(std::max(a, b)) + 1;
  if (list.size() < need) list.resize(need);
  std::swap(list[static_cast<std::size_t>(a)], list[static_cast<std::size_t>(b)]);
}

}  // namespace

// Records, hints, texts and the current cell change places together, so a sort carries the
// formatting and the user's position along with the data.
void TStringAlignGrid::SwapRows(Integer A, Integer B) {
  if (A == B) return;
  const bool hide = InplaceEditor() && InplaceEditor()->Visible() && (Row() == A || Row() == B);
  if (hide) HideEditor();
  SwapEntries(FRowProps, A, B);
  for (auto& col : FCellProps) SwapEntries(col, A, B);
  for (auto& col : FHints) SwapEntries(col, A, B);
  ExchangeRowData(A, B);
  // Without this the current cell would stay at its position while its data moved away.
  if (Row() == A || Row() == B) MoveColRow(Col(), Row() == A ? B : A, true, false);
  if (hide) ShowEditor();
}

void TStringAlignGrid::SwapCols(Integer A, Integer B) {
  if (A == B) return;
  const bool hide = InplaceEditor() && InplaceEditor()->Visible() && (Col() == A || Col() == B);
  if (hide) HideEditor();
  SwapEntries(FColProps, A, B);
  SwapEntries(FCellProps, A, B);
  SwapEntries(FHints, A, B);
  ExchangeColData(A, B);
  if (Col() == A || Col() == B) MoveColRow(Col() == A ? B : A, Row(), true, false);
  if (hide) ShowEditor();
}

// ---- messages ---------------------------------------------------------------------------------------------------
void TStringAlignGrid::WndProc(TMessage& m) { TStringGrid::WndProc(m); }

void TStringAlignGrid::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_GRIDCANCELEDIT: WMGridCancelEdit(m); return;
    case WM_GRIDENDEDIT: WMGridEndEdit(m); return;
    case WM_GRIDENDEDITONMOVE: WMGridEndEditOnMove(m); return;
    case WM_GRIDBEFOREEDIT: WMGridBeforeEdit(m); return;
    case WM_GRIDREOPENEDITOR: WMGridReopenEditor(m); return;
    // CanEditShow and TopLeftChanged post this message. It ends here with no action and does not
    // reach the base.
    case WM_GRIDFLUSH: return;
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE: WMClipboard(m); return;
    case CM_HINTSHOW: CMHintShow(m); return;
    case WM_COMMAND:
      if (InplaceEditor() && InplaceEditor()->HandleAllocated() &&
          static_cast<HWND>(m.LParam) == InplaceEditor()->HandleOrZero()) {
        if (HIWORD(m.WParam) == EN_CHANGE && !InplaceEditor()->SettingContents()) RefreshEditorSavedText();
        return;
      }
      TStringGrid::Dispatch(m);
      return;
    case WM_CHAR: {
      const auto ch = static_cast<unsigned char>(m.WParam);
      // Backspace and printable characters open the editor and go straight into it. The character
      // is taken as unsigned, so bytes from 128 up, as in double-byte text, count as printable.
      if (Options().Contains(goEditing) && (ch == 8 || ch >= 32)) {
        ShowEditorChar(static_cast<char>(ch));
        // The editor did not open, for example on a locked cell, so the key goes the normal way
        // and the key events still see it.
        if (!InplaceEditor() || !InplaceEditor()->Visible()) DoKeyPress(m);
        return;
      }
      TStringGrid::Dispatch(m);
      return;
    }
    case CM_FONTCHANGED:
      TStringGrid::Dispatch(m);
      if (TNewInplaceEdit* e = Editor()) {
        // The editor has a font of its own, so the new one is handed on and its text area is set
        // again.
        e->Font()->Assign(GetEffectiveFont(Col(), Row()));
        e->BoundsChanged();
      }
      return;
    case WM_SIZE:
      TStringGrid::Dispatch(m);
      if (FAutoAdjustLastCol) AdjustLastCol();
      return;
    case WM_HSCROLL:
    case WM_VSCROLL:
      TStringGrid::Dispatch(m);
      // While the scroll box is dragged, each tracking message is sent again as a final position,
      // which makes the cells follow at once. The repeated message has another code, so it does
      // not repeat itself.
      if (FRedrawWhileScroll && LOWORD(m.WParam) == SB_THUMBTRACK)
        SendMessage(Handle(), m.Msg, MAKEWPARAM(SB_THUMBPOSITION, HIWORD(m.WParam)), m.LParam);
      return;
    default: TStringGrid::Dispatch(m); return;
  }
}

// ---- the drop-down list ---------------------------------------------------------------------------------------
KV_IMPLEMENT_CLASS_UNREGISTERED(TPopupListbox) {}

namespace {
constexpr DWORD kSearchExpiry = 2000;
constexpr std::size_t kSearchMax = 32;
constexpr DWORD WS_EX_PALETTEWINDOW_SMALLCAPTION = 128;

// The first item that begins with text, ignoring case (-1 when none).
Integer FindPrefix(TStrings* items, const AnsiString& text) {
  // An empty text matches the first item.
  for (Integer i = 0; i < items->Count(); ++i) {
    const AnsiString item = items->Get(i);
    if (item.size() >= text.size() && AnsiCompareText(item.substr(0, text.size()), text) == 0) return i;
  }
  return -1;
}

// The incremental search of one typed character over a list: the buffer expires after two
// seconds and holds at most 32 characters; what matches nothing is tried alone.
Integer SearchStep(TStrings* items, AnsiString& buffer, DWORD& last, char key) {
  const DWORD now = GetTickCount();
  // The unsigned subtraction stays right when the tick counter wraps: now = 5 and last =
  // 0xFFFFFFFB still give 10.
  if (now - last > kSearchExpiry) buffer.clear();
  last = now;
  if (buffer.size() < kSearchMax) buffer += key;
  Integer hit = FindPrefix(items, buffer);
  if (hit < 0) {
    // With "apple" and "banana", typing a and then b finds nothing for "ab", so the search begins
    // again with "b" and lands on "banana".
    buffer = AnsiString(1, key);
    hit = FindPrefix(items, buffer);
  }
  return hit;
}
}  // namespace

TPopupListbox::TPopupListbox(TComponent* AOwner)
    : TCustomListBox(AOwner), FValues(std::make_unique<TGridStrings>()) {
  SetStyle(lbOwnerDrawFixed);
  SetVisible(false);
  SetTabStop(false);
}

TPopupListbox::~TPopupListbox() = default;

void TPopupListbox::CreateParams(TCreateParams& params) {
  TCustomListBox::CreateParams(params);
  params.Style |= WS_BORDER;
  // The extended style and the class style replace what the base set and are not added to it. The
  // list has to float above the form, and the screen below it is kept for a quick restore.
  params.ExStyle = WS_EX_TOPMOST | WS_EX_PALETTEWINDOW_SMALLCAPTION;
  params.WindowClassStyle = CS_SAVEBITS;
}

// A top-level window of its own: the editor keeps the focus while the list is down, and the
// list draws its selection as the focused one (DrawItem).
void TPopupListbox::CreateWnd() {
  TCustomListBox::CreateWnd();
  SetParentWindow(0);
}

// The part before the first separator is shown and the rest is kept in FValues at the same index:
// with "|" as separator "A|1|x" shows "A" and keeps "1|x". A line without a separator goes into
// both. Null empties the list.
void TPopupListbox::SetItems(TStrings* AItems) {
  Items()->Clear();
  FValues->Clear();
  if (!AItems) return;
  for (Integer i = 0; i < AItems->Count(); ++i) {
    const AnsiString line = AItems->Get(i);
    Items()->Add(ExtractListField(line, FSeparator, 1));
    const std::size_t tab = line.find(FSeparator);
    FValues->Add(tab == AnsiString::npos ? line : line.substr(tab + FSeparator.size()));
  }
}

bool TPopupListbox::SearchChar(char Key) {
  const Integer hit = SearchStep(Items(), FSearchText, FSearchTime, Key);
  if (hit >= 0) SetItemIndex(hit);
  return hit >= 0;
}

void TPopupListbox::DrawItem(Integer index, const TRect& rect, TOwnerDrawState state) {
  TCanvas* c = Canvas();
  if (state.Contains(odSelected)) {
    c->Brush()->SetColor(clHighlight);
    c->Font()->SetColor(clHighlightText);
  }
  c->FillRect(rect);
  TRect r = rect;
  r.Left += 2;
  c->DrawText(Items()->Get(index), r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// Backspace and Esc start a new search. A character that finds an item is used up, so the base
// does not run its own search with it.
void TPopupListbox::KeyPress(char& key) {
  switch (key) {
    case 8:
    case 27: FSearchText.clear(); break;
    default:
      if (static_cast<unsigned char>(key) >= 32 && SearchChar(key)) key = 0;
      break;
  }
  TCustomListBox::KeyPress(key);
}

void TPopupListbox::MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) {
  TCustomListBox::MouseUp(button, shift, x, y);
  if (OnListMouseUp) OnListMouseUp(this, button, shift, x, y);
}

// ---- the in-place editor --------------------------------------------------------------------------------------
KV_IMPLEMENT_CLASS_UNREGISTERED(TNewInplaceEdit) {}

TNewInplaceEdit::TNewInplaceEdit(TComponent* AOwner) : TInplaceEdit(AOwner) {}

TNewInplaceEdit::~TNewInplaceEdit() = default;

TStringAlignGrid* TNewInplaceEdit::AlignGrid() const { return dynamic_cast<TStringAlignGrid*>(Grid()); }

void TNewInplaceEdit::CreateParams(TCreateParams& params) {
  TInplaceEdit::CreateParams(params);
  params.Style |= ES_LEFT;
}

void TNewInplaceEdit::UpdateContents() {
  TStringAlignGrid* g = AlignGrid();
  if (!g) return;
  const Integer c = g->Col(), r = g->Row();
  const TControlInfo* info = g->GetEffectiveControl(c, r);
  Integer style = 0;
  // Style 1 is a plain button and 2 a drop-down list, which is offered only in a cell that can be
  // edited; 0 has no button.
  if (info->Kind() == ckEditButton) style = 1;
  else if (info->Kind() == ckPickList && info->Items() && g->IsCellEditable(c, r)) style = 2;
  SetEditStyle(style);
  SetContents([&] {
    TInplaceEdit::UpdateContents();
    // This ties the editor to the current cell. CanEditShow later compares the pair with the
    // grid's position to notice that the user has moved.
    EditCol = c;
    EditRow = r;
  });
  Font()->Assign(g->GetEffectiveFont(c, r));
  SetColor(g->GetEffectiveColor(c, r));
  FMultiLine = g->EditMultiline();
  SetImeMode(g->ImeMode());
  SetImeName(g->ImeName());
}

void TNewInplaceEdit::SetEditStyle(Integer Style) {
  FEditStyle = Style;
  if (Style == 2) {
    if (!FPickList) {
      // The list is created with the first pick-list cell and then kept. It is owned by the
      // editor, which frees it.
      FPickList = new TPopupListbox(this);
      FPickList->SetVisible(false);
      FPickList->SetParent(this);
      FPickList->SetIntegralHeight(true);
      FPickList->SetItemHeight(14);
      FPickList->OnListMouseUp = TMouseEvent(this, &TNewInplaceEdit::ListMouseUp);
    } else if (TStringAlignGrid* g = AlignGrid()) {
      FPickList->Canvas()->Brush()->Assign(g->GetEffectiveBrush(g->Col(), g->Row()));
      FPickList->Canvas()->Font()->Assign(g->GetEffectiveFont(g->Col(), g->Row()));
      // The height of a line follows the font of the current cell, so DropDown can work out the
      // height of the list from it.
      FPickList->SetItemHeight(FPickList->Canvas()->TextHeight("w"));
    }
  }
  FActiveList = Style == 2 ? FPickList : nullptr;
  Invalidate();
}

void TNewInplaceEdit::BoundsChanged() {
  TRect r = Rect(2, 2, Width() - 2, Height());
  // The text keeps clear of the button. EM_SETRECTNP sets the area without a repaint.
  if (FEditStyle != 0) r.Right -= FButtonWidth;
  Perform(EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
  Perform(EM_SCROLLCARET, 0, 0);
}

bool TNewInplaceEdit::IsListOnlyCell() const {
  TStringAlignGrid* g = AlignGrid();
  if (!g || EditCol < 0 || EditRow < 0) return false;
  const TGridStrings* items = g->GetEffectivePickList(EditCol, EditRow);
  return items && items->ListOnly;
}

bool TNewInplaceEdit::EditCanModify() {
  if (!TInplaceEdit::EditCanModify()) return false;
  // A list-only cell takes no free typing; KeyPress turns the characters into a search of the list
  // instead.
  return !(EditCol >= 0 && EditRow >= 0 && IsListOnlyCell());
}

TRect TNewInplaceEdit::ButtonRect() const { return Rect(Width() - FButtonWidth, 0, Width(), Height()); }

bool TNewInplaceEdit::OverButton(TPoint P) const { return FEditStyle != 0 && PtInRect(ButtonRect(), P); }

// Works from the displayed text, so a cell with any text other than the checked value becomes
// checked. The new value goes straight into the grid without passing through the editor's text.
void TNewInplaceEdit::ToggleCheck() {
  TStringAlignGrid* g = AlignGrid();
  if (!g) return;
  const TControlInfo* info = g->GetEffectiveControl(EditCol, EditRow);
  const AnsiString now = g->GetCellDisplayText(EditCol, EditRow);
  g->SetCellText(EditCol, EditRow, now == info->CheckedValue() ? info->UncheckedValue() : info->CheckedValue());
}

void TNewInplaceEdit::KeyPress(char& key) {
  TStringAlignGrid* g = AlignGrid();
  if (EditCol == -1 || EditRow == -1) key = 0;
  if (ReadOnly()) {
    TInplaceEdit::KeyPress(key);
    return;
  }
  const auto u = static_cast<unsigned char>(key);
  if (key == '\r' && FMultiLine && g && !g->CanEditModify()) key = 0;
  if (key == 27 && !FMultiLine && g) {
    // Esc brings back the text from the start of the edit and posts the cancel, which is handled
    // after this key. The key then goes on as Enter, so the base closes the edit in its usual way.
    SetText(SavedText);
    PostMessage(g->Handle(), WM_GRIDCANCELEDIT, static_cast<WPARAM>(EditCol), EditRow);
    key = '\r';
  }
  if (key == '\t') key = 0;
  else if (u >= 32 && g && !g->CanEditAcceptKey(key)) {
    key = 0;
    MessageBeep(0);
  } else if ((key == 8 || key == 22 || key == 24 || u >= 32) && g && !g->CanEditModify()) {
    key = 0;
  }
  if (key != 0 && g && g->IsCheckCell(EditCol, EditRow)) {
    // The space toggles a check cell; each other character is swallowed, so its text cannot be
    // typed over.
    if (key == ' ') ToggleCheck();
    key = 0;
  }
  if (key != 0 && FEditStyle == 2 && g && IsListOnlyCell()) {
    TGridStrings* items = g->GetEffectivePickList(EditCol, EditRow);
    // Filled again only while the list is closed, as a list on the screen would lose its
    // selection.
    if (!FListVisible) FPickList->SetItems(items);
    bool hit = false;
    if (key == 8) {
      // Backspace shortens the search text and leaves the cell as it is.
      if (!FSearchText.empty()) FSearchText.pop_back();
    } else if (static_cast<unsigned char>(key) >= 32) {
      const Integer index = SearchStep(FPickList->Items(), FSearchText, FSearchTime, key);
      if (index >= 0) {
        hit = true;
        FPickList->SetItemIndex(index);
        const AnsiString item = FPickList->Items()->Get(index);
        // The item found goes into the editor and the grid at once, as if it had been picked from
        // the open list, and the event is raised.
        SetText(item);
        g->SetEditText(g->Col(), g->Row(), item);
        g->DoComboBoxClick();
        SelectAll();
      }
    }
    (void)hit;
    key = 0;
  }
  TInplaceEdit::KeyPress(key);
}

void TNewInplaceEdit::KeyDown(Word& key, TShiftState shift) {
  TStringAlignGrid* g = AlignGrid();
  const TShiftState keys = ShiftKeys(shift);
  if (key == VK_RETURN && keys == TShiftState{ssAlt} && !FMultiLine && g &&
      g->GetEffectiveControl(EditCol, EditRow)->Kind() == ckEditButton) {
    g->DoEditButtonClick();
    // The key press has already produced character messages; they are taken out of the queue, or
    // they would arrive in the editor after the button's handler has run.
    KillMessage(HandleOrZero(), WM_CHAR);
    KillMessage(HandleOrZero(), WM_SYSCHAR);
    key = 0;
    return;
  }
  if (key == VK_RETURN && !FMultiLine && !keys.Contains(ssAlt) && !keys.Contains(ssCtrl) && g) {
    // The grid decides what Enter does, such as moving on to the next cell. The key is cleared
    // afterwards so that the editor does not act on it a second time.
    g->KeyDown(key, shift);
    key = 0;
    return;
  }
  // Delete changes the text without passing through KeyPress, so cells that take only given values
  // refuse it here.
  if (key == VK_DELETE && keys != TShiftState{ssCtrl} && g && (IsListOnlyCell() || g->IsCheckCell(EditCol, EditRow))) {
    key = 0;
    return;
  }
  // The keys from Page Up (33) to the down arrow (40) move the caret inside a multiline text and
  // do not reach the base, which could take them for moves in the grid.
  if (FMultiLine && key >= 33 && key <= 40) return;
  TInplaceEdit::KeyDown(key, shift);
}

// Enter takes the selected item and Esc leaves the cell as it was. Alt with an up or down arrow
// opens the list, or closes it and takes the item. True means that the key is used up.
bool TNewInplaceEdit::ListKeyDown(Word& key, TShiftState shift) {
  const bool alt = shift.Contains(ssAlt);
  if ((key == VK_RETURN || key == VK_ESCAPE) && FListVisible && !alt) {
    CloseUp(key == VK_RETURN);
    return true;
  }
  if ((key == VK_UP || key == VK_DOWN) && alt) {
    if (FListVisible) CloseUp(true);
    else DropDown();
    return true;
  }
  return false;
}

void TNewInplaceEdit::WndProc(TMessage& m) {
  TStringAlignGrid* g = AlignGrid();
  // A check cell has no text to edit, so the edit control does not get to handle the focus
  // message.
  if (m.Msg == WM_SETFOCUS && g && EditCol >= 0 && g->IsCheckCell(EditCol, EditRow)) return;
  if (FEditStyle == 2 && (m.Msg == WM_KEYDOWN || m.Msg == WM_SYSKEYDOWN || m.Msg == WM_CHAR)) {
    Word key = static_cast<Word>(m.WParam);
    TShiftState shift = KeyDataToShiftState(m.LParam);
    // A system key comes while Alt is held, and the key data alone is not relied on for that.
    if (m.Msg == WM_SYSKEYDOWN) shift.Include(ssAlt);
    if (m.Msg != WM_CHAR && ListKeyDown(key, shift)) return;
    if (FListVisible && FPickList) {
      // The dropped list takes the key.
      m.Result = SendMessage(FPickList->Handle(), m.Msg, m.WParam, m.LParam);
      return;
    }
  }
  TInplaceEdit::WndProc(m);
}

void TNewInplaceEdit::DropDown() {
  TStringAlignGrid* g = AlignGrid();
  if (FListVisible || FEditStyle != 2 || !g || !FPickList) return;
  FPickList->SetWidth(Width());
  TGridStrings* items = g->GetEffectivePickList(g->Col(), g->Row());
  FPickList->SetItems(items);
  FPickList->SetColor(Color());
  FPickList->Font()->Assign(Font());
  const Integer rows = std::max<Integer>(1, items ? items->DropDownRows : 8);
  const Integer count = FPickList->Items()->Count();
  // Shows all items up to the limit of DropDownRows. With 20 items, 8 rows and lines of 14 the
  // height is 8 * 14 + 4 = 116.
  const Integer shown = count >= rows ? rows : count;
  const Integer height = shown * FPickList->ItemHeight() + 4;
  const Integer index = FPickList->Items()->IndexOf(Text());
  // The present text is preselected, or else the first item; an empty list has no selection.
  FPickList->SetItemIndex(index >= 0 ? index : (count > 0 ? 0 : -1));
  Integer width = FPickList->Width();
  // The list is at least as wide as the editor and grows to fit its longest item.
  for (Integer i = 0; i < count; ++i)
    width = std::max(width, TextWidthOf(*FPickList->Font(), FPickList->Items()->Get(i)) + 4);
  // Below the editor, or above it when it would pass the bottom of the screen.
  const TPoint origin = ClientToScreen({0, 0});
  Integer y = origin.Y + Height();
  if (Screen && y + height > Screen->Height()) y = origin.Y - height;
  FPickList->SetBounds(origin.X, y, width, height);
  FPickList->SetVisible(true);
  FListVisible = true;
  Invalidate();
}

void TNewInplaceEdit::CloseUp(bool Accept) {
  // Several paths may close the list, such as a key, a click, a lost focus or a cancelled mode;
  // those that come later end here.
  if (!FListVisible || !FPickList) return;
  if (TControl* capture = GetCaptureControl()) capture->Perform(WM_CANCELMODE, 0, 0);
  const Integer index = FPickList->ItemIndex();
  // The choice is read before the list is hidden. With nothing selected, accepting puts an empty
  // text into the cell.
  const AnsiString value = index >= 0 ? FPickList->Items()->Get(index) : AnsiString();
  FPickList->SetVisible(false);
  FListVisible = false;
  Invalidate();
  TStringAlignGrid* g = AlignGrid();
  // EditCanModify refuses list-only cells, yet those are the ones filled from the list, so an
  // editor that is not read-only is enough here.
  if (Accept && g && (EditCanModify() || !ReadOnly())) {
    g->SetCells(g->Col(), g->Row(), value);
    SetText(value);
    g->DoComboBoxClick();
    SetModified(true);
  }
}

void TNewInplaceEdit::ListMouseUp(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
  if (Button != mbLeft || !FPickList) return;
  // Releasing the button over the list takes the item; releasing it elsewhere only closes the
  // list.
  CloseUp(PtInRect(FPickList->ClientRect(), {X, Y}));
}

void TNewInplaceEdit::TrackButton(Integer X, Integer Y) {
  const bool pressed = PtInRect(ButtonRect(), {X, Y});
  if (pressed != FPressed) {
    FPressed = pressed;
    Invalidate();
  }
}

void TNewInplaceEdit::StopTracking() {
  if (!FTracking) return;
  // The point (-1, -1) lies outside the button and so releases it on the screen.
  TrackButton(-1, -1);
  FTracking = false;
  SetMouseCapture(false);
}

void TNewInplaceEdit::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) {
  TStringAlignGrid* g = AlignGrid();
  if (g && EditCol >= 0 && g->IsCheckCell(EditCol, EditRow)) {
    ToggleCheck();
    TInplaceEdit::MouseDown(button, shift, x, y);
    return;
  }
  const bool onButton = button == mbLeft && OverButton({x, y});
  // In a list-only cell the whole editor works as the button, since there is no text to place the
  // caret in.
  const bool listOnly = button == mbLeft && FEditStyle == 2 && IsListOnlyCell();
  const bool dbl = button == mbLeft && shift.Contains(ssDouble) && ReadOnly() && FEditStyle != 0;
  if (onButton || listOnly || dbl) {
    if (FEditStyle == 2) {
      // A second click closes the list again without taking an item.
      if (FListVisible) CloseUp(false);
      else {
        // The capture is taken before the list opens, so the user may keep the button down and
        // drag straight into it.
        SetMouseCapture(true);
        FTracking = true;
        TrackButton(x, y);
        DropDown();
      }
    } else if (FEditStyle == 1 && !FPressed) {
      SetMouseCapture(true);
      FTracking = true;
      TrackButton(x, y);
    }
  }
  TInplaceEdit::MouseDown(button, shift, x, y);
}

void TNewInplaceEdit::MouseMove(TShiftState shift, Integer x, Integer y) {
  if (FTracking) {
    TrackButton(x, y);
    if (FListVisible && FPickList) {
      const TPoint screen = ClientToScreen({x, y});
      const TPoint inList = FPickList->ScreenToClient(screen);
      if (PtInRect(FPickList->ClientRect(), inList)) {
        // Once the pointer reaches the list, the editor lets go of the mouse and gives the list a
        // button press at the same spot. From there the list follows the drag and its own button
        // release picks the item.
        StopTracking();
        SendMessage(FPickList->Handle(), WM_LBUTTONDOWN, 0, MAKELPARAM(inList.X, inList.Y));
        return;
      }
    }
  }
  TInplaceEdit::MouseMove(shift, x, y);
  // The editor covers the cell, so its movements are passed on in the grid's coordinates; the grid
  // needs them to take an outdated hint away.
  if (TStringAlignGrid* g = AlignGrid()) g->MouseMove(shift, x + Left(), y + Top());
}

void TNewInplaceEdit::MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) {
  // Read before StopTracking clears it. The click counts only when the pointer is still over the
  // button on release, so it can be called off by dragging away.
  const bool wasPressed = FPressed;
  StopTracking();
  if (button == mbLeft && FEditStyle == 1 && wasPressed)
    if (TStringAlignGrid* g = AlignGrid()) g->DoEditButtonClick();
  TInplaceEdit::MouseUp(button, shift, x, y);
}

void TNewInplaceEdit::PaintWindow(TCanvas* canvas) {
  TStringAlignGrid* g = AlignGrid();
  // The cell may have gone with a removed row or column, so both ends of the range are tested
  // before the grid is asked about it.
  if (g && EditCol >= 0 && EditRow >= 0 && EditCol < g->ColCount() && EditRow < g->RowCount()) {
    if (g->IsCheckCell(EditCol, EditRow)) {
      TRect r = g->CellRect(EditCol, EditRow);
      // A check cell is painted on the grid's canvas in the grid's coordinates, which makes it
      // look the same with and without the editor over it.
      g->DrawCheckCell(EditCol, EditRow, r);
      g->Canvas()->DrawFocusRect(g->CellRect(EditCol, EditRow));
      return;
    }
    if (FEditStyle != 0) {
      TRect b = ButtonRect();
      if (FEditStyle == 2) {
        unsigned state = DFCS_SCROLLCOMBOBOX;
        if (!FActiveList) state |= DFCS_INACTIVE;
        if (FPressed) state |= DFCS_FLAT | DFCS_PUSHED;
        canvas->DrawFrameControl(b, DFC_SCROLL, state);
      } else {
        canvas->DrawFrameControl(b, DFC_BUTTON, DFCS_BUTTONPUSH | (FPressed ? DFCS_FLAT : 0));
        const Integer side = std::max<Integer>(2, std::min(Height(), FButtonWidth) / 8);
        const Integer shift = FPressed ? 1 : 0;
        // Three dots with two gaps of 2 pixels. A button 16 wide in an editor 20 high has dots of
        // 2, a total of 10 and so 3 pixels free on the left. A pressed button moves them by 1.
        const Integer total = 3 * side + 4;
        Integer x = b.Left + (b.Width() - total) / 2 + shift;
        const Integer y = b.Top + (b.Height() - side) / 2;
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(clBlack);
        for (int i = 0; i < 3; ++i, x += side + 2) canvas->FillRect(Rect(x, y, x + side, y + side));
      }
      // The edit's own painting must not run over the finished button; the clipping is lifted
      // again at the end.
      canvas->ExcludeClipRect(ButtonRect());
    }
  }
  TInplaceEdit::PaintWindow(canvas);
  canvas->ResetClip();
}

void TNewInplaceEdit::Dispatch(TMessage& m) {
  TStringAlignGrid* g = AlignGrid();
  switch (m.Msg) {
    case EM_SETSEL: DefaultHandler(m); return;
    case CM_CANCELMODE: {
      auto* sender = reinterpret_cast<TControl*>(m.LParam);
      // A click on the editor or on its own list is no reason to close the list; one on any other
      // control is.
      if (sender != this && sender != FPickList) CloseUp(false);
      FSearchText.clear();
      return;
    }
    case WM_CANCELMODE:
      StopTracking();
      TInplaceEdit::Dispatch(m);
      return;
    case WM_KILLFOCUS:
      TInplaceEdit::Dispatch(m);
      // The base deals with the focus first; then the list closes without taking an item.
      CloseUp(false);
      return;
    case WM_SETCURSOR: {
      const bool arrow = (g && EditCol >= 0 && g->IsCheckCell(EditCol, EditRow)) || IsListOnlyCell();
      if (arrow || FEditStyle != 0) {
        SetCursor(crArrow);
        m.Result = 1;
        return;
      }
      TInplaceEdit::Dispatch(m);
      return;
    }
    case CM_HINTSHOW: {
      auto* info = reinterpret_cast<THintInfo*>(m.LParam);
      if (g && info && g->ShowCellHints()) {
        // The editor lies over the current cell, so it shows that cell's hint by the same rules as
        // the grid does, including the handler's right to refuse.
        AnsiString text = g->GetHintCell(g->Col(), g->Row());
        bool canShow = true;
        if (g->OnShowHintCell) g->OnShowHintCell(g, g->Col(), g->Row(), text, canShow, *info);
        info->HintStr = text;
        m.Result = canShow ? 0 : 1;
        return;
      }
      TInplaceEdit::Dispatch(m);
      return;
    }
    default: TInplaceEdit::Dispatch(m); return;
  }
}

// ---- the code converter's rule ------------------------------------------------------------------------------
namespace {

// Converts texts, hints and pick lists and sets the charset of the fonts. It uses the creating
// accessors, so afterwards each cell, column and row has a font of its own. A cell without its own
// hint gets the converted Hint of the grid as one.
void ConvertAlignGrid(const TCodeConverter& c, TComponent* comp, Byte K) {
  // The cast is not checked: the rule is registered for this class and must only be called with
  // such a grid.
  auto* grid = static_cast<TStringAlignGrid*>(comp);
  const auto convertItems = [&](TControlInfo* info) {
    // Only the lines are replaced, so the list keeps its ListOnly and DropDownRows settings.
    if (info && info->Items()) info->Items()->SetText(c.ConvertText(K, info->Items()->Text()));
  };
  for (Integer col = 0; col < grid->ColCount(); ++col) {
    for (Integer row = 0; row < grid->RowCount(); ++row) {
      grid->SetCellText(col, row, c.ConvertText(K, grid->GetCellDisplayText(col, row)));
      grid->SetHintCell(col, row, c.ConvertText(K, grid->GetHintCell(col, row)));
      TCodeConverter::ApplyFontCharset(K, grid->CellFont(col, row));
      convertItems(grid->CellControl(col, row));
    }
    TCodeConverter::ApplyFontCharset(K, grid->ColFont(col));
    TCodeConverter::ApplyFontCharset(K, grid->FixedColFont(col));
    convertItems(grid->ColControl(col));
  }
  for (Integer row = 0; row < grid->RowCount(); ++row) {
    TCodeConverter::ApplyFontCharset(K, grid->RowFont(row));
    TCodeConverter::ApplyFontCharset(K, grid->FixedRowFont(row));
    convertItems(grid->RowControl(row));
  }
}

// The grid's rule lives as long as the unit, ahead of the plain string grid's.
struct KvAlignGridRules {
  KvAlignGridRules() {
    RegisterCodeConverterRule({TStringAlignGrid::StaticClass(), true, ConvertAlignGrid}, TStringGrid::StaticClass());
  }
  ~KvAlignGridRules() { UnregisterCodeConverterRule(TStringAlignGrid::StaticClass()); }
};
// Registers the rule while the module is loaded and withdraws it when the module goes, so the
// converter is not left with a pointer to a function that is no longer there.
const KvAlignGridRules kvAlignGridRules;

}  // namespace
