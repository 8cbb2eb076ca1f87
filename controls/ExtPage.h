// ExtPage: TExtPageControl, the page control of the function windows. It draws its own tabs
// (the active one bold on the active-caption colours) and offers the drawing to OnDrawTab.
#pragma once

#include "platform/ui/comctrls.h"

class KV_API TExtPageControl : public TPageControl {
  KV_CLASS(TExtPageControl, TPageControl)

 public:
  explicit TExtPageControl(TComponent* AOwner) : TPageControl(AOwner) {}
  ~TExtPageControl() override;

  // The standard drawing of shown tab tabIndex.
  void DefaultDrawTab(Integer tabIndex, const TRect& rect, bool active);

 protected:
  void CreateParams(TCreateParams& params) override;
  void DrawTab(Integer tabIndex, const TRect& rect, bool active) override;
};
