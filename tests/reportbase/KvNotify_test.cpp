// Completion notification: the switch and the button of the options form, the recipient
// editor on its grid, the recipient list both ways, and the portal's users through the real
// Pelrune.dll answering from a reply folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "common/ScopedCodePage.h"
#include "controls/Aligrid.h"
#include "controls/BtChkBox.h"
#include "controls/F2Button.h"
#include "framework/BaseGeneFixture.h"
#include "platform/os/registry.h"
#include "platform/ui/stdctrls.h"
#include "reportbase/BaseOpt.h"
#include "reportbase/KvNotify.h"
#include "reportbase/PortalUser.h"

// An options form named as a form of program "GLDxxx" is.
class TfrmGldNotify : public TfrmBaseOpt {
  KV_CLASS(TfrmGldNotify, TfrmBaseOpt)

 public:
  explicit TfrmGldNotify(TComponent* owner) : TfrmBaseOpt(owner) {}
  void AfterConstruction() override {
    TfrmBaseOpt::AfterConstruction();
    // The base class finishes its own construction first, so this name is what the form carries
    // once it has been started.
    SetName("frmGldNotify");
  }
};
KV_IMPLEMENT_CLASS_UNREGISTERED(TfrmGldNotify) {}

namespace {

// Lists are compared as whole texts below, so the declaration stands in front of each expected
// list.
const AnsiString kDecl = RecipientsDeclaration;
// The digit before the point is what the list stores as Type: this kind is written as Type 1, the
// portal kind as Type 5.
const AnsiString kSystemKind = DesignText("1.系统用户");
const AnsiString kPortalKind = DesignText("5.Portal用户");

// The grid's data rows, each as its eight display texts.
using KvRows = std::vector<std::vector<AnsiString>>;

// Row 0 holds the column titles, so reading starts at row 1. Display texts are taken because the
// three message boxes in columns 5 to 7 then read as Y or N, even in a row where nothing was
// typed.
KvRows GridRows(TStringAlignGrid* g) {
  KvRows rows;
  for (Integer r = 1; r < g->RowCount(); ++r) {
    std::vector<AnsiString> row;
    for (Integer c = 0; c < g->ColCount(); ++c) row.push_back(g->GetCellDisplayText(c, r));
    rows.push_back(row);
  }
  return rows;
}

class NotifyTest : public BaseGeneFixture {
 protected:
  // The users are seeded before the form starts, so they are there from its first query on.
  // Records made while starting are cleared, which leaves a test with the boxes and forms it
  // caused itself.
  void SetUp() override {
    BaseGeneFixture::SetUp();
    Seed("table KVTMA MA001 MA002 MA003 MA004\n"
         "U01\t张三\t13800000001\tzhangsan@demo.example\n"
         "U02\t李四\t13800000002\tlisi@demo.example\n");
    opt.reset(Start<TfrmGldNotify>());
    Desktop().ClearRecords();
  }
  void TearDown() override {
    // The form goes before the fixture it was started on is torn down.
    opt.reset();
    BaseGeneFixture::TearDown();
  }
  void Seed(const std::string& rows) { kvsys::KvSysObject::Of(sys)->Database().LoadSeed(rows); }
  // The setting's name goes into MA001 and its value into MA003. The form reads both when its
  // button is clicked, so a test may call this after SetUp has already started the form.
  void SeedPortal(const std::string& startup, const std::string& address) {
    Seed("table KVTINTMA MA001 MA002 MA003\nStartupPortal\t启用门户\t" + startup + "\nPortal WS\t门户服务地址\t" +
         address + "\n");
  }
  // Pelrune.dll found beside the tests' programs, answering from C:\Replies and recording
  // every call in C:\calls.txt; the portal's reply to "PORTAL.getAllUser" is Reply.
  void PortalReplies(const std::string& reply) {
    bed.Config.LibraryFolders = {KvAppTestbed::BinDir()};
    SetPlatformConfig(bed.Config);
    // The registry file is loaded, given two more values and saved back, so that what it already
    // held is kept.
    RegistryStore store = RegistryStore::Load(bed.Config.RegistryFile);
    store.SetString(HKEY_LOCAL_MACHINE, "Software\\KVT\\Pelrune", "ReplyFolder", "C:\\Replies");
    store.SetString(HKEY_LOCAL_MACHINE, "Software\\KVT\\Pelrune", "CallRecord", "C:\\calls.txt");
    store.Save(bed.Config.RegistryFile);
    std::filesystem::create_directories(bed.Root + "/c/Replies");
    // The stream is a temporary: it is closed, and the file complete, at the end of this
    // statement. Opening it truncates the file, so a second call in the same test replaces the
    // earlier reply.
    std::ofstream(bed.Root + "/c/Replies/PORTAL.getAllUser.xml", std::ios::binary) << DesignText(reply);
  }
  std::string PortalCalls() const {
    // If no call was recorded, the file does not open and the iterators yield an empty string,
    // which a test can compare with "" directly.
    std::ifstream in(bed.Root + "/c/calls.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The next recipient editor: Act runs in it, then the button of that name closes it.
  void InEditor(std::function<void(TfrmNotify&)> Act, const char* Button = "BitBtn1") {
    Desktop().AddResponder({"ModalForm", "TfrmNotify", "", ""}, [Act, Button](TCustomForm& f, KvDesktopRecord&) {
      Act(dynamic_cast<TfrmNotify&>(f));
      PressButton(f, Button);
    });
  }
  // The recipient editor's grid with its current cell at row 1 of the code column.
  static TStringAlignGrid* CodeCell(TfrmNotify& d, Integer row = 1) {
    d.grReceive->SetRow(row);
    d.grReceive->SetCol(0);
    return d.grReceive;
  }
  std::unique_ptr<TfrmGldNotify> opt;
};

// ---------------------------------------------------------------------------------------
// The switch and the button

TEST_F(NotifyTest, TheFirstCheckStartsTheListWithTheUserAndLaterChecksKeepIt) {
  // Stops the test here if either control is missing, since the lines below use both pointers.
  ASSERT_TRUE(opt->chkNotify && opt->btnNotify);
  EXPECT_EQ(opt->NotifyXml, "");
  opt->chkNotify->Click();
  EXPECT_TRUE(opt->btnNotify->Enabled());
  // The default list names the signed-on user with an empty name, the portal kind, and YNN, which
  // checks the first of the three message boxes.
  EXPECT_EQ(opt->NotifyXml, kDecl + "<Root><R1 ID=\"U01\" Name=\"\" Type=\"5\" Msg=\"YNN\"/></Root>");
  // Unchecked: the button goes, the list stays but is not sent.
  opt->chkNotify->Click();
  EXPECT_FALSE(opt->btnNotify->Enabled());
  // The array runs from 1 to 15, and the recipient list is its element 12.
  Variant env = VarArrayCreate({1, 15}, varVariant);
  opt->GetEnvironment(env, 15);
  EXPECT_EQ(VarToStr(env.GetElement({12})), "");
  // Checked again: whatever list is there is kept, and sent.
  opt->NotifyXml = "N";
  opt->chkNotify->Click();
  EXPECT_EQ(opt->NotifyXml, "N");
  opt->GetEnvironment(env, 15);
  EXPECT_EQ(VarToStr(env.GetElement({12})), "N");
}

TEST_F(NotifyTest, TheDefaultListInTheSystemUsersEditorHasNoKindAndIsWrittenBackWithoutType) {
  opt->chkNotify->Click();
  KvRows shown;
  std::vector<AnsiString> kinds, titles;
  InEditor([&](TfrmNotify& d) {
    shown = GridRows(d.grReceive);
    for (int i = 0; i < d.me01->Lines()->Count(); ++i) kinds.push_back(d.me01->Lines()->Strings(i));
    for (Integer c = 0; c < 8; ++c) titles.push_back(d.grReceive->Cells(c, 0));
  });
  // The editor opens and closes inside this call, so the captured values are filled when it
  // returns.
  opt->btnNotifyClick(opt->btnNotify);
  // No portal settings: system users, so the portal kind of the default list is not known.
  EXPECT_EQ(kinds, std::vector<AnsiString>{kSystemKind});
  // The three letters of YNN land in columns 5, 6 and 7. Type 5 finds no entry among the kinds
  // offered, so column 4 stays empty.
  EXPECT_EQ(shown, (KvRows{{"U01", "", "", "", "", "Y", "N", "N"}}));
  EXPECT_EQ(titles[0], DesignText("收件人"));
  EXPECT_EQ(titles[7], DesignText("邮件"));
  // Type is left out because the kind cell is empty, as are Mob and Mail for their empty cells,
  // whereas Name is written even when empty.
  EXPECT_EQ(opt->NotifyXml, kDecl + "<Root><R1 ID=\"U01\" Name=\"\" Msg=\"YNN\"/></Root>");
  EXPECT_EQ(opt->StartupPortal, "");
  EXPECT_EQ(opt->PortalWsUrl, "");
}

TEST_F(NotifyTest, CancelKeepsTheListExactlyAndTheSettingsAreReadAtEveryClick) {
  opt->NotifyXml = kDecl + "<Root><R1 ID=\"U09\" Name=\"x\" Msg=\"NNY\"/></Root>";
  const AnsiString before = opt->NotifyXml;
  // The code is changed before cancelling; otherwise an unchanged list would prove nothing.
  InEditor([](TfrmNotify& d) { d.grReceive->SetCells(0, 1, "U02"); }, "BitBtn2");
  opt->btnNotifyClick(opt->btnNotify);
  EXPECT_EQ(opt->NotifyXml, before);
  // The settings arrive after the form has started and after a first click without them, so the
  // second click can show them only by reading them again.
  SeedPortal("Y", "http://portal.example/ws");
  std::vector<AnsiString> kinds;
  InEditor([&](TfrmNotify& d) { kinds.push_back(d.me01->Lines()->Text()); }, "BitBtn2");
  opt->btnNotifyClick(opt->btnNotify);
  EXPECT_EQ(opt->StartupPortal, "Y");
  EXPECT_EQ(opt->PortalWsUrl, "http://portal.example/ws");
  // Text ends a line with a carriage return and line feed, so this also proves that a single kind
  // is offered.
  EXPECT_EQ(kinds, std::vector<AnsiString>{kPortalKind + "\r\n"});
}

// ---------------------------------------------------------------------------------------
// The recipient list both ways

TEST_F(NotifyTest, RowsWithACodeAreNumberedInGridOrderAndLoadBack) {
  // The editor is made without being shown, with empty portal settings, so it offers the system
  // kind. Declared after the options form exists, it is freed before its owner.
  std::unique_ptr<TfrmNotify> d(NewForm<TfrmNotify>(opt.get(), "", ""));
  TStringAlignGrid* g = d->grReceive;
  // Four rows are the title row and three data rows.
  g->SetRowCount(4);
  const std::vector<AnsiString> first = {"U01", DesignText("张三"), "138", "z@x", kSystemKind, "Y", "N", "Y"};
  for (Integer c = 0; c < 8; ++c) g->SetCells(c, 1, first[c]);
  g->SetCells(1, 2, "nobody");  // no code: not a recipient
  g->SetCells(0, 3, "U03");
  g->SetCells(6, 3, "Y");
  const AnsiString xml = d->BuildRecipientsXml();
  // Row 2 has no code and is skipped without using up a number, so grid row 3 becomes R2. Its
  // single checked box in column 6 gives NYN: boxes never set are written as N.
  EXPECT_EQ(xml, kDecl + "<Root><R1 ID=\"U01\" Name=\"" + DesignText("张三") +
                     "\" Mob=\"138\" Mail=\"z@x\" Type=\"1\" Msg=\"YNY\"/><R2 ID=\"U03\" Name=\"\" Msg=\"NYN\"/></Root>");
  d->LoadRecipientsXml(xml);
  EXPECT_EQ(GridRows(g), (KvRows{first, {"U03", "", "", "", "", "N", "Y", "N"}}));
  // Every recipient removed: nobody; and nobody loads as one empty row.
  g->RemoveRow(2);
  // Row 2 was removed first because removing row 1 would have moved it up.
  g->RemoveRow(1);
  EXPECT_EQ(d->BuildRecipientsXml(), "N");
  d->LoadRecipientsXml("N");
  EXPECT_EQ(GridRows(g), (KvRows{{"", "", "", "", "", "N", "N", "N"}}));
}

TEST_F(NotifyTest, ListsThatAreNotWhatTheEditorWritesLoadWhatTheyHold) {
  // The portal is switched on and has an address, so the kind offered is the portal's: Type 5
  // finds its text and Type 1 does not.
  std::unique_ptr<TfrmNotify> d(NewForm<TfrmNotify>(opt.get(), "Y", "http://portal.example/ws"));
  const std::vector<AnsiString> noChecks = {"", "", "", "", "", "N", "N", "N"};
  const struct {
    const char* Name;
    AnsiString Xml;
    KvRows Rows;
  } cases[] = {
      {"empty text", "", {noChecks}},
      {"broken text", "<Root><R1 ID=\"U01\"", {noChecks}},
      {"root without recipients", kDecl + "<Root/>", {noChecks}},
      // The portal kind is the one offered; a kind not offered stays empty; a Msg too short
      // or in small letters leaves its boxes unchecked.
      {"kinds and messages", kDecl + "<Root><R1 ID=\"A\" Type=\"5\" Msg=\"yY\"/><R2 ID=\"B\" Type=\"1\" Msg=\"YNNY\"/></Root>",
       {{"A", "", "", "", kPortalKind, "N", "Y", "N"}, {"B", "", "", "", "", "Y", "N", "N"}}},
      // R2 missing: its place stays empty, R3 is not reached past the count.
      {"numbering with a gap", kDecl + "<Root><R1 ID=\"A\"/><R3 ID=\"C\"/></Root>",
       {{"A", "", "", "", "", "N", "N", "N"}, noChecks}},
      // The text between the elements is no recipient.
      {"laid out text", kDecl + "<Root>\n  <R1 ID=\"A\" Mob=\"1\"/>\n</Root>", {{"A", "", "1", "", "", "N", "N", "N"}}},
  };
  // Msg is read by position: "yY" gives N for the small letter, Y for the second box and N for the
  // missing third, while the fourth letter of "YNNY" has no box and is ignored. Text that cannot
  // be parsed gives the same single empty row as an empty list.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Rows left over from the list before are gone.
    d->grReceive->SetRowCount(5);
    for (Integer r = 1; r < 5; ++r) d->grReceive->SetCells(0, r, "old");
    d->LoadRecipientsXml(c.Xml);
    EXPECT_EQ(GridRows(d->grReceive), c.Rows);
  }
}

TEST(NotifyFormats, IdsCannotChangeTheDocumentsTheyAreWrittenInto) {
  // The quote, the less-than sign and the ampersand are escaped, so the ID attribute ends where it
  // should and the text can be parsed again.
  EXPECT_EQ(DefaultRecipientsXml("U\"1<&"), kDecl + "<Root><R1 ID=\"U&quot;1&lt;&amp;\" Name=\"\" Type=\"5\" Msg=\"YNN\"/></Root>");
  const AnsiString request = PortalUserRequest("U01", "C\"01", "437");
  EXPECT_NE(request.find("<Organization name=\"C&quot;01\"/>"), AnsiString::npos);
}

TEST(NotifyFormats, ThePortalRequestCarriesTheLocaleOfTheSystemCodePageAndNoPassword) {
  EXPECT_EQ(PortalUserRequest("U01", "C01", "437"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Request>   <Access>     <Authentication user=\"U01\" "
            "password=\"\"/>     <Connection application=\"TEVRA\" source=\"\"/>     <Organization name=\"C01\"/>  "
            "   <Locale language=\"ch_US\"/>   </Access>   <RequestContent/> </Request>");
  // The first pair is spelled out so that the list's type can be deduced; the two braces after it
  // convert to that type. Page 1252 shows that a page other than 936 and 950 falls back to ch_US.
  for (const auto& [page, locale] : {std::pair{"936", "zh_CN"}, {"950", "zh_TW"}, {"1252", "ch_US"}})
    EXPECT_NE(PortalUserRequest("U", "C", page).find(AnsiString("language=\"") + locale + "\""), AnsiString::npos)
        << page;
}

TEST(NotifyFormats, APortalReplyGivesItsStatusAndItsUsersInDocumentOrder) {
  // The records sit at different depths and give their fields in different orders, so users must
  // be found anywhere in the document and fields matched by name. A record without fields still
  // counts as a user, with empty texts.
  const KvPortalReply r = ReadPortalReply(
      "<Reply><Status code=\"0\"/><Data><Record><Field name=\"Name\" value=\"Ann\"/><Field name=\"Id\" value=\"P1\"/>"
      "</Record><Group><Record><Field name=\"Id\" value=\"P2\"/></Record></Group></Data><Record/></Reply>");
  EXPECT_TRUE(r.Succeeded());
  EXPECT_FALSE(r.HasDescription);
  EXPECT_EQ(r.Users, (std::vector<KvPortalUser>{{"P1", "Ann"}, {"P2", ""}, {"", ""}}));
  const KvPortalReply failed = ReadPortalReply("<Reply><Status code=\"7\" Description=\"locked\"/></Reply>");
  EXPECT_FALSE(failed.Succeeded());
  EXPECT_EQ(failed.Description, "locked");
  EXPECT_FALSE(ReadPortalReply("not xml").HasStatus);
  // A reply without a status is no success, even if it holds records.
  EXPECT_FALSE(ReadPortalReply("<Reply><Record/></Reply>").Succeeded());
}

// ---------------------------------------------------------------------------------------
// Picking recipients

TEST_F(NotifyTest, F2OnTheCodePicksASystemUserIntoTheCurrentRow) {
  // The answer is queued before the editor opens, because the lookup runs inside the key press.
  NextLookupChooses({"U02"});
  KvRows shown;
  InEditor([&](TfrmNotify& d) {
    CodeCell(d)->SetFocus();
    // A second box is checked by hand to show that a pick fills the first five columns and leaves
    // the boxes alone.
    d.grReceive->SetCells(6, 1, "Y");
    PressKey(VK_F2);
    shown = GridRows(d.grReceive);
  });
  opt->chkNotify->Click();
  opt->btnNotifyClick(opt->btnNotify);
  EXPECT_EQ(shown, (KvRows{{"U02", DesignText("李四"), "13800000002", "lisi@demo.example", kSystemKind, "Y", "Y", "N"}}));
  // Must hold before the first request is read by index.
  ASSERT_EQ(LookupRequests().size(), 1u);
  const Variant request = LookupRequests()[0];
  EXPECT_EQ(VarToStr(request.GetElement({0})), "KVTMA");
  EXPECT_EQ(VarToStr(request.GetElement({1})), "04");
  EXPECT_FALSE(VarIsArray(request.GetElement({2})));
  EXPECT_EQ(VarToStr(request.GetElement({2})), "");
  EXPECT_EQ(opt->NotifyXml, kDecl + "<Root><R1 ID=\"U02\" Name=\"" + DesignText("李四") +
                                "\" Mob=\"13800000002\" Mail=\"lisi@demo.example\" Type=\"1\" Msg=\"YYN\"/></Root>");
}

TEST_F(NotifyTest, PicksOnlyFromTheCodeColumnAndACancelledLookupChangesNothing) {
  // An empty choice stands for a cancelled lookup.
  NextLookupChooses({});
  KvRows shown;
  InEditor([&](TfrmNotify& d) {
    CodeCell(d);
    d.grReceiveEditButtonClick(d.grReceive);  // cancelled
    d.grReceive->SetCol(1);
    d.grReceiveEditButtonClick(d.grReceive);  // not the code column: no lookup
    shown = GridRows(d.grReceive);
  });
  opt->chkNotify->Click();
  opt->btnNotifyClick(opt->btnNotify);
  // Two button clicks but one request: the click in column 1 never reached the lookup.
  EXPECT_EQ(LookupRequests().size(), 1u);
  EXPECT_EQ(shown, (KvRows{{"U01", "", "", "", "", "Y", "N", "N"}}));
}

TEST_F(NotifyTest, DownOnTheLastRowAddsARowAndCtrlDeleteOnTheOnlyRowEmptiesIt) {
  KvRows afterDown, afterDelete;
  Integer rowAfterDown = 0;
  InEditor([&](TfrmNotify& d) {
    CodeCell(d)->SetFocus();
    // Row 1 is the last row here, so the key appends row 2 and moves to it. The first Ctrl+Delete
    // below therefore removes the new row, not the user's.
    PressKey(VK_DOWN);
    afterDown = GridRows(d.grReceive);
    rowAfterDown = d.grReceive->Row();
    PressKey(VK_DELETE, {ssCtrl});  // the new row goes
    PressKey(VK_DELETE, {ssCtrl});  // the only row left is emptied
    afterDelete = GridRows(d.grReceive);
  });
  opt->chkNotify->Click();
  opt->btnNotifyClick(opt->btnNotify);
  EXPECT_EQ(afterDown, (KvRows{{"U01", "", "", "", "", "Y", "N", "N"}, {"", "", "", "", "", "N", "N", "N"}}));
  EXPECT_EQ(rowAfterDown, 2);
  EXPECT_EQ(afterDelete, (KvRows{{"", "", "", "", "", "N", "N", "N"}}));
  // The editor was accepted with no code left in the grid, so the list is written as nobody.
  EXPECT_EQ(opt->NotifyXml, "N");
}

TEST_F(NotifyTest, TheCodeColumnHintsAtF2WhileEditingIsAllowed) {
  std::unique_ptr<TfrmNotify> d(NewForm<TfrmNotify>(opt.get(), "", ""));
  THintInfo info{};
  for (const auto& [col, hint, shows] : {std::tuple{0, DesignText("[F2]系统用户开窗"), true}, {3, AnsiString(), false}}) {
    // Both values start out opposite to what is expected, so a handler that left them untouched
    // would fail the checks.
    AnsiString text = "x";
    bool can = !shows;
    d->grReceiveShowHintCell(d->grReceive, col, 1, text, can, info);
    EXPECT_EQ(can, shows) << col;
    EXPECT_EQ(text, hint) << col;
  }
  // Options returns a set to work on, and the change takes effect when it is handed back through
  // SetOptions.
  TGridOptions options = d->grReceive->Options();
  options.Exclude(goEditing);
  d->grReceive->SetOptions(options);
  AnsiString text;
  bool can = true;
  d->grReceiveShowHintCell(d->grReceive, 0, 1, text, can, info);
  EXPECT_FALSE(can);
}

TEST_F(NotifyTest, APortalUserIsPickedFromTheUsersThePortalAnswered) {
  // Holds for the rest of the test, because the locale in the request follows the system code
  // page: 437 gives ch_US.
  KvScopedCodePage english(437);
  SeedPortal("Y", "http://portal.example/ws");
  PortalReplies(
      "<?xml version=\"1.0\"?><Reply><Status code=\"0\"/>"
      "<Record><Field name=\"Id\" value=\"P1\"/><Field name=\"Name\" value=\"Ann\"/></Record>"
      "<Record><Field name=\"Id\" value=\"P2\"/><Field name=\"Name\" value=\"Bob\"/></Record>"
      "<Record><Field name=\"Id\" value=\"P3\"/><Field name=\"Name\" value=\"Cy\"/></Record></Reply>");
  KvRows picker;
  AnsiString pickerCaption;
  // The picker opens from within the editor, so both responders are in place before the click; the
  // form class decides which one answers.
  Desktop().AddResponder({"ModalForm", "TfrmPortalUser", "", ""}, [&](TCustomForm& f, KvDesktopRecord&) {
    auto& p = dynamic_cast<TfrmPortalUser&>(f);
    for (Integer r = 1; r < p.grUser->RowCount(); ++r) picker.push_back({p.grUser->Cells(0, r), p.grUser->Cells(1, r)});
    pickerCaption = p.Caption();
    // Data row 2 is the second user, P2.
    p.grUser->SetRow(2);
    PressButton(f, "BitBtn1");
  });
  KvRows shown;
  AnsiString editorCaption;
  InEditor([&](TfrmNotify& d) {
    editorCaption = d.Caption();
    // A mobile number is entered first, to show that picking a portal user, who brings just an ID
    // and a name, does not clear it.
    d.grReceive->SetCells(2, 1, "139");
    CodeCell(d)->SetFocus();
    PressKey(VK_F2);
    shown = GridRows(d.grReceive);
  });
  opt->chkNotify->Click();
  opt->btnNotifyClick(opt->btnNotify);
  EXPECT_EQ(picker, (KvRows{{"P1", "Ann"}, {"P2", "Bob"}, {"P3", "Cy"}}));
  // The picker takes its owner's caption: the recipient editor's.
  EXPECT_EQ(pickerCaption, editorCaption);
  // Mobile, e-mail and the other two boxes stay as they were.
  EXPECT_EQ(shown, (KvRows{{"P2", "Bob", "139", "", kPortalKind, "Y", "N", "N"}}));
  // Mail is left out because its cell is empty, and Type 5 comes from the kind that the pick
  // filled in.
  EXPECT_EQ(opt->NotifyXml, kDecl + "<Root><R1 ID=\"P2\" Name=\"Bob\" Mob=\"139\" Type=\"5\" Msg=\"YNN\"/></Root>");
  // The request went to the portal's address, in the locale of an English system.
  const std::string calls = PortalCalls();
  EXPECT_NE(calls.find("PelruneFx\thttp://portal.example/ws\tPORTAL.getAllUser\t"), std::string::npos) << calls;
  EXPECT_NE(calls.find("<Authentication user=\"U01\" password=\"\"/>"), std::string::npos) << calls;
  EXPECT_NE(calls.find("<Organization name=\"C01\"/>"), std::string::npos) << calls;
  EXPECT_NE(calls.find("<Locale language=\"ch_US\"/>"), std::string::npos) << calls;
}

TEST_F(NotifyTest, APortalThatFailsSaysWhyAndGivesNoUsers) {
  SeedPortal("Y", "http://portal.example/ws");
  const struct {
    const char* Reply;
    const char* Box;
  } cases[] = {
      {"<Reply><Status code=\"3\"/><Status Description=\"user locked\"/><Record/></Reply>",
       "Call portal webservice error! \n\ruser locked"},
      {"<Reply><Record><Field name=\"Id\" value=\"P1\"/></Record></Reply>",
       "Call portal webservice error! \n\rThe reply carries no status."},
      {"<Reply><Status code=\"9\"/></Reply>", "Call portal webservice error! \n\rThe reply gives no reason (code 9)."},
      {"", nullptr},  // no reply: nothing to say, nothing to pick
  };
  // In the first case the code and the description stand in two separate Status elements, and the
  // message still gives the description. Without one, the message names the code, as with 9.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Reply);
    PortalReplies(c.Reply);
    Desktop().ClearRecords();
    KvRows shown;
    InEditor([&](TfrmNotify& d) {
      CodeCell(d);
      d.grReceiveEditButtonClick(d.grReceive);
      shown = GridRows(d.grReceive);
    }, "BitBtn2");
    // The list is set afresh for each reply, so every round starts from the same single row
    // without the switch being clicked.
    opt->NotifyXml = DefaultRecipientsXml("U01");
    opt->btnNotifyClick(opt->btnNotify);
    EXPECT_EQ(shown, (KvRows{{"U01", "", "", "", kPortalKind, "Y", "N", "N"}}));
    std::vector<AnsiString> boxes;
    for (const KvDesktopRecord& r : Desktop().Records())
      if (r.Kind == "ShowMessage") boxes.push_back(r.Text);
    // A null Box means that no message may appear at all.
    EXPECT_EQ(boxes, c.Box ? std::vector<AnsiString>{c.Box} : std::vector<AnsiString>{});
    // A failed call must not open the picker, not even an empty one, although two of the replies
    // do hold a record.
    for (const KvDesktopRecord& r : Desktop().Records()) EXPECT_NE(r.FormClass, "TfrmPortalUser");
  }
}

TEST_F(NotifyTest, WithoutAPortalAddressTheEditorOffersSystemUsersAndItsButtonDoesNothing) {
  // The portal is switched on but has no address, which is enough for the editor to offer system
  // users.
  SeedPortal("Y", "");
  PortalReplies("<Reply><Status code=\"0\"/></Reply>");
  std::vector<AnsiString> kinds;
  KvRows shown;
  InEditor([&](TfrmNotify& d) {
    kinds.push_back(d.me01->Lines()->Text());
    CodeCell(d)->SetFocus();
    PressKey(VK_F2);
    shown = GridRows(d.grReceive);
  });
  opt->chkNotify->Click();
  opt->btnNotifyClick(opt->btnNotify);
  EXPECT_EQ(kinds, std::vector<AnsiString>{kSystemKind + "\r\n"});
  EXPECT_EQ(shown, (KvRows{{"U01", "", "", "", "", "Y", "N", "N"}}));
  // F2 opens neither the system users' lookup nor the portal: no request was made, no call was
  // recorded and no box was shown.
  EXPECT_TRUE(LookupRequests().empty());
  EXPECT_EQ(PortalCalls(), "");
  EXPECT_TRUE(BoxTexts().empty());
}

}  // namespace
