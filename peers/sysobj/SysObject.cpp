// The host's system object (see SysObject.h).
#include "peers/sysobj/SysObject.h"

#include "platform/rtl/codepage.h"
#include "platform/rtl/sysutils.h"

namespace kvsys {

const std::vector<MessageText>& DefaultMessages() {
  // One "%s" each: the module fills the parameters of a message reference into the text.
  // Each text starts with its reference, so a transcript shows which message it was.
  static const std::vector<MessageText> messages = {
      {"E", "000001", "(E;000001) 代码不存在: %s"},
      {"E", "000005", "(E;000005) 日期格式错误: %s"},
      {"E", "000006", "(E;000006) 无法连接应用服务器%s"},
      {"E", "000013", "(E;000013) 工作提交失败: %s"},
      {"E", "000015", "(E;000015) 找不到系统安装设定%s"},
      {"E", "000016", "(E;000016) 客户端设定中没有应用服务器地址%s"},
      {"E", "000030", "(E;000030) 条件整理失败: %s"},
      {"E", "000036", "(E;000036) 窗体名称与程序代号不符%s"},
      {"E", "000037", "(E;000037) 必输栏位尚未输入%s"},
      {"E", "000038", "(E;000038) 启动参数不足: 缺少第五个参数%s"},
      {"I", "000003", "(I;000003) 没有可以整理的条件%s"},
      {"I", "000004", "(I;000004) 工作已提交: %s"},
      {"W", "000004", "(W;000004) 代码不存在: %s"},
      {"W", "000014", "(W;000014) 主程序传入的栏位名称无效%s"},
  };
  return messages;
}

KV_IMPLEMENT_CLASS_UNREGISTERED(TSysObject) {
  r.DispProp("VersionType", &TSysObject::GetVersionType);
  r.DispProp("ProductID", &TSysObject::GetProductID);
  r.DispMethod("GetMessage", &TSysObject::GetMessage);
}

TSysObject::TSysObject() {
  for (const MessageText& m : DefaultMessages()) SetMessage(m.Type, m.Id, m.Utf8);
}

Integer TSysObject::GetVersionType() {
  Record("VersionType");
  return VersionType;
}

Integer TSysObject::GetProductID() {
  Record("ProductID");
  return ProductID;
}

Variant TSysObject::GetMessage(TDispArgs& a) {
  a.Require(2, "GetMessage");
  const AnsiString type = VarToStr(a.Arg(0));
  const AnsiString id = VarToStr(a.Arg(1));
  Record("GetMessage(" + type + ", " + id + ")");
  return MessageFor(type, id);
}

TSysObject::~TSysObject() = default;

Variant TSysObject::Create() {
  auto* sys = new TSysObject;
  return Variant(static_cast<IDispatch*>(sys));
}

void TSysObject::SetMessage(const AnsiString& type, const AnsiString& id,
                            const std::string& utf8) {
  FMessages[{UpperCase(type), id}] = utf8;
}

AnsiString TSysObject::MessageFor(const AnsiString& type, const AnsiString& id) const {
  auto it = FMessages.find({UpperCase(type), id});
  const std::string text = it != FMessages.end()
                               ? it->second
                               : "Message " + UpperCase(type) + ";" + id + " %s";
  return Utf8ToCodePage(text, GetACP());
}

}  // namespace kvsys
