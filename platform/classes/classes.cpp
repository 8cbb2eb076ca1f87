// TComponent, TCollection and TCollectionItem.
#include "platform/classes/classes.h"

#include <algorithm>
#include <typeinfo>

#include "platform/classes/compref.h"
#include "platform/classes/filer.h"

namespace {

// Plain ASCII ranges, so the answer does not depend on the locale and a byte above 127 is never
// part of an identifier.
bool IsIdentStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }

// The name index's key: identifiers compare ignoring the case of ASCII letters.
AnsiString IndexKey(const AnsiString& name) {
  // Folding is done on a copy, so the component keeps its own spelling: "Button1" and "BUTTON1"
  // both give the key "BUTTON1".
  AnsiString key = name;
  for (char& ch : key)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return key;
}

[[noreturn]] void IndexError(int index) {
  throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

// The design position of a non-visual component: Left in the low word, Top in the high word.
Integer LowOf(Integer v) { return static_cast<Smallint>(v & 0xFFFF); }
// The shift is done unsigned, and the Smallint cast then restores the sign: 0xFFF6000A gives Top
// -10 and Left 10.
Integer HighOf(Integer v) { return static_cast<Smallint>((static_cast<Cardinal>(v) >> 16) & 0xFFFF); }
// Both halves are masked so that a negative low half cannot spill into the high one: lo -1 and hi
// 2 give 0x0002FFFF.
Integer MakeInfo(Integer lo, Integer hi) {
  return static_cast<Integer>((static_cast<Cardinal>(hi & 0xFFFF) << 16) |
                              static_cast<Cardinal>(lo & 0xFFFF));
}

}  // namespace

bool IsValidIdent(const AnsiString& name) {
  if (name.empty() || !IsIdentStart(name[0])) return false;
  return std::all_of(name.begin() + 1, name.end(), IsIdentChar);
}

// ---------------------------------------------------------------------------------------

KV_IMPLEMENT_CLASS(TComponent) {
  // Reading goes straight to the field, but writing goes through SetName, so a name set as a
  // property is validated and indexed too.
  r.Prop("Name", &TComponent::FName, &TComponent::SetName).TypeName("TComponentName").Stored(false);
  r.Prop("Tag", &TComponent::FTag).Default(0);
}

// Insertion happens before any derived constructor has run. The owner's opInsert broadcast
// therefore carries a component that is not whole yet, and receivers must not rely on its final
// class.
TComponent::TComponent(TComponent* AOwner) {
  if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  // Marks the whole owned tree first, so anyone notified below can already see csDestroying.
  Destroying();
  // Guarded references let go first, so no holder's notification can reach this component
  // through one of them.
  for (KvComponentRefBase* guard : FGuards) guard->TargetFreed();
  // The loop above walks FGuards directly, so TargetFreed must not add or remove entries in it;
  // the list is emptied here in one go.
  FGuards.clear();
  // Everyone holding a reference to this component lets go of it.
  while (!FFreeNotifies.empty()) {
    TComponent* other = FFreeNotifies.back();
    // The link is dropped on both sides before the call, so neither component can reach the other
    // through it again. The loop tests for empty instead of iterating because a Notification may
    // change the list.
    FFreeNotifies.pop_back();
    std::erase(other->FFreeNotifies, this);
    other->Notification(this, opRemove);
  }
  DestroyComponents();
  // Skipped when the owner is the one freeing this component: DestroyComponents has already
  // cleared FOwner through Remove.
  if (FOwner) FOwner->RemoveComponent(this);
}

TComponent* TComponent::Components(int index) const {
  if (index < 0 || index >= ComponentCount()) IndexError(index);
  return FComponents[static_cast<std::size_t>(index)];
}

