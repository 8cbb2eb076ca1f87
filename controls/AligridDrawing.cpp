// Aligrid: drawing. A cell's background, text and control face, the check cells, the tiled
// background and the last column's adjustment.
#include "controls/Aligrid.h"

#include "platform/ui/forms.h"

// ---- drawing ----------------------------------------------------------------------------------------------
void TStringAlignGrid::DrawCell(Integer ACol, Integer ARow, TRect ARect, TGridDrawState AState) {
  // The helpers take this copy by reference and change it: DrawCellControl takes the button's 16
  // pixels off the right, and DrawCellText insets by 2. The order of the calls therefore matters,
  // and OnDrawCell receives what is left. Without default drawing nothing alters it, so the
  // handler gets ARect as it came.
  TRect rect = ARect;
  if (DefaultDrawing()) DrawCellControl(ACol, ARow, AState, rect);
  DrawCellBackground(ACol, ARow, AState, rect);
  if (DefaultDrawing() && !IsFixedCell(ACol, ARow) && IsCheckCell(ACol, ARow)) {
    DrawCheckCell(ACol, ARow, rect);
    return;
  }
  DrawCellText(ACol, ARow, AState, rect);
  if (OnDrawCell) OnDrawCell(this, ACol, ARow, rect, AState);
}

void TStringAlignGrid::DrawCellControl(Integer ACol, Integer ARow, TGridDrawState State, TRect& Rect) {
  // A button appears just in a selected or focused cell of a grid that can be edited cell by cell.
  // Elsewhere Rect keeps its full width and the text may use the button's room.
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
  // The strip is 16 pixels wide, the same amount that the two callers take off Rect.Right
  // afterwards. Change the three together.
  TRect b = Rect(cell.Right - 16, cell.Top, cell.Right, cell.Bottom);
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(clBtnFace);
  c->FillRect(b);
  TRect f = b;
  // Frame3D shrinks f by the frame's width, so the second frame falls inside the first. The copy
  // keeps b whole for the caller.
  Frame3D(c, f, cl3DLight, cl3DDkShadow, 1);
  Frame3D(c, f, clBtnHighlight, clBtnShadow, 1);
  return b;
}

void FillTriangle(TCanvas* c, TColor color, std::vector<TPoint> points) {
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(color);
  // The pen draws the outline, so it takes the fill's colour; otherwise the triangle would get an
  // edge in whatever colour was used last.
  c->Pen()->SetColor(color);
  c->Pen()->SetWidth(1);
  c->Polygon(points);
}

}  // namespace

void TStringAlignGrid::DrawComboButton(Integer ACol, Integer ARow, TGridDrawState State, TRect& Rect) {
  TCanvas* c = Canvas();
  DrawButtonFace(c, Rect);
  // For a cell with Right 100, Top 0 and Bottom 20, x0 is 92 and y0 is 10, which gives the points
  // (88,8), (94,8) and (91,11).
  const Integer x0 = Rect.Right - 8;
  const Integer y0 = Rect.Top + (Rect.Bottom - Rect.Top) / 2;
  const std::vector<TPoint> arrow = {{x0 - 4, y0 - 2}, {x0 + 2, y0 - 2}, {x0 - 1, y0 + 1}};
  if (Enabled() && IsCellEditable(ACol, ARow)) {
    FillTriangle(c, clBtnText, arrow);
  } else {
    // The disabled look is a light copy moved by (2,1) with the dark arrow over it. The shadow has
    // to be painted first or it would cover the arrow.
    std::vector<TPoint> shadow = arrow;
    for (TPoint& p : shadow) {
      p.X += 2;
      p.Y += 1;
    }
    FillTriangle(c, clBtnHighlight, shadow);
    FillTriangle(c, clBtnShadow, arrow);
  }
  // This comes last because the face and the arrow are both placed from the uncut right edge.
  Rect.Right -= 16;
}

// The ellipsis keeps its three black dots in every state (a disabled button shows no arrow).
void TStringAlignGrid::DrawEllipsisButton(Integer ACol, Integer ARow, TGridDrawState State, TRect& Rect) {
  TCanvas* c = Canvas();
  const TRect b = DrawButtonFace(c, Rect);
  // A cell 20 high gives 10 - 2 = 8. A cell 5 high gives 0, which becomes 1, so the dots do not
  // touch or pass the top edge.
  Integer offset = (Rect.Bottom - Rect.Top) / 2 - 2;
  if (offset <= 0) offset = 1;
  const Integer y = Rect.Top + offset;
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(clBlack);
  // Three squares of 2 pixels with gaps of 2, inside the 16 pixel face. The parameter Rect hides
  // the function of that name, hence the leading colons.
  for (Integer dx : {3, 7, 11}) c->FillRect(::Rect(b.Left + dx, y, b.Left + dx + 2, y + 2));
  Rect.Right -= 16;
}

