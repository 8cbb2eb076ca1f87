// TList and TObjectList.
#include "platform/classes/lists.h"

#include <algorithm>

#include "platform/rtl/exceptions.h"

// Keeps an ordered list of untyped pointers in a vector and reports non-null items entering or
// leaving through the virtual Notify, which the owning list uses to free objects. Removals by
// Delete, Remove, Clear and a shrinking SetCount all meet in Delete, while Extract reports a
// different action so the object survives.
TList::~TList() { FItems.clear(); }

void TList::IndexError(int index) {
  throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

// Shrinking goes through Delete so that each dropped item is notified, last first: from 5 to 3 it
// deletes index 4, then 3. Growing pads with nullptr.
void TList::SetCount(int count) {
  if (count < 0) throw EListError("List count out of bounds (" + std::to_string(count) + ")");
  while (Count() > count) Delete(Count() - 1);
  FItems.resize(static_cast<size_t>(count), nullptr);
}

void TList::SetCapacity(int capacity) {
  if (capacity < Count()) throw EListError("List capacity out of bounds (" + std::to_string(capacity) + ")");
  FItems.reserve(static_cast<size_t>(capacity));
}

void* TList::Items(int index) const {
  if (index < 0 || index >= Count()) IndexError(index);
  return FItems[static_cast<size_t>(index)];
}

void TList::Put(int index, void* item) {
  if (index < 0 || index >= Count()) IndexError(index);
  void* old = FItems[static_cast<size_t>(index)];
  // Storing the same pointer again must stop here, or an owning list would free the object it
  // still holds.
  if (old == item) return;
  FItems[static_cast<size_t>(index)] = item;
  if (old) Notify(old, lnDeleted);
  if (item) Notify(item, lnAdded);
}

int TList::Add(void* item) {
  FItems.push_back(item);
  if (item) Notify(item, lnAdded);
  return Count() - 1;
}

void TList::Insert(int index, void* item) {
  if (index < 0 || index > Count()) IndexError(index);
  FItems.insert(FItems.begin() + index, item);
  if (item) Notify(item, lnAdded);
}

void TList::Delete(int index) {
  if (index < 0 || index >= Count()) IndexError(index);
  void* item = FItems[static_cast<size_t>(index)];
  // The slot goes before the notification, so code run by the item's destructor no longer finds it
  // in the list.
  FItems.erase(FItems.begin() + index);
  if (item) Notify(item, lnDeleted);
}

int TList::Remove(void* item) {
  const int i = IndexOf(item);
  if (i >= 0) Delete(i);
  return i;
}

void* TList::Extract(void* item) {
  const int i = IndexOf(item);
  if (i < 0) return nullptr;
  FItems.erase(FItems.begin() + i);
  Notify(item, lnExtracted);
  return item;
}

int TList::IndexOf(const void* item) const {
  auto it = std::find(FItems.begin(), FItems.end(), item);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TList::Exchange(int index1, int index2) {
  if (index1 < 0 || index1 >= Count()) IndexError(index1);
  if (index2 < 0 || index2 >= Count()) IndexError(index2);
  std::swap(FItems[static_cast<size_t>(index1)], FItems[static_cast<size_t>(index2)]);
}

void TList::Move(int curIndex, int newIndex) {
  if (curIndex == newIndex) return;
  if (newIndex < 0 || newIndex >= Count()) IndexError(newIndex);
  void* item = Items(curIndex);
  FItems.erase(FItems.begin() + curIndex);
  // newIndex is the final position, counted after the removal: moving 0 to 2 in A, B, C, D gives
  // B, C, A, D.
  FItems.insert(FItems.begin() + newIndex, item);
}

void TList::Pack() { FItems.erase(std::remove(FItems.begin(), FItems.end(), nullptr), FItems.end()); }

void TList::Sort(TListSortCompare compare) {
  std::stable_sort(FItems.begin(), FItems.end(), [compare](void* a, void* b) { return compare(a, b) < 0; });
}

void TList::Clear() {
  while (!FItems.empty()) Delete(Count() - 1);
  FItems.shrink_to_fit();
}

// Clearing must happen here: once ~TList runs, virtual calls reach TList::Notify, which frees
// nothing.
TObjectList::~TObjectList() { Clear(); }

void TObjectList::Notify(void* item, TListNotification action) {
  // Ownership is read at notification time, so SetOwnsObjects also affects items already listed.
  if (FOwnsObjects && action == lnDeleted) delete static_cast<TObject*>(item);
}
