// The request: the base part's layout element by element, the value encodings, and each
// refusal with the earlier request kept.
#include "BaseGeneFixture.h"

#include "platform/classes/typinfo.h"
#include "platform/rtl/dateutils.h"

namespace {
// A report form with two conditions of its own: a code and a date range.
class TfrmGldRequest : public TfrmGldFixture {
  KV_CLASS(TfrmGldRequest, TfrmGldFixture)

 public:
  using TfrmGldFixture::TfrmGldFixture;
  // While false, GetOptionCaptions leaves slot 2 unfilled but still returns true, so the gap is
  // left for BuildRequest to find.
  bool writeBoth = true;
  void InitProgramSettings() override {
    TfrmGldFixture::InitProgramSettings();
    // Counts only the two conditions of this form. The report date of the base part is added to
    // them, so the caption and value arrays run from 1 to 3.
    SetOptionCount(2);
  }
  bool GetOptionCaptions(Variant& Captions, Integer Count) override {
    // The base part goes first and its refusal is passed on. This form then writes slots 1 and 2
    // only; slot 3 holds the report date and must not be overwritten here.
    if (!TfrmBaseGene::GetOptionCaptions(Captions, Count)) return false;
    Captions.PutElement({1}, VarArrayOf({AnsiString("Code"), AnsiString("ed01")}));
    if (writeBoth) Captions.PutElement({2}, VarArrayOf({AnsiString("Days"), AnsiString("meDay")}));
    return true;
  }
  bool GetOptionValues(Variant& Values, Integer Count) override {
    if (!TfrmBaseGene::GetOptionValues(Values, Count)) return false;
    Values.PutElement({1}, ed01->Text());
    // The later date is passed first and both carry slashes, so the expected 20240501 and 20240531
    // prove both the swap and the reformatting.
    PutRangeValue("2024/05/31", "2024/05/01", 2, Values);
    return true;
  }
};

class RequestTest : public BaseGeneFixture {
 protected:
  void SetUp() override {
    BaseGeneFixture::SetUp();
    rform.reset(Start<TfrmGldRequest>());
    // Drops whatever the start has recorded, so that a test counting boxes sees only its own.
    Desktop().ClearRecords();
  }
  void TearDown() override {
    // The form is released before the base fixture is torn down; left to the member's destructor,
    // it would outlive that teardown.
    rform.reset();
    BaseGeneFixture::TearDown();
  }
  std::unique_ptr<TfrmGldRequest> rform;
};
}  // namespace

KV_IMPLEMENT_CLASS_UNREGISTERED(TfrmGldRequest) {}

TEST_F(RequestTest, TheRequestOfAFilledFormElementByElement) {
  rform->ed01->SetText("A01");
  rform->edPrintDate->SetText("2024/05/07");
  // Taken before the build, as a lower limit for the time that BuildRequest puts into element 7 of
  // the environment part.
  const TDateTime before = Now();
  ASSERT_TRUE(rform->BuildRequest());
  const Variant& r = rform->Request;
  // The outer array counts from 0: environment, captions, values. The parts inside it count from
  // 1.
  ASSERT_EQ(VarArrayLowBound(r, 1), 0);
  ASSERT_EQ(VarArrayHighBound(r, 1), 2);
  const Variant env = r.GetElement({0});
  ASSERT_EQ(VarArrayLowBound(env, 1), 1);
  ASSERT_EQ(VarArrayHighBound(env, 1), 9);
  EXPECT_EQ(VarToStr(env.GetElement({1})), "GLDP41");
  EXPECT_EQ(env.GetElement({2}).AsInteger(), 9);
  EXPECT_EQ(env.GetElement({3}).AsInteger(), 3);
  EXPECT_EQ(VarToStr(env.GetElement({4})), "C01");
  EXPECT_EQ(VarToStr(env.GetElement({5})), "U01");
  EXPECT_EQ(VarToStr(env.GetElement({6})), "DB01");
  EXPECT_GE(env.GetElement({7}).AsDouble(), before);
  EXPECT_EQ(VarToStr(env.GetElement({8})), "GLDP41S.Class1");
  EXPECT_EQ(VarToStr(env.GetElement({9})), "R");
  const Variant captions = r.GetElement({1});
  const Variant values = r.GetElement({2});
  ASSERT_EQ(VarArrayHighBound(captions, 1), 3);
  EXPECT_EQ(VarToStr(captions.GetElement({1}).GetElement({1})), "ed01");
  // The report date is the last entry: its caption entry and "YYYYMMDD".
  EXPECT_EQ(VarToStr(captions.GetElement({3}).GetElement({0})), rform->lblToday->Caption());
  EXPECT_EQ(VarToStr(captions.GetElement({3}).GetElement({1})), "edPrintDate");
  EXPECT_EQ(VarToStr(values.GetElement({1})), "A01");
  // A range with its dates normalised and ordered.
  const Variant range = values.GetElement({2});
  // Slot 0 holds a marker that sets a range apart from a plain text; the lower and upper bounds
  // follow in slots 1 and 2.
  EXPECT_EQ(VarToStr(range.GetElement({0})), "\x04");
  EXPECT_EQ(VarToStr(range.GetElement({1})), "20240501");
  EXPECT_EQ(VarToStr(range.GetElement({2})), "20240531");
  EXPECT_EQ(VarToStr(values.GetElement({3})), "20240507");
  EXPECT_TRUE(rform->DirectQuery);
}