int TComponent::ComponentIndex() const {
  if (!FOwner) return -1;
  auto& list = FOwner->FComponents;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// Clamps the value to the list, and it means the final position: with A B C D, moving A to 2
// erases it (B C D) and inserts it at 2, giving B C A D.
void TComponent::SetComponentIndex(int value) {
  if (!FOwner) return;
  int cur = ComponentIndex();
  if (cur < 0) return;
  auto& list = FOwner->FComponents;
  int count = static_cast<int>(list.size());
  if (value < 0) value = 0;
  if (value >= count) value = count - 1;
  if (value == cur) return;
  list.erase(list.begin() + cur);
  list.insert(list.begin() + value, this);
  // FListeners and the sorted prefix both follow component order, so a move makes them stale.
  FOwner->ResortListeners();
}

TComponent* TComponent::FindComponent(const AnsiString& name) const {
  // Unnamed components are never indexed, and several may share one owner.
  if (name.empty()) return nullptr;
  const auto it = FNameIndex.find(IndexKey(name));
  return it == FNameIndex.end() ? nullptr : it->second;
}

// Records the key in the component only when it wins the entry. An empty FIndexKey on a named
// component therefore means that another one holds its name.
void TComponent::IndexName(TComponent* component) {
  if (component->FName.empty()) return;
  AnsiString key = IndexKey(component->FName);
  // The first component of a name is the one found, as in a search in creation order.
  if (!FNameIndex.try_emplace(key, component).second) {
    // Never reset: once set, each later removal of an indexed name looks for a successor.
    FNameClashes = true;
    return;
  }
  component->FIndexKey = std::move(key);
}

// Works from the key stored at indexing, not from FName, so the right entry goes away. A component
// that lost a name clash has no key and leaves the winner's entry alone.
void TComponent::UnindexName(TComponent* component) {
  if (component->FIndexKey.empty()) return;
  const AnsiString key = std::move(component->FIndexKey);
  // A moved-from string has an unspecified value, and an empty key must reliably mean "not
  // indexed".
  component->FIndexKey.clear();
  FNameIndex.erase(key);
  if (!FNameClashes) return;
  // Another component of that name, if one was let in, is found from now on.
  for (TComponent* c : FComponents)
    if (c != component && c->FIndexKey.empty() && !c->FName.empty() && IndexKey(c->FName) == key) {
      // The scan runs in list order, so the earliest remaining holder of the name takes the entry.
      IndexName(c);
      break;
    }
}

// Does no checking; InsertComponent validates first. Appending leaves the sorted prefix [0,
// FSorted) intact, so the newcomer simply waits as Unsorted.
void TComponent::Insert(TComponent* component) {
  FComponents.push_back(component);
  component->FOwner = this;
  component->FNotifyState = KvNotifyState::Unsorted;
  IndexName(component);
  // An owner hears notifications for its own components.
  if (FOwner) FOwner->Listen(this);
}

void TComponent::Remove(TComponent* component) {
  UnindexName(component);
  component->FOwner = nullptr;
  // On an empty list this wraps to a huge value, but the search below then yields 0 and the size
  // check returns. The usual case, removing the last component, needs no search.
  std::size_t index = FComponents.size() - 1;
  if (FComponents.empty() || FComponents.back() != component)
    index = static_cast<std::size_t>(std::find(FComponents.begin(), FComponents.end(), component) -
                                     FComponents.begin());
  if (index >= FComponents.size()) return;
  FComponents.erase(FComponents.begin() + static_cast<std::ptrdiff_t>(index));
  // Keeps the prefix exact: with FSorted 3, removing index 1 leaves 2 sorted components, while
  // removing index 4 changes nothing.
  if (index < FSorted) --FSorted;
  if (component->FNotifyState == KvNotifyState::Listening) {
    const auto it = std::find(FListeners.rbegin(), FListeners.rend(), component);
    // A reverse iterator's base() points one past its element, hence the std::next to erase the
    // element itself.
    if (it != FListeners.rend()) FListeners.erase(std::next(it).base());
  }
  component->FNotifyState = KvNotifyState::Unsorted;
}

// Must answer true when in doubt, since a component judged Quiet is skipped by broadcasts. One
// that owns others has to pass the notification on, and one with free notifications has links to
// drop.
bool TComponent::NeedsNotification(TComponent* component) {
  if (!component->FComponents.empty() || !component->FFreeNotifies.empty()) return true;
  const TClass cls = component->ClassType();
  // A class without a metaclass of its own answers its ancestor's: it may override.
  return cls->OverridesNotification() || typeid(*component) != cls->TypeId();
}

void TComponent::SortListeners(TComponent* stopAt) {
  // The one inserted last and the one before it are left unsorted: a component whose
  // constructor creates another component of the same owner is not whole yet.
  std::size_t end = FComponents.size();
  // With 5 components and the last being inserted, end is 3, so indexes 3 and 4 stay unsorted and
  // are told directly.
  if (stopAt && end > 0 && FComponents[end - 1] == stopAt) end = end >= 2 ? end - 2 : 0;
  while (FSorted < end) {
    TComponent* c = FComponents[FSorted];
    // Stopping without advancing FSorted leaves this component for a later broadcast to classify.
    if (c == stopAt) return;
    if (NeedsNotification(c)) {
      c->FNotifyState = KvNotifyState::Listening;
      FListeners.push_back(c);
    } else {
      c->FNotifyState = KvNotifyState::Quiet;
    }
    ++FSorted;
  }
}

// Promotes a component that was sorted as Quiet and has since gained a reason to listen. An
// Unsorted one is classified later anyway, and a Listening one is already in the list.
void TComponent::Listen(TComponent* component) {
  if (component->FNotifyState != KvNotifyState::Quiet) return;
  // Its place among the listeners follows its place among the components.
  std::size_t place = 0;
  for (TComponent* c : FComponents) {
    if (c == component) break;
    if (c->FNotifyState == KvNotifyState::Listening) ++place;
  }
  component->FNotifyState = KvNotifyState::Listening;
  FListeners.insert(FListeners.begin() + static_cast<std::ptrdiff_t>(place), component);
}

// Only discards the classification; the next broadcast rebuilds it through SortListeners.
void TComponent::ResortListeners() {
  for (TComponent* c : FComponents) c->FNotifyState = KvNotifyState::Unsorted;
  FListeners.clear();
  FSorted = 0;
}

void TComponent::InsertComponent(TComponent* component) {
  if (!component) return;
  // Both this check and the name check come before the old owner lets go, so a refused component
  // stays where it was.
  component->ValidateContainer(this);
  if (component->FOwner == this) return;
  if (!component->FName.empty()) {
    TComponent* other = FindComponent(component->FName);
    if (other && other != component)
      throw EComponentError("A component named " + component->FName + " already exists");
  }
  if (component->FOwner) component->FOwner->RemoveComponent(component);
  Insert(component);
  // Designing is only switched on here; inserting into an owner that is not designing leaves the
  // component's state as it is.
  if (FComponentState.Contains(csDesigning)) component->SetDesigning(true);
  Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  if (!component || component->FOwner != this) return;
  // Broadcast while the component is still owned, so receivers can still see its owner and
  // position.
  Notification(component, opRemove);
  Remove(component);
}

void TComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    TComponent* c = FComponents.back();
    // Removing before deleting clears FOwner, so the destructor does not call back into this list
    // and no opRemove is broadcast here for each child. The back is fetched anew each time because
    // a destructor may change the list.
    Remove(c);
    delete c;
  }
}

