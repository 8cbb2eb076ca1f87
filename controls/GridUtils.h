// GridUtils: the grid's clipboard transfers and an owning object list.
//
// StreamToClipboard places a whole stream on the clipboard under a format, as one
// zero-terminated block; ClipboardToStream writes the text of a format's block (up to its
// terminating zero) into a stream. Both copy in chunks of at most 32768 bytes. An empty
// clipboard, or one without the format, gives nothing.
#pragma once

#include <memory>
#include <vector>

#include "platform/classes/streams.h"
#include "platform/os/clipbrd.h"

KV_API void StreamToClipboard(TStream* Stream, Word Format);
KV_API void ClipboardToStream(TStream* Stream, Word Format);

// A list that owns its objects: Delete and Remove free the object, and so does destroying
// the list.
class KV_API TObjectList : public TObject {
 public:
  TObjectList() = default;
  ~TObjectList() override;
  TObjectList(const TObjectList&) = delete;
  TObjectList& operator=(const TObjectList&) = delete;

  Integer Count() const { return static_cast<Integer>(FItems.size()); }
  TObject* Items(Integer Index) const;
  Integer Add(TObject* Item);
  void Insert(Integer Index, TObject* Item);
  void Delete(Integer Index);
  // Frees the object and returns its former index (-1 when the list does not hold it).
  Integer Remove(TObject* Item);
  Integer IndexOf(const TObject* Item) const;
  void Clear();

 private:
  std::vector<std::unique_ptr<TObject>> FItems;
};

// The unit's object lists: created when the library starts, freed when it stops (nullptr
// outside that time). Nothing else of the module uses them.
KV_API TObjectList* GridUtilsObjectList(Integer Index);
constexpr Integer GridUtilsObjectListCount = 3;
KV_API void GridUtilsInitialization();
KV_API void GridUtilsFinalization();