void TStringAlignGrid::DrawCellBackground(Integer ACol, Integer ARow, TGridDrawState State, TRect& Rect) {
  TCanvas* c = Canvas();
  c->Font()->Assign(GetEffectiveFont(ACol, ARow));
  c->Brush()->Assign(GetEffectiveBrush(ACol, ARow));
  // A selected cell that also has the focus keeps its ordinary colours, unless goDrawFocusSelected
  // or goRowSelect asks for the selection's.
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
  // Runs after the selection colours are set, so what it puts in the font and brush prevails in
  // the fill below. It also runs without default drawing, which leaves the canvas prepared for
  // OnDrawCell.
  DoCalcCellColors(ACol, ARow, Rect, State, c->Font(), c->Brush());
  if (!DefaultDrawing()) return;
  c->FillRect(Rect);
  // Where no line separates the cells, the cell takes the line's room: the right side
  // without vertical lines, the bottom without horizontal ones.
  const TGridOptions o = Options();
  if (!o.Contains(fixed ? goFixedVertLine : goVertLine)) Rect.Right += GridLineWidth();
  if (!o.Contains(fixed ? goFixedHorzLine : goHorzLine)) Rect.Bottom += GridLineWidth();
  // Text is drawn later over the fill or the tiles and must not paint a box of its own behind the
  // letters.
  c->SetBkMode(TRANSPARENT);
  if (!FBackground->Empty() && !fixed) {
    DrawBackgroundTiles(Rect, State);
    c->Brush()->SetStyle(bsClear);
    if (State.Contains(gdSelected) || State.Contains(gdFocused)) c->Font()->SetColor(clHighlightText);
  }
}

void TStringAlignGrid::DrawBackgroundTiles(const TRect& Rect, TGridDrawState State) {
  TCanvas* c = Canvas();
  // Tiles are counted from the client area's corner, not from the cell, so the picture runs on
  // unbroken from cell to cell. With tiles 50 wide, a cell from x 60 to 130 takes columns 10 to 50
  // of the second tile and 0 to 30 of the third.
  const Integer w = FBackground->Width();
  const Integer h = FBackground->Height();
  // Both sizes are divisors in the loops below.
  if (w <= 0 || h <= 0) return;
  const TCopyMode saved = c->CopyMode();
  // A selected cell shows the picture inverted. The previous mode is put back at the end because
  // the canvas is shared with the other drawing.
  c->SetCopyMode(State.Contains(gdSelected) ? cmNotSrcCopy : cmSrcCopy);
  for (Integer ty = 0; ty <= ClientHeight() / h; ++ty)
    for (Integer tx = 0; tx <= ClientWidth() / w; ++tx) {
      const TRect tile = ::Rect(tx * w, ty * h, tx * w + w, ty * h + h);
      TRect part;
      if (!IntersectRect(part, tile, Rect)) continue;
      TRect src = part;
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
    const AnsiString masked = FormatMaskText(mask, text);
    // When the masked text equals the mask applied to nothing, the cell shows nothing, so an empty
    // cell does not display the mask's bare literals and blanks.
    text = masked != FormatMaskText(mask, AnsiString()) ? masked : AnsiString();
  }
  InflateRect(Rect, -2, -2);
  // Left alignment and no wrapping need no flag. DT_NOPREFIX keeps an ampersand in the text
  // visible.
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
  // Whatever differs from CheckedValue, an empty text included, is shown as unchecked.
  TBitmap* bmp = GetCellDisplayText(ACol, ARow) == info->CheckedValue() ? FCheckBitmap.get() : FUncheckBitmap.get();
  const Integer cw = FCheckBitmap->Width();
  const Integer ch = FCheckBitmap->Height();
  // The check bitmap's size places both pictures. In a cell 40 by 20, a bitmap of 13 by 13 starts
  // at Left + 13 + 2 and Top + 3 + 1.
  const Integer x = Rect.Left + (Rect.Width() - cw) / 2 + 2;
  const Integer y = Rect.Top + (Rect.Height() - ch) / 2 + 1;
  c->BrushCopy(::Rect(x, y, x + bmp->Width(), y + bmp->Height()), bmp, ::Rect(0, 0, bmp->Width(), bmp->Height()),
               bmp->TransparentColor());
}

void TStringAlignGrid::Paint() {
  TStringGrid::Paint();
  TCanvas* c = Canvas();
  const TRect cur = CellRect(Col(), Row());
  if (cur.Width() > 0) {
    c->Pen()->SetColor(FGridLineColor);
    c->Pen()->SetWidth(GridLineWidth());
    c->Polyline({{cur.Right, cur.Top}, {cur.Right, cur.Bottom}, {cur.Left, cur.Bottom}});
  }
  if (!FBackground->Empty()) {
    // Adds up the fixed columns and those from LeftCol on, skipping the ones scrolled away, then
    // the rows likewise. What remains to the right and below is outside the cells and is tiled
    // here, as DrawCell does not reach it.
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
  if (DefaultDrawing() && !ComponentState().Contains(csDesigning) && form && form->ActiveControl() == this &&
      !(o.Contains(goEditing) && o.Contains(goAlwaysShowEditor)) && !o.Contains(goRowSelect) && !FDrawSelection &&
      cur.Width() > 0) {
    const TCellControlKind kind = GetEffectiveControl(Col(), Row())->Kind();
    if ((kind == ckEditButton || kind == ckPickList) && o.Contains(goEditing)) {
      // DrawFocusRect inverts pixels, so a frame drawn twice on one rectangle vanishes. If the
      // inherited Paint has framed cur, this call removes that frame and the next one frames the
      // cell without its button strip.
      c->DrawFocusRect(cur);
      TRect inner = cur;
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
  const Integer l =
      (Options().Contains(goVertLine) || Options().Contains(goFixedVertLine)) ? ColCount() * GridLineWidth() : 0;
  if (s < ClientWidth()) SetColWidths(ColCount() - 1, ClientWidth() - s - l);
}
