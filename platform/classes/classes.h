// Components and collections: TComponent, TCollection, TCollectionItem, TNotifyEvent.
//
// Ownership: a component's owner owns it and frees it when the owner is destroyed; the owned
// components are listed in creation order (Components(i), ComponentCount()). Other
// references to a component are kept safe with free notification: a component that holds a
// pointer to another calls other->FreeNotification(this) and clears the pointer in its
// Notification(other, opRemove) override. The owner's own components are notified of each
// other's removal without asking (as in the class library).
//
// Freeing a component (any delete of it) first runs its BeforeDestruction on the whole
// object (a form raises OnDestroy there). Then destruction runs the C++ way: the most
// derived destructor first, ~TComponent last, and
// ~TComponent frees the owned components. A class whose owned components point back at
// derived parts of it (a form whose controls are parented to it) calls Destroying() and
// DestroyComponents() at the start of its own destructor, while it is still whole.
//
// The reader's hooks: ReadState reads a component's own data; SetParentComponent is called
// before its properties are read (a control sets its Parent there); Loaded runs on each
// component read, in creation order, once the whole description has been read.
#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/classes/object.h"
#include "platform/classes/typinfo.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/types.h"

class TReader;
class TWriter;
class TFiler;
class KvComponentRefBase;

using TNotifyEvent = KvEvent<void(TObject* Sender)>;
KV_EVENT_TYPE(TNotifyEvent)

enum TOperation { opInsert, opRemove };

enum TComponentStateItem {
  csLoading,
  csReading,
  csWriting,
  csDestroying,
  csDesigning,
  csAncestor,
  csUpdating,
  csFixups,
  csFreeNotification,
  csInline,
  csDesignInstance
};
KV_ENUM(TComponentStateItem, csLoading, csReading, csWriting, csDestroying, csDesigning,
        csAncestor, csUpdating, csFixups, csFreeNotification, csInline, csDesignInstance)
using TComponentState = TSet<TComponentStateItem>;
KV_SET(TComponentState)

enum TComponentStyleItem { csInheritable, csCheckPropAvail, csSubComponent, csTransient };
using TComponentStyle = TSet<TComponentStyleItem>;

using TGetChildProc = std::function<void(TComponent* child)>;

// True when name is a valid identifier (a letter or "_", then letters, digits or "_").
KV_API bool IsValidIdent(const AnsiString& name);

class KV_API TComponent : public TPersistent {
  KV_CLASS(TComponent, TPersistent)

 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;

  TComponent* Owner() const noexcept { return FOwner; }
  const AnsiString& Name() const noexcept { return FName; }
  // Raises EComponentError "'%s' is not a valid component name" or "A component named %s
  // already exists" (within the same owner).
  virtual void SetName(const AnsiString& newName);
  Integer Tag() const noexcept { return FTag; }
  void SetTag(Integer value) { FTag = value; }

  int ComponentCount() const noexcept { return static_cast<int>(FComponents.size()); }
  // The owned component at index (creation order); raises EListError out of range.
  TComponent* Components(int index) const;
  // The position of this component in its owner's list (-1 without owner).
  int ComponentIndex() const;
  void SetComponentIndex(int value);
  // The owned component of that name (ignoring case), or nullptr.
  TComponent* FindComponent(const AnsiString& name) const;
  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);
  // Frees every owned component, the last first.
  void DestroyComponents();
  // Marks this component and its owned components as being destroyed.
  void Destroying();

  TComponentState ComponentState() const noexcept { return FComponentState; }
  TComponentStyle ComponentStyle() const noexcept { return FComponentStyle; }
  void SetDesigning(bool value, bool setChildren = true);
  void SetInline(bool value);
  void SetSubComponent(bool value);
  // The reader and writer switch the states through these.
  void IncludeState(TComponentStateItem s) { FComponentState.Include(s); }
  void ExcludeState(TComponentStateItem s) { FComponentState.Exclude(s); }

  // Free notification (see the top of this file).
  void FreeNotification(TComponent* component);
  void RemoveFreeNotification(TComponent* component);
  virtual void Notification(TComponent* component, TOperation operation);

  // Streaming hooks.
  virtual void Loaded();
  virtual void ReadState(TReader* reader);
  virtual void WriteState(TWriter* writer);
  virtual void GetChildren(const TGetChildProc& proc, TComponent* root) {}
  virtual TComponent* GetChildOwner() { return nullptr; }
  virtual TComponent* GetChildParent() { return this; }
  virtual void SetChildOrder(TComponent* child, int order) {}
  virtual bool HasParent() const { return false; }
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual void SetParentComponent(TComponent* value) {}
  // Called while the reader adds a component to its owner and parent.
  virtual void Updating() { FComponentState.Include(csUpdating); }
  virtual void Updated() { FComponentState.Exclude(csUpdating); }

  // The design position of a non-visual component (stored as Left and Top).
  Integer DesignInfo() const noexcept { return FDesignInfo; }
  void SetDesignInfo(Integer value) { FDesignInfo = value; }

  TPersistent* GetOwner() override { return FOwner; }
  AnsiString GetNamePath() override { return FName; }
  void DefineProperties(TFiler* filer) override;

 protected:
  virtual void ValidateRename(TComponent* component, const AnsiString& curName,
                              const AnsiString& newName);
  virtual void ChangeName(const AnsiString& newName) { FName = newName; }
  // Raises when this component may not be inserted into container.
  virtual void ValidateContainer(TComponent* container);
  void SetAncestor(bool value);

 private:
  friend class KvComponentRefBase;
  void Insert(TComponent* component);
  void Remove(TComponent* component);
  // The index of the owned components by name (upper case), so that finding and validating
  // a name costs the same however many components the owner has.
  void IndexName(TComponent* component);
  void UnindexName(TComponent* component);
  // The owned components a notification must reach. A component whose class keeps the
  // default Notification and that owns nothing and holds no free notification would do
  // nothing with one, so the broadcast skips it: inserting into an owner of n components
  // costs the same whatever n is. Components are sorted lazily, when a broadcast runs,
  // because one being constructed does not know its class yet.
  enum class KvNotifyState : Byte { Unsorted, Quiet, Listening };
  static bool NeedsNotification(TComponent* component);
  void SortListeners(TComponent* stopAt);
  void Listen(TComponent* component);
  void ResortListeners();

  TComponent* FOwner = nullptr;
  AnsiString FName;
  Integer FTag = 0;
  std::vector<TComponent*> FComponents;
  std::unordered_map<AnsiString, TComponent*> FNameIndex;
  AnsiString FIndexKey;          // the key under which the owner indexed this component
  bool FNameClashes = false;     // two owned components were ever given one name
  std::vector<TComponent*> FFreeNotifies;
  std::vector<TComponent*> FListeners;  // the owned components that hear notifications, in order
  std::size_t FSorted = 0;              // FComponents[0, FSorted) are sorted
  KvNotifyState FNotifyState = KvNotifyState::Unsorted;  // in the owner's sorting
  // The guarded references pointing at this component (compref.h).
  std::vector<KvComponentRefBase*> FGuards;
  TComponentState FComponentState;
  TComponentStyle FComponentStyle{csInheritable};
  Integer FDesignInfo = 0;
};

