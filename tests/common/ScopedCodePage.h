// Sets the system ANSI code page for one scope and puts the previous one back.
#pragma once

#include "platform/rtl/codepage.h"

struct KvScopedCodePage {
  explicit KvScopedCodePage(int codePage) : Saved(GetACP()) { SetSystemCodePage(codePage); }
  ~KvScopedCodePage() { SetSystemCodePage(Saved); }
  KvScopedCodePage(const KvScopedCodePage&) = delete;
  KvScopedCodePage& operator=(const KvScopedCodePage&) = delete;
  int Saved;
};
