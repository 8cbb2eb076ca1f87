// The web-service call through the real Pelrune.dll (answering from a reply folder, or over
// HTTP from a small responder the test runs), and the repair of reply headers.
#include "support/WebServiceU.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "common/KvLoopback.h"
#include "os/TempInstall.h"
#include "platform/os/environment.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/dateutils.h"
#include "platform/ui/desktop.h"
#include "support/LibStrsFields.h"
#include "support/LibXml.h"

namespace {

// Held as std::string so that the expected texts below can be joined with +.
const std::string kDecl = ReplyDeclaration;
const std::string kDoctype = ReplyDoctype;

// Each row pairs a reply with its repaired form. A declaration without an encoding gets GB2312,
// and one that names an encoding keeps it whatever its case, quotes or spacing. A missing document
// type goes directly after the declaration, a missing declaration goes in front of everything, and
// a declaration that is never closed leaves the reply as it was.
TEST(WebService, RepairedReplyHeaders) {
  const std::string body = "<Users><R1 Code=\"U01\"/></Users>";
  // The comment takes 5 + 100 + 4 = 109 characters, so the document type behind it starts past the
  // first 100 even without the 21 characters of the declaration.
  const std::string late = "<!-- " + std::string(100, 'x') + " --><!DOCTYPE Users>";
  const struct {
    const char* Name;
    std::string Reply;
    std::string Expected;
  } cases[] = {
      {"declaration alone", "<?xml version=\"1.0\"?>" + body,
       "<?xml version=\"1.0\" encoding=\"GB2312\"?>" + kDoctype + body},
      {"own encoding kept", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body,
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + kDoctype + body},
      {"declaration in capitals, after blank lines", "\r\n  <?XML version=\"1.0\" ENCODING=\"UTF-8\"?>" + body,
       "\r\n  <?XML version=\"1.0\" ENCODING=\"UTF-8\"?>" + kDoctype + body},
      {"own encoding with white space around =, in single quotes",
       "<?xml version=\"1.0\" encoding = 'UTF-8'?>" + body, "<?xml version=\"1.0\" encoding = 'UTF-8'?>" + kDoctype + body},
      {"own encoding across lines", "<?xml version=\"1.0\"\r\n\tencoding\r\n=\t\"UTF-8\"?>" + body,
       "<?xml version=\"1.0\"\r\n\tencoding\r\n=\t\"UTF-8\"?>" + kDoctype + body},
      {"own document type", "<?xml version=\"1.0\"?><!DOCTYPE Users>" + body,
       "<?xml version=\"1.0\" encoding=\"GB2312\"?><!DOCTYPE Users>" + body},
      {"no declaration", body, kDecl + kDoctype + body},
      {"no declaration, own document type", "<!DOCTYPE Users>" + body, kDecl + "<!DOCTYPE Users>" + body},
      // Only the first 100 characters are looked at.
      {"document type further on", "<?xml version=\"1.0\"?>" + late + body,
       "<?xml version=\"1.0\" encoding=\"GB2312\"?>" + kDoctype + late + body},
      {"declaration never closed", "<?xml version=\"1.0\"", "<?xml version=\"1.0\""},
      {"empty", "", kDecl + kDoctype},
  };
  for (const auto& c : cases) {
    // Names the row in a failure, since the comparison itself prints only the two texts.
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(NormalizeXMLText(c.Reply), c.Expected);
  }
}

// The reply has no header of its own, yet it must parse, and &stdd; must come back as the same six
// characters from an attribute and from element text.
TEST(WebService, RepairedRepliesParseAndTheStddEntityStaysLiteral) {
  IXMLDOMDocument doc = LoadXMLReply("<Users><R1 Name=\"a&stdd;b\">x&stdd;y</R1></Users>");
  ASSERT_TRUE(doc.documentElement());
  const IXMLDOMNode r1 = GetChildNode(doc.documentElement(), "R1", false);
  EXPECT_EQ(GetAttr(r1, "Name"), "a&stdd;b");
  EXPECT_EQ(r1.text(), u"x&stdd;y");
  // A second document type does not parse: the caller finds nothing.
  const std::string late = "<?xml version=\"1.0\"?><!-- " + std::string(100, 'x') + " --><!DOCTYPE Users><Users/>";
  // The repair does not see the late document type and puts its own in front of it, and XML allows
  // only one.
  EXPECT_FALSE(LoadXMLReply(late).documentElement());
  EXPECT_FALSE(LoadXMLReply("<Users>").documentElement());
  // If the spaces around = hid the encoding from the repair, a second one would be added and the
  // declaration would no longer be well formed.
  EXPECT_TRUE(LoadXMLReply("<?xml version=\"1.0\" encoding = \"UTF-8\"?><Users/>").documentElement());
}

// A machine with Pelrune.dll beside the host and its settings in the registry.
class WebServiceCall : public ::testing::Test {
 protected:
  void SetUp() override {
    Desktop().Reset();
    UseLibrary(true);
    // The library logs its calls here; the tests read the log back as c/calls.txt in the temporary
    // install.
    Inst.SetMachineString("Software\\KVT\\Pelrune", "CallRecord", "C:\\calls.txt");
  }
  void TearDown() override {
    // The clock, the command line and the desktop outlive the fixture, so anything left set would
    // reach the next test.
    ClearTestClock();
    SetCommandLine(std::vector<AnsiString>{});
    Desktop().Reset();
  }
  // Changes only where the library is looked for; a library that is already loaded is not unloaded
  // by it.
  void UseLibrary(bool present) {
    Inst.Config.LibraryFolders = {present ? std::string(KV_TEST_BINARY_DIR) + "/out/bin" : "/nonexistent-folder"};
    Inst.Apply();
  }
  // With this setting the reply to an operation comes from the file <operation>.xml in the folder;
  // without it the service is called over HTTP.
  void ReplyFolder(const std::string& folder) const {
    Inst.SetMachineString("Software\\KVT\\Pelrune", "ReplyFolder", folder);
  }
  TempInstall Inst;
};

TEST_F(WebServiceCall, RepliesComeFromTheReplyFileWhichIsThenRemoved) {
  const TDateTime moment = EncodeDate(2024, 3, 1) + EncodeTime(9, 5, 7, 42);
  // The reply file is named after the current time to the millisecond: 2024-03-01 09:05:07.042
  // gives 20240301090507042. Stopping the clock lets the test know the name before the call.
  SetTestClock(moment);
  const AnsiString replyFile = GetLongTempPath() + "~Tevra_20240301090507042.tmp";
  EXPECT_EQ(ReplyFileName(moment), replyFile);

  // Without the library nothing is called and the reply is empty.
  UseLibrary(false);
  // This has to come before the first successful load, because afterwards the library would be
  // reached even from a folder that does not exist.
  EXPECT_EQ(InvokeWebService("http://portal/ws", "PORTAL.getAllUser", "<R/>"), "");
  EXPECT_FALSE(Inst.Exists("c/calls.txt"));

  UseLibrary(true);
  ReplyFolder("C:\\Replies");
  Inst.Write("c/Replies/PORTAL.getAllUser.xml", "<Users>\n<R1/>\r\n</Users>");
  // A file of the reply's name that is there before the call is not taken for the reply.
  Inst.Write("temp/~Tevra_20240301090507042.tmp", "<Planted/>");
  // A lone \n and a \r\n both come back as \r\n, and the last line gains one as well.
  EXPECT_EQ(InvokeWebService("http://portal/ws", "PORTAL.getAllUser", "<R>\r\n</R>"), "<Users>\r\n<R1/>\r\n</Users>\r\n");
  EXPECT_FALSE(Inst.Exists("temp/~Tevra_20240301090507042.tmp"));
  // One call is one line of tab-separated fields, so the line break inside the request is logged
  // as the characters \r\n.
  EXPECT_EQ(Inst.Read("c/calls.txt"),
            "PelruneFx\thttp://portal/ws\tPORTAL.getAllUser\t<R>\\r\\n</R>\t" + replyFile + "\n");

  // Once loaded, the library stays: later calls reach it though it is no longer found.
  UseLibrary(false);
  Inst.Write("c/Replies/Other.xml", "");
  // An empty reply file gives an empty text, without the line end that other replies gain. A
  // missing file gives the same, though the log shows that the call was made.
  EXPECT_EQ(InvokeWebService("x", "Other", ""), "");
  EXPECT_EQ(InvokeWebService("x", "Missing", ""), "");
  EXPECT_NE(Inst.Read("c/calls.txt").find("PelruneFx\tx\tMissing\t"), std::string::npos);
  EXPECT_FALSE(Inst.Exists("temp/~Tevra_20240301090507042.tmp"));
  EXPECT_TRUE(Desktop().Records().empty());
}

// Only the last parameter counts, in either case: T followed by x does not pause. The pause is a
// message box, after which the call still returns its reply.
TEST_F(WebServiceCall, ALastCommandLineParameterTPausesForTheDeveloper) {
  Inst.SetMachineString("Software\\KVT\\Pelrune", "ReplyFolder", "C:\\Replies");
  Inst.Write("c/Replies/Op.xml", "<A/>");
  for (const char* last : {"t", "T"}) {
    SetCommandLine(std::vector<AnsiString>{"GLDP41C.Dll", last});
    Desktop().ClearRecords();
    EXPECT_EQ(InvokeWebService("x", "Op", ""), "<A/>\r\n");
    ASSERT_EQ(Desktop().Records().size(), 1u);
    EXPECT_EQ(Desktop().Records()[0].Kind, "ShowMessage");
    EXPECT_EQ(Desktop().Records()[0].Text, DesignText("跟踪测试中断!可在此时设置Dll之Modules。点\"OK\"继续。"));
  }
  SetCommandLine(std::vector<AnsiString>{"T", "x"});
  Desktop().ClearRecords();
  EXPECT_EQ(InvokeWebService("x", "Op", ""), "<A/>\r\n");
  EXPECT_TRUE(Desktop().Records().empty());
}

// A one-request HTTP responder on a loopback port: records the request, answers Reply.
class KvHttpResponder {
 public:
  // The socket listens before the thread starts, so a client can connect as soon as the
  // constructor returns, even if accept has not been reached yet.
  explicit KvHttpResponder(std::string reply) : FReply(std::move(reply)) {
    FSocket = KvListenOnLoopback(Port, 1);
    FThread = std::thread([this] { Serve(); });
  }
  // The join waits until one connection has been served, so a test that creates a responder must
  // also call it. The socket is closed only after the thread has finished with it.
  ~KvHttpResponder() {
    FThread.join();
    ::close(FSocket);
  }
  int Port = 0;
  // Written by the serving thread and complete before the answer is sent, so read it only after
  // the call has returned.
  std::string Request;

