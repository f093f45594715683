#pragma once
#include <cstddef>

namespace vorn {

// A buffer of at least `bytes` bytes that belongs to the calling thread, for
// reading one source row that no other thread may touch: blits from a tiled
// image read their rows into it instead of the image's shared row buffer, so
// that several threads may draw from one image at once. The buffer stays
// valid until the thread's next call; a caller hands it to nothing that
// calls again. Null when it cannot be had.
void* ThreadScratchRow(size_t bytes);

// The same typed, with room for `count` elements of T.
template <class T>
T* ThreadScratchRow(size_t count)
{
    return static_cast<T*>(ThreadScratchRow(count * sizeof(T)));
}

}  // namespace vorn
