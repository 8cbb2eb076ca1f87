// The class of the base function form's test report form, and the suite database of its
// tests.
#include "BaseGeneFixture.h"

#include "platform/classes/typinfo.h"
#include "platform/com/comobj.h"

KV_IMPLEMENT_CLASS_UNREGISTERED(TfrmGldFixture) {}

// A scheme's property list reaches these fields by the registered names Rate, Mark and Icons, not
// by FRate, FMark and FIcons. kProperties names none of them, so a test that wants them in a
// scheme has to list them itself.
KV_IMPLEMENT_CLASS_UNREGISTERED(TKvKindsEdit) {
  r.Prop("Rate", &TKvKindsEdit::FRate);
  r.Prop("Mark", &TKvKindsEdit::FMark);
  r.Prop("Icons", &TKvKindsEdit::FIcons);
}

KV_IMPLEMENT_CLASS_UNREGISTERED(TfrmGldSchemes) {}

// The base call comes first because it creates ed01 to chk01 at tab orders 0 to 3; the controls
// here carry on from 4 on the same page.
void TfrmGldSchemes::AfterConstruction() {
  TfrmGldFixture::AfterConstruction();
  sp02 = Add<TSelectPanel>("sp02", 4);
  sp02->SetStyle(sp_Discrete);
  sp02->SetCaption("Departments");
  sp03 = Add<TSelectPanel>("sp03", 5);
  sp03->SetCaption(DesignText("选择信息日期"));
  cbo04 = Add<TComboBox>("cbo04", 6);
  cbo04->SetStyle(csDropDownList);
  for (const char* item : {"Yuan", "Thousand", "Million"}) cbo04->Items()->Add(item);
  sp05 = Add<TSelectPanel>("sp05", 7);
  sp05->SetStyle(sp_UserChoice);
  rg07 = Add<TKvRadioGroup>("rg07", 8);
  for (const char* item : {"Names", "Aliases"}) rg07->Items()->Add(item);
  chk08 = Add<TBitCheckBox>("chk08", 9);
  meMonth = Add<TMaskEdit>("meMonth", 10);
  meDue = Add<TMaskEdit>("meDue", 11);
  // Built by hand, since Add would also set a tab order. The focus control is what ties the label
  // to meDue; meLast gets no such label.
  lblDue = new TDBLabel(this);
  lblDue->SetName("lblDue");
  lblDue->SetParent(tsOption1);
  lblDue->SetCaption("Due day");
  lblDue->SetFocusControl(meDue);
  meLast = Add<TMaskEdit>("meLast", 12);
  edKinds = Add<TKvKindsEdit>("edKinds", 13);
}

// Each SetDateFields call puts its names in front of those already there, so the second call's
// fields lead the list and the order of the two calls matters. The option count of 2 has to match
// the entries GetOptionCaptions fills.
void TfrmGldSchemes::InitProgramSettings() {
  TfrmGldFixture::InitProgramSettings();
  SetDateFields("edDate,meStartDate,meEndDate");
  SetDateFields("sp03,meDay,meDue,meLast");
  YearMonthFields = "meMonth";
  SetOptionCount(2);
  SchemeProperties = kProperties;
}

// Captions is indexed from 1, and each element is a pair of caption and control name. The own
// entries are in place before the base method gets the array, and its result is the one returned.
bool TfrmGldSchemes::GetOptionCaptions(Variant& Captions, Integer Count) {
  Captions.PutElement({1}, VarArrayOf({sp03->Caption(), AnsiString("sp03")}));
  Captions.PutElement({2}, VarArrayOf({AnsiString("Report day"), AnsiString("meDay")}));
  return TfrmGldFixture::GetOptionCaptions(Captions, Count);
}

std::vector<std::vector<AnsiString>> KvStoredSchemes(const AnsiString& user, const AnsiString& program) {
  const Variant server = CreateOleObject("TalvikS.dmTalvik");
  // LoadTable selects the user and program and must run first, as the AS_GetRecords call names
  // only the provider.
  OleFunction(server, "LoadTable", {VarArrayOf({user, program})});
  const Variant packet = OleFunction(server, "AS_GetRecords", {Variant("pvdConSave")});
  const Variant rows = packet[1];
  std::vector<std::vector<AnsiString>> out;
  // The loop takes the array's own bounds, so a packet without rows gives an empty result.
  for (int i = VarArrayLowBound(rows, 1); i <= VarArrayHighBound(rows, 1); ++i) {
    const Variant row = rows[i];
    std::vector<AnsiString> fields;
    for (int f = 0; f <= 5; ++f) fields.push_back(VarToStr(row[f]));
    out.push_back(fields);
  }
  return out;
}

// The MESSAGES header ends the literal so that the rows appended below fall under that table;
// another table would have to go before it.
std::string KvBaseGeneSeed() {
  std::string seed =
      "codepage 936\n"
      "table SYSINFO COMPANY NAME VALUE\n"
      "C01\tSys001\t1\n"
      "C01\tSys002\t/\n"
      "C01\tKVT002\tTest Co\n"
      "table ADMMB MB001 MB002 MB003 MB004 MB005 MB006 MB007 MB008 MB009\n"
      "GLDP41\tReport by department\tGLD\tP\tN\t900221\t\tReport by department\tN\n"
      "table ACTTE TE001 TE002 TE003\n"
      "01\tName 01\t2\n"
      "02\tName 02\t2\n"
      "07\tSeven\t1\n"
      "table ACTMR MR001 MR002 MR003 MR004\n"
      "01\tSales\t1\t\n"
      "02\tStock\t1\t\n"
      "table CMSMS MS001 MS002 MS003 MS004 MS005 MS006\n"
      "1\tF01\tFooter\ta\tb\tc\n"
      "table MESSAGES TYPE ID LANG PARAMS TEXT\n";
  // Every message the tests meet says which it is; W 000002 and 000003 take three values.
  const char* ids[][2] = {{"E", "000001"}, {"E", "000005"}, {"E", "000013"}, {"E", "000036"}, {"E", "000037"},
                          {"E", "000038"}, {"I", "000003"}, {"I", "000004"}, {"I", "000008"}, {"I", "000009"},
                          {"I", "000010"}, {"Q", "000020"}, {"R", "100235"}, {"R", "200235"}, {"W", "000004"}, {"W", "000014"}};
  // The number after CHS is the count of %s in the text. {"E", "000005"} becomes the row E,
  // 000005, CHS, 1, "E000005:%s", which a box given an empty value shows as "E000005:".
  for (const auto& m : ids) seed += std::string(m[0]) + "\t" + m[1] + "\tCHS\t1\t" + m[0] + m[1] + ":%s\n";
  for (const char* id : {"000002", "000003"}) seed += std::string("W\t") + id + "\tCHS\t3\tW" + id + ":%s/%s/%s\n";
  // The end of a schedule before its start names both dates.
  seed += "E\t100082\tCHS\t2\tE100082:%s/%s\n";
  for (const char* type : {"C", "D", "W", "E", "I", "Q", "R"})
    seed += std::string(type) + "\t000010\tCHS\t1\t" + type + "000010:%s\n";
  return seed;
}
