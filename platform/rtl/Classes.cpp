// Classes: persistent objects, components, lists, string lists, collections
// and streams.
#include "platform/rtl/Classes.h"

#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <mutex>
#include <string>

namespace {


// Compares the common prefix bytewise, then lets the shorter string sort first: "ab" against "abc"
// finds two equal bytes, then 2 < 3 gives -1. memcmp takes bytes as unsigned, so values from 0x80
// up sort after ASCII.
int CompareBytes(const AnsiString& a, const AnsiString& b) {
    int r = std::memcmp(a.data(), b.data(), static_cast<std::size_t>(std::min(a.Length(), b.Length())));
    if (r != 0) return r < 0 ? -1 : 1;
    return a.Length() < b.Length() ? -1 : a.Length() > b.Length() ? 1 : 0;
}

// Marked noreturn so that callers can test the index and go straight on to use it. TStrings has
// its own IndexError because it raises another exception class.
[[noreturn]] void ListIndexError(int index) {
    throw EListError("List index out of bounds (" + IntToStr(index) + ")");
}

}  // namespace

// ---------------------------------------------------------------------------
namespace {

// The lock guards the list alone. It is not held while a unit's start-up or shutdown code runs.
struct TUnits {
    std::mutex Lock;
    std::vector<TUnitEntry> Started;   // in start-up order
};

// A function-local static is built at the first call, so units may be registered from other static
// initializers whatever their order.
TUnits& Units() {
    static TUnits units;
    return units;
}

bool Started(const std::vector<TUnitEntry>& started, const char* name) {
    return std::any_of(started.begin(), started.end(),
                       [name](const TUnitEntry& u) { return std::strcmp(u.Name, name) == 0; });
}

}  // namespace

// Runs the start-up code of units not yet started, in the order given. A name already in the list
// is skipped, so several callers may list the same unit.
void InitializeUnits(std::initializer_list<TUnitEntry> List) {
    TUnits& units = Units();
    for (const TUnitEntry& unit : List) {
        {
            // The lock ends with this block, before the start-up code is called. That code may
            // itself call InitializeUnits or IsUnitInitialized, which would deadlock on this
            // non-recursive mutex if it were still held.
            std::lock_guard<std::mutex> lock(units.Lock);
            if (Started(units.Started, unit.Name)) continue;
            units.Started.push_back(unit);   // before running: a failing start-up is not retried
        }
        if (unit.Initialization) unit.Initialization();
    }
}

// Shuts units down in the reverse of their start-up order. The list is looked at afresh on every
// round, so a unit started by another's finalization is shut down as well.
void FinalizeUnits() {
    TUnits& units = Units();
    while (true) {
        TUnitEntry unit{};
        {
            // The entry is copied and removed under the lock and run after it. From here on the
            // unit counts as not started, even while its finalization is running.
            std::lock_guard<std::mutex> lock(units.Lock);
            if (units.Started.empty()) return;
            unit = units.Started.back();
            units.Started.pop_back();
        }
        if (unit.Finalization) unit.Finalization();
    }
}

// True from the moment the unit is recorded, which is before its start-up code has returned, until
// FinalizeUnits takes it off the list.
bool IsUnitInitialized(const char* Name) {
    TUnits& units = Units();
    std::lock_guard<std::mutex> lock(units.Lock);
    return Started(units.Started, Name);
}

// ---------------------------------------------------------------------------
KW_IMPLEMENT_CLASS(TPersistent)
void TPersistent::DescribeClass(TClassBuilder<TPersistent>&) {}

// Copying is settled by two virtual calls: a class that understands the source handles it in its
// own Assign, and otherwise falls back to here, where the source is asked to write itself into
// this object. If neither knows the other, AssignTo below ends in an exception.
void TPersistent::Assign(TPersistent* Source) {
    if (Source)
        Source->AssignTo(this);
    else
        AssignError(nullptr);
}

// Called on the source, but the error is raised through Dest, because AssignError takes its own
// object as the target when it words the message.
void TPersistent::AssignTo(TPersistent* Dest) { Dest->AssignError(this); }

void TPersistent::AssignError(TPersistent* Source) {
    AnsiString source = Source ? Source->ClassName() : AnsiString("nil");
    throw EConvertError("Cannot assign a " + source + " to a " + ClassName());
}

// Builds the path from the owner downwards by recursion: an owner whose path is "Form1" gives
// "Form1.TSomething" for an object of class TSomething. Without an owner, or with an owner whose
// path is empty, the bare class name is returned.
AnsiString TPersistent::GetNamePath() const {
    AnsiString s = ClassName();
    if (TPersistent* owner = GetOwner()) {
        AnsiString path = owner->GetNamePath();
        if (!path.IsEmpty()) return path + "." + s;
    }
    return s;
}

void TPersistent::DefineProperties(TFiler*) {}

// ---------------------------------------------------------------------------
KW_IMPLEMENT_CLASS(TComponent)
void TComponent::DescribeClass(TClassBuilder<TComponent>& c) {
    c.Property("Name", &TComponent::Name, &TComponent::SetName).Stored(false);
    c.Property("Tag", &TComponent::Tag, &TComponent::SetTag).Default(0);
}

