// Publishing the common properties of controls.
//
// The class library publishes a control's properties in the class that makes them visible
// (TEdit, TButton ...), not in TControl; each control class lists its own in the order of
// its stored form descriptions. PublishStd registers the common ones, with the class
// library's defaults and stored rules, so a class's list reads as in the library:
//
//   KV_IMPLEMENT_CLASS(TButton) {
//     PublishStd(r, KvStd::Action, KvStd::Anchors, KvStd::BiDiMode);
//     r.Prop("Cancel", &TButton::Cancel, &TButton::SetCancel).Default(false);
//     PublishStd(r, KvStd::Caption, KvStd::Constraints, ...);
//   }
//
// Each property is a token of its own type in KvStd: a name the list does not have does not
// compile, nor does a windowed control's property (TabOrder, OnEnter ...) published by a
// class that is not a windowed control.
#pragma once

#include <type_traits>

#include "platform/ui/controls.h"

// One token per common property: its name, whether only windowed controls have it, and the
// registration it makes (r is the class's builder, T the class, name the property's name).
#define KV_STD_PROP(Name, Windowed, ...)                                  \
  struct Name##Token {                                                    \
    static constexpr bool WindowedOnly = Windowed;                        \
    template <class T>                                                    \
    static void Publish(KvClassBuilder<T>& r) {                            \
      const char* name = #Name;                                           \
      __VA_ARGS__;                                                        \
    }                                                                     \
  };                                                                      \
  inline constexpr Name##Token Name {}

