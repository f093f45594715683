#pragma once
#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <utility>

#include "foundation/debug_assert.h"

namespace vorn {

// The order every fixed-capacity list keeps: `count` entries in slots
// 0 .. count - 1 of `items`, the slots after them empty (TValue()), and a
// current index. Deleting closes the gap and keeps the current index inside;
// moving an entry makes its new index current. TValue is what one slot holds.
template <class TSlots, class TValue, int N>
class CListOrder {
public:
    int32_t count = 0;    // entries held, 0..N
    TSlots items{};       // N slots; 0..count-1 hold the entries, the rest empty
    int32_t current = 0;  // meaningful only while count > 0

    CListOrder() = default;
    ~CListOrder() { Clear(); }
    CListOrder(const CListOrder&) = delete;
    CListOrder& operator=(const CListOrder&) = delete;

    int32_t GetCurrentIndex() const { return count > 0 ? current : -1; }

    // Exchanges entries and current index with another list; nothing is
    // allocated or copied.
    void Swap(CListOrder& other)
    {
        std::swap(count, other.count);
        std::swap(items, other.items);
        std::swap(current, other.current);
    }

    // `index` must name an entry: asserted in debug builds; release builds
    // ignore an index outside the list.
    void SetCurrent(int32_t index)
    {
        VORN_ASSERT(Holds(index));
        if (Holds(index)) current = index;
    }

    // Empties the slot and closes the gap; the current index stays inside.
    bool Delete(int32_t index)
    {
        if (!Holds(index)) return false;
        items[index] = TValue();
        for (int32_t i = index; i + 1 < count; ++i) items[i] = std::move(items[i + 1]);
        items[--count] = TValue();
        if (current >= count) --current;
        if (current < 0) current = 0;
        return true;
    }

    // Moves the entry at `from` to `to`; the entries between shift one place
    // towards from's old place, and `to` becomes current.
    bool MoveItem(int32_t to, int32_t from)
    {
        if (count < 2 || to == from || !Holds(to) || !Holds(from)) return false;
        TValue moved = std::move(items[from]);
        if (from < to) {
            for (int32_t i = from; i < to; ++i) items[i] = std::move(items[i + 1]);
        } else {
            for (int32_t i = from; i > to; --i) items[i] = std::move(items[i - 1]);
        }
        items[to] = std::move(moved);
        current = to;
        return true;
    }

    // Empties every slot in index order; `current` is kept.
    void Clear()
    {
        for (int32_t i = 0; i < count; ++i) items[i] = TValue();
        count = 0;
    }

    // Whether `index` names an entry. count never exceeds N; saying so lets
    // the compiler see the slot exists.
    bool Holds(int32_t index) const { return index >= 0 && index < count && index < N; }

protected:
    // Puts `value` in the next free slot and makes it current; false when full.
    bool Append(TValue value, int32_t* index)
    {
        if (count >= N) return false;
        items[count] = std::move(value);
        current = count;
        if (index) *index = count;
        ++count;
        return true;
    }
};

// A fixed-capacity owning list with a current item. The capacity is a design
// limit (64 layers, 16 selections, 1024 objects, 32 fill entries): an add
// beyond it fails with null and nothing grows. Items are allocated one by one
// and keep their identity when moved; the list destroys each exactly once.
template <class T, int N>
class class_array : public CListOrder<std::array<std::unique_ptr<T>, N>, std::unique_ptr<T>, N> {
public:
    // Appends a default-constructed item and makes it current; null when full.
    T* AddNew(int32_t* index = nullptr)
    {
        if (this->count >= N) return nullptr;
        this->Append(std::make_unique<T>(), index);
        return this->items[this->current].get();
    }

    T* Get(int32_t index) const { return this->Holds(index) ? this->items[index].get() : nullptr; }

    void SetAt(int32_t index, const T& value)
    {
        if (this->Holds(index)) *this->items[index] = value;
    }
};

// A list of flags keeps its flags as bits, with the same index rules; a new
// flag starts false.
template <int N>
class class_array<bool, N> : public CListOrder<std::bitset<N>, bool, N> {
public:
    // Appends a false flag and makes it current; false when full.
    bool AddNew(int32_t* index = nullptr) { return this->Append(false, index); }

    // The flag at `index`; false outside the list.
    bool Get(int32_t index) const { return this->Holds(index) && this->items[index]; }

    void SetAt(int32_t index, bool value)
    {
        if (this->Holds(index)) this->items[index] = value;
    }
};

// A list whose entries can be selected together: the item list plus a list of
// selection flags at the same indices. Users apply every add, delete and move
// to both lists alike. A non-empty list always has its current item selected
// once ValidateSelection has run.
template <class T, int N>
class class_array2 : public class_array<T, N> {
public:
    class_array<bool, N> flags;

    bool IsSelected(int32_t index) const { return flags.Get(index); }

    // Exchanges entries, flags and current indices with another list.
    void Swap(class_array2& other)
    {
        class_array<T, N>::Swap(other);
        flags.Swap(other.flags);
    }

    void ClearSelection() { flags.items.reset(); }

    int32_t CountSelected() const { return static_cast<int32_t>(flags.items.count()); }

    void SetSelected(int32_t index, bool value)
    {
        if (!flags.Holds(index)) return;
        flags.SetAt(index, value);
        ValidateSelection();
    }

    // Makes the item the only selected and the current one.
    void SelectOnly(int32_t index)
    {
        if (!flags.Holds(index)) return;
        this->SetCurrent(index);
        flags.SetCurrent(index);
        ClearSelection();
        flags.SetAt(index, true);
        ValidateSelection();
    }

    // Selects the item (`select`) or inverts its flag; an item selected so
    // becomes the current one. Then the selection is validated.
    void SelectOrToggle(int32_t index, bool select)
    {
        if (!flags.Holds(index)) return;
        const bool value = select || !IsSelected(index);
        flags.SetAt(index, value);
        if (value) {
            this->SetCurrent(index);
            flags.SetCurrent(index);
        }
        ValidateSelection();
    }

    // Restores the rule: with nothing selected the current item becomes the
    // only selected one; otherwise an unselected current item gives way to the
    // selected item nearest the end (the topmost layer, the frontmost object).
    void ValidateSelection()
    {
        if (this->count == 0) return;
        if (CountSelected() == 0) {
            const int32_t cur = this->GetCurrentIndex();
            if (cur >= 0 && cur < this->count && flags.Holds(cur)) {
                flags.SetCurrent(cur);
                flags.SetAt(cur, true);
            }
        }
        if (IsSelected(this->current)) return;
        for (int32_t i = this->count - 1; i >= 0; --i) {
            if (IsSelected(i)) {
                this->SetCurrent(i);
                flags.SetCurrent(i);
                return;
            }
        }
    }
};

}  // namespace vorn
