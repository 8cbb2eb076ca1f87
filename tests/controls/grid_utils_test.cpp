// The grid utilities: the owning object list and the unit's lists, started and stopped with
// the library; and the code converter's conversion of a grid's texts, hints, fonts and lists.
#include <gtest/gtest.h>

#include "controls/Aligrid.h"
#include "controls/GridUtils.h"
#include "platform/rtl/codepage.h"
#include "platform/ui/forms.h"
#include "support/CodeConverter.h"
#include "support/LangInstall.h"

namespace {

// Checks who frees an object held by a TObjectList, when the unit's lists exist, and what the code
// converter makes of a form with both kinds of grid. Freed objects are counted in an integer of
// the test, so each destructor run can be seen. Chinese literals are written in UTF-8 and turned
// into code page 936 for the input and 950 for the expected result, because the grids are compared
// by their code page bytes.
std::string Gb(const char* utf8) { return Utf8ToCodePage(utf8, 936); }
std::string Big5(const char* utf8) { return Utf8ToCodePage(utf8, 950); }

class TCounted : public TObject {
 public:
  explicit TCounted(int& freed) : FFreed(freed) {}
  ~TCounted() override { ++FFreed; }

 private:
  int& FFreed;
};

TEST(GridUtils, TheObjectListFreesWhatItDeletesRemovesOrHoldsAtTheEnd) {
  // Declared outside the inner block, so the counter is still there when the list's destructor
  // frees the last object.
  int freed = 0;
  {
    TObjectList list;
    auto* a = new TCounted(freed);
    auto* b = new TCounted(freed);
    list.Add(a);
    list.Add(b);
    list.Insert(0, new TCounted(freed));
    EXPECT_EQ(list.IndexOf(a), 1);
    list.Delete(0);
    EXPECT_EQ(freed, 1);
    // Delete(0) took out the inserted object, so a is at 0 again; Remove returns the index it had.
    EXPECT_EQ(list.Remove(a), 0);
    EXPECT_EQ(freed, 2);
    int other = 0;
    // Lives on the stack and is not in the list, so Remove must neither find nor free it.
    TCounted stranger(other);
    EXPECT_EQ(list.Remove(&stranger), -1);
    EXPECT_THROW(list.Delete(5), EListError);
    EXPECT_EQ(list.Count(), 1);
  }
  EXPECT_EQ(freed, 3);
}

TEST(GridUtils, TheUnitsListsLiveFromStartToStop) {
  EXPECT_EQ(GridUtilsObjectList(0), nullptr);
  GridUtilsInitialization();
  for (int i = 0; i < GridUtilsObjectListCount; ++i) EXPECT_NE(GridUtilsObjectList(i), nullptr);
  EXPECT_EQ(GridUtilsObjectList(GridUtilsObjectListCount), nullptr);
  int freed = 0;
  GridUtilsObjectList(1)->Add(new TCounted(freed));
  GridUtilsFinalization();
  EXPECT_EQ(freed, 1);
  EXPECT_EQ(GridUtilsObjectList(0), nullptr);
}

TEST(GridUtils, TheCodeConverterTakesTheGridBeforeThePlainStringGrid) {
  const auto& rules = KvCodeConverterRules();
  // -1 marks a class without a rule; the two ASSERTs stop the test before the order of missing
  // rules is compared.
  int align = -1, plain = -1;
  for (int i = 0; i < static_cast<int>(rules.size()); ++i) {
    if (rules[static_cast<std::size_t>(i)].Class == TStringAlignGrid::StaticClass()) align = i;
    if (rules[static_cast<std::size_t>(i)].Class == TStringGrid::StaticClass()) plain = i;
  }
  ASSERT_GE(align, 0);
  ASSERT_GE(plain, 0);
  EXPECT_LT(align, plain);
}

TEST(GridUtils, ABig5InterfaceConvertsTheGridsTextsHintsFontsAndPickLists) {
  LangInstall install(936, "950", "936");  // UIConvertMode 2
  std::unique_ptr<TForm> form(NewForm<TForm>(nullptr, KvCreateNew));
  auto* converter = new TCodeConverter(form.get());
  auto* grid = new TStringAlignGrid(form.get());
  grid->SetParent(form.get());
  grid->SetCells(0, 0, Gb("名称"));
  grid->SetCells(1, 1, Gb("软件"));
  grid->SetHintCell(2, 2, Gb("简体"));
  // Row -1 gives the control to the whole column, which is why the items are read back through
  // ColControl(3).
  grid->SetCellControl(3, -1, ckPickList, Gb("中文\n软件"), true);
  grid->SetCellControl(4, -1, ckCheckBox, "Y;N", false);
  grid->SetCells(4, 1, "?");
  auto* plain = new TStringGrid(form.get());
  plain->SetParent(form.get());
  plain->SetCells(2, 3, Gb("中文"));
  converter->ConvertForm(form.get());
  // The characters change as well as the bytes: simplified 名称 becomes traditional 名稱.
  EXPECT_EQ(grid->Cells(0, 0), Big5("名稱"));
  EXPECT_EQ(grid->Cells(1, 1), Big5("軟件"));
  EXPECT_EQ(grid->GetHintCell(2, 2), Big5("簡體"));
  // The items went in with a bare line feed between them and come back with CR LF after each one,
  // the last included.
  EXPECT_EQ(grid->ColControl(3)->Items()->Text(), Big5("中文") + "\r\n" + Big5("軟件") + "\r\n");
  EXPECT_EQ(grid->Cells(4, 1), "N");  // a check cell is stored as the value it shows
  EXPECT_EQ(grid->CellFont(1, 1)->Charset(), CHINESEBIG5_CHARSET);
  EXPECT_EQ(grid->FixedRowFont(0)->Charset(), CHINESEBIG5_CHARSET);
  EXPECT_EQ(plain->Cells(2, 3), Big5("中文"));
}

}  // namespace