namespace KvStd {
KV_STD_PROP(Action, false, r.Prop(name, &TControl::Action, &TControl::SetAction).TypeName("TBasicAction"));
KV_STD_PROP(Align, false, r.Prop(name, &TControl::Align, &TControl::SetAlign).Default(alNone));
KV_STD_PROP(Anchors, false, r.Prop(name, &TControl::Anchors, &TControl::SetAnchors).Default(TAnchors{akLeft, akTop}));
KV_STD_PROP(BiDiMode, false, r.Prop(name, &TControl::BiDiMode, &TControl::SetBiDiMode).Default(bdLeftToRight));
KV_STD_PROP(Caption, false, r.Prop(name, &TControl::Caption, &TControl::SetCaption).TypeName("TCaption"));
KV_STD_PROP(Color, false,
            r.Prop(name, &TControl::Color, &TControl::SetColor).TypeName("TColor").Stored([](T* c) { return !c->ParentColor(); }));
KV_STD_PROP(Constraints, false, r.Prop(name, &TControl::Constraints, &TControl::SetConstraints));
KV_STD_PROP(Ctl3D, false, r.Prop(name, &TControl::Ctl3D, &TControl::SetCtl3D).Stored([](T* c) { return !c->ParentCtl3D(); }));
KV_STD_PROP(DragCursor, false, r.Prop(name, &TControl::DragCursor, &TControl::SetDragCursor).TypeName("TCursor").Default(crDrag));
KV_STD_PROP(DragKind, false, r.Prop(name, &TControl::DragKind, &TControl::SetDragKind).Default(dkDrag));
KV_STD_PROP(DragMode, false, r.Prop(name, &TControl::DragMode, &TControl::SetDragMode).Default(dmManual));
KV_STD_PROP(Enabled, false, r.Prop(name, &TControl::Enabled, &TControl::SetEnabled).Default(true));
KV_STD_PROP(Font, false, r.Prop(name, &TControl::Font, &TControl::SetFont).Stored([](T* c) { return !c->ParentFont(); }));
KV_STD_PROP(ParentBiDiMode, false, r.Prop(name, &TControl::ParentBiDiMode, &TControl::SetParentBiDiMode).Default(true));
KV_STD_PROP(ParentColor, false, r.Prop(name, &TControl::ParentColor, &TControl::SetParentColor).Default(true));
KV_STD_PROP(ParentCtl3D, false, r.Prop(name, &TControl::ParentCtl3D, &TControl::SetParentCtl3D).Default(true));
KV_STD_PROP(ParentFont, false, r.Prop(name, &TControl::ParentFont, &TControl::SetParentFont).Default(true));
KV_STD_PROP(ParentShowHint, false, r.Prop(name, &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true));
KV_STD_PROP(PopupMenu, false,
            r.Prop(name, [](T* c) -> TComponent* { return c->PopupMenuComponent(); },
                   [](T* c, TComponent* v) { c->SetPopupMenuComponent(v); })
                .TypeName("TPopupMenu"));
KV_STD_PROP(ShowHint, false, r.Prop(name, &TControl::ShowHint, &TControl::SetShowHint).Stored([](T* c) { return !c->ParentShowHint(); }));
KV_STD_PROP(Visible, false, r.Prop(name, &TControl::Visible, &TControl::SetVisible).Default(true));
KV_STD_PROP(OnCanResize, false, r.Prop(name, &TControl::OnCanResize));
KV_STD_PROP(OnClick, false, r.Prop(name, &TControl::OnClick));
KV_STD_PROP(OnContextPopup, false, r.Prop(name, &TControl::OnContextPopup));
KV_STD_PROP(OnDblClick, false, r.Prop(name, &TControl::OnDblClick));
KV_STD_PROP(OnDragDrop, false, r.Prop(name, &TControl::OnDragDrop));
KV_STD_PROP(OnDragOver, false, r.Prop(name, &TControl::OnDragOver));
KV_STD_PROP(OnEndDock, false, r.Prop(name, &TControl::OnEndDock));
KV_STD_PROP(OnEndDrag, false, r.Prop(name, &TControl::OnEndDrag));
KV_STD_PROP(OnMouseDown, false, r.Prop(name, &TControl::OnMouseDown));
KV_STD_PROP(OnMouseMove, false, r.Prop(name, &TControl::OnMouseMove));
KV_STD_PROP(OnMouseUp, false, r.Prop(name, &TControl::OnMouseUp));
KV_STD_PROP(OnResize, false, r.Prop(name, &TControl::OnResize));
KV_STD_PROP(OnStartDock, false, r.Prop(name, &TControl::OnStartDock));
KV_STD_PROP(OnStartDrag, false, r.Prop(name, &TControl::OnStartDrag));
KV_STD_PROP(ImeMode, true, r.Prop(name, &TWinControl::ImeMode, &TWinControl::SetImeMode).Default(imDontCare));
KV_STD_PROP(ImeName, true, r.Prop(name, &TWinControl::ImeName, &TWinControl::SetImeName).TypeName("TImeName"));
KV_STD_PROP(TabOrder, true, r.Prop(name, &TWinControl::TabOrder, &TWinControl::SetTabOrder).TypeName("TTabOrder").Default(-1));
KV_STD_PROP(TabStop, true, r.Prop(name, &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true));
KV_STD_PROP(OnDockDrop, true, r.Prop(name, &TWinControl::OnDockDrop));
KV_STD_PROP(OnDockOver, true, r.Prop(name, &TWinControl::OnDockOver));
KV_STD_PROP(OnEnter, true, r.Prop(name, &TWinControl::OnEnter));
KV_STD_PROP(OnExit, true, r.Prop(name, &TWinControl::OnExit));
KV_STD_PROP(OnGetSiteInfo, true, r.Prop(name, &TWinControl::OnGetSiteInfo));
KV_STD_PROP(OnKeyDown, true, r.Prop(name, &TWinControl::OnKeyDown));
KV_STD_PROP(OnKeyPress, true, r.Prop(name, &TWinControl::OnKeyPress));
KV_STD_PROP(OnKeyUp, true, r.Prop(name, &TWinControl::OnKeyUp));
KV_STD_PROP(OnUnDock, true, r.Prop(name, &TWinControl::OnUnDock));
}  // namespace KvStd

#undef KV_STD_PROP

template <class T, class... Tokens>
void PublishStd(KvClassBuilder<T>& r, Tokens...) {
  static_assert(((!Tokens::WindowedOnly || std::is_base_of_v<TWinControl, T>) && ...),
                "a windowed control's property published by a class that is not a windowed control");
  (Tokens::template Publish<T>(r), ...);
}
