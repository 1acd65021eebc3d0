#include "engine/core/SmallBlocks.h"

#include <cstdint>

namespace engine {
namespace {
constexpr std::size_t kSlabBytes = 16 * 1024;
}  // namespace

thread_local constinit SmallBlocks::Lists SmallBlocks::lists_{};

// A list ran dry (refilled a slab at a time), the size is not a small one, or every block comes
// from the general heap.
[[gnu::noinline]] void* SmallBlocks::allocateSlow(std::size_t bytes) {
#ifdef ENGINE_BLOCKS_FROM_HEAP
    return ::operator new(bytes ? bytes : 1);
#else
    if (bytes == 0 || bytes > kLargest) {
        return ::operator new(bytes ? bytes : 1);
    }
    const std::size_t cls = classOf(bytes);
    const std::size_t size = (cls + 1) * kStep;
    const std::size_t count = kSlabBytes / size;
    auto* slab = static_cast<unsigned char*>(::operator new(count * size));
    // The slab's first block is handed out; the others make up the list.
    FreeBlock* head = nullptr;
    for (std::size_t i = count; i-- > 1;) {
        auto* b = reinterpret_cast<FreeBlock*>(slab + i * size);
        b->next = head;
        head = b;
    }
    lists_.head[cls] = head;
    return slab;
#endif
}

void SmallBlocks::releaseSlow(void* p, std::size_t bytes) noexcept {
    (void)bytes;
    ::operator delete(p);
}

}  // namespace engine