void TComponent::Destroying() {
  // A derived destructor may call this before ~TComponent does; the second call ends here without
  // walking the tree again.
  if (FComponentState.Contains(csDestroying)) return;
  FComponentState.Include(csDestroying);
  for (TComponent* c : FComponents) c->Destroying();
}

void TComponent::SetDesigning(bool value, bool setChildren) {
  if (value) FComponentState.Include(csDesigning);
  else FComponentState.Exclude(csDesigning);
  if (setChildren)
    for (TComponent* c : FComponents) c->SetDesigning(value, true);
}

void TComponent::SetInline(bool value) {
  if (value) FComponentState.Include(csInline);
  else FComponentState.Exclude(csInline);
}

void TComponent::SetSubComponent(bool value) {
  if (value) FComponentStyle.Include(csSubComponent);
  else FComponentStyle.Exclude(csSubComponent);
}

void TComponent::SetAncestor(bool value) {
  if (value) FComponentState.Include(csAncestor);
  else FComponentState.Exclude(csAncestor);
  for (TComponent* c : FComponents) c->SetAncestor(value);
}

void TComponent::SetName(const AnsiString& newName) {
  // An exact comparison, so a change of case alone still goes through and updates the stored
  // spelling.
  if (FName == newName) return;
  if (!newName.empty() && !IsValidIdent(newName))
    throw EComponentError("'" + newName + "' is not a valid component name");
  // Validation runs before the index or the name is touched, so a rejected name leaves both
  // unchanged.
  if (FOwner) FOwner->ValidateRename(this, FName, newName);
  else ValidateRename(nullptr, FName, newName);
  // The old entry must go before the name changes and the new one be made after, because IndexName
  // builds its key from the current FName.
  if (FOwner) FOwner->UnindexName(this);
  ChangeName(newName);
  if (FOwner) FOwner->IndexName(this);
}

