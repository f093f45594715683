#pragma once
#include <cstdint>

#include "foundation/debug_assert.h"

namespace vorn {

// A fixed-capacity owning list with a current item. The capacity is a design
// limit (64 layers, 16 selections, 1024 objects, 32 fill entries): an add
// beyond it fails with null and nothing grows. Items are allocated one by one
// and keep their identity when moved; the list destroys each exactly once.
template <class T, int N>
class class_array {
public:
    int32_t count = 0;     // items held, 0..N
    T** items;             // N slots; 0..count-1 hold the items, the rest null
    int32_t current = 0;   // meaningful only while count > 0

    class_array() : items(new T*[N]()) {}
    ~class_array()
    {
        Clear();
        delete[] items;
    }
    class_array(const class_array&) = delete;
    class_array& operator=(const class_array&) = delete;

    // Appends a default-constructed item and makes it current; null when full.
    T* AddNew(int32_t* index = nullptr)
    {
        if (count >= N) return nullptr;
        T* item = new T();
        items[count] = item;
        current = count;
        if (index) *index = count;
        ++count;
        return item;
    }

    T* Get(int32_t index) const { return InRange(index) ? items[index] : nullptr; }

    int32_t GetCurrentIndex() const { return count > 0 ? current : -1; }

    // `index` must name an item: asserted in debug builds; release builds
    // ignore an index outside the list.
    void SetCurrent(int32_t index)
    {
        VORN_ASSERT(InRange(index));
        if (InRange(index)) current = index;
    }

    // Destroys the item and closes the gap; the current index stays inside.
    bool Delete(int32_t index)
    {
        if (!InRange(index)) return false;
        delete items[index];
        for (int32_t i = index; i + 1 < count; ++i) items[i] = items[i + 1];
        items[--count] = nullptr;
        if (current >= count) --current;
        if (current < 0) current = 0;
        return true;
    }

    // Moves the item at `from` to `to`; the items between shift one place
    // towards from's old place, and `to` becomes current.
    bool MoveItem(int32_t to, int32_t from)
    {
        if (count < 2 || to == from || !InRange(to) || !InRange(from)) return false;
        T* moved = items[from];
        if (from < to) {
            for (int32_t i = from; i < to; ++i) items[i] = items[i + 1];
        } else {
            for (int32_t i = from; i > to; --i) items[i] = items[i - 1];
        }
        items[to] = moved;
        current = to;
        return true;
    }

    // Destroys every item; the slots stay allocated and `current` is kept.
    void Clear()
    {
        for (int32_t i = 0; i < count; ++i) {
            delete items[i];
            items[i] = nullptr;
        }
        count = 0;
    }

    void SetAt(int32_t index, const T& value)
    {
        if (InRange(index)) *items[index] = value;
    }

private:
    // count never exceeds N; saying so lets the compiler see the slot exists.
    bool InRange(int32_t index) const { return index >= 0 && index < count && index < N; }
};

// A list whose entries can be selected together: the item list plus a list of
// selection flags at the same indices. Users apply every add, delete and move
// to both lists alike. A non-empty list always has its current item selected
// once ValidateSelection has run.
template <class T, int N>
class class_array2 : public class_array<T, N> {
public:
    class_array<bool, N> flags;

    bool IsSelected(int32_t index) const
    {
        const bool* flag = flags.Get(index);
        return flag && *flag;
    }

    void ClearSelection()
    {
        for (int32_t i = 0; i < flags.count; ++i) *flags.items[i] = false;
    }

    int32_t CountSelected() const
    {
        int32_t n = 0;
        for (int32_t i = 0; i < flags.count; ++i) n += *flags.items[i] ? 1 : 0;
        return n;
    }

    void SetSelected(int32_t index, bool value)
    {
        if (!flags.Get(index)) return;
        *flags.items[index] = value;
        ValidateSelection();
    }

    void SelectOnly(int32_t index)
    {
        if (!flags.Get(index)) return;
        ClearSelection();
        *flags.items[index] = true;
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
            if (cur >= 0 && cur < this->count && flags.Get(cur)) {
                flags.SetCurrent(cur);
                ClearSelection();
                *flags.items[cur] = true;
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
