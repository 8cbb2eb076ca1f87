// Panels, radio groups, splitters, images and bevels.
//
// Standard look: a panel fills with its colour and draws its outer and inner bevels
// (raised: highlight top-left, shadow bottom-right; lowered the reverse), each BevelWidth
// wide, with the caption centred (or by Alignment); a radio group is a group box whose
// radio buttons are laid out in Columns; a bevel draws its shape's lines; an image draws its
// picture (stretched or centred on request).
#pragma once

#include <memory>
#include <vector>

#include "platform/classes/compref.h"
#include "platform/ui/stdctrls.h"

enum TBevelShape : Byte { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
KV_ENUM(TBevelShape, bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer)
enum TBevelStyle : Byte { bsLowered, bsRaised };
KV_ENUM(TBevelStyle, bsLowered, bsRaised)
enum TResizeStyle : Byte { rsNone, rsLine, rsUpdate, rsPattern };
KV_ENUM(TResizeStyle, rsNone, rsLine, rsUpdate, rsPattern)
using TBevelWidth = Integer;
using TCanResizeSplitterEvent = KvEvent<void(TObject* Sender, int& NewSize, bool& Accept)>;

class KV_API TCustomPanel : public TCustomControl {
  KV_CLASS(TCustomPanel, TCustomControl)

 public:
  explicit TCustomPanel(TComponent* AOwner);
  ~TCustomPanel() override;
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment v) { FAlignment = v; Invalidate(); }
  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut v);
  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut v);
  TBevelWidth BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(TBevelWidth v);
  Integer BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(Integer v);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle v);
  bool FullRepaint() const { return FFullRepaint; }
  void SetFullRepaint(bool v) { FFullRepaint = v; }
  bool Locked() const { return FLocked; }
  void SetLocked(bool v) { FLocked = v; }
  // The client area the children are aligned in: inside the border and the bevels.
  void AdjustClientRect(TRect& rect) override;
  void Dispatch(TMessage& m) override;

 protected:
  void Paint() override;

 private:
  TAlignment FAlignment = taCenter;
  TBevelCut FBevelInner = bvNone;
  TBevelCut FBevelOuter = bvRaised;
  TBevelWidth FBevelWidth = 1;
  Integer FBorderWidth = 0;
  TBorderStyle FBorderStyle = bsNone;
  bool FFullRepaint = true;
  bool FLocked = false;
};

class KV_API TPanel : public TCustomPanel {
  KV_CLASS(TPanel, TCustomPanel)

 public:
  explicit TPanel(TComponent* AOwner) : TCustomPanel(AOwner) {}
  ~TPanel() override;
};

class TCustomRadioGroup;

// A radio button of a radio group (owned by the group, never stored).
class KV_API TGroupButton : public TRadioButton {
  KV_CLASS(TGroupButton, TRadioButton)

 public:
  explicit TGroupButton(TComponent* AOwner);
  ~TGroupButton() override;
  TCustomRadioGroup* Group() const;
};

class KV_API TCustomRadioGroup : public TCustomGroupBox {
  KV_CLASS(TCustomRadioGroup, TCustomGroupBox)

 public:
  explicit TCustomRadioGroup(TComponent* AOwner);
  ~TCustomRadioGroup() override;
  TStrings* Items() const { return FItems.get(); }
  void SetItems(TStrings* v);
  Integer ItemIndex() const { return FItemIndex; }
  // Checks that button (and runs the group's OnClick when the index changes).
  void SetItemIndex(Integer v);
  Integer Columns() const { return FColumns; }
  void SetColumns(Integer v);
  Integer ButtonCount() const { return static_cast<Integer>(FButtons.size()); }
  TGroupButton* Buttons(Integer index) const { return FButtons.at(static_cast<std::size_t>(index)); }
  // Whether the user may change the selection (a descendant can refuse).
  virtual bool CanModify() { return true; }
  void Loaded() override;
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  void Dispatch(TMessage& m) override;
  void GetChildren(const TGetChildProc& proc, TComponent* root) override {}

