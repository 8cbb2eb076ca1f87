// End to end through the host shell: a job queued with completion notification, its
// recipients picked in the recipient editor from the suite's system users, and the list
// as the application server stored it.
#include "KvHostTest.h"

namespace {

class NotifyE2eTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    UseSeed({});
  }
};

TEST_F(NotifyE2eTest, AQueuedJobCarriesTheRecipientsPickedInTheEditor) {
  if (HostModuleBuild() == "70") GTEST_SKIP() << "the 7.0 build has no completion notification";
  const HostRun r = Run(
      "controller\ninit\nexpect rc 0\nshow\npump\n"
      // The conditions the form requires.
      "type ed01 \"R01\"\nkey Tab\nlookup choose D01\nfocus sp02>1\nkey F2\n"
      "type sp03>1 \"20240531\"\ntype sp03>2 \"20240501\"\nkey Tab\n"
      // Notification on the system options page: the user is the first recipient.
      "key Ctrl+Tab Ctrl+Tab\n"
      "expect control btnNotify Enabled false\n"
      "click chkNotify\n"
      "expect control btnNotify Enabled true\n"
      "dialog TfrmNotify\n"
      // The demo's portal is switched off: F2 on the code picks a system user in its place,
      // Down adds a row for a second one.
      "  focus grReceive\n"
      "  lookup choose U02\n"
      "  key F2\n"
      "  key Down\n"
      "  lookup choose U03\n"
      "  key F2\n"
      "  click BitBtn1\n"
      "end\n"
      "click btnNotify\n"
      "click btnOk\n"
      "expect box 00000001\n"
      "wait-closed\n"
      "destroy\n");
  ASSERT_EQ(r.exitCode, 0) << r.transcript;
  const std::string job = StoredJob("00000001");
  const std::string list =
      "<?xml version=\"1.0\" encoding=\"GB2312\"?><Root>"
      "<R1 ID=\"U02\" Name=\"李四\" Mob=\"13800000002\" Mail=\"lisi@demo.example\" Type=\"1\" Msg=\"YNN\"/>"
      "<R2 ID=\"U03\" Name=\"王五\" Mail=\"wangwu@demo.example\" Type=\"1\" Msg=\"YNN\"/></Root>";
  EXPECT_NE(job.find("  [12] '" + list + "'  (wide text)\n"), std::string::npos) << job << r.transcript;
}

}  // namespace
