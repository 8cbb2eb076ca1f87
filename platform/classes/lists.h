// TList (a list of pointers) and TObjectList (a list that owns its objects).
//
// Index errors raise EListError "List index out of bounds (%d)". TObjectList with
// OwnsObjects (the default) frees an object when it is deleted, removed, replaced or
// cleared, and when the list is freed; Extract takes one out without freeing it.
#pragma once

#include <vector>

#include "platform/classes/object.h"

enum TListNotification { lnAdded, lnExtracted, lnDeleted };

// The comparison of TList::Sort: below 0, 0 or above 0.
using TListSortCompare = int (*)(void* item1, void* item2);

class KV_API TList : public TObject {
 public:
  TList() = default;
  ~TList() override;

  int Count() const { return static_cast<int>(FItems.size()); }
  void SetCount(int count);
  int Capacity() const { return static_cast<int>(FItems.capacity()); }
  void SetCapacity(int capacity);
  void* Items(int index) const;
  void Put(int index, void* item);
  void* operator[](int index) const { return Items(index); }

  int Add(void* item);
  void Insert(int index, void* item);
  void Delete(int index);
  // Deletes the first occurrence; answers its index or -1.
  int Remove(void* item);
  // Takes the first occurrence out (notified as extracted); answers it or nullptr.
  void* Extract(void* item);
  int IndexOf(const void* item) const;
  void* First() const { return Items(0); }
  void* Last() const { return Items(Count() - 1); }
  void Exchange(int index1, int index2);
  void Move(int curIndex, int newIndex);
  // Removes the nullptr entries.
  void Pack();
  void Sort(TListSortCompare compare);
  virtual void Clear();
  const std::vector<void*>& List() const { return FItems; }

 protected:
  virtual void Notify(void* item, TListNotification action) {}
  [[noreturn]] static void IndexError(int index);

 private:
  std::vector<void*> FItems;
};

class KV_API TObjectList : public TList {
 public:
  explicit TObjectList(bool ownsObjects = true) : FOwnsObjects(ownsObjects) {}
  ~TObjectList() override;

  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool owns) { FOwnsObjects = owns; }
  TObject* Items(int index) const { return static_cast<TObject*>(TList::Items(index)); }
  void Put(int index, TObject* item) { TList::Put(index, item); }
  TObject* operator[](int index) const { return Items(index); }
  int Add(TObject* item) { return TList::Add(item); }
  void Insert(int index, TObject* item) { TList::Insert(index, item); }
  int Remove(TObject* item) { return TList::Remove(item); }
  TObject* Extract(TObject* item) { return static_cast<TObject*>(TList::Extract(item)); }
  int IndexOf(const TObject* item) const { return TList::IndexOf(item); }
  TObject* First() const { return Items(0); }
  TObject* Last() const { return Items(Count() - 1); }

 protected:
  void Notify(void* item, TListNotification action) override;

 private:
  bool FOwnsObjects = true;
};
