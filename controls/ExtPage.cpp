// ExtPage: the page control.
#include "controls/ExtPage.h"

// Switches the tab control to owner drawing and paints each tab through DrawTab, which hands the
// work to OnDrawTab when that is assigned and otherwise to DefaultDrawTab. A handler can call
// DefaultDrawTab itself and add to the result.
KV_IMPLEMENT_CLASS(TExtPageControl) { r.Prop("OnDrawTab", &TExtPageControl::OnDrawTab); }

TExtPageControl::~TExtPageControl() = default;

void TExtPageControl::CreateParams(TCreateParams& params) {
  TPageControl::CreateParams(params);
  // Windows asks for tabs to be drawn only under this style; without it DrawTab would not be
  // reached.
  params.Style |= TCS_OWNERDRAWFIXED;
}

void TExtPageControl::DrawTab(Integer tabIndex, const TRect& rect, bool active) {
  if (OnDrawTab) OnDrawTab(this, tabIndex, rect, active);
  else DefaultDrawTab(tabIndex, rect, active);
}

void TExtPageControl::DefaultDrawTab(Integer tabIndex, const TRect& rect, bool active) {
  TCanvas* c = Canvas();
  TRect r = rect;
  TFontStyles style = c->Font()->Style();
  if (active) {
    InflateRect(r, -2, -2);
    c->Font()->SetColor(clCaptionText);
    style.Include(fsBold);
    c->Brush()->SetColor(clActiveCaption);
  } else {
    c->Font()->SetColor(clInactiveCaptionText);
    style.Exclude(fsBold);
    c->Brush()->SetColor(clInactiveCaption);
  }
  c->Font()->SetStyle(style);
  c->Brush()->SetStyle(bsSolid);
  c->FillRect(r);
  if (!active) r.Top += 2;
  // The tab index counts shown tabs only.
  TTabSheet* page = nullptr;
  // With pages A, B and C and B hidden, tab 1 is C: A takes count 0, B is skipped.
  Integer shown = 0;
  for (Integer i = 0; i < PageCount(); ++i) {
    if (!Pages(i)->TabVisible()) continue;
    if (shown++ == tabIndex) {
      page = Pages(i);
      break;
    }
  }
  if (!page) return;
  c->Brush()->SetStyle(bsClear);
  c->DrawText(page->Caption(), r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}
