// Language files: the folders by code page, messages by key, the controller's states and
// events, and the attribute paths applied to a window's components.
#include "support/LanguageController.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <memory>

#include "platform/os/files.h"
#include "platform/rtl/dateutils.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/stdctrls.h"
#include "support/LangInstall.h"
#include "support/LibStrsLog.h"

namespace {

// Test literals are UTF-8, while captions and messages come back as bytes of the language's code
// page. Expected values pass through here or Big5 so that both sides compare as the same bytes.
std::string Gb(const char* utf8) { return Utf8ToCodePage(utf8, 936); }
std::string Big5(const char* utf8) { return Utf8ToCodePage(utf8, 950); }
// The XML declaration is plain ASCII, so only the body is converted. The declared encoding has to
// agree with the bytes of the body, or the parser would misread or reject the Chinese text.
std::string GbFile(const std::string& body) { return "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n" + Gb(body.c_str()); }

// Records the controller's and the reader's events.
class TEventLog : public TObject {
 public:
  std::vector<std::string> Lines;
  void Open(TObject*) { Lines.push_back("BeforeOpen"); }
  void Opened(TObject*) { Lines.push_back("AfterOpen"); }
  void Close(TObject*) { Lines.push_back("BeforeClose"); }
  void Closed(TObject*) { Lines.push_back("AfterClose"); }
  // The node name is logged as well, because it shows which element was applied: the form gets the
  // root element TfrmLang first, under a name other than its own.
  void Before(TComponent* c, IXMLDOMNode n) { Lines.push_back("before " + c->Name() + " " + Utf16ToUtf8(n.nodeName())); }
  void After(TComponent* c, IXMLDOMNode) { Lines.push_back("after " + c->Name()); }
};

// A window with a controller and the controls the paths reach.
struct LangWindow {
  // The controller and the controls are created with an owner, the form or the panel, and that
  // owner frees them. Form is therefore the one smart pointer, and the raw pointers are good for
  // as long as it lives.
  LangWindow() : Form(std::unique_ptr<TForm>(NewForm<TForm>(nullptr, KvCreateNew))) {
    Form->SetName("frmLang");
    Form->SetCaption("design");
    Lang = new TKvLangController(Form.get());
    Lang->SetName("LangController");
    Label = Add<TLabel>("lblName");
    Label->SetCaption("design");
    Combo = Add<TComboBox>("cboKind");
    Combo->Items()->SetText("a\r\nb\r\n");
    Combo->SetItemIndex(1);
    View = Add<TListView>("lvRows");
    View->Columns()->Add()->SetCaption("c0");
    View->Columns()->Add()->SetCaption("c1");
    View->Items()->Add()->SetCaption("i0");
    Tree = Add<TTreeView>("tvTree");
    // The inner Add runs first and returns n0, under which n1 is placed. In the flat numbering of
    // the tree n0 is item 0 and its child n1 is item 1.
    Tree->Items()->AddChild(Tree->Items()->Add(nullptr, "n0"), "n1");
    Memo = Add<TMemo>("meNote");
    Memo->Lines()->Add("first");
    Panel = Add<TPanel>("pnlSide");
    Inner = new TLabel(Panel);  // owned by the panel, not the form
    Inner->SetName("lblInner");
    Inner->SetParent(Panel);
  }
  template <class T>
  T* Add(const char* name) {
    T* c = new T(Form.get());
    c->SetName(name);
    c->SetParent(Form.get());
    return c;
  }
  // Opens a file and applies it to the window.
  void Apply(const AnsiString& package) {
    // The order matters: the package name decides which file SetActive opens, and ActiveReader
    // raises an error until the controller is active.
    Lang->SetLangPackageName(package);
    Lang->SetActive(true);
    Lang->ActiveReader()->LoadComponent(Form.get());
  }
  std::unique_ptr<TForm> Form;
  TKvLangController* Lang;
  TLabel* Label;
  TComboBox* Combo;
  TListView* View;
  TTreeView* Tree;
  TMemo* Memo;
  TPanel* Panel;
  TLabel* Inner;
};

}  // namespace

