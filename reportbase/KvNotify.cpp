// KvNotify: the recipient list, the portal's request and reply, and the recipient editor.
#include "reportbase/KvNotify.h"

#include <algorithm>
#include <memory>

#include "controls/Aligrid.h"
#include "framework/BaseGene.h"
#include "platform/classes/typinfo.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/buttons.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/stdctrls.h"
#include "support/LibXml.h"
#include "support/WebServiceU.h"

// Edits a recipient list by turning its XML into grid rows and back, with one recipient per row
// below the title. FormCreate must have found the grid and the lists before LoadRecipientsXml
// runs, and the button click stores the rebuilt text in ResultXml for EditNotifyRecipients to
// collect. Picking a recipient goes either to the owner's lookup or to the portal, whose reply is
// checked first and then read into users for the picker. StartupPortal decides that route, and
// together with the address it decides which kind remains on offer.
KV_IMPLEMENT_CLASS_UNREGISTERED(TfrmNotify) {
  r.Method("FormCreate", &TfrmNotify::FormCreate);
  r.Method("FormKeyDown", &TfrmNotify::FormKeyDown);
  r.Method("BitBtn1Click", &TfrmNotify::BitBtn1Click);
  r.Method("grReceiveKeyDown", &TfrmNotify::grReceiveKeyDown);
  r.Method("grReceiveShowHintCell", &TfrmNotify::grReceiveShowHintCell);
  r.Method("grReceiveEditButtonClick", &TfrmNotify::grReceiveEditButtonClick);
}

