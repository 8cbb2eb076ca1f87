// PortalUser: TfrmPortalUser, the picker of one portal user from the list the suite's portal
// web service answered, and SelectPortalUser, which shows it.
#pragma once

#include <vector>

#include "platform/rtl/variant.h"
#include "reportbase/KVDialogCF.h"

class TBitBtn;
class TStringAlignGrid;

// One user of the portal: its id and name, as the portal answered them.
struct KvPortalUser {
  AnsiString Id;
  AnsiString Name;
  bool operator==(const KvPortalUser&) const = default;
};

class KV_API TfrmPortalUser : public TfrmKVDialog {
  KV_CLASS(TfrmPortalUser, TfrmKVDialog)

 public:
  explicit TfrmPortalUser(TComponent* AOwner);
  ~TfrmPortalUser() override;
  void AfterConstruction() override;

  // ---- Components of the stored description ----
  TStringAlignGrid* grUser = nullptr;
  TBitBtn* BitBtn1 = nullptr;
  TBitBtn* BitBtn2 = nullptr;

  // ---- Fields ----
  // [id, name, Unassigned] of the current row, taken whenever the dialog closes.
  Variant Selected;

  // One row per user below the title row.
  void SetUsers(const std::vector<KvPortalUser>& Users);

  // ---- Handlers bound in the stored description ----
  void FormCloseQuery(TObject* Sender, bool& CanClose);
};

// Shows the picker on Users modally: True with Selected = [id, name, Unassigned] of the row
// chosen after OK; otherwise False with Selected = ''.
KV_API bool SelectPortalUser(TComponent* Owner, const std::vector<KvPortalUser>& Users, Variant& Selected);