void TComponent::ValidateRename(TComponent* component, const AnsiString& curName,
                                const AnsiString& newName) {
  // A name is unique among the components of one owner (a component being inserted counts
  // as one of them already).
  if (!component || newName.empty() || KvSameIdent(curName, newName)) return;
  if (component->FOwner != this && component->FOwner != nullptr) return;
  TComponent* other = FindComponent(newName);
  if (other && other != component)
    throw EComponentError("A component named " + newName + " already exists");
}

void TComponent::ValidateContainer(TComponent* container) {}

// Components of one owner need no link, since the owner's broadcast reaches both. Otherwise the
// link is recorded once on each side, so whichever is freed first tells the other.
void TComponent::FreeNotification(TComponent* component) {
  if (!component || component == this) return;
  if (!FOwner || component->FOwner != FOwner) {
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), component) == FFreeNotifies.end())
      FFreeNotifies.push_back(component);
    auto& theirs = component->FFreeNotifies;
    if (std::find(theirs.begin(), theirs.end(), this) == theirs.end()) theirs.push_back(this);
    // Both now hear of each other's removal through their owners' broadcasts as well.
    if (FOwner) FOwner->Listen(this);
    if (component->FOwner) component->FOwner->Listen(component);
  }
  FComponentState.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
  if (!component) return;
  std::erase(FFreeNotifies, component);
  std::erase(component->FFreeNotifies, this);
}

void TComponent::Notification(TComponent* component, TOperation operation) {
  // Drops the link in both directions before passing the news on.
  if (operation == opRemove && component) RemoveFreeNotification(component);
  // The owned components hear of each other, the last first; the lists may change while
  // they do. Those not sorted yet (the component being inserted may still be under
  // construction) are told without asking; of the sorted ones only the listeners.
  SortListeners(operation == opInsert ? component : nullptr);
  // Fixed before any call, because nested broadcasts may sort further. With 5 components and 3
  // sorted, the first loop tells indexes 4 and 3, and the second tells the listeners among the
  // rest.
  const std::size_t sorted = FSorted;
  for (std::size_t i = FComponents.size(); i-- > sorted;) {
    // An earlier call may have shortened the list, so the index is checked again at each step.
    if (i >= FComponents.size()) continue;
    TComponent* c = FComponents[i];
    if (c != component) c->Notification(component, operation);
  }
  for (std::size_t i = FListeners.size(); i-- > 0;) {
    if (i >= FListeners.size()) continue;
    TComponent* c = FListeners[i];
    if (c != component) c->Notification(component, operation);
  }
}

void TComponent::Loaded() { FComponentState.Exclude(csLoading); }

void TComponent::ReadState(TReader* reader) { reader->ReadData(this); }

void TComponent::WriteState(TWriter* writer) { writer->WriteData(this); }