// The owner is told of the new component while only this base part exists, so a handler for
// opInsert must not count on anything a derived constructor sets up.
TComponent::TComponent(TComponent* AOwner) {
    if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
    // Partners first: each learns that this component is gone and drops it.
    RemoveFreeNotifications();
    // Owned components go while this one is still linked to its owner. They are deleted here and
    // not by their own request, see DestroyComponents.
    DestroyComponents();
    // FOwner is already null when the owner itself is deleting this component, and then there is
    // nothing to sign off from.
    if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::Destroying() { FComponentState << csDestroying; }

// Sets csDestroying first, which keeps Notification from passing messages on to the owned
// components during teardown. Then each partner is told once that this component is going.
void TComponent::RemoveFreeNotifications() {
    Destroying();
    // The list is read again on each round, since a partner's handler may add or remove links. The
    // entry is popped and the partner's back link erased before the call, so neither side still
    // points to the other when the handler runs.
    while (!FFreeNotifies.empty()) {
        TComponent* partner = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        auto& theirs = partner->FFreeNotifies;
        theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
        partner->Notification(this, opRemove);
    }
}

void TComponent::SetComponentStateFlag(TComponentStateFlag flag, bool on) {
    if (on)
        FComponentState << flag;
    else
        FComponentState >> flag;
}

TComponent* TComponent::Components(int index) const {
    if (index < 0 || index >= ComponentCount()) ListIndexError(index);
    return FComponents[static_cast<std::size_t>(index)];
}

// A linear search in the owner's list. The answer is -1 without an owner.
int TComponent::ComponentIndex() const {
    if (!FOwner) return -1;
    auto& list = FOwner->FComponents;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// Moves the component within its owner's list, clamping the target: with 4 components, 9 becomes
// 3. The index is the final position, so moving B to 2 in A B C D gives A C B D.
void TComponent::SetComponentIndex(int index) {
    if (!FOwner) return;
    int current = ComponentIndex();
    if (current < 0) return;
    auto& list = FOwner->FComponents;
    int count = static_cast<int>(list.size());
    index = std::clamp(index, 0, count - 1);
    if (index == current) return;
    list.erase(list.begin() + current);
    list.insert(list.begin() + index, this);
}

// The bare link between owner and component, without notification, name check or field reference.
// InsertComponent adds those around it.
void TComponent::Insert(TComponent* AComponent) {
    FComponents.push_back(AComponent);
    AComponent->FOwner = this;
}

// The counterpart of Insert, equally silent. It does not free the component.
void TComponent::Remove(TComponent* AComponent) {
    AComponent->FOwner = nullptr;
    FComponents.erase(std::remove(FComponents.begin(), FComponents.end(), AComponent), FComponents.end());
}

// Takes the component over from its former owner if it has one. The link is made before the
// reference is set and the notification sent, because SetReference works through FOwner and
// handlers may expect to find the component in the list.
void TComponent::InsertComponent(TComponent* AComponent) {
    if (!AComponent) return;
    ValidateInsert(AComponent);
    if (AComponent->FOwner) AComponent->FOwner->RemoveComponent(AComponent);
    ValidateRename(AComponent, AnsiString(), AComponent->FName);
    Insert(AComponent);
    AComponent->SetReference(true);
    Notification(AComponent, opInsert);
}

// Undoes InsertComponent in the opposite order: handlers are told while the component is still
// listed, and the owner's field is cleared while FOwner still leads to it. A component with
// another owner, or none, is left alone.
void TComponent::RemoveComponent(TComponent* AComponent) {
    if (!AComponent || AComponent->FOwner != this) return;
    Notification(AComponent, opRemove);
    AComponent->SetReference(false);
    Remove(AComponent);
}

// Deletes the owned components, the last one first.
void TComponent::DestroyComponents() {
    while (!FComponents.empty()) {
        TComponent* c = FComponents.back();
        // Unlinking before the delete leaves the child's FOwner null, so its destructor does not
        // call RemoveComponent on this half-dismantled owner. The loop tests the list anew each
        // time because a child's destructor may free its siblings too.
        Remove(c);
        delete c;
    }
}

// Names match without regard to case. An empty name finds nothing, though many components may be
// unnamed.
TComponent* TComponent::FindComponent(const AnsiString& AName) const {
    if (AName.IsEmpty()) return nullptr;
    for (TComponent* c : FComponents)
        if (SameText(c->FName, AName)) return c;
    return nullptr;
}

// All checks come before the first change, so a rejected name leaves the component as it was. The
// early return compares exactly, which lets a change of case alone go through.
void TComponent::SetName(const AnsiString& NewName) {
    if (FName == NewName) return;
    if (!NewName.IsEmpty() && !IsValidIdent(NewName))
        throw EComponentError("'" + NewName + "' is not a valid component name");
    // The owner checks the name against its other components. Without an owner the call goes to
    // this component with a null argument, which the base method accepts without a check.
    if (FOwner)
        FOwner->ValidateRename(this, FName, NewName);
    else
        ValidateRename(nullptr, FName, NewName);
    // The owner's field is found by the component's current name, so the old field must be cleared
    // before FName changes and the new one set after it.
    SetReference(false);
    FName = NewName;
    SetReference(true);
}

// Acts when the component already belongs to this owner and the name changes by more than case:
// "Edit1" to "EDIT1" passes without a search. An empty new name passes too, as FindComponent finds
// nothing for it.
void TComponent::ValidateRename(TComponent* AComponent, const AnsiString& CurName, const AnsiString& NewName) {
    if (AComponent && !SameText(CurName, NewName) && AComponent->FOwner == this) {
        TComponent* other = FindComponent(NewName);
        if (other && other != AComponent)
            throw EComponentError("A component named " + NewName + " already exists");
    }
}

// Points the owner's field of the same name at this component, or sets it to null. Nothing happens
// when the component is unnamed or the owner's class has no such field.
void TComponent::SetReference(bool Enable) {
    if (!FOwner || FName.IsEmpty()) return;
    if (const TFieldInfo* field = FOwner->ClassType()->FindField(FName))
        field->Set(FOwner, Enable ? this : nullptr);
}

// Links two components in both directions, so whichever is destroyed first tells the other. Each
// list is checked before adding, so repeated calls leave one entry. Code that keeps a pointer to a
// component it does not own relies on this link to hear when to drop it.
void TComponent::FreeNotification(TComponent* AComponent) {
    if (!AComponent || AComponent == this) return;
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end())
        FFreeNotifies.push_back(AComponent);
    auto& theirs = AComponent->FFreeNotifies;
    if (std::find(theirs.begin(), theirs.end(), this) == theirs.end()) theirs.push_back(this);
    FComponentState << csFreeNotification;
}

// Drops the link on both sides. One side left behind would be a pointer to a component that may be
// gone when RemoveFreeNotifications walks its list.
void TComponent::RemoveFreeNotification(TComponent* AComponent) {
    if (!AComponent) return;
    FFreeNotifies.erase(std::remove(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent), FFreeNotifies.end());
    auto& theirs = AComponent->FFreeNotifies;
    theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
}

// On removal the link to the component is cut before anything else, then the message goes down to
// the owned components. Overrides that clear their own pointers must still call this one, or that
// passing on stops with them.
void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
    if (Operation == opRemove && AComponent) RemoveFreeNotification(AComponent);
    if (FComponents.empty() || FComponentState.Contains(csDestroying)) return;
    NotifyOwnerTree(AComponent, Operation);
}

void TComponent::NotifyOwnerTree(TComponent* AComponent, TOperation Operation) {
    // A handler may free components: walk a snapshot and skip the ones gone.
    const std::vector<TComponent*> snapshot = FComponents;
    for (TComponent* c : snapshot) {
        // Compares the pointer value with the current list and does not touch the object, which
        // may already be deleted.
        if (std::find(FComponents.begin(), FComponents.end(), c) == FComponents.end()) continue;
        c->Notification(AComponent, Operation);
    }
}

void TComponent::Loaded() { FComponentState >> csLoading; }

void TComponent::GetChildren(const TGetChildProc&, TComponent*) {}

void TComponent::ReadState(TReader* Reader) { Reader->ReadData(this); }

void TComponent::WriteState(TWriter* Writer) { Writer->WriteData(this); }

AnsiString TComponent::GetNamePath() const { return FName; }

TPersistent* TComponent::GetOwner() const { return FOwner; }

void TComponent::DefineProperties(TFiler* Filer) {
    // A non-visual component keeps its place on the form as Left and Top.
    auto left = [this] { return static_cast<std::int16_t>(FDesignInfo & 0xFFFF); };
    auto top = [this] { return static_cast<std::int16_t>((FDesignInfo >> 16) & 0xFFFF); };
    // Packs both coordinates into one 32-bit value, Left in the low half and Top in the high half.
    // Left -2 and Top 3 give 0x0003FFFE; reading back casts 0xFFFE to a signed 16-bit number,
    // which is -2 again. Values outside the 16-bit range lose their upper bits.
    auto set = [this](int l, int t) {
        FDesignInfo = static_cast<std::int32_t>((static_cast<std::uint32_t>(t & 0xFFFF) << 16) |
                                                static_cast<std::uint32_t>(l & 0xFFFF));
    };
    // Reading one coordinate has to put the other back unchanged, as both share one field. The
    // last argument says whether there is something to write, and zero counts as nothing.
    Filer->DefineProperty(
        "Left", [=](TReader* r) { int v = r->ReadInteger(); set(v, top()); },
        [=](TWriter* w) { w->WriteInteger(left()); }, left() != 0);
    Filer->DefineProperty(
        "Top", [=](TReader* r) { int v = r->ReadInteger(); set(left(), v); },
        [=](TWriter* w) { w->WriteInteger(top()); }, top() != 0);
}

// ---------------------------------------------------------------------------
KW_IMPLEMENT_CLASS(TList)
void TList::DescribeClass(TClassBuilder<TList>&) {}

// Within this destructor Notify resolves to TList's own version, so a derived class that reacts to
// deletions must call Clear in its own destructor, as TObjectList does.
TList::~TList() { Clear(); }

void TList::IndexError(int Index) { ListIndexError(Index); }

// Null items are stored like others but are not announced through Notify.
int TList::Add(void* Item) {
    FList.push_back(Item);
    if (Item) Notify(Item, lnAdded);
    return Count() - 1;
}

// An index equal to Count is allowed and appends.
void TList::Insert(int Index, void* Item) {
    if (Index < 0 || Index > Count()) IndexError(Index);
    FList.insert(FList.begin() + Index, Item);
    if (Item) Notify(Item, lnAdded);
}

// The item is out of the list before Notify runs, so a handler that frees it, or looks at the
// list, does not meet the dead pointer there.
void TList::Delete(int Index) {
    if (Index < 0 || Index >= Count()) IndexError(Index);
    void* item = FList[static_cast<std::size_t>(Index)];
    FList.erase(FList.begin() + Index);
    if (item) Notify(item, lnDeleted);
}

int TList::Remove(void* Item) {
    int index = IndexOf(Item);
    if (index >= 0) Delete(index);
    return index;
}

// Takes the item out under lnExtracted instead of lnDeleted, so a TObjectList does not free it and
// the caller becomes responsible for it.
void* TList::Extract(void* Item) {
    int index = IndexOf(Item);
    if (index < 0) return nullptr;
    FList.erase(FList.begin() + index);
    Notify(Item, lnExtracted);
    return Item;
}

// Goes through SetCount and so through Delete, which means every non-null item is reported as
// lnDeleted, and an owning list frees its objects.
void TList::Clear() {
    SetCount(0);
    FList.shrink_to_fit();
}

