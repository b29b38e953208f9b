// KwIntList: the integer list.
#include "controls/KwIntList.h"

#include "platform/rtl/ComponentStream.h"

#include <utility>

// Keeps integers in a vector and applies the range, the sort order and the duplicates policy as
// values come in. Add chooses the position, by Find in a sorted list or at the end otherwise, and
// InsertNumber checks and stores the value. AddIntegers, Assign and the stream reader all go
// through Add, so they follow this list's own settings. Find is a binary search and needs
// ascending values.
KW_IMPLEMENT_CLASS(TKwIntegerList)
void TKwIntegerList::DescribeClass(TClassBuilder<TKwIntegerList>&) {}

TKwIntegerList::~TKwIntegerList() { Clear(); }

// Equal limits mean no range: 0 and 0, the initial state, accept every value, while 0 and 10
// refuse 11.
void TKwIntegerList::CheckRange(int Value) const {
    if (FMin != FMax && (Value < FMin || Value > FMax))
        throw EOutOfRange(Format("Value must be within %d..%d", FMin, FMax));
}

void TKwIntegerList::CheckIndex(int Index, int Limit) const {
    if (Index < 0 || Index >= Limit) throw EListError(Format("List index out of bounds (%d)", Index));
}

int TKwIntegerList::Items(int Index) const {
    CheckIndex(Index, Count());
    return FItems[Index];
}

// Index receives the match or, if there is none, the place to insert: in 2, 4, 4, 7 the value 5
// gives 3. An empty list gives 0.
bool TKwIntegerList::Find(int Value, int& Index) const {
    bool found = false;
    int low = 0, high = Count() - 1;
    while (low <= high) {
        const int mid = (low + high) / 2;
        if (FItems[mid] < Value) {
            low = mid + 1;
        } else {
            high = mid - 1;
            if (FItems[mid] == Value) {
                found = true;
                // Moves low past high and ends the search at this match. Under dupAccept it goes
                // on to the first of equal values: 4 in 2, 4, 4, 7 gives 1.
                if (FDuplicates != dupAccept) low = mid;
            }
        }
    }
    Index = low;
    return found;
}

void TKwIntegerList::SetItem(int Index, int Value) {
    CheckRange(Value);
    CheckIndex(Index, Count());
    // The value is replaced where it stands, also in a sorted list.
    FItems[Index] = Value;
}