void TComponent::DefineProperties(TFiler* filer) {
  auto* ancestor = dynamic_cast<TComponent*>(filer->Ancestor());
  // Without an ancestor component the position is compared with 0, and each half is judged
  // separately. Each reader replaces its own half and keeps the other, so Left and Top may arrive
  // in either order.
  Integer info = ancestor ? ancestor->FDesignInfo : 0;
  filer->DefineProperty(
      "Left", [this](TReader* r) { FDesignInfo = MakeInfo(r->ReadInteger(), HighOf(FDesignInfo)); },
      [this](TWriter* w) { w->WriteInteger(LowOf(FDesignInfo)); },
      LowOf(FDesignInfo) != LowOf(info));
  filer->DefineProperty(
      "Top", [this](TReader* r) { FDesignInfo = MakeInfo(LowOf(FDesignInfo), r->ReadInteger()); },
      [this](TWriter* w) { w->WriteInteger(HighOf(FDesignInfo)); },
      HighOf(FDesignInfo) != HighOf(info));
}

// ---------------------------------------------------------------------------------------

KV_IMPLEMENT_CLASS(TCollectionItem) {}

// The item joins the list before derived constructors run, so Notify and Update see it only as a
// base item at this point.
TCollectionItem::TCollectionItem(TCollection* collection) { SetCollection(collection); }

// Leaving the collection happens here, which is why deleting an item is enough to remove it.
TCollectionItem::~TCollectionItem() { SetCollection(nullptr); }

void TCollectionItem::SetCollection(TCollection* value) {
  if (FCollection == value) return;
  // Leaves the old collection before joining the new one, where InsertItem gives it a new ID.
  if (FCollection) FCollection->RemoveItem(this);
  if (value) value->InsertItem(this);
}

