// KvFunction, the accessors' callable: calls, emptiness, and the life of the callable it
// holds, kept in place or on the heap, through copies, moves, swaps by assignment and reset.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/classes/kvfunction.h"

namespace {

// A callable that counts its living copies; Padding makes it too big to be kept in place.
template <std::size_t Padding>
struct KvCounted {
  static inline int Alive = 0;
  int Add;
  std::array<char, Padding> Pad{};
  explicit KvCounted(int add) : Add(add) { ++Alive; }
  KvCounted(const KvCounted& o) : Add(o.Add), Pad(o.Pad) { ++Alive; }
  KvCounted(KvCounted&& o) noexcept : Add(o.Add), Pad(o.Pad) { ++Alive; }
  ~KvCounted() { --Alive; }
  int operator()(int v) const { return v + Add; }
};

template <class C>
void ExpectLifeOfCallable() {
  ASSERT_EQ(C::Alive, 0);
  {
    KvFunction<int(int)> a = C(1);
    EXPECT_EQ(C::Alive, 1);
    KvFunction<int(int)> b = a;  // a copy calls the same and is a callable of its own
    EXPECT_EQ(C::Alive, 2);
    EXPECT_EQ(b(41), 42);
    KvFunction<int(int)> c = std::move(a);
    EXPECT_FALSE(a);
    EXPECT_EQ(C::Alive, 2);
    EXPECT_EQ(c(1), 2);
    b = C(10);  // the old callable goes
    EXPECT_EQ(C::Alive, 2);
    EXPECT_EQ(b(1), 11);
    b = c;
    EXPECT_EQ(C::Alive, 2);
    EXPECT_EQ(b(1), 2);
    c = std::move(b);
    EXPECT_EQ(C::Alive, 1);
    EXPECT_EQ(c(5), 6);
    b = [](int v) { return -v; };
    EXPECT_EQ(b(5), -5);
    c = nullptr;
    EXPECT_EQ(C::Alive, 0);
    EXPECT_TRUE(c == nullptr);
  }
  EXPECT_EQ(C::Alive, 0);
}

}  // namespace

TEST(KvFunction, EveryCallableLivesAsLongAsItsHolderInPlaceAndOnTheHeap) {
  ExpectLifeOfCallable<KvCounted<1>>();    // kept in place
  ExpectLifeOfCallable<KvCounted<64>>();   // on the heap
}

TEST(KvFunction, EmptyUntilGivenACallableAndAnEmptyOneThrowsWhenCalled) {
  KvFunction<void(int)> none;
  EXPECT_FALSE(none);
  EXPECT_THROW(none(1), std::bad_function_call);
  // An empty function pointer or std::function makes an empty KvFunction, as with
  // std::function.
  void (*nowhere)(int) = nullptr;
  EXPECT_FALSE(KvFunction<void(int)>(nowhere));
  EXPECT_FALSE(KvFunction<void(int)>(std::function<void(int)>()));
  EXPECT_FALSE(KvFunction<void(int)>(KvFunction<void(int)>()));
}

TEST(KvFunction, ArgumentsReachTheCallableAsTheSignatureNamesThem) {
  std::string seen;
  KvFunction<void(const std::string&, std::string&)> append = [&seen](const std::string& a, std::string& out) {
    out += a;
    seen = a;
  };
  std::string out = "x";
  append("yz", out);
  EXPECT_EQ(out, "xyz");
  EXPECT_EQ(seen, "yz");
  // A callable returning another type converts to the result, as std::function does.
  KvFunction<long long(int)> widen = [](int v) { return v * 2; };
  EXPECT_EQ(widen(21), 42);
  // A member function pointer is called on its object. The object is at least a pointer
  // wide: g++ checks the bounds of the call's path for a virtual member, which reads a table
  // pointer from the object, even where the member is not virtual.
  struct KvHolder {
    std::intptr_t V;
    int Get() const { return static_cast<int>(V); }
  } h{7};
  KvFunction<int(const KvHolder*)> get = &KvHolder::Get;
  EXPECT_EQ(get(&h), 7);
}
