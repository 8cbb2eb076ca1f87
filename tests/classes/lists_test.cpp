/*
 * Checks pointer lists, and object lists that may own their entries, through index results, raised
 * errors and a counter of living objects. Tracked adds one to the caller's int when built and
 * takes one off when destroyed, so the ownership test sees each deletion as a change in that int.
 */
#include "platform/classes/lists.h"

#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"

namespace {

class Tracked : public TObject {
 public:
  explicit Tracked(int* alive) : FAlive(alive) { ++*FAlive; }
  ~Tracked() override { --*FAlive; }

 private:
  int* FAlive;
};

TEST(List, PointersAndIndexErrors) {
  int a = 1, b = 2, c = 3;
  TList list;
  list.Add(&a);
  list.Add(&c);
  list.Insert(1, &b);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list[1], &b);
  EXPECT_EQ(list.IndexOf(&c), 2);
  EXPECT_EQ(list.Remove(&a), 0);
  EXPECT_EQ(list.Remove(&a), -1);
  list.Add(nullptr);
  // The list holds b, c and null here; Pack drops the null, so two entries remain.
  list.Pack();
  EXPECT_EQ(list.Count(), 2);
  list.Move(0, 1);
  EXPECT_EQ(list.First(), &c);
  list.Sort([](void* x, void* y) { return *static_cast<int*>(x) - *static_cast<int*>(y); });
  EXPECT_EQ(list.First(), &b);
  try {
    (void)list.Items(2);
    FAIL();
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (2)");
  }
  EXPECT_THROW(list.Insert(5, &a), EListError);
  EXPECT_THROW(list.Delete(-1), EListError);
}

TEST(ObjectList, FreesWhatItOwnsButNotWhatIsExtracted) {
  int alive = 0;
  Tracked* kept = nullptr;
  {
    TObjectList list;
    for (int i = 0; i < 5; ++i) list.Add(new Tracked(&alive));
    EXPECT_EQ(alive, 5);
    list.Delete(0);
    EXPECT_EQ(alive, 4);
    list.Remove(list.Items(0));
    EXPECT_EQ(alive, 3);
    list.Put(0, new Tracked(&alive));  // the replaced object is freed
    EXPECT_EQ(alive, 3);
    kept = static_cast<Tracked*>(list.Extract(list.Last()));
    EXPECT_EQ(alive, 3);
    EXPECT_EQ(list.Count(), 2);
  }
  EXPECT_EQ(alive, 1);  // the list freed its two; the extracted one lives on
  delete kept;

  // With false the list does not own its entries. The borrowed object is a local, so a list that
  // deleted it would destroy it twice.
  TObjectList borrowed(false);
  Tracked t(&alive);
  borrowed.Add(&t);
  borrowed.Clear();
  EXPECT_EQ(alive, 1);
}

}  // namespace