TEST(LanguageFolders, TheFolderFollowsTheInterfaceCodePage) {
  EXPECT_EQ(CodePageToLangFolder("936"), "CHS");
  EXPECT_EQ(CodePageToLangFolder("950"), "CHT");
  EXPECT_EQ(CodePageToLangFolder("437"), "ENG");
  // A code page without a language folder gives an empty word, not a default language.
  EXPECT_EQ(CodePageToLangFolder("1252"), "");
  struct Case {
    int system;
    const char* ui;
    bool makeFolders;
    const char* client;
  };
  // UICodePage wins over the system code page: system 936 with "950" gives CHT. When it is empty
  // the system decides, so 437 gives ENG. The last two cases give an empty folder name, one
  // because no folder exists on disk, the other because 1252 has no folder word.
  const Case cases[] = {
      {936, "950", true, "C:\\Suite\\MultiLanguage\\CHT\\"},
      {950, "936", true, "C:\\Suite\\MultiLanguage\\CHS\\"},
      {437, "", true, "C:\\Suite\\MultiLanguage\\ENG\\"},  // no UICodePage on an English system
      {936, "950", false, ""},
      {936, "1252", true, ""},
  };
  for (const Case& c : cases) {
    // A fresh installation for each case; its destructor puts the system code page back before the
    // next case starts.
    LangInstall install(c.system, c.ui);
    if (c.makeFolders)
      for (const char* word : {"CHS", "CHT", "ENG"}) {
        // Writing a file is what creates the folder. Its content plays no part here.
        install.WriteLng(word, "x", "<r/>");
        install.Inst.Write(std::string("c/Server/MultiLanguage/") + word + "/x.Lng", "<r/>");
      }
    EXPECT_EQ(GetClientLangFolder(), c.client) << c.ui;
    EXPECT_EQ(GetLangFolder(false), c.client);
    std::string server = c.client;
    if (!server.empty()) server.replace(3, 5, "Server");
    EXPECT_EQ(GetLangFolder(true), server);
  }
}

// An empty folder name joined to a package name would give the relative name TfrmX.Lng, which
// opens from the current folder. The planted file would make such a lookup succeed, so its text or
// a missing exception would show it.
TEST(LanguageFolders, WithoutAFolderNoFileIsReadFromTheCurrentFolder) {
  LangInstall install(936, "950");  // no MultiLanguage\CHT folder
  // A file planted in the current folder, under the bare name the package would have.
  install.Inst.Write("cwd/TfrmX.Lng", GbFile("<r Caption=\"planted\"><sKey Msg=\"planted\"/></r>"));
  // The current folder belongs to the whole process, so it is saved here and restored at the end
  // for the tests that follow.
  char saved[4096];
  ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
  ASSERT_EQ(chdir((install.Inst.Root + "/cwd").c_str()), 0);
  LangWindow w;
  w.Lang->SetLangPackageName("TfrmX");
  // No folder means no file name at all. Opening then raises an error, while a message lookup
  // quietly answers its default.
  EXPECT_EQ(w.Lang->FileName(), "");
  EXPECT_THROW(w.Lang->SetActive(true), LanguageControllerError);
  EXPECT_EQ(GetLangMessage(false, "TfrmX", "sKey", "default"), "default");
  ASSERT_EQ(chdir(saved), 0);
}

TEST(LanguageMessages, AMessageIsTheMsgOfItsKeyOrTheDefault) {
  LangInstall install(936, "936");
  install.WriteLng("CHS", "TfrmMsgs", GbFile("<TfrmMsgs><sTitle Msg=\"标题\"/><sBare/><sEmpty Msg=\"\"/></TfrmMsgs>"));
  install.WriteLng("CHS", "TfrmBroken", GbFile("<TfrmBroken><sTitle Msg=\"x\"></TfrmBroken>"));
  struct Case {
    const char* file;
    const char* key;
    std::string expected;
  };
  // A key without a Msg attribute gives the default, but an empty Msg counts as a real message and
  // gives "". A missing file, a file that is not well-formed and a key that is no valid XML name
  // also end in the default and raise nothing.
  const Case cases[] = {
      {"TfrmMsgs", "sTitle", Gb("标题")}, {"TfrmMsgs", "sBare", "dflt"},  {"TfrmMsgs", "sMissing", "dflt"},
      {"TfrmMsgs", "sEmpty", ""},         {"TfrmNone", "sTitle", "dflt"}, {"TfrmBroken", "sTitle", "dflt"},
      {"TfrmMsgs", "bad key]", "dflt"},
  };
  for (const Case& c : cases) EXPECT_EQ(GetLangMessage(false, c.file, c.key, "dflt"), c.expected) << c.file << " " << c.key;
  // This form takes the full file name, where GetLangMessage finds the folder itself. An empty
  // name gives the default.
  EXPECT_EQ(ReadLngMessage(LangInstall::LngName("CHS", "TfrmMsgs"), "sTitle", "dflt"), Gb("标题"));
  EXPECT_EQ(ReadLngMessage("", "sTitle", "dflt"), "dflt");
}