int TCollectionItem::Index() const {
  if (!FCollection) return -1;
  auto& items = FCollection->FItems;
  auto it = std::find(items.begin(), items.end(), this);
  return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

void TCollectionItem::SetIndex(int value) {
  if (FCollection && Index() != value) FCollection->MoveItem(this, value);
}

void TCollectionItem::Changed(bool allItems) {
  if (FCollection && FCollection->UpdateCount() == 0)
    FCollection->Update(allItems ? nullptr : this);
}

TPersistent* TCollectionItem::GetOwner() { return FCollection; }

AnsiString TCollectionItem::GetNamePath() {
  if (!FCollection) return ClassName();
  // For a collection at "Grid1.Columns" the third item answers "Grid1.Columns[2]".
  return FCollection->GetNamePath() + "[" + std::to_string(Index()) + "]";
}

// ---------------------------------------------------------------------------------------

KV_IMPLEMENT_CLASS(TCollection) {}

TCollection::TCollection(TClass itemClass) : FItemClass(itemClass) {}

TCollection::~TCollection() {
  FUpdateCount = 1;  // no Update calls into a half-destroyed owner
  // Clear raises the count to 2 and brings it back to 1, so it never reaches the 0 that would call
  // Update.
  Clear();
}

TCollectionItem* TCollection::Items(int index) const {
  if (index < 0 || index >= Count()) IndexError(index);
  return FItems[static_cast<std::size_t>(index)];
}

TCollectionItem* TCollection::Add() {
  if (!FItemClass || !FItemClass->InheritsFrom(TCollectionItem::StaticClass()))
    throw EInvalidOperation("The collection has no item class");
  TObject* obj = FItemClass->Create(nullptr, this);
  auto* item = dynamic_cast<TCollectionItem*>(obj);
  if (!item) {
    delete obj;
    throw EInvalidOperation("The collection has no item class");
  }
  // Covers an item class whose constructor did not join this collection by itself.
  if (item->FCollection != this) item->SetCollection(this);
  // InsertItem already reported a change, but during construction; this one comes when the item is
  // complete.
  Changed();
  return item;
}

TCollectionItem* TCollection::Insert(int index) {
  TCollectionItem* item = Add();
  // The item is already counted, so the old count is a valid index: with 3 items, Insert(3)
  // appends.
  item->SetIndex(index);
  return item;
}

void TCollection::Delete(int index) {
  TCollectionItem* item = Items(index);
  delete item;
}

void TCollection::Clear() {
  if (FItems.empty()) return;
  // Batches the deletions, so an outermost Clear gives one Update instead of one for each item.
  BeginUpdate();
  while (!FItems.empty()) delete FItems.back();
  EndUpdate();
}

TCollectionItem* TCollection::FindItemID(int id) const {
  for (TCollectionItem* item : FItems)
    if (item->FID == id) return item;
  return nullptr;
}

void TCollection::EndUpdate() {
  // Nested pairs report only when the last one closes. At zero the count stays put, but Changed
  // still runs.
  if (FUpdateCount > 0) --FUpdateCount;
  Changed();
}

void TCollection::Changed() {
  if (FUpdateCount == 0) Update(nullptr);
}

void TCollection::Assign(TPersistent* source) {
  auto* other = dynamic_cast<TCollection*>(source);
  if (!other) return TPersistent::Assign(source);
  BeginUpdate();
  try {
    Clear();
    for (TCollectionItem* item : other->FItems) Add()->Assign(item);
  } catch (...) {
    // Balances BeginUpdate before the exception goes on; otherwise updates would stay suppressed.
    EndUpdate();
    throw;
  }
  EndUpdate();
}

AnsiString TCollection::PropName() {
  if (!FPropName.empty()) return FPropName;
  TPersistent* owner = GetOwner();
  if (!owner) return {};
  for (PPropInfo p : GetPropList(owner)) {
    // Finds the name by looking for the owner's class property whose current value is this
    // collection. The result is cached, so the search stops being repeated once it succeeds.
    if (p->Kind() == tkClass && p->GetObj && p->GetObj(owner) == this) {
      FPropName = p->Name;
      break;
    }
  }
  return FPropName;
}

AnsiString TCollection::GetNamePath() {
  TPersistent* owner = GetOwner();
  if (!owner) return ClassName();
  AnsiString ownerPath = owner->GetNamePath();
  if (ownerPath.empty()) return ClassName();
  AnsiString prop = PropName();
  if (prop.empty()) return ClassName();
  return ownerPath + "." + prop;
}

void TCollection::InsertItem(TCollectionItem* item) {
  FItems.push_back(item);
  item->FCollection = this;
  // IDs are not reused: after items 0, 1 and 2, deleting 1 and adding another gives 3. Index
  // shifts with deletions and moves, ID does not.
  item->FID = FNextID++;
  Notify(item, true);
  Changed();
}

void TCollection::RemoveItem(TCollectionItem* item) {
  // Called while the item is still in the list, so an override can still read its Index and
  // Collection.
  Notify(item, false);
  std::erase(FItems, item);
  item->FCollection = nullptr;
  Changed();
}

void TCollection::MoveItem(TCollectionItem* item, int newIndex) {
  int cur = item->Index();
  if (cur < 0) return;
  if (newIndex < 0 || newIndex >= Count()) IndexError(newIndex);
  FItems.erase(FItems.begin() + cur);
  // The index counts after the erase: with A B C, moving A to 2 gives B C A.
  FItems.insert(FItems.begin() + newIndex, item);
  Changed();
}

KV_IMPLEMENT_CLASS(TOwnedCollection) {}

TOwnedCollection::~TOwnedCollection() = default;

// ---------------------------------------------------------------------------------------

void KvComponentRefBase::Reset(TComponent* target) {
  // Setting the same target again must not register the guard twice.
  if (target == FTarget) return;
  if (TComponent* old = FTarget) {
    // This guard leaves the list first, so the test below sees only the holder's other references
    // to the old target.
    std::erase(old->FGuards, this);
    FTarget = nullptr;
    // The holder's free notification goes with its last reference to the old target.
    if (FHolder && std::none_of(old->FGuards.begin(), old->FGuards.end(),
                                [&](KvComponentRefBase* g) { return g->FHolder == FHolder; }))
      old->RemoveFreeNotification(FHolder);
  }
  if (target) {
    target->FGuards.push_back(this);
    FTarget = target;
    if (FHolder) target->FreeNotification(FHolder);
  }
}