int TList::IndexOf(void* Item) const {
    auto it = std::find(FList.begin(), FList.end(), Item);
    return it == FList.end() ? -1 : static_cast<int>(it - FList.begin());
}

void TList::Exchange(int Index1, int Index2) {
    if (Index1 < 0 || Index1 >= Count()) IndexError(Index1);
    if (Index2 < 0 || Index2 >= Count()) IndexError(Index2);
    std::swap(FList[static_cast<std::size_t>(Index1)], FList[static_cast<std::size_t>(Index2)]);
}

// NewIndex is the position after the move: Move(0, 2) on A B C D gives B C A D. The list's
// contents stay the same, so Notify is not called.
void TList::Move(int CurIndex, int NewIndex) {
    if (CurIndex == NewIndex) return;
    if (CurIndex < 0 || CurIndex >= Count()) IndexError(CurIndex);
    if (NewIndex < 0 || NewIndex >= Count()) IndexError(NewIndex);
    void* item = FList[static_cast<std::size_t>(CurIndex)];
    FList.erase(FList.begin() + CurIndex);
    FList.insert(FList.begin() + NewIndex, item);
}

// Walks from the end so that an erase shifts just the entries already looked at. Nulls were not
// announced when added and are not announced here.
void TList::Pack() {
    for (int i = Count() - 1; i >= 0; --i)
        if (!FList[static_cast<std::size_t>(i)]) FList.erase(FList.begin() + i);
}

// Equal items keep their relative order. Compare must be a consistent ordering, which the standard
// algorithm requires.
void TList::Sort(TListSortCompare Compare) {
    if (!Compare) return;
    std::stable_sort(FList.begin(), FList.end(), [Compare](void* a, void* b) { return Compare(a, b) < 0; });
}

// On an empty list First asks for index 0 and Last for -1, and both raise EListError in Items.
void* TList::First() const { return Items(0); }
void* TList::Last() const { return Items(Count() - 1); }

// Growing fills up with nulls without notification. Shrinking deletes from the end, one item at a
// time, so that each removed item passes through Notify.
void TList::SetCount(int NewCount) {
    if (NewCount < 0) throw EListError("List count out of bounds (" + IntToStr(NewCount) + ")");
    if (NewCount > Count()) {
        FList.resize(static_cast<std::size_t>(NewCount), nullptr);
        return;
    }
    for (int i = Count() - 1; i >= NewCount; --i) Delete(i);
}

// Reserves room but does not give any back: a value between Count and the present capacity changes
// nothing.
void TList::SetCapacity(int NewCapacity) {
    if (NewCapacity < Count()) throw EListError("List capacity out of bounds (" + IntToStr(NewCapacity) + ")");
    FList.reserve(static_cast<std::size_t>(NewCapacity));
}

void* TList::Items(int Index) const {
    if (Index < 0 || Index >= Count()) IndexError(Index);
    return FList[static_cast<std::size_t>(Index)];
}

void TList::Put(int Index, void* Item) {
    if (Index < 0 || Index >= Count()) IndexError(Index);
    void* old = FList[static_cast<std::size_t>(Index)];
    // Storing the same pointer again must do nothing, or an owning list would free the object and
    // keep its pointer.
    if (old == Item) return;
    // The new item is in place before the old one is reported, so a handler already sees the list
    // in its final state.
    FList[static_cast<std::size_t>(Index)] = Item;
    if (old) Notify(old, lnDeleted);
    if (Item) Notify(Item, lnAdded);
}

KW_IMPLEMENT_CLASS(TObjectList)
void TObjectList::DescribeClass(TClassBuilder<TObjectList>&) {}

// Clears while TObjectList's Notify is still in effect; by the time the base destructor clears the
// list, the objects would no longer be freed.
TObjectList::~TObjectList() { Clear(); }

// Frees an object on lnDeleted alone, so Extract hands it out alive. The untyped pointer is cast
// straight to TObject, so items must have been stored as TObject pointers.
void TObjectList::Notify(void* Ptr, TListNotification Action) {
    if (FOwnsObjects && Action == lnDeleted) delete static_cast<TObject*>(Ptr);
}

// ---------------------------------------------------------------------------
KW_IMPLEMENT_CLASS(TStrings)
void TStrings::DescribeClass(TClassBuilder<TStrings>&) {}

void TStrings::IndexError(int Index) { throw EStringListError("List index out of bounds (" + IntToStr(Index) + ")"); }