TEST(LanguageController, OpeningClosingAndTheirErrors) {
  LangInstall install(936, "936");
  install.WriteLng("CHS", "TfrmGood", GbFile("<TfrmGood Caption=\"好\"/>"));
  install.WriteLng("CHS", "TfrmBroken", GbFile("<TfrmBroken><a></TfrmBroken>"));
  LangWindow w;
  TEventLog log;
  w.Lang->BeforeOpen = TNotifyEvent(&log, &TEventLog::Open);
  w.Lang->AfterOpen = TNotifyEvent(&log, &TEventLog::Opened);
  w.Lang->BeforeClose = TNotifyEvent(&log, &TEventLog::Close);
  w.Lang->AfterClose = TNotifyEvent(&log, &TEventLog::Closed);
  try {
    w.Lang->ActiveReader();
    ADD_FAILURE();
  } catch (const LanguageControllerError& e) {
    EXPECT_EQ(e.Message(), "No active LanguageController!");
  }
  try {
    w.Lang->SetActive(true);
    ADD_FAILURE();
  } catch (const LanguageControllerError& e) {
    EXPECT_EQ(e.Message(), "Cannot Find File !");
  }
  log.Lines.clear();
  w.Lang->SetLangPackageName("TfrmGood");
  EXPECT_EQ(w.Lang->FileName(), LangInstall::LngName("CHS", "TfrmGood"));
  w.Lang->SetActive(true);
  EXPECT_TRUE(w.Lang->Active());
  w.Lang->SetActive(true);  // no change
  w.Lang->SetLangPackageName("TfrmGood");
  EXPECT_TRUE(w.Lang->Active());
  w.Lang->SetLangPackageName("TfrmBroken");
  EXPECT_FALSE(w.Lang->Active());
  EXPECT_EQ(log.Lines, (std::vector<std::string>{"BeforeOpen", "AfterOpen", "BeforeClose", "AfterClose"}));
  try {
    w.Lang->SetActive(true);
    ADD_FAILURE();
  } catch (const LanguageControllerError& e) {
    // The message is the parser's reason; the file's name goes to the alert log with it.
    IXMLDOMDocument doc = LoadXMLDocFromFile(LangInstall::LngName("CHS", "TfrmBroken"));
    const std::string reason = WideToAnsi(doc.parseError().reason());
    ASSERT_FALSE(reason.empty());
    EXPECT_EQ(e.Message(), reason);
    TStringList log;
    log.LoadFromFile(AlertLogFileName(GetInstallRoot(), "LanguageController", "D", Now()));
    EXPECT_NE(log.Text().find(EscapeLogMessage(LangInstall::LngName("CHS", "TfrmBroken") + ": " + reason)),
              std::string::npos)
        << log.Text();
  }
  EXPECT_FALSE(w.Lang->Active());
  EXPECT_TRUE(w.Lang->Document());  // kept, without a root element
}

TEST(LanguageController, AMemoGetsItsLinesFromTheFile) {
  LangInstall install(936, "936");
  install.WriteLng("CHS", "TfrmLang", GbFile("<TfrmLang><meNote Lines_0=\"一\" Lines_3=\"四\"/></TfrmLang>"));
  LangWindow w;
  w.Apply("TfrmLang");
  ASSERT_EQ(w.Memo->Lines()->Count(), 4);  // empty lines appended up to line 3
  EXPECT_EQ(w.Memo->Lines()->Get(0), Gb("一"));
  EXPECT_EQ(w.Memo->Lines()->Get(1), "");
  EXPECT_EQ(w.Memo->Lines()->Get(2), "");
  EXPECT_EQ(w.Memo->Lines()->Get(3), Gb("四"));
}

TEST(LanguageController, ALanguageFolderMadeAfterTheFirstNameIsFoundForTheNext) {
  LangInstall install(936, "936");
  LangWindow w;
  w.Lang->SetLangPackageName("TfrmFirst");
  EXPECT_EQ(w.Lang->FileName(), "");  // no folder yet
  install.WriteLng("CHS", "TfrmLang", GbFile("<TfrmLang Caption=\"好\"/>"));
  w.Lang->SetLangPackageName("TfrmLang");
  EXPECT_EQ(w.Lang->FileName(), LangInstall::LngName("CHS", "TfrmLang"));
}