TEST_F(RequestTest, EveryStringReachesTheServerAsWideText) {
  rform->ed01->SetText(DesignText("科目"));
  ASSERT_TRUE(rform->BuildRequest());
  const Variant sent = rform->RequestForServer();
  const Variant program = sent.GetElement({0}).GetElement({1});
  EXPECT_EQ(VarType(program), varOleStr);
  EXPECT_EQ(VarToWideStr(program), u"GLDP41");
  const Variant code = sent.GetElement({2}).GetElement({1});
  EXPECT_EQ(VarType(code), varOleStr);
  EXPECT_EQ(VarToWideStr(code), u"科目");
  // Nested: the range's dates.
  EXPECT_EQ(VarToWideStr(sent.GetElement({2}).GetElement({2}).GetElement({1})), u"20240501");
}

TEST_F(RequestTest, AnEmptyReportDateIsSentEmpty) {
  // Nothing typed, an edit mask with only its separators, and a lone slash all count as no date.
  // The build still succeeds and slot 3 stays in place with an empty text.
  for (const char* text : {"", "    /  /  ", "/"}) {
    rform->edPrintDate->SetText(text);
    ASSERT_TRUE(rform->BuildRequest());
    EXPECT_EQ(VarToStr(rform->Request.GetElement({2}).GetElement({3})), "") << text;
  }
}

TEST_F(RequestTest, RefusalsKeepTheEarlierRequest) {
  ASSERT_TRUE(rform->BuildRequest());
  const Variant earlier = rform->Request;
  // A missing caption entry: W 000003 with the part's title, its size and the index.
  rform->writeBoth = false;
  EXPECT_FALSE(rform->BuildRequest());
  ASSERT_EQ(Desktop().Records().size(), 1u);
  // Here 3 is the two own conditions plus the report date, and 2 is the slot that writeBoth left
  // out.
  EXPECT_EQ(Desktop().LastRecord().Text, DesignText("W000003:选择条件文字/3/2"));
  // Element 7 is the build time, so an equal value shows that the refused build did not replace
  // the request.
  EXPECT_EQ(rform->Request.GetElement({0}).GetElement({7}).AsDouble(), earlier.GetElement({0}).GetElement({7}).AsDouble());
  // A part of the wrong size: W 000002 with the title, the expected size and the bound.
  rform->writeBoth = true;
  rform->EnvCount = 10;
  Desktop().ClearRecords();
  EXPECT_FALSE(rform->BuildRequest());
  EXPECT_EQ(Desktop().LastRecord().Text, DesignText("W000003:环境设置/10/10"));
  // No option to send: I 000003.
  rform->EnvCount = 0;
  Desktop().ClearRecords();
  EXPECT_FALSE(rform->BuildRequest());
  EXPECT_EQ(Desktop().LastRecord().Text, "I000003:");
}

TEST_F(BaseGeneFixture, RangeAndListEncodings) {
  SetDateStyle(1);
  Variant values = VarArrayCreate({1, 3}, varVariant);
  form->PutRangeValue("", "2024/05/31", 1, values);
  EXPECT_EQ(VarToStr(values.GetElement({1}).GetElement({1})), "");
  // An open start stays in front: the empty text is not swapped with the date, and only the date
  // is reformatted.
  EXPECT_EQ(VarToStr(values.GetElement({1}).GetElement({2})), "20240531");
  // Texts that are no dates come back unchanged.
  form->PutRangeValue("B", "A", 2, values);
  // Ordering applies to plain texts too: "B", "A" is stored as "A", "B".
  EXPECT_EQ(VarToStr(values.GetElement({2}).GetElement({1})), "A");
  TListView list(nullptr);
  form->ListItemsToVariant(list.Items(), values, 3, "\x05");
  // An empty list still gives an array, holding slot 0 alone.
  EXPECT_EQ(VarArrayHighBound(values.GetElement({3}), 1), 0);
  TListItem* a = list.Items()->Add();
  a->SetCaption("A");
  TListItem* b = list.Items()->Add();
  b->SetCaption("B");
  b->SubItems()->Add("b1");
  Variant whole;
  // With index -1 the result becomes the whole variant instead of one slot of an existing array,
  // so an unassigned variant will do.
  form->ListItemsToVariant(list.Items(), whole, -1, "\x05");
  // Slot 0 is the marker passed in, then comes one array per item: the caption at 0 and the
  // subitems after it. "A" has no subitems and ends at 0, while "B" has "b1" at 1.
  ASSERT_EQ(VarArrayHighBound(whole, 1), 2);
  EXPECT_EQ(VarToStr(whole.GetElement({0})), "\x05");
  EXPECT_EQ(VarArrayHighBound(whole.GetElement({1}), 1), 0);
  EXPECT_EQ(VarToStr(whole.GetElement({1}).GetElement({0})), "A");
  EXPECT_EQ(VarToStr(whole.GetElement({2}).GetElement({1})), "b1");
}
