// Guarded references: cleared when the target is freed, free notification kept in step.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/classes/compref.h"

namespace {

class TRefHolder : public TComponent {
  KV_CLASS(TRefHolder, TComponent)
 public:
  using TComponent::TComponent;
  void Notification(TComponent* c, TOperation op) override {
    TComponent::Notification(c, op);
    // The guarded reference is already clear when the holder hears of the removal.
    if (op == opRemove) Heard.push_back({c, First.Get() == c || Second.Get() == c});
  }
  struct THeard {
    TComponent* Target;
    bool StillReferenced;
  };
  std::vector<THeard> Heard;
  KvComponentRef<TComponent> First{this};
  KvComponentRef<TComponent> Second{this};
};

KV_IMPLEMENT_CLASS_UNREGISTERED(TRefHolder) {}

TEST(ComponentRef, ClearedWhenTargetIsFreedEvenIfItsAddressIsReused) {
  KvComponentRef<TComponent> ref;  // no holder: a desktop or a host keeps such a reference
  auto* target = new TComponent(nullptr);
  ref = target;
  EXPECT_EQ(ref.Get(), target);
  delete target;
  EXPECT_EQ(ref.Get(), nullptr);
  // A new component, likely at the freed address, is not reached through the old reference.
  std::vector<std::unique_ptr<TComponent>> reuse;
  for (int i = 0; i < 8; ++i) reuse.push_back(std::make_unique<TComponent>(nullptr));
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_FALSE(ref);
}

TEST(ComponentRef, HolderHearsOfRemovalAcrossOwnersAfterTheReferenceIsCleared) {
  TComponent left(nullptr), right(nullptr);
  auto* holder = new TRefHolder(&left);
  auto* target = new TComponent(&right);
  holder->First = target;
  delete target;
  EXPECT_EQ(holder->First.Get(), nullptr);
  ASSERT_EQ(holder->Heard.size(), 1u);
  EXPECT_EQ(holder->Heard[0].Target, target);
  EXPECT_FALSE(holder->Heard[0].StillReferenced);
  delete holder;
}

TEST(ComponentRef, NotificationWithdrawnWithTheLastReferenceOnly) {
  TComponent left(nullptr), right(nullptr);
  TRefHolder holder(&left);
  auto* target = new TComponent(&right);
  holder.First = target;
  holder.Second = target;
  holder.First = nullptr;  // the second still refers: the notification stays
  holder.Second = target;
  delete target;
  EXPECT_EQ(holder.Second.Get(), nullptr);
  EXPECT_EQ(holder.Heard.size(), 1u);

  auto* other = new TComponent(&right);
  holder.First = other;
  holder.First = nullptr;  // the last reference lets go: nothing is sent on free
  holder.Heard.clear();
  delete other;
  EXPECT_TRUE(holder.Heard.empty());
}

TEST(ComponentRef, HolderFreedFirstLeavesNothingBehind) {
  TComponent left(nullptr), right(nullptr);
  auto* target = new TComponent(&right);
  {
    TRefHolder holder(&left);
    holder.First = target;
  }
  delete target;  // would reach the freed holder if its notification had stayed
  SUCCEED();
}

TEST(ComponentRef, ChangeAnswersWhetherTheValueChanged) {
  int field = 3;
  EXPECT_FALSE(KvChange(field, 3));
  EXPECT_TRUE(KvChange(field, 4));
  EXPECT_EQ(field, 4);
}

}  // namespace