// Windows that open the same unchanged file share what was read of it, but none sees what
// another did to its own document: one changed through Document() (its own window then
// applies the change), one changed by a load event. Every window and message read sees the
// file as it is now once another writer changed it, even within one tick of the clock.
TEST(LanguageController, EachWindowSeesTheFileAsItIsNowAndNotAnotherWindowsChanges) {
  LangInstall install(936, "936");
  const std::string path = install.WriteLng("CHS", "TfrmLang", GbFile("<TfrmLang><lblName Caption=\"一\" Msg=\"一\"/></TfrmLang>"));
  auto shown = [] {
    LangWindow w;
    w.Apply("TfrmLang");
    return w.Label->Caption();
  };
  ASSERT_EQ(shown(), Gb("一"));
  {
    LangWindow w;
    w.Lang->SetLangPackageName("TfrmLang");
    w.Lang->SetActive(true);
    IXMLDOMElement label(w.Lang->Document().documentElement().firstChild());
    label.setAttribute(u"Caption", Variant(AnsiString("changed")));
    w.Lang->ActiveReader()->LoadComponent(w.Form.get());
    EXPECT_EQ(w.Label->Caption(), "changed");
  }
  EXPECT_EQ(shown(), Gb("一"));
  {
    struct TChanger : TObject {
      void Before(TComponent*, IXMLDOMNode n) { IXMLDOMElement(n).setAttribute(u"Caption", Variant(AnsiString("event"))); }
    } changer;
    LangWindow w;
    w.Lang->BeforeLoadComponent = TLoadComponentEvent(&changer, &TChanger::Before);
    w.Apply("TfrmLang");
    EXPECT_EQ(w.Label->Caption(), "event");
  }
  EXPECT_EQ(shown(), Gb("一"));
  EXPECT_EQ(GetLangMessage(false, "TfrmLang", "lblName", "dflt"), Gb("一"));

  // Rewritten in place with the same size, its modification time put back.
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << GbFile("<TfrmLang><lblName Caption=\"二\" Msg=\"二\"/></TfrmLang>");
  const timespec times[2] = {st.st_atim, st.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  EXPECT_EQ(shown(), Gb("二"));
  EXPECT_EQ(GetLangMessage(false, "TfrmLang", "lblName", "dflt"), Gb("二"));
}

// A language file read for the first time, or after a change, is opened once: its document
// is parsed from the bytes its copy is kept for, so the two cannot differ (a second read
// could meet another text, and that document would be kept for the first text's bytes).
TEST(LanguageController, AFileNotYetKeptIsReadOnceForTheDocumentItKeeps) {
  LangInstall install(936, "936");
  const std::string path = install.WriteLng("CHS", "TfrmOnce", GbFile("<TfrmOnce><lblName Caption=\"一\" Msg=\"一\"/></TfrmOnce>"));
  const int watch = inotify_init1(IN_NONBLOCK);
  ASSERT_GE(watch, 0);
  // Each open is followed by its close: two opens in a row are never merged into one event.
  ASSERT_GE(inotify_add_watch(watch, path.c_str(), IN_OPEN | IN_CLOSE_NOWRITE | IN_CLOSE_WRITE), 0);
  auto opens = [&] {
    int count = 0;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;)
      for (char* p = buffer; p < buffer + n; p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len)
        count += (reinterpret_cast<inotify_event*>(p)->mask & IN_OPEN) != 0;
    return count;
  };
  EXPECT_EQ(GetLangMessage(false, "TfrmOnce", "lblName", "dflt"), Gb("一"));
  EXPECT_EQ(opens(), 1);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << GbFile("<TfrmOnce><lblName Caption=\"二三\" Msg=\"二三\"/></TfrmOnce>");
  opens();  // the write's own open
  LangWindow w;
  w.Apply("TfrmOnce");
  EXPECT_EQ(w.Label->Caption(), Gb("二三"));
  EXPECT_EQ(opens(), 1);
  close(watch);
}

