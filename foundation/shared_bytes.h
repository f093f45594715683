#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

namespace vorn {

// A block of `n` bytes of undefined content, freed with the last shared
// pointer to it: a file's bytes that the parts read from them refer to
// rather than copy. Null when the memory cannot be had; nothing throws.
std::shared_ptr<uint8_t> NewSharedBytes(size_t n);

}  // namespace vorn
