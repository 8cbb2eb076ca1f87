// Host parameter packages: the names checked against the form's components, the modes,
// and the run through the hooked OK button.
#include "BaseGeneFixture.h"

#include "platform/classes/typinfo.h"

namespace {
// Nests the parameters as the form unpacks them: Package(1, true, {"ed01"}) gives [0, [1, [true,
// [[["caption", "ed01"]], Unassigned]]]]. Only names are passed, no values for the controls.
Variant Package(int mode, bool named, std::vector<AnsiString> names) {
  std::vector<Variant> entries;
  for (const AnsiString& n : names) entries.push_back(VarArrayOf({AnsiString("caption"), n}));
  const Variant values = VarArrayOf({VarArrayOf(entries), Unassigned});
  return VarArrayOf({0, VarArrayOf({mode, VarArrayOf({named, values})})});
}

// Records the modes that reach RunHostAction instead of acting on them, so a test can tell a host
// action from a click on OK.
class TfrmGldHost : public TfrmGldFixture {
  KV_CLASS(TfrmGldHost, TfrmGldFixture)

 public:
  using TfrmGldFixture::TfrmGldFixture;
  std::vector<Integer> actions;
  bool RunHostAction(Integer Mode) override {
    actions.push_back(Mode);
    return true;
  }
};
}  // namespace

KV_IMPLEMENT_CLASS_UNREGISTERED(TfrmGldHost) {}

TEST_F(BaseGeneFixture, HostPackagesByMode) {
  struct Case {
    int mode;
    bool named;
    std::vector<AnsiString> names;
    int clicks;
    std::vector<Integer> actions;
    bool warned;
    bool showSubmit;
  };
  const Case cases[] = {
      {0, true, {"ed01", "chk01", "meNote"}, 0, {}, false, true},
      {1, true, {"ed01", "chk01"}, 1, {}, false, true},
      {2, true, {"ed01"}, 1, {}, false, false},
      {4, true, {"ed01"}, 0, {4}, false, false},
      {1, true, {"ed01", "nothing"}, 0, {}, true, true},
      {1, true, {"ed01", "ImageList1"}, 0, {}, true, true},  // no value property
      {1, false, {"ed01"}, 0, {}, false, true},              // positional: never accepted
  };
  // A new form for each case, because a package leaves its mark on the form, such as
  // ShowSubmitMessage turned off by modes 2 and 4.
  for (const Case& c : cases) {
    std::unique_ptr<TfrmGldHost> f(Start<TfrmGldHost>());
    KvCallCounter clicks;
    f->btnOk->OnClick = clicks.Handler();
    Desktop().ClearRecords();
    f->ApplyHostParams(Package(c.mode, c.named, c.names));
    EXPECT_EQ(clicks.Calls, c.clicks) << c.mode;
    EXPECT_EQ(f->actions, c.actions) << c.mode;
    // The emptiness test guards the index, as an accepted package shows no box.
    EXPECT_EQ(!BoxTexts().empty() && BoxTexts()[0] == "W000014:", c.warned) << c.mode;
    EXPECT_EQ(f->ShowSubmitMessage, c.showSubmit) << c.mode;
    // Holds for the refused packages too, so Converted does not tell that the names were accepted.
    EXPECT_TRUE(f->Converted);
  }
}

TEST_F(BaseGeneFixture, AnAutoRunGoesThroughTheRequiredFieldCheck) {
  KvCallCounter clicks;
  // Set before SetRequiredFields, which hooks the button and keeps this handler to call after its
  // check; set later, it would replace the hook.
  form->btnOk->OnClick = clicks.Handler();
  form->SetRequiredFields("ed01");
  form->ApplyHostParams(Package(2, true, {"ed01"}));
  EXPECT_EQ(clicks.Calls, 0);
  EXPECT_EQ(BoxTexts(), std::vector<AnsiString>{"E000037:"});
  // The mode is taken over even though the empty ed01 stopped the click. The same package clicks
  // once the field is filled.
  EXPECT_TRUE(form->AutoRun);
  form->ed01->SetText("A01");
  form->ApplyHostParams(Package(2, true, {"ed01"}));
  EXPECT_EQ(clicks.Calls, 1);
}
