// The tab set: a row of tabs named by a string list.
//
// Tabs run from StartMargin along the top, each its caption's width + 10 wide (or what
// OnMeasureTab answers) and TabHeight high. Choosing a tab, by click or by setting TabIndex
// in code, asks OnChange (which may refuse) and then raises OnClick.
#pragma once

#include <memory>

#include "platform/classes/stringlist.h"
#include "platform/ui/controls.h"

// The tab set's styles (declared type name TTabStyle).
enum TTabSetStyle : Byte { tsStandard, tsOwnerDraw };
KV_ENUM_NAMED(TTabSetStyle, "TTabStyle", tsStandard, tsOwnerDraw)

using TTabChangeEvent = KvEvent<void(TObject* Sender, Integer NewTab, bool& AllowChange)>;
using TDrawTabSetEvent = KvEvent<void(TObject* Sender, TCanvas* TabCanvas, const TRect& R, Integer Index, bool Selected)>;
using TMeasureTabEvent = KvEvent<void(TObject* Sender, Integer Index, Integer& TabWidth)>;

class KV_API TTabSet : public TCustomControl {
  KV_CLASS(TTabSet, TCustomControl)

 public:
  explicit TTabSet(TComponent* AOwner);
  ~TTabSet() override;

  TStrings* Tabs() const { return FTabs.get(); }
  void SetTabs(TStrings* value);
  Integer TabIndex() const { return FTabIndex; }
  // -1 .. Tabs.Count-1, else EInvalidOperation "Tab index out of bounds".
  void SetTabIndex(Integer value);
  TTabSetStyle Style() const { return FStyle; }
  void SetStyle(TTabSetStyle value);
  bool OwnerDraw() const { return FStyle == tsOwnerDraw; }
  void SetOwnerDraw(bool value) { SetStyle(value ? tsOwnerDraw : tsStandard); }
  Integer TabHeight() const { return FTabHeight; }
  void SetTabHeight(Integer value);
  Integer StartMargin() const { return FStartMargin; }
  void SetStartMargin(Integer value);
  Integer EndMargin() const { return FEndMargin; }
  void SetEndMargin(Integer value) { FEndMargin = value; }
  TColor SelectedColor() const { return FSelectedColor; }
  void SetSelectedColor(TColor value) { FSelectedColor = value; Invalidate(); }
  TColor UnselectedColor() const { return FUnselectedColor; }
  void SetUnselectedColor(TColor value) { FUnselectedColor = value; Invalidate(); }
  TColor BackgroundColor() const { return FBackgroundColor; }
  void SetBackgroundColor(TColor value) { FBackgroundColor = value; Invalidate(); }
  bool DitherBackground() const { return FDitherBackground; }
  void SetDitherBackground(bool value) { FDitherBackground = value; }
  bool AutoScroll() const { return FAutoScroll; }
  void SetAutoScroll(bool value) { FAutoScroll = value; }
  Integer FirstIndex() const { return FFirstIndex; }
  void SetFirstIndex(Integer value);

  TRect ItemRect(Integer index) const;
  // The tab at a client position, -1 when none.
  Integer ItemAtPos(TPoint pos) const;
  void SelectNext(bool direction);

  TTabChangeEvent OnChange;
  TDrawTabSetEvent OnDrawTab;
  TMeasureTabEvent OnMeasureTab;

 protected:
  virtual bool CanChange(Integer newIndex);
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;

 private:
  void TabsChanged(TObject* sender);
  Integer TabWidthOf(Integer index) const;

  std::unique_ptr<TStringList> FTabs;
  Integer FTabIndex = -1;
  TTabSetStyle FStyle = tsStandard;
  Integer FTabHeight = 20;
  Integer FStartMargin = 5;
  Integer FEndMargin = 5;
  TColor FSelectedColor = clBtnFace;
  TColor FUnselectedColor = clWindow;
  TColor FBackgroundColor = clBtnFace;
  bool FDitherBackground = true;
  bool FAutoScroll = true;
  Integer FFirstIndex = 0;
};
