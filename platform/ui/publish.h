// Publishing the common properties of controls.
//
// The class library publishes a control's properties in the class that makes them visible
// (TEdit, TButton ...), not in TControl; each control class lists its own in the order of
// its stored form descriptions. PublishStd registers the common ones by name, with the
// class library's defaults and stored rules, so a class's list reads as in the library:
//
//   KV_IMPLEMENT_CLASS(TButton) {
//     PublishStd(r, {"Action", "Anchors", "BiDiMode"});
//     r.Prop("Cancel", &TButton::Cancel, &TButton::SetCancel).Default(false);
//     PublishStd(r, {"Caption", "Constraints", ...});
//   }
//
// Names it does not know are a programming error (EPropertyError at registration).
#pragma once

#include <initializer_list>
#include <string_view>
#include <type_traits>

#include "platform/ui/controls.h"

template <class T>
void KvPublishOne(TClassBuilder<T>& r, std::string_view n) {
  auto name = n.data();
  if (n == "Action") { r.Prop(name, &TControl::Action, &TControl::SetAction).TypeName("TBasicAction"); return; }
  if (n == "Align") { r.Prop(name, &TControl::Align, &TControl::SetAlign).Default(alNone); return; }
  if (n == "Anchors") { r.Prop(name, &TControl::Anchors, &TControl::SetAnchors).Default(TAnchors{akLeft, akTop}); return; }
  if (n == "BiDiMode") { r.Prop(name, &TControl::BiDiMode, &TControl::SetBiDiMode).Default(bdLeftToRight); return; }
  if (n == "Caption") { r.Prop(name, &TControl::Caption, &TControl::SetCaption).TypeName("TCaption"); return; }
  if (n == "Color") {
    r.Prop(name, &TControl::Color, &TControl::SetColor).TypeName("TColor").Stored([](T* c) { return !c->ParentColor(); });
    return;
  }
  if (n == "Constraints") { r.Prop(name, &TControl::Constraints, &TControl::SetConstraints); return; }
  if (n == "Ctl3D") { r.Prop(name, &TControl::Ctl3D, &TControl::SetCtl3D).Stored([](T* c) { return !c->ParentCtl3D(); }); return; }
  if (n == "DragCursor") { r.Prop(name, &TControl::DragCursor, &TControl::SetDragCursor).TypeName("TCursor").Default(crDrag); return; }
  if (n == "DragKind") { r.Prop(name, &TControl::DragKind, &TControl::SetDragKind).Default(dkDrag); return; }
  if (n == "DragMode") { r.Prop(name, &TControl::DragMode, &TControl::SetDragMode).Default(dmManual); return; }
  if (n == "Enabled") { r.Prop(name, &TControl::Enabled, &TControl::SetEnabled).Default(true); return; }
  if (n == "Font") { r.Prop(name, &TControl::Font, &TControl::SetFont).Stored([](T* c) { return !c->ParentFont(); }); return; }
  if (n == "ParentBiDiMode") { r.Prop(name, &TControl::ParentBiDiMode, &TControl::SetParentBiDiMode).Default(true); return; }
  if (n == "ParentColor") { r.Prop(name, &TControl::ParentColor, &TControl::SetParentColor).Default(true); return; }
  if (n == "ParentCtl3D") { r.Prop(name, &TControl::ParentCtl3D, &TControl::SetParentCtl3D).Default(true); return; }
  if (n == "ParentFont") { r.Prop(name, &TControl::ParentFont, &TControl::SetParentFont).Default(true); return; }
  if (n == "ParentShowHint") { r.Prop(name, &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true); return; }
  if (n == "PopupMenu") {
    r.Prop(name, [](T* c) -> TComponent* { return c->PopupMenuComponent(); },
           [](T* c, TComponent* v) { c->SetPopupMenuComponent(v); })
        .TypeName("TPopupMenu");
    return;
  }
  if (n == "ShowHint") { r.Prop(name, &TControl::ShowHint, &TControl::SetShowHint).Stored([](T* c) { return !c->ParentShowHint(); }); return; }
  if (n == "Visible") { r.Prop(name, &TControl::Visible, &TControl::SetVisible).Default(true); return; }
  if (n == "OnCanResize") { r.Prop(name, &TControl::OnCanResize); return; }
  if (n == "OnClick") { r.Prop(name, &TControl::OnClick); return; }
  if (n == "OnContextPopup") { r.Prop(name, &TControl::OnContextPopup); return; }
  if (n == "OnDblClick") { r.Prop(name, &TControl::OnDblClick); return; }
  if (n == "OnDragDrop") { r.Prop(name, &TControl::OnDragDrop); return; }
  if (n == "OnDragOver") { r.Prop(name, &TControl::OnDragOver); return; }
  if (n == "OnEndDock") { r.Prop(name, &TControl::OnEndDock); return; }
  if (n == "OnEndDrag") { r.Prop(name, &TControl::OnEndDrag); return; }
  if (n == "OnMouseDown") { r.Prop(name, &TControl::OnMouseDown); return; }
  if (n == "OnMouseMove") { r.Prop(name, &TControl::OnMouseMove); return; }
  if (n == "OnMouseUp") { r.Prop(name, &TControl::OnMouseUp); return; }
  if (n == "OnResize") { r.Prop(name, &TControl::OnResize); return; }
  if (n == "OnStartDock") { r.Prop(name, &TControl::OnStartDock); return; }
  if (n == "OnStartDrag") { r.Prop(name, &TControl::OnStartDrag); return; }
  if constexpr (std::is_base_of_v<TWinControl, T>) {
    if (n == "ImeMode") { r.Prop(name, &TWinControl::ImeMode, &TWinControl::SetImeMode).Default(imDontCare); return; }
    if (n == "ImeName") { r.Prop(name, &TWinControl::ImeName, &TWinControl::SetImeName).TypeName("TImeName"); return; }
    if (n == "TabOrder") { r.Prop(name, &TWinControl::TabOrder, &TWinControl::SetTabOrder).TypeName("TTabOrder").Default(-1); return; }
    if (n == "TabStop") { r.Prop(name, &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true); return; }
    if (n == "OnDockDrop") { r.Prop(name, &TWinControl::OnDockDrop); return; }
    if (n == "OnDockOver") { r.Prop(name, &TWinControl::OnDockOver); return; }
    if (n == "OnEnter") { r.Prop(name, &TWinControl::OnEnter); return; }
    if (n == "OnExit") { r.Prop(name, &TWinControl::OnExit); return; }
    if (n == "OnGetSiteInfo") { r.Prop(name, &TWinControl::OnGetSiteInfo); return; }
    if (n == "OnKeyDown") { r.Prop(name, &TWinControl::OnKeyDown); return; }
    if (n == "OnKeyPress") { r.Prop(name, &TWinControl::OnKeyPress); return; }
    if (n == "OnKeyUp") { r.Prop(name, &TWinControl::OnKeyUp); return; }
    if (n == "OnUnDock") { r.Prop(name, &TWinControl::OnUnDock); return; }
  }
  throw EPropertyError("No standard published property named " + AnsiString(n));
}

template <class T>
void PublishStd(TClassBuilder<T>& r, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names) KvPublishOne(r, n);
}
