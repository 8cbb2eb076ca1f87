// The platform's smoke demo: shows that the shared platform loads and converts texts.
#include <cstdio>

#include "platform/rtl/codepage.h"

int main() {
  const AnsiString caption = DesignText("账簿报表条件");
  std::printf("system code page: %d\n", GetACP());
  std::printf("design text (%zu bytes in GB2312): %s\n", caption.size(),
              CodePageToUtf8(caption, DesignCodePage).c_str());
  return 0;
}