 protected:
  virtual void ArrangeButtons();
  void UpdateButtons();

 private:
  friend class TGroupButton;
  void ButtonClick(TObject* sender);
  void ItemsChange(TObject* sender);
  std::unique_ptr<TStringList> FItems;
  std::vector<TGroupButton*> FButtons;
  Integer FItemIndex = -1;
  Integer FColumns = 1;
  bool FUpdating = false;
};

class KV_API TRadioGroup : public TCustomRadioGroup {
  KV_CLASS(TRadioGroup, TCustomRadioGroup)

 public:
  explicit TRadioGroup(TComponent* AOwner) : TCustomRadioGroup(AOwner) {}
  ~TRadioGroup() override;
};

// A bar that resizes the control aligned next to it when dragged with the mouse.
class KV_API TSplitter : public TGraphicControl {
  KV_CLASS(TSplitter, TGraphicControl)

 public:
  explicit TSplitter(TComponent* AOwner);
  ~TSplitter() override;
  bool Beveled() const { return FBeveled; }
  void SetBeveled(bool v) { FBeveled = v; Invalidate(); }
  Integer MinSize() const { return FMinSize; }
  void SetMinSize(Integer v) { FMinSize = std::max(1, v); }
  TResizeStyle ResizeStyle() const { return FResizeStyle; }
  void SetResizeStyle(TResizeStyle v) { FResizeStyle = v; }
  bool AutoSnap() const { return FAutoSnap; }
  void SetAutoSnap(bool v) { FAutoSnap = v; }
  // The control the splitter resizes (the aligned neighbour on its own side).
  TControl* FindControl() const;

  TNotifyEvent OnMoved;
  TCanResizeSplitterEvent OnCanResizeSplitter;

 protected:
  void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
  void MouseMove(TShiftState shift, Integer x, Integer y) override;
  void MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
  void Paint() override;

 private:
  bool FBeveled = false;
  Integer FMinSize = 30;
  TResizeStyle FResizeStyle = rsPattern;
  bool FAutoSnap = true;
  KvComponentRef<TControl> FControl{this};  // the control being resized while the button is down
  TPoint FDownPos;
  Integer FStartSize = 0;
};

class KV_API TImage : public TGraphicControl {
  KV_CLASS(TImage, TGraphicControl)

 public:
  explicit TImage(TComponent* AOwner);
  ~TImage() override;
  TPicture* Picture() const { return FPicture.get(); }
  void SetPicture(TPicture* v);
  bool Stretch() const { return FStretch; }
  void SetStretch(bool v) { FStretch = v; Invalidate(); }
  bool Center() const { return FCenter; }
  void SetCenter(bool v) { FCenter = v; Invalidate(); }
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool v) { FTransparent = v; Invalidate(); }
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool v);
  bool Proportional() const { return FProportional; }
  void SetProportional(bool v) { FProportional = v; Invalidate(); }

 protected:
  void Paint() override;

 private:
  void PictureChanged(TObject* sender);
  std::unique_ptr<TPicture> FPicture;
  bool FStretch = false;
  bool FCenter = false;
  bool FTransparent = false;
  bool FAutoSize = false;
  bool FProportional = false;
};

class KV_API TBevel : public TGraphicControl {
  KV_CLASS(TBevel, TGraphicControl)

 public:
  explicit TBevel(TComponent* AOwner);
  ~TBevel() override;
  TBevelShape Shape() const { return FShape; }
  void SetShape(TBevelShape v) { FShape = v; Invalidate(); }
  TBevelStyle Style() const { return FStyle; }
  void SetStyle(TBevelStyle v) { FStyle = v; Invalidate(); }

 protected:
  void Paint() override;

 private:
  TBevelShape FShape = bsBox;
  TBevelStyle FStyle = bsLowered;
};
