// GridUtils: the grid's clipboard transfers and the unit's owning object lists (the class
// library's TObjectList, which frees an object on Delete and Remove and all of them when
// it goes).
//
// StreamToClipboard places a whole stream on the clipboard under a format, as one
// zero-terminated block; ClipboardToStream writes the text of a format's block (up to its
// terminating zero) into a stream. Both copy in chunks of at most 32768 bytes. An empty
// clipboard, or one without the format, gives nothing.
#pragma once

#include <memory>
#include <vector>

#include "platform/classes/lists.h"
#include "platform/classes/streams.h"
#include "platform/os/clipbrd.h"

KV_API void StreamToClipboard(TStream* Stream, Word Format);
KV_API void ClipboardToStream(TStream* Stream, Word Format);

// The unit's object lists: created when the library starts, freed when it stops (nullptr
// outside that time). Nothing else of the module uses them.
KV_API TObjectList* GridUtilsObjectList(Integer Index);
constexpr Integer GridUtilsObjectListCount = 3;
KV_API void GridUtilsInitialization();
KV_API void GridUtilsFinalization();