// Folds both sides byte by byte through AnsiUpperByte, then puts the shorter string first: "ab"
// against "ABC" gives -1. IndexOf and IndexOfName here, and a case-insensitive TStringList, all
// rest on this order.
int TStrings::CompareStringsIgnoreCase(const AnsiString& a, const AnsiString& b) {
    int n = std::min(a.Length(), b.Length());
    for (int i = 0; i < n; ++i) {
        unsigned char x = AnsiUpperByte(static_cast<unsigned char>(a.data()[i]));
        unsigned char y = AnsiUpperByte(static_cast<unsigned char>(b.data()[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.Length() < b.Length() ? -1 : a.Length() > b.Length() ? 1 : 0;
}

int TStrings::Add(const AnsiString& S) {
    int index = Count();
    Insert(index, S);
    return index;
}

// The object is attached in a second step, at the index Add reports, since Add may choose a place
// other than the end.
int TStrings::AddObject(const AnsiString& S, TObject* AObject) {
    int index = Add(S);
    PutObject(index, AObject);
    return index;
}

// Appends the other list's strings with their objects. The catch block keeps BeginUpdate and
// EndUpdate in balance; a missed EndUpdate would leave the update count up and silence later
// change reports.
void TStrings::AddStrings(TStrings* Strings) {
    if (!Strings) return;
    BeginUpdate();
    try {
        for (int i = 0; i < Strings->Count(); ++i) AddObject(Strings->Get(i), Strings->GetObject(i));
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TStrings::InsertObject(int Index, const AnsiString& S, TObject* AObject) {
    Insert(Index, S);
    PutObject(Index, AObject);
}

// The general way to replace a string when a descendant offers only deletion and insertion. The
// object is fetched first because Delete drops it along with the string.
void TStrings::Put(int Index, const AnsiString& S) {
    TObject* object = GetObject(Index);
    Delete(Index);
    InsertObject(Index, S, object);
}

// The first pair is saved before it is overwritten. The objects are set explicitly, since Put
// keeps whatever object was at the position.
void TStrings::Exchange(int Index1, int Index2) {
    BeginUpdate();
    try {
        AnsiString s = Get(Index1);
        TObject* o = GetObject(Index1);
        Put(Index1, Get(Index2));
        PutObject(Index1, GetObject(Index2));
        Put(Index2, s);
        PutObject(Index2, o);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TStrings::Move(int CurIndex, int NewIndex) {
    if (CurIndex == NewIndex) return;
    BeginUpdate();
    try {
        AnsiString s = Get(CurIndex);
        TObject* o = GetObject(CurIndex);
        // Checked before the deletion, so a bad target raises while the list is still whole. The
        // index counts positions as they are after the move.
        if (NewIndex < 0 || NewIndex >= Count()) IndexError(NewIndex);
        Delete(CurIndex);
        InsertObject(NewIndex, s, o);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

int TStrings::IndexOf(const AnsiString& S) const {
    for (int i = 0; i < Count(); ++i)
        if (CompareStringsIgnoreCase(Get(i), S) == 0) return i;
    return -1;
}

// Pos counts from 1 and gives 0 when there is no "=", so such lines are passed over. In
// "Color=red" it gives 6, and the first 5 characters are the name. Case does not matter.
int TStrings::IndexOfName(const AnsiString& Name) const {
    for (int i = 0; i < Count(); ++i) {
        AnsiString s = Get(i);
        int eq = s.Pos("=");
        if (eq > 0 && CompareStringsIgnoreCase(s.SubString(1, eq - 1), Name) == 0) return i;
    }
    return -1;
}

int TStrings::IndexOfObject(TObject* AObject) const {
    for (int i = 0; i < Count(); ++i)
        if (GetObject(i) == AObject) return i;
    return -1;
}

// Compares the strings in order. The attached objects play no part.
bool TStrings::Equals(TStrings* Strings) const {
    if (!Strings || Strings->Count() != Count()) return false;
    for (int i = 0; i < Count(); ++i)
        if (!(Get(i) == Strings->Get(i))) return false;
    return true;
}

AnsiString TStrings::Names(int Index) const {
    AnsiString s = Get(Index);
    int eq = s.Pos("=");
    return eq > 0 ? s.SubString(1, eq - 1) : AnsiString();
}

AnsiString TStrings::Values(const AnsiString& Name) const {
    int i = IndexOfName(Name);
    return i >= 0 ? ValueFromIndex(i) : AnsiString();
}

// Takes what follows the first "=": in "Color=red", 9 characters long with "=" at 6, that is 3
// characters from position 7. A line without "=" gives an empty string, the same answer as one
// with an empty value.
AnsiString TStrings::ValueFromIndex(int Index) const {
    AnsiString s = Get(Index);
    int eq = s.Pos("=");
    return eq > 0 ? s.SubString(eq + 1, s.Length() - eq) : AnsiString();
}

// An empty value removes the line, so a name cannot be kept with an empty value by this method.
// Replacing a line keeps its position but writes the name as the caller spelled it.
void TStrings::SetValues(const AnsiString& Name, const AnsiString& Value) {
    int i = IndexOfName(Name);
    if (!Value.IsEmpty()) {
        if (i < 0)
            Add(Name + "=" + Value);
        else
            Put(i, Name + "=" + Value);
    } else if (i >= 0) {
        Delete(i);
    }
}

// Every line gets a line end, the last one included. That lets SetText tell a single empty line,
// which comes out as one CR LF, from an empty list.
AnsiString TStrings::Text() const {
    std::string out;
    for (int i = 0; i < Count(); ++i) {
        out += Get(i).str();
        out += "\r\n";
    }
    return AnsiString(std::move(out));
}

// Splits at each line end: "a", CR LF, CR LF, "b" gives "a", "" and "b". A line end at the very
// end of the text adds no further item, which matches what Text writes.
void TStrings::SetText(const AnsiString& Value) {
    BeginUpdate();
    try {
        Clear();
        const std::string& s = Value.str();
        std::size_t i = 0;
        while (i < s.size()) {
            std::size_t start = i;
            while (i < s.size() && s[i] != '\r' && s[i] != '\n') ++i;
            Add(AnsiString(s.substr(start, i - start)));
            if (i < s.size() && s[i] == '\r') ++i;   // CR, LF or CR LF end a line
            if (i < s.size() && s[i] == '\n') ++i;
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// Joins the items with commas and quotes where reading back needs it, doubling quotes inside. The
// items a b, an empty one and x"y come out as "a b","","x""y".
AnsiString TStrings::CommaText() const {
    std::string out;
    for (int i = 0; i < Count(); ++i) {
        if (i > 0) out += ',';
        const AnsiString item = Get(i);
        const std::string& s = item.str();
        // Blanks and control characters separate items in SetCommaText, so an item holding one
        // must be quoted. An empty item is quoted too, as a list of one empty string would
        // otherwise look like an empty list.
        bool quote = s.empty() || std::any_of(s.begin(), s.end(), [](char c) {
            return static_cast<unsigned char>(c) <= ' ' || c == '"' || c == ',';
        });
        if (!quote) {
            out += s;
            continue;
        }
        out += '"';
        for (char c : s) {
            if (c == '"') out += '"';
            out += c;
        }
        out += '"';
    }
    return AnsiString(std::move(out));
}

// Both commas and blanks separate items: a b, "c,d" gives a, then b, then c,d. A quoted item runs
// to its closing quote, or to the end of the text if there is none.
void TStrings::SetCommaText(const AnsiString& Value) {
    BeginUpdate();
    try {
        Clear();
        const std::string& s = Value.str();
        std::size_t i = 0;
        auto skipBlanks = [&] {
            while (i < s.size() && static_cast<unsigned char>(s[i]) <= ' ') ++i;
        };
        skipBlanks();
        while (i < s.size()) {
            // The scan stands on a non-blank character here. An unquoted item comes out empty just
            // when that character is a comma, and the comma is consumed below, so each round moves
            // forward. This is how "a,,b" yields an empty item in the middle.
            std::string item;
            if (s[i] == '"') {
                ++i;
                while (i < s.size()) {
                    if (s[i] == '"') {
                        // Two quotes in a row inside a quoted item stand for one quote and do not
                        // end it.
                        if (i + 1 < s.size() && s[i + 1] == '"') {
                            item += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    item += s[i++];
                }
            } else {
                while (i < s.size() && static_cast<unsigned char>(s[i]) > ' ' && s[i] != ',') item += s[i++];
            }
            Add(AnsiString(item));
            skipBlanks();
            if (i < s.size() && s[i] == ',') {
                ++i;
                skipBlanks();
                if (i == s.size()) Add(AnsiString());   // a trailing comma ends with an empty item
            }
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// Calls nest, and just the outermost one reaches SetUpdateState. Each needs its own EndUpdate.
void TStrings::BeginUpdate() {
    if (FUpdateCount == 0) SetUpdateState(true);
    ++FUpdateCount;
}

void TStrings::EndUpdate() {
    // A surplus EndUpdate is ignored, so the count does not go below zero.
    if (FUpdateCount == 0) return;
    if (--FUpdateCount == 0) SetUpdateState(false);
}

void TStrings::Assign(TPersistent* Source) {
    if (auto* src = dynamic_cast<TStrings*>(Source)) {
        // Assigning a list to itself must stop here, because Clear would empty the source before
        // it is read.
        if (src == this) return;
        BeginUpdate();
        try {
            Clear();
            AddStrings(src);
        } catch (...) {
            EndUpdate();
            throw;
        }
        EndUpdate();
        return;
    }
    TPersistent::Assign(Source);
}

void TStrings::DefineProperties(TFiler* Filer) {
    bool hasData = Count() > 0;
    // When the filer has an ancestor list, what matters is the difference from it: a list that is
    // empty now but was filled in the ancestor still has to be written.
    if (auto* ancestor = dynamic_cast<TStrings*>(Filer->Ancestor())) hasData = !Equals(ancestor);
    Filer->DefineProperty(
        "Strings", [this](TReader* r) { ReadData(r); }, [this](TWriter* w) { WriteData(w); }, hasData);
}

// The old strings are replaced inside one update. If the reader raises halfway, the strings read
// so far remain in the list.
void TStrings::ReadData(TReader* Reader) {
    Reader->ReadListBegin();
    BeginUpdate();
    try {
        Clear();
        while (!Reader->EndOfList()) Add(Reader->ReadString());
        Reader->ReadListEnd();
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TStrings::WriteData(TWriter* Writer) {
    Writer->WriteListBegin();
    for (int i = 0; i < Count(); ++i) Writer->WriteString(Get(i));
    Writer->WriteListEnd();
}

// Reads from the stream's present position to its end, not from its start. The size is held at
// zero or more because a position may lie beyond the end.
void TStrings::LoadFromStream(TStream* Stream) {
    Int64 size = Stream->Size() - Stream->Position();
    std::string bytes(static_cast<std::size_t>(std::max<Int64>(size, 0)), '\0');
    if (!bytes.empty()) Stream->ReadBuffer(bytes.data(), static_cast<int>(bytes.size()));
    SetText(AnsiString(std::move(bytes)));
}

void TStrings::SaveToStream(TStream* Stream) const {
    AnsiString text = Text();
    Stream->WriteBuffer(text.data(), text.Length());
}

void TStrings::LoadFromFile(const AnsiString& FileName) {
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&stream);
}

void TStrings::SaveToFile(const AnsiString& FileName) const { SaveFileAtomically(FileName, Text().view()); }

// ---------------------------------------------------------------------------
KW_IMPLEMENT_CLASS(TStringList)
void TStringList::DescribeClass(TClassBuilder<TStringList>&) {}

TStringList::~TStringList() {
    OnChange = nullptr;
    OnChanging = nullptr;
}

// Inside an update block single changes stay silent. SetUpdateState reports once at the start of
// the block and once at its end.
void TStringList::Changing() {
    if (UpdateCount() == 0) OnChanging(this);
}

void TStringList::Changed() {
    if (UpdateCount() == 0) OnChange(this);
}

void TStringList::SetUpdateState(bool Updating) {
    if (Updating)
        OnChanging(this);
    else
        OnChange(this);
}

int TStringList::CompareStrings(const AnsiString& a, const AnsiString& b) const {
    return FCaseSensitive ? CompareBytes(a, b) : CompareStringsIgnoreCase(a, b);
}

AnsiString TStringList::Get(int Index) const {
    if (Index < 0 || Index >= Count()) IndexError(Index);
    return FList[static_cast<std::size_t>(Index)].FString;
}

TObject* TStringList::GetObject(int Index) const {
    if (Index < 0 || Index >= Count()) IndexError(Index);
    return FList[static_cast<std::size_t>(Index)].FObject;
}

// Refused on a sorted list, since a new string at a fixed position could break the order that Find
// searches by.
void TStringList::Put(int Index, const AnsiString& S) {
    if (FSorted) throw EStringListError("Operation not allowed on sorted list");
    if (Index < 0 || Index >= Count()) IndexError(Index);
    Changing();
    FList[static_cast<std::size_t>(Index)].FString = S;
    Changed();
}

// Allowed on a sorted list as well, because the order depends on the strings alone.
void TStringList::PutObject(int Index, TObject* AObject) {
    if (Index < 0 || Index >= Count()) IndexError(Index);
    Changing();
    FList[static_cast<std::size_t>(Index)].FObject = AObject;
    Changed();
}

// Checks nothing: callers must pass an index from 0 to Count, and on a sorted list one that keeps
// the order.
void TStringList::InsertItem(int Index, const AnsiString& S, TObject* AObject) {
    Changing();
    FList.insert(FList.begin() + Index, TItem{S, AObject});
    Changed();
}

int TStringList::Add(const AnsiString& S) { return AddObject(S, nullptr); }

// In a sorted list Find supplies the place: adding "b" to "a", "c" gives index 1. With dupIgnore
// an existing string's index is returned and AObject is not stored. An unsorted list appends and
// does not look for duplicates.
int TStringList::AddObject(const AnsiString& S, TObject* AObject) {
    int index = Count();
    if (FSorted && Find(S, index)) {
        if (FDuplicates == dupIgnore) return index;
        if (FDuplicates == dupError) throw EStringListError("Duplicates not allowed");
    }
    InsertItem(index, S, AObject);
    return index;
}

void TStringList::Insert(int Index, const AnsiString& S) { InsertObject(Index, S, nullptr); }

void TStringList::InsertObject(int Index, const AnsiString& S, TObject* AObject) {
    if (FSorted) throw EStringListError("Operation not allowed on sorted list");
    if (Index < 0 || Index > Count()) IndexError(Index);
    InsertItem(Index, S, AObject);
}

void TStringList::Delete(int Index) {
    if (Index < 0 || Index >= Count()) IndexError(Index);
    Changing();
    FList.erase(FList.begin() + Index);
    Changed();
}

void TStringList::Clear() {
    // An empty list raises no change events.
    if (FList.empty()) return;
    Changing();
    FList.clear();
    Changed();
}

// Swaps whole items, so the objects move with their strings.
void TStringList::Exchange(int Index1, int Index2) {
    if (Index1 < 0 || Index1 >= Count()) IndexError(Index1);
    if (Index2 < 0 || Index2 >= Count()) IndexError(Index2);
    Changing();
    std::swap(FList[static_cast<std::size_t>(Index1)], FList[static_cast<std::size_t>(Index2)]);
    Changed();
}

// Binary search for the first item not less than S. In "a", "c", "e", looking for "d" tests "c",
// then "e", and ends with Index 2 and false. Index is thus the place to insert S when it is
// missing. The list must already be ordered by CompareStrings.
bool TStringList::Find(const AnsiString& S, int& Index) const {
    int lo = 0, hi = Count();
    while (lo < hi) {
        int mid = lo + (hi - lo) / 2;
        if (CompareStrings(FList[static_cast<std::size_t>(mid)].FString, S) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    Index = lo;
    return lo < Count() && CompareStrings(FList[static_cast<std::size_t>(lo)].FString, S) == 0;
}

int TStringList::IndexOf(const AnsiString& S) const {
    if (FSorted) {
        int index = 0;
        return Find(S, index) ? index : -1;
    }
    for (int i = 0; i < Count(); ++i)
        if (CompareStrings(FList[static_cast<std::size_t>(i)].FString, S) == 0) return i;
    return -1;
}

// Quick sort over positions; the comparer sees the list as it is being
// sorted. The scans stop at the range ends even for an inconsistent comparer.
template <class Compare>
void TStringList::QuickSort(int L, int R, Compare Cmp) {
    // Sorts the left part by recursion and the right part by going round this loop.
    while (L < R) {
        // The pivot is kept as a position and not as a copied string, because the comparer is
        // given positions in the live list.
        int I = L, J = R, P = L + (R - L) / 2;
        do {
            while (I < R && Cmp(I, P) < 0) ++I;
            while (J > L && Cmp(J, P) > 0) --J;
            if (I <= J) {
                if (I != J) std::swap(FList[static_cast<std::size_t>(I)], FList[static_cast<std::size_t>(J)]);
                // If the swap moved the pivot item, P must follow it. Sorting c, a, b starts with
                // the pivot a at position 1; swapping positions 0 and 1 puts it at 0, and without
                // this step the scans would go on to compare with c.
                if (P == I)
                    P = J;
                else if (P == J)
                    P = I;
                ++I;
                --J;
            }
        } while (I <= J);
        if (L < J) QuickSort(L, J, Cmp);
        L = I;
    }
}

// Works on unsorted and sorted lists alike, and reports the whole sort as one change. The sort is
// not stable: equal strings may change places.
void TStringList::Sort() {
    if (Count() < 2) return;
    Changing();
    QuickSort(0, Count() - 1, [this](int a, int b) {
        return CompareStrings(FList[static_cast<std::size_t>(a)].FString, FList[static_cast<std::size_t>(b)].FString);
    });
    Changed();
}

// Refused on a sorted list, whose order must stay the one CompareStrings defines. Compare receives
// the list and two positions, and must read the strings at each call because they move during the
// sort.
void TStringList::CustomSort(TStringListSortCompare Compare) {
    if (FSorted || Count() < 2 || !Compare) return;
    Changing();
    QuickSort(0, Count() - 1, [this, Compare](int a, int b) { return Compare(this, a, b); });
    Changed();
}

void TStringList::SetSorted(bool Value) {
    if (FSorted == Value) return;
    // Sorted before the flag is set, so Find does not get to work on an unordered list. Switching
    // the flag off leaves the strings where they are.
    if (Value) Sort();
    FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
    if (FCaseSensitive == Value) return;
    FCaseSensitive = Value;
    if (FSorted) Sort();   // the order depends on the comparison
}

// ---------------------------------------------------------------------------
KW_IMPLEMENT_CLASS(TCollectionItem)
void TCollectionItem::DescribeClass(TClassBuilder<TCollectionItem>&) {}

TCollectionItem::TCollectionItem(TCollection* Collection) { SetCollection(Collection); }

TCollectionItem::~TCollectionItem() {
    if (FCollection) FCollection->RemoveItem(this);
}

// Moves the item from one collection to another. RemoveItem clears FCollection and InsertItem sets
// it, so an item does not stand in two lists. The constructor comes here too, which means the
// collection is notified before a derived item is fully built.
void TCollectionItem::SetCollection(TCollection* Value) {
    if (FCollection == Value) return;
    if (FCollection) FCollection->RemoveItem(this);
    if (Value) Value->InsertItem(this);
}

int TCollectionItem::Index() const {
    if (!FCollection) return -1;
    auto& items = FCollection->FItems;
    auto it = std::find(items.begin(), items.end(), this);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

void TCollectionItem::SetIndex(int Value) {
    int current = Index();
    if (current < 0 || current == Value) return;
    auto& items = FCollection->FItems;
    // Tested before the erase, so a bad index raises with the list untouched.
    if (Value < 0 || Value >= static_cast<int>(items.size())) ListIndexError(Value);
    items.erase(items.begin() + current);
    items.insert(items.begin() + Value, this);
    // Reported as a change of all items, because the ones between the two positions get new
    // indexes too.
    Changed(true);
}

AnsiString TCollectionItem::GetDisplayName() const { return ClassName(); }

void TCollectionItem::SetDisplayName(const AnsiString&) { Changed(false); }

// Adds the position to the collection's path, for example "Form1.Columns[2]". The text changes
// when the item moves.
AnsiString TCollectionItem::GetNamePath() const {
    if (!FCollection) return ClassName();
    return FCollection->GetNamePath() + "[" + IntToStr(Index()) + "]";
}

TPersistent* TCollectionItem::GetOwner() const { return FCollection; }

// Passes the item itself when one item changed, or null for all of them. Within an update block
// nothing is sent.
void TCollectionItem::Changed(bool AllItems) {
    if (FCollection && FCollection->FUpdateCount == 0) FCollection->Update(AllItems ? nullptr : this);
}

KW_IMPLEMENT_CLASS(TCollection)
void TCollection::DescribeClass(TClassBuilder<TCollection>&) {}

TCollection::TCollection(TCollectionItemClass ItemClass) : FItemClass(ItemClass) {}

TCollection::~TCollection() {
    // Deleting an item makes its destructor call RemoveItem, which takes it off the list, and that
    // is what ends the loop below.
    FUpdateCount = 1;   // no Update calls while dying
    while (!FItems.empty()) delete FItems.back();
}

// The item is fully linked before Notify runs. Its ID comes from a counter that goes up with each
// insertion, so it stays the same when the index changes, but an item moved to another collection
// gets a new one.
void TCollection::InsertItem(TCollectionItem* Item) {
    FItems.push_back(Item);
    Item->FCollection = this;
    Item->FID = FNextID++;
    Notify(Item, cnAdded);
    Changed();
}

// Notify runs while the item still has its index and its collection. The item itself is not freed
// here.
void TCollection::RemoveItem(TCollectionItem* Item) {
    Notify(Item, cnExtracting);
    FItems.erase(std::remove(FItems.begin(), FItems.end(), Item), FItems.end());
    Item->FCollection = nullptr;
    Changed();
}

TCollectionItem* TCollection::Add() {
    if (!FItemClass) throw EInvalidOperation("Collection without item class");
    TCollectionItem* item = FItemClass->CreateItem(this);
    // Attaches the item if the item class created it without doing so. In either case it has gone
    // through InsertItem once.
    if (item->FCollection != this) item->SetCollection(this);
    return item;
}

// The index is checked before Add, so a bad one creates no item. With 3 items an Index of 3 is
// valid: Add places the new item there and SetIndex finds nothing to move.
TCollectionItem* TCollection::Insert(int Index) {
    if (Index < 0 || Index > Count()) ListIndexError(Index);
    TCollectionItem* item = Add();
    item->SetIndex(Index);
    return item;
}

// Listeners hear cnDeleting first. The destructor then goes through RemoveItem, which sends
// cnExtracting and the change report.
void TCollection::Delete(int Index) {
    TCollectionItem* item = Items(Index);
    Notify(item, cnDeleting);
    delete item;
}

// Removes items from the end within one update, so Update is called once and not for each item.
// The items are reported as cnExtracting, without the cnDeleting that Delete sends.
void TCollection::Clear() {
    if (FItems.empty()) return;
    BeginUpdate();
    try {
        while (!FItems.empty()) delete FItems.back();
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

TCollectionItem* TCollection::Items(int Index) const {
    if (Index < 0 || Index >= Count()) ListIndexError(Index);
    return FItems[static_cast<std::size_t>(Index)];
}

void TCollection::SetItem(int Index, TCollectionItem* Value) { Items(Index)->Assign(Value); }

TCollectionItem* TCollection::FindItemID(int ID) const {
    for (TCollectionItem* item : FItems)
        if (item->FID == ID) return item;
    return nullptr;
}

void TCollection::BeginUpdate() { ++FUpdateCount; }

void TCollection::EndUpdate() {
    if (FUpdateCount == 0) return;
    // Ending the outermost block reports a change of all items, whether or not something changed
    // inside it.
    if (--FUpdateCount == 0) Changed();
}

void TCollection::Changed() {
    if (FUpdateCount == 0) Update(nullptr);
}

void TCollection::Assign(TPersistent* Source) {
    if (auto* src = dynamic_cast<TCollection*>(Source)) {
        if (src == this) return;
        BeginUpdate();
        try {
            Clear();
            // New items are made from this collection's own item class and filled by their Assign,
            // so the two collections share no items and the IDs are given out afresh.
            for (TCollectionItem* item : src->FItems) Add()->Assign(item);
        } catch (...) {
            EndUpdate();
            throw;
        }
        EndUpdate();
        return;
    }
    TPersistent::Assign(Source);
}

// Without a stored name, searches the owner's object properties for the one that currently returns
// this collection. The answer is empty when none does, and GetNamePath then falls back to the
// class name.
AnsiString TCollection::PropName() const {
    if (!FPropName.IsEmpty()) return FPropName;
    TPersistent* owner = GetOwner();
    if (!owner) return AnsiString();
    for (const TPropInfo* p : owner->ClassType()->Properties())
        if (p->Kind == tkClass && p->GetObject(owner) == this) return p->Name;
    return AnsiString();
}

AnsiString TCollection::GetNamePath() const {
    TPersistent* owner = GetOwner();
    if (!owner) return ClassName();
    AnsiString path = owner->GetNamePath();
    AnsiString prop = PropName();
    if (path.IsEmpty() || prop.IsEmpty()) return ClassName();
    return path + "." + prop;
}

KW_IMPLEMENT_CLASS(TOwnedCollection)
void TOwnedCollection::DescribeClass(TClassBuilder<TOwnedCollection>&) {}

// ---------------------------------------------------------------------------
KW_IMPLEMENT_CLASS(TStream)
void TStream::DescribeClass(TClassBuilder<TStream>&) {}

// All or nothing for the caller: a short read raises, though the stream has by then moved past the
// bytes it did deliver. A count of zero does not touch the buffer.
void TStream::ReadBuffer(void* Buffer, int Count) {
    if (Count < 0 || (Count > 0 && Read(Buffer, Count) != Count)) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* Buffer, int Count) {
    if (Count < 0 || (Count > 0 && Write(Buffer, Count) != Count)) throw EWriteError("Stream write error");
}

// Found by seeking to the end and back, so the position is unchanged afterwards. It needs a stream
// that can seek.
Int64 TStream::Size() {
    Int64 pos = Seek(0, soCurrent);
    Int64 size = Seek(0, soEnd);
    Seek(pos, soBeginning);
    return size;
}

void TStream::SetSize(Int64) {}

Int64 TStream::CopyFrom(TStream* Source, Int64 Count) {
    // Zero means the whole source from its start, wherever it stands. Any other count copies from
    // the present position.
    if (Count == 0) {
        Source->SetPosition(0);
        Count = Source->Size();
    }
    Int64 left = Count;
    // Copies in pieces of at most 65536 bytes: 150000 bytes go as 65536, 65536 and 18928. The
    // lower limit of 1 keeps the size valid when there is nothing to copy.
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(std::min<Int64>(std::max<Int64>(Count, 1), 65536)));
    while (left > 0) {
        int n = static_cast<int>(std::min<Int64>(left, static_cast<Int64>(buffer.size())));
        Source->ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.data(), n);
        left -= n;
    }
    return Count;
}

namespace {

// Puts the number together from its lowest byte up, whatever the machine's own byte order: the
// bytes 34 12 (hex) are taken last first, giving 0x12 and then 0x1234.
template <class U>
U ReadLE(TStream& s) {
    std::uint8_t b[sizeof(U)];
    s.ReadBuffer(b, sizeof(U));
    U v = 0;
    for (std::size_t i = sizeof(U); i-- > 0;) v = static_cast<U>((v << 8) | b[i]);
    return v;
}

template <class U>
void WriteLE(TStream& s, U v) {
    std::uint8_t b[sizeof(U)];
    for (std::size_t i = 0; i < sizeof(U); ++i) b[i] = static_cast<std::uint8_t>(v >> (8 * i));
    s.WriteBuffer(b, sizeof(U));
}

}  // namespace

std::int8_t TStream::ReadInt8() { return static_cast<std::int8_t>(ReadLE<std::uint8_t>(*this)); }
std::uint8_t TStream::ReadUInt8() { return ReadLE<std::uint8_t>(*this); }
std::int16_t TStream::ReadInt16() { return static_cast<std::int16_t>(ReadLE<std::uint16_t>(*this)); }
std::uint16_t TStream::ReadUInt16() { return ReadLE<std::uint16_t>(*this); }
std::int32_t TStream::ReadInt32() { return static_cast<std::int32_t>(ReadLE<std::uint32_t>(*this)); }
std::uint32_t TStream::ReadUInt32() { return ReadLE<std::uint32_t>(*this); }
Int64 TStream::ReadInt64() { return static_cast<Int64>(ReadLE<std::uint64_t>(*this)); }
// The bits are copied, not converted. memcpy is the way the language allows this; reading them
// through a cast pointer would break its aliasing rules.
float TStream::ReadSingle() {
    std::uint32_t bits = ReadLE<std::uint32_t>(*this);
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}
double TStream::ReadDouble() {
    std::uint64_t bits = ReadLE<std::uint64_t>(*this);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}
// Ten bytes in the stream, whatever size long double has in memory.
long double TStream::ReadExtended() {
    std::uint8_t b[10];
    ReadBuffer(b, 10);
    return BytesToExtended(b);
}
void TStream::WriteInt8(std::int8_t v) { WriteLE(*this, static_cast<std::uint8_t>(v)); }
void TStream::WriteUInt8(std::uint8_t v) { WriteLE(*this, v); }
void TStream::WriteInt16(std::int16_t v) { WriteLE(*this, static_cast<std::uint16_t>(v)); }
void TStream::WriteUInt16(std::uint16_t v) { WriteLE(*this, v); }
void TStream::WriteInt32(std::int32_t v) { WriteLE(*this, static_cast<std::uint32_t>(v)); }
void TStream::WriteUInt32(std::uint32_t v) { WriteLE(*this, v); }
void TStream::WriteInt64(Int64 v) { WriteLE(*this, static_cast<std::uint64_t>(v)); }
void TStream::WriteSingle(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    WriteLE(*this, bits);
}
void TStream::WriteDouble(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    WriteLE(*this, bits);
}
void TStream::WriteExtended(long double v) {
    std::uint8_t b[10];
    ExtendedToBytes(v, b);
    WriteBuffer(b, 10);
}

// 80-bit layout: 64-bit mantissa with explicit integer bit, 15-bit exponent
// biased by 16383, sign bit. Built arithmetically so it also holds where long
// double has another format.
void ExtendedToBytes(long double value, std::uint8_t out[10]) {
    std::uint64_t mantissa = 0;
    unsigned exponent = 0;
    // Taken from the sign bit and not from a comparison with zero, so negative zero keeps its
    // sign: all its bytes are 0 except the last, which is 0x80.
    bool negative = std::signbit(value);
    if (std::isnan(value)) {
        exponent = 0x7FFF;
        mantissa = 0xC000000000000000ull;
    } else if (std::isinf(value)) {
        exponent = 0x7FFF;
        mantissa = 0x8000000000000000ull;
    } else if (value != 0) {
        int e = 0;
        long double m = std::frexp(std::fabs(value), &e);   // [0.5, 1)
        // frexp gives a fraction from 0.5 up to 1, while the format counts from 1 up to 2, hence
        // the 1 taken off. For 1.0 it gives 0.5 and e = 1, so the exponent is 16383 (0x3FFF) and
        // the mantissa 0.5 * 2^64 = 0x8000000000000000.
        int biased = e - 1 + 16383;
        // Too large for a 15-bit exponent, possible where long double is wider: it becomes
        // infinity.
        if (biased >= 0x7FFF) {
            exponent = 0x7FFF;
            mantissa = 0x8000000000000000ull;
        } else {
            int shift = 64;
            if (biased <= 0) {   // subnormal
                // Exponent 0 has the same weight as 1, so the mantissa is shifted right to make up
                // the difference: biased 0 leaves a shift of 63, and -2 leaves 61. Once the shift
                // reaches zero no bits are left and the value is stored as zero.
                shift = 64 - (1 - biased);
                biased = 0;
            }
            mantissa = shift > 0 ? static_cast<std::uint64_t>(std::ldexp(m, shift)) : 0;
            exponent = static_cast<unsigned>(biased);
        }
    }
    for (int i = 0; i < 8; ++i) out[i] = static_cast<std::uint8_t>(mantissa >> (8 * i));
    unsigned se = exponent | (negative ? 0x8000u : 0u);
    out[8] = static_cast<std::uint8_t>(se & 0xFF);
    out[9] = static_cast<std::uint8_t>(se >> 8);
}

long double BytesToExtended(const std::uint8_t in[10]) {
    std::uint64_t mantissa = 0;
    for (int i = 7; i >= 0; --i) mantissa = (mantissa << 8) | in[i];
    unsigned se = static_cast<unsigned>(in[8]) | (static_cast<unsigned>(in[9]) << 8);
    bool negative = (se & 0x8000u) != 0;
    int exponent = static_cast<int>(se & 0x7FFFu);
    // The mantissa counts as a whole number, hence the extra 63: for 1.0 it is 2^63, scaled by
    // 16383 - 16383 - 63 = -63, which gives 1. A stored exponent of 0 is read as 1, matching the
    // writer. With the top exponent, shifting out the integer bit shows whether the fraction is
    // zero, which tells infinity from NaN.
    long double v;
    if (exponent == 0x7FFF)
        v = (mantissa << 1) == 0 ? HUGE_VALL : std::numeric_limits<long double>::quiet_NaN();
    else
        v = std::ldexp(static_cast<long double>(mantissa), (exponent == 0 ? 1 : exponent) - 16383 - 63);
    return negative ? -v : v;
}

// ---------------------------------------------------------------------------
KW_IMPLEMENT_CLASS(THandleStream)
void THandleStream::DescribeClass(TClassBuilder<THandleStream>&) {}

// Goes on after partial reads, as pipes give them, until Count bytes are there or the file ends.
// An interrupted call is repeated. Any other error ends the loop and shows up as a short count,
// which ReadBuffer turns into an exception.
int THandleStream::Read(void* Buffer, int Count) {
    if (Count <= 0) return 0;
    auto* p = static_cast<char*>(Buffer);
    int done = 0;
    while (done < Count) {
        ssize_t n = ::read(FHandle, p + done, static_cast<std::size_t>(Count - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<int>(n);
    }
    return done;
}

// Like Read: partial writes are continued, interrupted ones repeated, and a failure is seen by the
// caller as a count below the one asked for.
int THandleStream::Write(const void* Buffer, int Count) {
    if (Count <= 0) return 0;
    auto* p = static_cast<const char*>(Buffer);
    int done = 0;
    while (done < Count) {
        ssize_t n = ::write(FHandle, p + done, static_cast<std::size_t>(Count - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<int>(n);
    }
    return done;
}

Int64 THandleStream::Seek(Int64 Offset, TSeekOrigin Origin) {
    int whence = Origin == soBeginning ? SEEK_SET : Origin == soCurrent ? SEEK_CUR : SEEK_END;
    return static_cast<Int64>(::lseek(FHandle, static_cast<off_t>(Offset), whence));
}

// ftruncate leaves the file position alone, so one beyond the new end is pulled back; otherwise
// the next write would leave a gap of zeros.
void THandleStream::SetSize(Int64 NewSize) {
    Int64 pos = Position();
    if (::ftruncate(FHandle, static_cast<off_t>(NewSize)) != 0) throw EWriteError("Stream write error");
    if (pos > NewSize) Seek(NewSize, soBeginning);
}

KW_IMPLEMENT_CLASS(TFileStream)
void TFileStream::DescribeClass(TClassBuilder<TFileStream>&) {}

namespace {

// Opens the file or raises, and does not return a bad handle. Of Mode, the create mark in the high
// byte and the two lowest access bits are used; the sharing bits have no effect here. Creating
// empties an existing file.
int OpenFile(const AnsiString& FileName, Word Mode) {
    std::string path = OsFileName(FileName);
    bool create = (Mode & 0xFF00) == fmCreate;
    int flags = O_CLOEXEC;
    if (create)
        flags |= O_RDWR | O_CREAT | O_TRUNC;
    else
        flags |= (Mode & 3) == fmOpenWrite ? O_WRONLY : (Mode & 3) == fmOpenReadWrite ? O_RDWR : O_RDONLY;
    int fd;
    do fd = ::open(path.c_str(), flags, 0666);
    while (fd < 0 && errno == EINTR);
    // Saved at once, because the calls that follow may overwrite errno before the message is made.
    int error = fd < 0 ? errno : 0;
    if (fd >= 0) {
        struct stat st {};
        // Opening a folder for reading succeeds on Linux, so the failure has to be made here.
        if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {   // a folder is no file to stream
            ::close(fd);
            fd = -1;
            error = EISDIR;
        }
    }
    if (fd < 0) {
        AnsiString reason = AnsiString::FromUtf8(std::strerror(error));
        if (create) throw EFCreateError("Cannot create file \"" + FileName + "\". " + reason);
        throw EFOpenError("Cannot open file \"" + FileName + "\". " + reason);
    }
    return fd;
}

}  // namespace

TFileStream::TFileStream(const AnsiString& FileName, Word Mode)
    : THandleStream(OpenFile(FileName, Mode)), FFileName(FileName) {}

TFileStream::~TFileStream() {
    if (FHandle >= 0) ::close(FHandle);
}

// ---------------------------------------------------------------------------
namespace {
// From this size a block is mapped from the system on its own and grown by
// remapping its pages: the allocator's heap would copy a growing block and
// keep the old one's pages with the process.
constexpr std::size_t MappedBlockBytes = std::size_t(1) << 20;

std::uint8_t* Mapped(std::size_t capacity) {
    void* p = ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    return static_cast<std::uint8_t*>(p);
}

// The capacity alone tells how the block was obtained, so it must be exactly the one the block was
// allocated with.
void Release(std::uint8_t* bytes, std::size_t capacity) {
    if (!bytes) return;
    if (capacity >= MappedBlockBytes) ::munmap(bytes, capacity);
    else std::free(bytes);
}

// A block of the capacity holding the first `keep` bytes of the old one.
std::uint8_t* Regrown(std::uint8_t* bytes, std::size_t oldCapacity, std::size_t capacity, std::size_t keep) {
    // Both sizes are in the mapped range: the system moves the pages and nothing is copied. On
    // failure the old block stays valid and the caller's fields still describe it.
    if (capacity >= MappedBlockBytes && oldCapacity >= MappedBlockBytes) {
        void* p = ::mremap(bytes, oldCapacity, capacity, MREMAP_MAYMOVE);
        if (p == MAP_FAILED) throw std::bad_alloc();
        return static_cast<std::uint8_t*>(p);
    }
    // The first allocation comes this way too, with a null block and capacity 0, for which realloc
    // acts as malloc.
    if (capacity < MappedBlockBytes && oldCapacity < MappedBlockBytes) {
        auto* p = static_cast<std::uint8_t*>(std::realloc(bytes, capacity));
        if (!p) throw std::bad_alloc();
        return p;
    }
    // The block crosses the threshold, so the two allocators have to be bridged by a copy. The old
    // block is released after the new one is filled, so a failed allocation loses nothing.
    auto* p = capacity >= MappedBlockBytes ? Mapped(capacity) : static_cast<std::uint8_t*>(std::malloc(capacity));
    if (!p) throw std::bad_alloc();
    if (keep) std::memcpy(p, bytes, keep);
    Release(bytes, oldCapacity);
    return p;
}
}  // namespace

TMemoryBlock::~TMemoryBlock() { Release(FBytes, FCapacity); }

// Growing from 1000 to 1100 bytes allocates 1500, while growing to 4000 allocates just that. A
// smaller size keeps the capacity; shrink_to_fit gives it back.
void TMemoryBlock::resize(std::size_t NewSize) {
    if (NewSize > FCapacity) {
        // Half as much again: a stream written piece by piece is grown a few
        // dozen times, not once a piece.
        const std::size_t capacity = std::max(NewSize, FCapacity + FCapacity / 2);
        FBytes = Regrown(FBytes, FCapacity, capacity, FSize);
        FCapacity = capacity;
    }
    // Needed even without a new allocation: memory from realloc is not cleared, and after an
    // earlier shrink the old bytes are still there.
    if (NewSize > FSize) std::memset(FBytes + FSize, 0, NewSize - FSize);
    FSize = NewSize;
}

void TMemoryBlock::shrink_to_fit() {
    if (FSize == FCapacity) return;
    // Handled apart, so that Regrown is not asked for a block of zero bytes.
    if (FSize == 0) {
        Release(FBytes, FCapacity);
        FBytes = nullptr;
        FCapacity = 0;
        return;
    }
    try {
        FBytes = Regrown(FBytes, FCapacity, FSize, FSize);
        FCapacity = FSize;
    } catch (const std::bad_alloc&) {
        // The larger block stays: nothing is lost.
    }
}

KW_IMPLEMENT_CLASS(TCustomMemoryStream)
void TCustomMemoryStream::DescribeClass(TClassBuilder<TCustomMemoryStream>&) {}

int TCustomMemoryStream::Read(void* Buffer, int Count) {
    Int64 size = static_cast<Int64>(FData.size());
    // The position may lie beyond the end after a Seek, and nothing is read then.
    if (Count <= 0 || FPosition >= size) return 0;
    int n = static_cast<int>(std::min<Int64>(Count, size - FPosition));
    std::memcpy(Buffer, FData.data() + FPosition, static_cast<std::size_t>(n));
    FPosition += n;
    return n;
}

Int64 TCustomMemoryStream::Seek(Int64 Offset, TSeekOrigin Origin) {
    Int64 base = Origin == soBeginning ? 0 : Origin == soCurrent ? FPosition : static_cast<Int64>(FData.size());
    // Held at zero below but not limited above, so a later Write can extend the stream from there.
    FPosition = std::max<Int64>(0, base + Offset);
    return FPosition;
}

void TCustomMemoryStream::SaveToStream(TStream* Stream) {
    if (!FData.empty()) Stream->WriteBuffer(FData.data(), static_cast<int>(FData.size()));
}

void TCustomMemoryStream::SaveToFile(const AnsiString& FileName) {
    SaveFileAtomically(FileName,
                       std::string_view(reinterpret_cast<const char*>(FData.data()), FData.size()));
}

KW_IMPLEMENT_CLASS(TMemoryStream)
void TMemoryStream::DescribeClass(TClassBuilder<TMemoryStream>&) {}

int TMemoryStream::Write(const void* Buffer, int Count) {
    if (Count <= 0) return 0;
    Int64 end = FPosition + Count;
    // Writing beyond the end fills the gap with zeros through resize: with 4 bytes and the
    // position at 10, writing 2 makes 12 bytes, of which 4 to 9 are zero.
    if (end > static_cast<Int64>(FData.size())) FData.resize(static_cast<std::size_t>(end));
    std::memcpy(FData.data() + FPosition, Buffer, static_cast<std::size_t>(Count));
    FPosition = end;
    return Count;
}

void TMemoryStream::SetSize(Int64 NewSize) {
    if (NewSize < 0) NewSize = 0;
    FData.resize(static_cast<std::size_t>(NewSize));
    if (FPosition > NewSize) FPosition = NewSize;
}

void TMemoryStream::Clear() {
    FData.clear();
    // Clearing alone is not relied on to return the memory; this gives the block back.
    FData.shrink_to_fit();
    FPosition = 0;
}

// Takes the whole source from its start, unlike TStrings, which reads from the present position.
// This stream's own position stays unless it lies beyond the new end.
void TMemoryStream::LoadFromStream(TStream* Stream) {
    Stream->SetPosition(0);
    Int64 count = Stream->Size();
    SetSize(count);
    if (count > 0) Stream->ReadBuffer(FData.data(), static_cast<int>(count));
}

void TMemoryStream::LoadFromFile(const AnsiString& FileName) {
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&stream);
}

KW_IMPLEMENT_CLASS(TStringStream)
void TStringStream::DescribeClass(TClassBuilder<TStringStream>&) {}

TStringStream::TStringStream(const AnsiString& AString) {
    WriteString(AString);
    // Writing left the position at the end; it goes back so that the first read starts with the
    // text.
    FPosition = 0;
}

AnsiString TStringStream::DataString() const {
    return AnsiString(std::string(reinterpret_cast<const char*>(FData.data()), FData.size()));
}

AnsiString TStringStream::ReadString(int Count) {
    Int64 left = static_cast<Int64>(FData.size()) - FPosition;
    // Takes what is left when more is asked for: with 10 bytes and the position at 7, a Count of 5
    // gives 3. A negative Count, or a position beyond the end, gives an empty string.
    int n = static_cast<int>(std::clamp<Int64>(Count, 0, std::max<Int64>(left, 0)));
    std::string s(static_cast<std::size_t>(n), '\0');
    Read(s.data(), n);
    return AnsiString(std::move(s));
}

// Writes at the present position, so existing text there is overwritten and not moved along.
void TStringStream::WriteString(const AnsiString& AString) { Write(AString.data(), AString.Length()); }
