// KvNotify: the completion-notification recipients of a queued job.
//
// The recipient list (RecipientsXml) travels as element [12] of a queued job's environment.
// It is "N" when nobody is to be told, otherwise an XML text:
//
//   <?xml version="1.0" encoding="GB2312"?><Root><R1 ID=".." Name=".." Mob=".." Mail=".."
//   Type="1" Msg="YNN"/><R2 .../></Root>
//
// one element R1, R2, ... per recipient in grid order, with the recipient's code (a system
// user's code or a portal user's id), name, mobile number and e-mail (each only when
// given), its kind (Type "1" system user, "5" portal user, only when chosen) and three
// letters Y or N: notify by message, by short message, by e-mail.
//
// TfrmNotify edits such a list in a grid; the recipients are system users, picked in the
// host's lookup window, or portal users, fetched from the suite's portal web service
// ("PORTAL.getAllUser") and picked in TfrmPortalUser. EditNotifyRecipients shows it.
#pragma once

#include <vector>

#include "controls/KVForm.h"
#include "platform/rtl/variant.h"
#include "reportbase/PortalUser.h"

class TBitBtn;
class TMemo;
class TStringAlignGrid;
class TfrmBaseGene;
struct THintInfo;

// The declaration every recipient list starts with.
inline constexpr const char* RecipientsDeclaration = "<?xml version=\"1.0\" encoding=\"GB2312\"?>";
// The list of nobody.
inline constexpr const char* NoRecipients = "N";

// The list the notification switch starts with: the user alone, as a portal user told by
// message.
KV_API AnsiString DefaultRecipientsXml(const AnsiString& UserId);

// The portal's request for all its users, in the locale of the system code page ("936"
// zh_CN, "950" zh_TW, any other ch_US); the password stays empty.
KV_API AnsiString PortalUserRequest(const AnsiString& UserId, const AnsiString& CompanyId,
                                    const AnsiString& SystemCodePage);

// What a portal reply says: its status (the code of the first Status element that has one,
// the Description of the first that has one) and its users, one per Record element in
// document order (the values of its fields named Id and Name).
struct KvPortalReply {
  bool HasStatus = false;
  AnsiString Code;
  bool HasDescription = false;
  AnsiString Description;
  std::vector<KvPortalUser> Users;
  bool Succeeded() const { return HasStatus && Code == "0"; }
};
// Reads a reply after its header has been repaired. A reply that does not parse has no
// status and no users.
KV_API KvPortalReply ReadPortalReply(const AnsiString& Reply);

// The element at Index (counted from the array's low bound) of a one-dimensional array;
// Unassigned for anything else or past the end.
KV_API Variant KvArrayElement(const Variant& A, int Index);

class KV_API TfrmNotify : public TKVForm {
  KV_CLASS(TfrmNotify, TKVForm)

 public:
  // The portal settings are known before the creation steps run: they choose the kinds
  // offered.
  TfrmNotify(TComponent* AOwner, const AnsiString& StartupPortal, const AnsiString& PortalWsUrl);
  ~TfrmNotify() override;

  // ---- Components of the stored description ----
  TStringAlignGrid* grReceive = nullptr;
  TMemo* me01 = nullptr;  // the recipient kinds, the first character being the Type code
  TMemo* me04 = nullptr;  // the hint of the code column
  TBitBtn* BitBtn1 = nullptr;
  TBitBtn* BitBtn2 = nullptr;

  // ---- Fields ----
  AnsiString StartupPortal;
  AnsiString PortalWsUrl;
  AnsiString ResultXml;

  // Fills the grid from a recipient list; a text that is no list leaves one empty row.
  void LoadRecipientsXml(const AnsiString& Xml);
  // The grid's recipients as a list: the rows with a code, numbered from 1; "N" for none.
  AnsiString BuildRecipientsXml();
  // The portal's answer to the request for its users; empty (after telling why when the
  // portal failed) when there is none.
  AnsiString GetPortalUsers();
  // F2 on the grid or its editor picks a recipient for the current row.
  virtual void F2Action(Word Key, TControl* Control);

  // ---- Handlers bound in the stored description ----
  void FormCreate(TObject* Sender);
  void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void BitBtn1Click(TObject* Sender);
  void grReceiveKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void grReceiveShowHintCell(TObject* Sender, int ACol, int ARow, AnsiString& HintStr, bool& CanShow,
                             THintInfo& HintInfo);
  void grReceiveEditButtonClick(TObject* Sender);

 private:
  TfrmBaseGene* OwnerForm() const;
  // me01's line 0: the one kind offered.
  AnsiString KindLine() const;
  bool EditingAllowed() const;
  // Sets the row count, emptying every row it adds.
  void SetRowsEmpty(Integer Count);
  void SetCell(Integer ACol, Integer ARow, const AnsiString& Text);
};

// Shows the recipient editor on Xml modally; ResultXml is the edited list after OK, else Xml.
KV_API void EditNotifyRecipients(TfrmBaseGene* Owner, const AnsiString& Xml, const AnsiString& StartupPortal,
                                 const AnsiString& PortalWsUrl, AnsiString& ResultXml);