// An element is matched to a component by name, and each attribute name is a path: "." steps into
// a property and "_n" picks a line or item, as in Columns_1.Caption. Paths that lead nowhere
// (Nope.Font.Name, Columns_9) and values that do not convert (Tag="oops") are passed over without
// stopping the load. Of two elements with the same name the first counts, so lblName keeps its
// first caption.
TEST(LanguageController, AttributePathsReachPropertiesListsAndItems) {
  LangInstall install(950, "950");
  const std::string file = "<?xml version=\"1.0\" encoding=\"BIG5\"?>\r\n" +
                           Big5("<TfrmLang Caption=\"視窗\">"
                                "<frmLang Hint=\"提示\"/>"
                                "<lblName Caption=\"名稱\" Hint=\"說明\" Font.Name=\"Tahoma\" Font.Color=\"clRed\""
                                "  Font.Style=\" [fsBold] \" Nope.Font.Name=\"x\" Tag=\"oops\"/>"
                                "<cboKind Items_0=\"甲\" Items_5=\"己\" Items_10000=\"太多\" Items_2000000000=\"太多\"/>"
                                "<lvRows Columns_1.Caption=\"數量\" Columns_9.Caption=\"九\" Items_0.Caption=\"列\""
                                "  Items_0.ImageIndex=\"3\" Columns_0.Width=\"80\"/>"
                                "<tvTree Items_1.Text=\"節點\" Items_7.Text=\"無\"/>"
                                "<meNote Lines_0=\"第一行\" Lines_20000=\"太多\" Lines_x=\"非\"/>"
                                "<pnlSide Caption=\"排除\"/><lblInner Caption=\"內部\"/>"
                                "<lblName Caption=\"second element\"/></TfrmLang>");
  install.WriteLng("CHT", "TfrmLang", file);
  LangWindow w;
  // The odd case and the spaces are deliberate: excluded names are compared trimmed and without
  // regard to case, so this entry matches pnlSide.
  w.Lang->ExcludeControls()->Add("  PNLSIDE ");
  TEventLog log;
  w.Lang->BeforeLoadComponent = TLoadComponentEvent(&log, &TEventLog::Before);
  w.Lang->AfterLoadComponent = TLoadComponentEvent(&log, &TEventLog::After);
  w.Apply("TfrmLang");
  EXPECT_EQ(w.Form->Caption(), Big5("視窗"));  // the root element's attributes
  EXPECT_EQ(w.Form->Hint(), Big5("提示"));     // and then the element named like the form
  EXPECT_EQ(w.Label->Caption(), Big5("名稱"));
  EXPECT_EQ(w.Label->Hint(), Big5("說明"));
  EXPECT_EQ(w.Label->Font()->Name(), "Tahoma");
  EXPECT_EQ(w.Label->Font()->Color(), clRed);
  EXPECT_TRUE(w.Label->Font()->Style().Contains(fsBold));
  EXPECT_EQ(w.Label->Tag(), 0);
  ASSERT_EQ(w.Combo->Items()->Count(), 6);  // lines appended up to line 5
  EXPECT_EQ(w.Combo->Items()->Get(0), Big5("甲"));
  EXPECT_EQ(w.Combo->Items()->Get(4), "");
  EXPECT_EQ(w.Combo->Items()->Get(5), Big5("己"));
  // Rewriting the lines has not lost the selection made in LangWindow.
  EXPECT_EQ(w.Combo->ItemIndex(), 1);
  EXPECT_EQ(w.View->Columns()->Items(1)->Caption(), Big5("數量"));
  // Columns_0 sets only a width, so the caption from the design stays.
  EXPECT_EQ(w.View->Columns()->Items(0)->Caption(), "c0");
  EXPECT_EQ(w.View->Columns()->Items(0)->Width(), 80);
  EXPECT_EQ(w.View->Items()->Item(0)->Caption(), Big5("列"));
  // Index 1 reaches the child n1, since tree items are counted in flat order and not by level.
  EXPECT_EQ(w.Tree->Items()->Item(1)->Text(), Big5("節點"));
  EXPECT_EQ(w.Tree->Items()->Item(0)->Text(), "n0");
  ASSERT_EQ(w.Memo->Lines()->Count(), 1);  // the index beyond the bound is refused
  EXPECT_EQ(w.Memo->Lines()->Get(0), Big5("第一行"));
  EXPECT_EQ(w.Panel->Caption(), "");  // excluded, but what it owns still gets its texts
  EXPECT_EQ(w.Inner->Caption(), Big5("內部"));
  EXPECT_EQ(log.Lines.front(), "before frmLang TfrmLang");
  EXPECT_NE(std::find(log.Lines.begin(), log.Lines.end(), "before lblInner lblInner"), log.Lines.end());
  // rfind at position 0 is a prefix test, so the "before" lines are not counted.
  EXPECT_EQ(std::count_if(log.Lines.begin(), log.Lines.end(), [](const std::string& s) { return s.rfind("after", 0) == 0; }),
            8);
}
