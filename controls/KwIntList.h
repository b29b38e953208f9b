// KwIntList: a persistent list of 32-bit integers with an optional value
// range, optional sorting and a duplicates policy, streamed with its owner's
// properties.
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

#include <vector>

// Holds the integers in one vector behind index-checked reads and virtual editing methods, which a
// descendant can override to change how values enter. A value outside the limits raises
// EOutOfRange, which handlers for EListError catch too.
class EOutOfRange : public EListError {
public:
    using EListError::EListError;
};

class TKwIntegerList : public TPersistent {
    KW_CLASS(TKwIntegerList, TPersistent)
public:
    TKwIntegerList() = default;
    ~TKwIntegerList() override;

    // Meaningful only while the values are in ascending order; IndexOf also serves unsorted lists.
    virtual bool Find(int Value, int& Index) const;
    virtual void SetItem(int Index, int Value);
    virtual void Sort();
    virtual int Add(int Value);
    virtual void AddIntegers(const TKwIntegerList* List);
    virtual void Clear();
    virtual void Delete(int Index);
    virtual void Exchange(int Index1, int Index2);
    virtual int IndexOf(int Value) const;
    virtual void Insert(int Index, int Value);
    virtual void InsertNumber(int Index, int Value);
    virtual void Move(int CurIndex, int NewIndex);

    bool Equals(const TKwIntegerList* List) const;
    void Assign(TPersistent* Source) override;
    void DefineProperties(TFiler* Filer) override;

    int Count() const { return static_cast<int>(FItems.size()); }
    int Items(int Index) const;
    // Returns a copy, so an element is changed through SetItem.
    int operator[](int Index) const { return Items(Index); }
    int Min() const { return FMin; }
    void SetMin(int Value);
    int Max() const { return FMax; }
    void SetMax(int Value);
    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    TDuplicates Duplicates() const { return FDuplicates; }
    // Applies to later additions; values already in the list are not examined again.
    void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }

private:
    void CheckRange(int Value) const;
    void CheckIndex(int Index, int Limit) const;
    void QuickSort(int L, int R);

    std::vector<int> FItems;
    // Equal limits switch the range check off.
    int FMin = 0;
    int FMax = 0;
    bool FSorted = false;
    // By default a repeated value is dropped without an error.
    TDuplicates FDuplicates = dupIgnore;
};