using TComponentClass = TClass;

// ---------------------------------------------------------------------------------------

class TCollection;

// One item of a collection. Created with its collection, which then owns it; deleting the
// item removes it from the collection.
class KV_API TCollectionItem : public TPersistent {
  KV_CLASS(TCollectionItem, TPersistent)

 public:
  explicit TCollectionItem(TCollection* collection);
  ~TCollectionItem() override;

  TCollection* Collection() const noexcept { return FCollection; }
  void SetCollection(TCollection* value);
  int ID() const noexcept { return FID; }
  int Index() const;
  virtual void SetIndex(int value);
  virtual AnsiString GetDisplayName() { return ClassName(); }
  TPersistent* GetOwner() override;
  AnsiString GetNamePath() override;

 protected:
  // Tells the collection that this item changed (all: more than this item).
  void Changed(bool allItems);

 private:
  friend class TCollection;
  TCollection* FCollection = nullptr;
  int FID = 0;
};

using TCollectionItemClass = TClass;

class KV_API TCollection : public TPersistent {
  KV_CLASS(TCollection, TPersistent)

 public:
  // itemClass must derive from TCollectionItem.
  explicit TCollection(TClass itemClass);
  ~TCollection() override;

  TClass ItemClass() const noexcept { return FItemClass; }
  int Count() const noexcept { return static_cast<int>(FItems.size()); }
  // The item at index; raises EListError "List index out of bounds (%d)".
  TCollectionItem* Items(int index) const;
  TCollectionItem* Add();
  TCollectionItem* Insert(int index);
  void Delete(int index);
  void Clear();
  TCollectionItem* FindItemID(int id) const;
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  int UpdateCount() const noexcept { return FUpdateCount; }
  void Assign(TPersistent* source) override;
  AnsiString GetNamePath() override;
  // The name the owner gives this collection's property ("Columns").
  AnsiString PropName();
  void SetPropName(const AnsiString& name) { FPropName = name; }

  // Called after a change of item (nullptr: of the whole collection).
  virtual void Update(TCollectionItem* item) {}

 protected:
  virtual void Notify(TCollectionItem* item, bool added) {}
  void Changed();

 private:
  friend class TCollectionItem;
  void InsertItem(TCollectionItem* item);
  void RemoveItem(TCollectionItem* item);
  void MoveItem(TCollectionItem* item, int newIndex);

  TClass FItemClass;
  std::vector<TCollectionItem*> FItems;
  int FNextID = 0;
  int FUpdateCount = 0;
  AnsiString FPropName;
};

// A collection that answers its owner (for name paths and the designer).
class KV_API TOwnedCollection : public TCollection {
  KV_CLASS(TOwnedCollection, TCollection)

 public:
  TOwnedCollection(TPersistent* owner, TClass itemClass)
      : TCollection(itemClass), FOwner(owner) {}
  ~TOwnedCollection() override;
  TPersistent* GetOwner() override { return FOwner; }

 private:
  TPersistent* FOwner;
};