namespace {

// The columns of the recipient grid.
constexpr Integer kCode = 0, kName = 1, kMobile = 2, kMail = 3, kKind = 4, kByMessage = 5;
// One past the last flag: columns 5, 6 and 7 hold the three Msg letters in order.
constexpr Integer kColumns = 8;
const char* const kPortalFailure = "Call portal webservice error! ";

// A text as the value of a double-quoted attribute: the characters that would end the value
// or start markup are written as references, so that an id cannot change the document.
AnsiString AttrText(const AnsiString& Text) {
  // The loop reads the source and writes to a separate text, so the ampersand of an inserted
  // reference is not escaped again: a"b&c becomes a&quot;b&amp;c.
  AnsiString out;
  for (const char c : Text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// The element's attribute, or nothing when the element lacks it.
bool ReadAttr(const IXMLDOMNode& Node, const AnsiString& Name, AnsiString& Value) {
  const IXMLDOMElement element(Node);
  if (!element) return false;
  const Variant v = element.getAttribute(AnsiToWide(Name));
  // A missing attribute comes back as Null, while one that is present but empty still counts as
  // found. Value is untouched on false, so callers must start it empty or test the result.
  if (VarIsNull(v) || VarIsEmpty(v)) return false;
  Value = VarToStr(v);
  return true;
}

AnsiString FieldValue(const IXMLDOMNode& Record, const char* Name) {
  AnsiString value;
  // The path is relative to Record, so only its direct Field children are searched. Name goes into
  // the path unescaped and must not contain an apostrophe.
  if (const IXMLDOMNode field = Record.selectSingleNode(AnsiToWide(AnsiString("Field[@name='") + Name + "']")))
    ReadAttr(field, "value", value);
  return value;
}

// The portal's failure, as the plain message box tells it.
void TellPortalFailure(const AnsiString& Text) { ShowMessage(kPortalFailure + Text); }

}  // namespace

// ---------------------------------------------------------------------------------------
// The formats

AnsiString DefaultRecipientsXml(const AnsiString& UserId) {
  return AnsiString(RecipientsDeclaration) + "<Root><R1 ID=\"" + AttrText(UserId) +
         "\" Name=\"\" Type=\"5\" Msg=\"YNN\"/></Root>";
}

AnsiString PortalUserRequest(const AnsiString& UserId, const AnsiString& CompanyId,
                             const AnsiString& SystemCodePage) {
  const AnsiString locale = SystemCodePage == "936" ? "zh_CN" : SystemCodePage == "950" ? "zh_TW" : "ch_US";
  // The two ids are the values that come from the caller, so they are escaped; the locale is one
  // of three fixed texts.
  return AnsiString("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Request>   <Access>     <Authentication user=\"") +
         AttrText(UserId) + "\" password=\"\"/> " + "    <Connection application=\"TEVRA\" source=\"\"/> " +
         "    <Organization name=\"" + AttrText(CompanyId) + "\"/> " + "    <Locale language=\"" + locale +
         "\"/> " + "  </Access> " + "  <RequestContent/> " + "</Request>";
}

KvPortalReply ReadPortalReply(const AnsiString& Reply) {
  KvPortalReply reply;
  const IXMLDOMDocument doc = LoadXMLReply(Reply);
  // The early return leaves HasStatus false, which GetPortalUsers reports as a reply without a
  // status.
  if (!doc.documentElement()) return reply;
  if (const IXMLDOMNode status = doc.selectSingleNode(u"//Status[@code]"))
    reply.HasStatus = ReadAttr(status, "code", reply.Code);
  if (const IXMLDOMNode status = doc.selectSingleNode(u"//Status[@Description]"))
    reply.HasDescription = ReadAttr(status, "Description", reply.Description);
  // Every Record element, in document order.
  IXMLDOMNode node = doc.documentElement();
  // A walk without recursion: first child, else next sibling, else the next sibling of the nearest
  // ancestor that has one. For Root(A(B), C) it visits Root, A, B, C; climbing from C runs past
  // the document to null and ends the loop. Records at any depth are therefore found.
  while (node) {
    if (node.nodeType() == NODE_ELEMENT && node.nodeName() == u"Record")
      reply.Users.push_back({FieldValue(node, "Id"), FieldValue(node, "Name")});
    if (IXMLDOMNode child = node.firstChild()) {
      node = child;
      continue;
    }
    while (node && !node.nextSibling()) node = node.parentNode();
    if (node) node = node.nextSibling();
  }
  return reply;
}

Variant KvArrayElement(const Variant& A, int Index) {
  if (!VarIsArray(A) || VarArrayDimCount(A) != 1 || Index < 0) return Unassigned;
  const int low = VarArrayLowBound(A, 1);
  // The offset is compared with the span, so arrays need not start at 0. With bounds 1 to 3 the
  // span is 2: Index 2 gives element 3, and Index 3 gives Unassigned.
  if (Index > VarArrayHighBound(A, 1) - low) return Unassigned;
  return A.GetElement({low + Index});
}

// ---------------------------------------------------------------------------------------
// The editor

TfrmNotify::TfrmNotify(TComponent* AOwner, const AnsiString& AStartupPortal, const AnsiString& APortalWsUrl)
    : TKVForm(AOwner), StartupPortal(AStartupPortal), PortalWsUrl(APortalWsUrl) {}

TfrmNotify::~TfrmNotify() = default;

// Null when the owner is of another class or absent, so callers test it before use.
TfrmBaseGene* TfrmNotify::OwnerForm() const { return dynamic_cast<TfrmBaseGene*>(Owner()); }

AnsiString TfrmNotify::KindLine() const {
  return me01 && me01->Lines()->Count() > 0 ? me01->Lines()->Strings(0) : AnsiString();
}

bool TfrmNotify::EditingAllowed() const { return grReceive && grReceive->Options().Contains(goEditing); }

void TfrmNotify::SetCell(Integer ACol, Integer ARow, const AnsiString& Text) { grReceive->SetCellText(ACol, ARow, Text); }

void TfrmNotify::SetRowsEmpty(Integer Count) {
  const Integer before = grReceive->RowCount();
  grReceive->SetRowCount(Count);
  // Growing from 2 rows to 4 empties rows 2 and 3. When the count shrinks, the loop starts at
  // Count and does nothing.
  for (Integer r = std::min(before, Count); r < Count; ++r)
    for (Integer c = 0; c < grReceive->ColCount(); ++c) SetCell(c, r, AnsiString());
}

void TfrmNotify::FormCreate(TObject* Sender) {
  TKVForm::FormCreate(Sender);
  grReceive = dynamic_cast<TStringAlignGrid*>(FindComponent("grReceive"));
  me01 = dynamic_cast<TMemo*>(FindComponent("me01"));
  me04 = dynamic_cast<TMemo*>(FindComponent("me04"));
  BitBtn1 = dynamic_cast<TBitBtn*>(FindComponent("BitBtn1"));
  BitBtn2 = dynamic_cast<TBitBtn*>(FindComponent("BitBtn2"));
  // The two buttons are not tested because no method here uses them; the grid and both lists are
  // used later without a check.
  if (!grReceive || !me01 || !me04) throw EInvalidOperation("frmNotify: the stored form lacks its grid or lists");
  // One kind is offered: portal users when the portal is switched on and has an address,
  // system users otherwise.
  TStrings* kinds = me01->Lines();
  if (kinds->Count() >= 2) kinds->Delete(StartupPortal == "Y" && !PortalWsUrl.empty() ? 0 : 1);
  grReceive->SetCellControl(kCode, -1, ckEditButton, AnsiString(), false);
  // The pick list is taken from the text after the deletion above; read earlier it would still
  // offer both kinds.
  grReceive->SetCellControl(kKind, -1, ckPickList, kinds->Text(), true);
  for (Integer c = kByMessage; c < kColumns; ++c) grReceive->SetCellControl(c, -1, ckCheckBox, "Y;N", false);
  ConvertFormOnce();
  // Titles are looked up by column and row, so column 3 of row 0 has the key "Cells30"; the title
  // already in the grid is the default.
  for (Integer c = 0; c < grReceive->ColCount(); ++c)
    grReceive->SetCells(c, 0, GetLangText("TfrmNotify", "Cells" + IntToStr(c) + "0", grReceive->Cells(c, 0), false));
}

void TfrmNotify::LoadRecipientsXml(const AnsiString& Xml) {
  const IXMLDOMDocument doc = LoadXMLText(Xml);
  // Shrinking to one data row and blanking it first removes any earlier list, and leaves the right
  // state if there is no root.
  grReceive->SetRowCount(2);
  for (Integer c = 0; c < grReceive->ColCount(); ++c) SetCell(c, 1, AnsiString());
  const IXMLDOMElement root = doc.documentElement();
  if (!root) return;
  // Every element below the root is a recipient's place (the text between them is not).
  Integer count = 0;
  for (IXMLDOMNode n = root.firstChild(); n; n = n.nextSibling())
    if (n.nodeType() == NODE_ELEMENT) ++count;
  // One title row plus the recipients, but at least one data row: 0 recipients give 2 rows, 3 give
  // 4.
  SetRowsEmpty(count + 1 < 2 ? 2 : count + 1);
  for (Integer n = 1; n <= count; ++n) {
    // Elements are found by name, not position, so R2 fills row 2 wherever it stands under the
    // root. A number that is absent leaves its row empty.
    const IXMLDOMNode element = GetChildNode(root, "R" + IntToStr(n), false);
    if (!element) continue;
    AnsiString value;
    // The result is tested because value is shared by all the attributes and would otherwise still
    // hold the previous one.
    SetCell(kCode, n, ReadAttr(element, "ID", value) ? value : AnsiString());
    SetCell(kName, n, ReadAttr(element, "Name", value) ? value : AnsiString());
    if (ReadAttr(element, "Mob", value)) SetCell(kMobile, n, value);
    if (ReadAttr(element, "Mail", value)) SetCell(kMail, n, value);
    if (ReadAttr(element, "Type", value)) {
      TStrings* kinds = me01->Lines();
      for (int i = 0; i < kinds->Count(); ++i) {
        const AnsiString line = kinds->Strings(i);
        // Type holds just the code, but the cell needs the whole line from the list. The test for
        // an empty line matters because an empty Type would equal its empty prefix. A code with no
        // line leaves the kind blank.
        if (!line.empty() && line.substr(0, 1) == value) {
          SetCell(kKind, n, line);
          break;
        }
      }
    }
    AnsiString msg;
    ReadAttr(element, "Msg", msg);
    // The position in Msg selects the column: "YNY" sets columns 5 and 7. A short or missing Msg
    // is bounded by the size test, and letters other than Y leave the cell empty.
    for (Integer i = 0; i < 3; ++i)
      if (static_cast<std::size_t>(i) < msg.size() && msg[i] == 'Y') SetCell(kByMessage + i, n, "Y");
  }
}

AnsiString TfrmNotify::BuildRecipientsXml() {
  const IXMLDOMDocument doc = LoadXMLText(AnsiString(RecipientsDeclaration) + "<Root/>");
  const IXMLDOMElement root = doc.documentElement();
  Integer n = 0;
  for (Integer row = 1; row < grReceive->RowCount(); ++row) {
    // Skipped before n advances, so numbering has no gaps: with codes in rows 1 and 3 the elements
    // are R1 and R2, which is what LoadRecipientsXml counts on.
    if (grReceive->GetCellDisplayText(kCode, row).empty()) continue;
    ++n;
    const IXMLDOMNode element = GetChildNode(root, "R" + IntToStr(n), true);
    SetAttr(element, "ID", grReceive->Cells(kCode, row));
    SetAttr(element, "Name", grReceive->Cells(kName, row));
    if (!grReceive->Cells(kMobile, row).empty()) SetAttr(element, "Mob", grReceive->Cells(kMobile, row));
    if (!grReceive->Cells(kMail, row).empty()) SetAttr(element, "Mail", grReceive->Cells(kMail, row));
    // Only the leading code of the kind line is stored, the counterpart of the prefix match made
    // on loading.
    if (!grReceive->Cells(kKind, row).empty()) SetAttr(element, "Type", grReceive->Cells(kKind, row).substr(0, 1));
    AnsiString msg;
    for (Integer c = kByMessage; c < kColumns; ++c) msg += grReceive->GetCellDisplayText(c, row);
    SetAttr(element, "Msg", msg);
  }
  if (n == 0) return NoRecipients;
  // Only the root is serialised, so the declaration has to be put in front again.
  return AnsiString(RecipientsDeclaration) + WideToAnsi(root.xml());
}

// The list must be built while the dialog still exists; EditNotifyRecipients copies it after the
// modal result.
void TfrmNotify::BitBtn1Click(TObject* /*Sender*/) { ResultXml = BuildRecipientsXml(); }

void TfrmNotify::grReceiveShowHintCell(TObject* /*Sender*/, int ACol, int /*ARow*/, AnsiString& HintStr,
                                       bool& CanShow, THintInfo& /*HintInfo*/) {
  CanShow = EditingAllowed() && ACol == kCode && me04->Lines()->Count() > 0;
  HintStr = CanShow ? me04->Lines()->Strings(0) : AnsiString();
}

void TfrmNotify::grReceiveKeyDown(TObject* /*Sender*/, Word& Key, TShiftState Shift) {
  // Down on the last row appends an empty one and moves to it: with 3 rows and row 2 current,
  // there are then 4 and row 3 is current. Zeroing Key stops the grid from acting on the same
  // press.
  if (Key == VK_DOWN && grReceive->Row() == grReceive->RowCount() - 1) {
    SetRowsEmpty(grReceive->RowCount() + 1);
    grReceive->SetRow(grReceive->RowCount() - 1);
    Key = 0;
  } else if (Key == VK_DELETE && Shift.Contains(ssCtrl)) {
    // The grid keeps one data row: removing the only one empties it.
    grReceive->RemoveRow(grReceive->Row());
    Key = 0;
  }
}

void TfrmNotify::FormKeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/) {
  if (Key == VK_F2) F2Action(Key, ActiveControl());
}

void TfrmNotify::F2Action(Word /*Key*/, TControl* Control) {
  // While a cell is being edited the focus can be in a control the grid owns, so the owner is
  // compared too.
  if (Control && (Control == grReceive || Control->Owner() == grReceive)) grReceiveEditButtonClick(grReceive);
}

void TfrmNotify::grReceiveEditButtonClick(TObject* /*Sender*/) {
  // F2 arrives here from any cell, so the column and the title rows are checked here as well as
  // the editing switch.
  if (!EditingAllowed() || grReceive->Row() < grReceive->FixedRows() || grReceive->Col() != kCode) return;
  const Integer row = grReceive->Row();
  if (StartupPortal != "Y") {
    TfrmBaseGene* owner = OwnerForm();
    if (!owner) return;
    const Variant answer = owner->OpenLookup("KVTMA", "04", Variant(AnsiString()), AnsiString(), false);
    // The answer is an array of users, each itself an array; the first is taken and its elements 0
    // to 3 fill code, name, mobile and mail. Anything else, such as no choice, leaves the row as
    // it was.
    const Variant user = KvArrayElement(answer, 0);
    if (!VarIsArray(user)) return;
    for (Integer c = kCode; c <= kMail; ++c) {
      const Variant v = KvArrayElement(user, c);
      SetCell(c, row, VarIsEmpty(v) || VarIsNull(v) ? AnsiString() : VarToStr(v));
    }
  } else {
    // GetPortalUsers has already told of any failure, so an empty reply ends here quietly. It
    // returns the text rather than the users, which is why the reply is read a second time below.
    const AnsiString reply = GetPortalUsers();
    if (reply.empty()) return;
    Variant selected;
    if (!SelectPortalUser(this, ReadPortalReply(reply).Users, selected) || !VarIsArray(selected)) return;
    // An empty picker's row names nobody.
    const AnsiString id = VarToStr(KvArrayElement(selected, 0));
    if (id.empty()) return;
    SetCell(kCode, row, id);
    SetCell(kName, row, VarToStr(KvArrayElement(selected, 1)));
  }
  // Reached only once a recipient has been chosen; each way of giving up returns earlier. The
  // message flag is switched on, and the other two flags keep their values.
  SetCell(kKind, row, KindLine());
  SetCell(kByMessage, row, "Y");
}

AnsiString TfrmNotify::GetPortalUsers() {
  if (PortalWsUrl.empty()) return {};
  TfrmBaseGene* owner = OwnerForm();
  const AnsiString request = PortalUserRequest(owner ? owner->UserId : AnsiString(),
                                               owner ? owner->CompanyId : AnsiString(), GetSystemCodePage());
  // Declared outside the try so the handler can name it; it is still empty there if the call
  // itself raised.
  AnsiString reply;
  try {
    reply = InvokeWebService(PortalWsUrl, "PORTAL.getAllUser", request);
  } catch (const Exception& e) {
    TellPortalFailure(e.Message() + "\n\rResult:" + reply);
    return {};
  }
  if (reply.empty()) return {};
  KvPortalReply read;
  try {
    read = ReadPortalReply(reply);
  } catch (const Exception& e) {
    TellPortalFailure(e.Message() + "\n\rResult:" + reply);
    return {};
  }
  // No status and a failing status are told apart, since without one there is neither a code nor a
  // reason to quote.
  if (!read.HasStatus) {
    TellPortalFailure("\n\rThe reply carries no status.");
    return {};
  }
  if (!read.Succeeded()) {
    TellPortalFailure("\n\r" + (read.HasDescription ? read.Description : "The reply gives no reason (code " + read.Code + ")."));
    return {};
  }
  return reply;
}

void EditNotifyRecipients(TfrmBaseGene* Owner, const AnsiString& Xml, const AnsiString& StartupPortal,
                          const AnsiString& PortalWsUrl, AnsiString& ResultXml) {
  // Set first, so the caller has the unedited list if the dialog is cancelled or an exception
  // leaves this function.
  ResultXml = Xml;
  std::unique_ptr<TfrmNotify> dialog(NewForm<TfrmNotify>(Owner, StartupPortal, PortalWsUrl));
  dialog->LoadRecipientsXml(Xml);
  if (dialog->ShowModal() == mrOk) ResultXml = dialog->ResultXml;
}