// Needs a non-empty span. The left part is sorted by recursion, the right part by the outer loop.
// For 3, 1, 2 the pivot 1 gives 1, 3, 2, and the next round sorts 3, 2.
void TKwIntegerList::QuickSort(int L, int R) {
    int i, j;
    do {
        i = L;
        j = R;
        const int pivot = FItems[(L + R) / 2];
        do {
            while (FItems[i] < pivot) ++i;
            while (FItems[j] > pivot) --j;
            if (i <= j) {
                std::swap(FItems[i], FItems[j]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (L < j) QuickSort(L, j);
        L = i;
    } while (i < R);
}

void TKwIntegerList::Sort() {
    // FSorted stays unchanged, so sorting an unsorted list orders it once and later additions
    // still go to the end.
    if (!FSorted && Count() > 1) QuickSort(0, Count() - 1);
}

int TKwIntegerList::Add(int Value) {
    int index = Count();
    if (FSorted) {
        if (Find(Value, index)) {
            // The index of the value already present is returned and nothing is stored.
            if (FDuplicates == dupIgnore) return index;
            if (FDuplicates == dupError) throw EListError("Duplicates not allowed");
        }
    }
    // InsertNumber drops a duplicate under dupIgnore; the answer is still the
    // count the list had.
    InsertNumber(index, Value);
    return index;
}

void TKwIntegerList::AddIntegers(const TKwIntegerList* List) {
    if (!List) return;
    const std::vector<int> values = List->FItems;  // the list may be this one
    // A refused value throws and leaves the earlier ones added; Assign restores its old content in
    // that case.
    for (int v : values) Add(v);
}

void TKwIntegerList::Clear() { FItems.clear(); }

void TKwIntegerList::Delete(int Index) {
    CheckIndex(Index, Count());
    FItems.erase(FItems.begin() + Index);
}

void TKwIntegerList::Exchange(int Index1, int Index2) {
    CheckIndex(Index1, Count());
    CheckIndex(Index2, Count());
    std::swap(FItems[Index1], FItems[Index2]);
}

int TKwIntegerList::IndexOf(int Value) const {
    if (FSorted) {
        int index;
        return Find(Value, index) ? index : -1;
    }
    for (int i = 0; i < Count(); ++i)
        if (FItems[i] == Value) return i;
    return -1;
}

void TKwIntegerList::Insert(int Index, int Value) {
    // In a sorted list the value decides the position, so a caller may not choose it.
    if (FSorted) throw EListError("Operation not allowed on sorted list");
    if (Index < 0 || Index > Count()) throw EListError(Format("List index out of bounds (%d)", Index));
    InsertNumber(Index, Value);
}

void TKwIntegerList::InsertNumber(int Index, int Value) {
    CheckRange(Value);
    // Tested before the index, so a dropped duplicate never reports a bad index.
    if (FDuplicates == dupIgnore && IndexOf(Value) >= 0) return;
    if (Index < 0 || Index > Count()) throw EListError(Format("List index out of bounds (%d)", Index));
    FItems.insert(FItems.begin() + Index, Value);
}

void TKwIntegerList::Move(int CurIndex, int NewIndex) {
    if (CurIndex == NewIndex) return;
    CheckIndex(CurIndex, Count());
    CheckIndex(NewIndex, Count());
    const int v = FItems[CurIndex];
    FItems.erase(FItems.begin() + CurIndex);
    // NewIndex counts after the removal: moving 0 to 2 in 10, 20, 30, 40 gives 20, 30, 10, 40.
    FItems.insert(FItems.begin() + NewIndex, v);
}

bool TKwIntegerList::Equals(const TKwIntegerList* List) const { return List && List->FItems == FItems; }

void TKwIntegerList::Assign(TPersistent* Source) {
    if (auto* src = dynamic_cast<TKwIntegerList*>(Source)) {
        // Clear would empty the source as well.
        if (src == this) return;
        // A value the list refuses leaves it as it was, not half copied.
        const std::vector<int> before = FItems;
        try {
            Clear();
            AddIntegers(src);
        } catch (...) {
            FItems = before;
            throw;
        }
        return;
    }
    inherited::Assign(Source);
}

void TKwIntegerList::SetMin(int Value) {
    if (Value == FMin) return;
    for (int v : FItems)
        if (v < Value)
            throw EOutOfRange(Format("Unable to set new minimum value.\rList contains values below %d", Value));
    FMin = Value;
    // Keeps the limits in order. From 0 and 0, a minimum of 5 gives 5 and 5, still no range; a
    // maximum of 10 then makes it 5..10.
    if (FMax < Value) FMax = Value;
}

void TKwIntegerList::SetMax(int Value) {
    if (Value == FMax) return;
    for (int v : FItems)
        if (v > Value)
            throw EOutOfRange(Format("Unable to set new maximum value.\rList contains values above %d", Value));
    FMax = Value;
    if (FMin > Value) FMin = Value;
}

void TKwIntegerList::SetSorted(bool Value) {
    if (Value == FSorted) return;
    // Must run before FSorted is set, because Sort does nothing on a list marked as sorted.
    if (Value) Sort();
    FSorted = Value;
}

void TKwIntegerList::DefineProperties(TFiler* Filer) {
    inherited::DefineProperties(Filer);
    // Reads straight into the field, as SetMin could also move FMax. The limits are defined before
    // the integers, so that Add checks against them on loading.
    Filer->DefineProperty(
        "Min", [this](TReader* r) { FMin = r->ReadInteger(); }, [this](TWriter* w) { w->WriteInteger(FMin); },
        FMin != 0);
    Filer->DefineProperty(
        "Max", [this](TReader* r) { FMax = r->ReadInteger(); }, [this](TWriter* w) { w->WriteInteger(FMax); },
        FMax != 0);
    bool hasData;
    if (TPersistent* anc = Filer->Ancestor()) {
        auto* ancList = dynamic_cast<TKwIntegerList*>(anc);
        // With an ancestor only a difference is written, even if this list is empty and the
        // ancestor's is not.
        hasData = !ancList || !Equals(ancList);
    } else {
        hasData = Count() > 0;
    }
    Filer->DefineProperty(
        "Integers",
        [this](TReader* r) {
            // The list may already hold values, such as inherited ones, which the stream replaces.
            Clear();
            r->ReadListBegin();
            while (!r->EndOfList()) Add(r->ReadInteger());
            r->ReadListEnd();
        },
        [this](TWriter* w) {
            w->WriteListBegin();
            for (int v : FItems) w->WriteInteger(v);
            w->WriteListEnd();
        },
        hasData);
}
