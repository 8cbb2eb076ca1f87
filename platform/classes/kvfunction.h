// KvFunction<R(A...)>: a copyable callable of one signature, as std::function, for the
// accessors that the run-time type information keeps for every published property and
// automation member.
//
// Why not std::function: with run-time type information on, every callable type that a
// std::function takes brings a type_info object of its own (std::function::target_type), and
// the class registration's accessors are some two and a half thousand lambda types in the
// platform alone. Each such object is relocated when the library is loaded, before main.
// KvFunction keeps no type identity: it holds the callable (in place when it is small, on the
// heap otherwise) beside two plain function pointers, one that calls it and one that copies
// or destroys it. Calling an empty KvFunction throws std::bad_function_call.
#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

template <class Signature>
class KvFunction;

// Callables that can be empty: pointers, std::function and KvFunction.
template <class D>
struct KvMayBeEmpty : std::bool_constant<std::is_pointer_v<D> || std::is_member_pointer_v<D>> {};
template <class S>
struct KvMayBeEmpty<std::function<S>> : std::true_type {};
template <class S>
struct KvMayBeEmpty<KvFunction<S>> : std::true_type {};

template <class R, class... A>
class KvFunction<R(A...)> {
 public:
  KvFunction() noexcept = default;
  KvFunction(std::nullptr_t) noexcept {}

  template <class F, class D = std::decay_t<F>,
            class = std::enable_if_t<!std::is_same_v<D, KvFunction> && !std::is_same_v<D, std::nullptr_t> &&
                                     std::is_invocable_r_v<R, D&, A...>>>
  KvFunction(F&& f) {
    if constexpr (KvMayBeEmpty<D>::value) {
      if (!f) return;  // an empty function pointer or function stays empty
    }
    if constexpr (KvInPlace<D>) {
      ::new (static_cast<void*>(FStore.Local)) D(std::forward<F>(f));
    } else {
      FStore.Heap = new D(std::forward<F>(f));
    }
    FCall = &Call<D>;
    FManage = &Manage<D>;
  }

  KvFunction(const KvFunction& other) {
    if (other.FManage) {
      other.FManage(KvOp::Copy, &FStore, &other.FStore);
      FCall = other.FCall;
      FManage = other.FManage;
    }
  }
  KvFunction(KvFunction&& other) noexcept {
    if (other.FManage) {
      other.FManage(KvOp::Move, &FStore, &other.FStore);
      FCall = other.FCall;
      FManage = other.FManage;
      other.FCall = nullptr;
      other.FManage = nullptr;
    }
  }
  KvFunction& operator=(const KvFunction& other) {
    if (this != &other) KvFunction(other).Swap(*this);
    return *this;
  }
  KvFunction& operator=(KvFunction&& other) noexcept {
    if (this != &other) {
      Reset();
      KvFunction(std::move(other)).Swap(*this);
    }
    return *this;
  }
  KvFunction& operator=(std::nullptr_t) noexcept {
    Reset();
    return *this;
  }
  template <class F, class = decltype(KvFunction(std::declval<F>()))>
  KvFunction& operator=(F&& f) {
    KvFunction(std::forward<F>(f)).Swap(*this);
    return *this;
  }
  ~KvFunction() { Reset(); }

  explicit operator bool() const noexcept { return FCall != nullptr; }
  friend bool operator==(const KvFunction& f, std::nullptr_t) noexcept { return !f; }

  R operator()(A... args) const {
    if (!FCall) throw std::bad_function_call();
    return FCall(&FStore, std::forward<A>(args)...);
  }

 private:
  // Room for a callable kept in place: two pointers, as much as a member function pointer or
  // a lambda that captures one.
  union KvStore {
    void* Heap;
    alignas(std::max_align_t) unsigned char Local[2 * sizeof(void*)];
  };
  enum class KvOp { Copy, Move, Destroy };

  template <class D>
  static constexpr bool KvInPlace = sizeof(D) <= sizeof(KvStore::Local) &&
                                    alignof(std::max_align_t) % alignof(D) == 0 &&
                                    std::is_nothrow_move_constructible_v<D>;

  template <class D>
  static D* Target(KvStore* s) noexcept {
    if constexpr (KvInPlace<D>) return std::launder(reinterpret_cast<D*>(s->Local));
    else return static_cast<D*>(s->Heap);
  }

  template <class D>
  static R Call(const KvStore* s, A&&... args) {
    return std::invoke(*Target<D>(const_cast<KvStore*>(s)), std::forward<A>(args)...);
  }

  // Copies or moves the callable of From into To (uninitialised), or destroys that of To.
  template <class D>
  static void Manage(KvOp op, KvStore* to, const KvStore* from) {
    KvStore* source = const_cast<KvStore*>(from);
    switch (op) {
      case KvOp::Copy:
        if constexpr (KvInPlace<D>) ::new (static_cast<void*>(to->Local)) D(*Target<D>(source));
        else to->Heap = new D(*Target<D>(source));
        break;
      case KvOp::Move:
        if constexpr (KvInPlace<D>) {
          ::new (static_cast<void*>(to->Local)) D(std::move(*Target<D>(source)));
          Target<D>(source)->~D();
        } else {
          to->Heap = source->Heap;
        }
        break;
      case KvOp::Destroy:
        if constexpr (KvInPlace<D>) Target<D>(to)->~D();
        else delete Target<D>(to);
        break;
    }
  }

  void Reset() noexcept {
    if (FManage) FManage(KvOp::Destroy, &FStore, nullptr);
    FCall = nullptr;
    FManage = nullptr;
  }
  void Swap(KvFunction& other) noexcept {
    // Through a third, since a callable kept in place moves with its own constructor.
    KvFunction middle;
    middle.Take(*this);
    Take(other);
    other.Take(middle);
  }
  // Takes Other's callable (this one is empty).
  void Take(KvFunction& other) noexcept {
    if (other.FManage) other.FManage(KvOp::Move, &FStore, &other.FStore);
    FCall = other.FCall;
    FManage = other.FManage;
    other.FCall = nullptr;
    other.FManage = nullptr;
  }

  KvStore FStore{};
  R (*FCall)(const KvStore*, A&&...) = nullptr;
  void (*FManage)(KvOp, KvStore*, const KvStore*) = nullptr;
};