 private:
  void Serve() {
    const int c = ::accept(FSocket, nullptr, nullptr);
    if (c < 0) return;
    char buffer[4096];
    // npos means that the end of the headers has not arrived yet; a request may come in several
    // pieces.
    std::size_t need = std::string::npos;
    while (need == std::string::npos || Request.size() < need) {
      const ssize_t n = ::recv(c, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      Request.append(buffer, static_cast<std::size_t>(n));
      const std::size_t end = Request.find("\r\n\r\n");
      if (need == std::string::npos && end != std::string::npos) {
        const std::size_t cl = Request.find("Content-Length: ");
        // The total is the headers, the 4 characters of the blank line and the announced body; 16
        // is the length of "Content-Length: ". For the 24-byte body <Request Company="C01"/> that
        // is end + 28. Without the header the request ends at the blank line.
        need = end + 4 + (cl == std::string::npos ? 0 : std::stoul(Request.substr(cl + 16)));
      }
    }
    const std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " +
                               std::to_string(FReply.size()) + "\r\nConnection: close\r\n\r\n" + FReply;
    ::send(c, answer.data(), answer.size(), 0);
    ::close(c);
  }
  int FSocket = -1;
  std::string FReply;
  std::thread FThread;
};

TEST_F(WebServiceCall, WithoutAReplyFolderTheServiceIsCalledOverHttp) {
  KvHttpResponder service("<Users><R1 Code=\"U01\"/></Users>");
  const std::string address = "http://127.0.0.1:" + std::to_string(service.Port) + "/PortalWS";
  const AnsiString reply = InvokeWebService(address, "PORTAL.getAllUser", "<Request Company=\"C01\"/>");
  EXPECT_EQ(reply, "<Users><R1 Code=\"U01\"/></Users>\r\n");
  // rfind from position 0 matches only at the start, so this checks the request line itself.
  EXPECT_EQ(service.Request.rfind("POST /PortalWS HTTP/1.1\r\n", 0), 0u) << service.Request;
  EXPECT_NE(service.Request.find("SOAPAction: \"PORTAL.getAllUser\"\r\n"), std::string::npos);
  EXPECT_NE(service.Request.find("\r\n\r\n<Request Company=\"C01\"/>"), std::string::npos);
  EXPECT_EQ(GetAttr(GetChildNode(LoadXMLReply(reply), "//R1", false), "Code"), "U01");
  // An address that is no web address gets no reply.
  EXPECT_EQ(InvokeWebService("file:///etc/passwd", "PORTAL.getAllUser", ""), "");
}

}  // namespace
