// PortalUser: the portal-user picker.
#include "reportbase/PortalUser.h"

#include <algorithm>
#include <memory>

#include "controls/Aligrid.h"
#include "platform/classes/typinfo.h"
#include "platform/ui/buttons.h"

// Shows users in a two-column grid and hands back the current row as a variant array. SetUsers
// must follow construction, which finds the grid, and precede ShowModal. The closing handler
// captures the row before SelectPortalUser looks at the modal result.
KV_IMPLEMENT_CLASS_UNREGISTERED(TfrmPortalUser) { r.Method("FormCloseQuery", &TfrmPortalUser::FormCloseQuery); }

TfrmPortalUser::TfrmPortalUser(TComponent* AOwner) : TfrmKVDialog(AOwner) {}

TfrmPortalUser::~TfrmPortalUser() = default;

void TfrmPortalUser::AfterConstruction() {
  TfrmKVDialog::AfterConstruction();
  grUser = dynamic_cast<TStringAlignGrid*>(FindComponent("grUser"));
  BitBtn1 = dynamic_cast<TBitBtn*>(FindComponent("BitBtn1"));
  BitBtn2 = dynamic_cast<TBitBtn*>(FindComponent("BitBtn2"));
}

void TfrmPortalUser::SetUsers(const std::vector<KvPortalUser>& Users) {
  // Without a grid the users are dropped and Selected stays unassigned, which the recipient editor
  // rejects as no array.
  if (!grUser) return;
  // A grid keeps one data row below its title even when there is nobody to show.
  grUser->SetRowCount(std::max<Integer>(2, static_cast<Integer>(Users.size()) + 1));
  for (std::size_t i = 0; i < Users.size(); ++i) {
    // Row 0 is the title, so user 0 goes to row 1.
    grUser->SetCells(0, static_cast<Integer>(i) + 1, Users[i].Id);
    grUser->SetCells(1, static_cast<Integer>(i) + 1, Users[i].Name);
  }
}

void TfrmPortalUser::FormCloseQuery(TObject* /*Sender*/, bool& /*CanClose*/) {
  if (!grUser) return;
  const Integer row = grUser->Row();
  // With no users this is the blank row, giving an empty id that the caller must test for.
  Selected = VarArrayOf({grUser->Cells(0, row), grUser->Cells(1, row), Unassigned});
}

bool SelectPortalUser(TComponent* Owner, const std::vector<KvPortalUser>& Users, Variant& Selected) {
  std::unique_ptr<TfrmPortalUser> dialog(NewForm<TfrmPortalUser>(Owner));
  dialog->SetUsers(Users);
  if (dialog->ShowModal() == mrOk) {
    Selected = dialog->Selected;
    return true;
  }
  // A plain text rather than an array, so VarIsArray also tells a cancel from a choice.
  Selected = AnsiString();
  return false;
}
