// LibStrs: code-page conversion of strings, Variants and Variant arrays.
//
// Before a request goes to the application server its texts become wide texts read from
// code-page bytes (936); before the companion server module runs it they become code-page
// bytes again. Arrays of Variants keep their texts as OLE strings: a converted element is
// stored back as the wide text the system code page reads from the converted bytes, and the
// reverse walk first recovers those bytes through the system code page.
#pragma once

#include "platform/rtl/types.h"
#include "platform/rtl/variant.h"

// Wide text to bytes of the code page, up to the first zero character; an unknown code page
// falls back to the system code page.
AnsiString WideToCodePage(const WideString& WS, int CodePage);
// Bytes of the code page to wide text, up to the first zero byte; an unknown code page (or
// an empty text) falls back to the system code page.
WideString CodePageToWide(const AnsiString& S, int CodePage);
// A copy of A with its OLE-string elements converted: one dimension walks nested arrays
// too, two dimensions convert the elements without entering nested arrays, three or more
// dimensions are left as they are.
Variant VarArrayWideToCodePage(const Variant& A, int CodePage);
Variant VarArrayCodePageToWide(const Variant& A, int CodePage);
// A copy of V converted: arrays as above, a text of either kind to code-page bytes (a
// narrow text) or to a wide text; anything else unchanged. A failure is written to the
// alert log "libstrs" and V comes back unchanged.
Variant VarWideToCodePage(const Variant& V, int CodePage);
Variant VarCodePageToWide(const Variant& V, int CodePage);
