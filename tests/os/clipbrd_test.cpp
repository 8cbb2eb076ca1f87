/*
 * Walks the one shared clipboard through text, a raw memory block and a registered format in a
 * single sequence, so each check rests on what the steps before it left behind. The contents
 * change only between Open and Close; the checks after Close use blocks the clipboard was not
 * given.
 */
#include "platform/os/clipbrd.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(Clipboard, TextAndBlocksUnderFormats) {
  TClipboard& cb = Clipboard();
  cb.Open();
  cb.Clear();
  EXPECT_FALSE(cb.HasFormat(CF_TEXT));
  EXPECT_EQ(cb.AsText(), "");
  cb.SetAsText("a\tb\r\n");
  EXPECT_TRUE(cb.HasFormat(CF_TEXT));
  EXPECT_EQ(cb.AsText(), "a\tb\r\n");

  // A block placed under a format belongs to the clipboard; replacing it frees the old one.
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 6);
  ASSERT_NE(mem, nullptr);
  EXPECT_EQ(GlobalSize(mem), 6u);
  char* p = static_cast<char*>(GlobalLock(mem));
  EXPECT_EQ(std::memcmp(p, "\0\0\0\0\0\0", 6), 0);
  std::memcpy(p, "cells", 5);
  GlobalUnlock(mem);
  cb.SetAsHandle(CF_TEXT, mem);
  EXPECT_EQ(cb.GetAsHandle(CF_TEXT), mem);
  // Five of the six bytes were copied; the sixth is still zero from GMEM_ZEROINIT and ends the
  // text.
  EXPECT_EQ(cb.AsText(), "cells");

  const Word grid = RegisterClipboardFormat("Grid Cells");
  EXPECT_GE(grid, 0xC000);
  EXPECT_EQ(RegisterClipboardFormat("grid cells"), grid);
  EXPECT_NE(RegisterClipboardFormat("Other"), grid);
  EXPECT_FALSE(cb.HasFormat(grid));
  cb.SetAsHandle(grid, GlobalAlloc(GHND, 3));
  EXPECT_TRUE(cb.HasFormat(grid));
  EXPECT_TRUE(cb.HasFormat(CF_TEXT));
  cb.Clear();
  EXPECT_FALSE(cb.HasFormat(grid));
  EXPECT_EQ(GlobalSize(mem), 0u);  // freed with the clipboard's contents
  cb.Close();

  // GlobalFree answers null on success and hands the same handle back on failure.
  HGLOBAL own = GlobalAlloc(GMEM_FIXED, 4);
  EXPECT_EQ(GlobalFree(own), nullptr);
  int notABlock = 0;
  EXPECT_EQ(GlobalFree(&notABlock), &notABlock);
  EXPECT_EQ(GlobalLock(&notABlock), nullptr);
}

}  // namespace
