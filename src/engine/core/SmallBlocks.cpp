#include "engine/core/SmallBlocks.h"

#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_BLOCKS_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_BLOCKS_FROM_HEAP 1
#endif
#endif

namespace engine {
namespace {
constexpr std::size_t kStep = 16;
constexpr std::size_t kClasses = SmallBlocks::kLargest / kStep;
constexpr std::size_t kSlabBytes = 16 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

// Trivially destructible, so nothing runs at thread or program exit: the slabs stay reachable
// from here until the process ends.
struct Lists {
    FreeBlock* head[kClasses];
};
thread_local Lists lists{};

std::size_t classOf(std::size_t bytes) {
    return (bytes + kStep - 1) / kStep - 1;
}

[[gnu::noinline]] FreeBlock* refill(std::size_t cls) {
    const std::size_t size = (cls + 1) * kStep;
    const std::size_t count = kSlabBytes / size;
    auto* slab = static_cast<unsigned char*>(::operator new(count * size));
    FreeBlock* head = nullptr;
    for (std::size_t i = count; i-- > 0;) {
        auto* b = reinterpret_cast<FreeBlock*>(slab + i * size);
        b->next = head;
        head = b;
    }
    return head;
}
}  // namespace

void* SmallBlocks::allocate(std::size_t bytes) {
#ifdef ENGINE_BLOCKS_FROM_HEAP
    return ::operator new(bytes);
#else
    if (bytes == 0 || bytes > kLargest) {
        return ::operator new(bytes ? bytes : 1);
    }
    const std::size_t cls = classOf(bytes);
    FreeBlock* b = lists.head[cls];
    if (!b) {
        b = refill(cls);
    }
    lists.head[cls] = b->next;
    return b;
#endif
}

void SmallBlocks::release(void* p, std::size_t bytes) noexcept {
#ifdef ENGINE_BLOCKS_FROM_HEAP
    (void)bytes;
    ::operator delete(p);
#else
    if (!p) {
        return;
    }
    if (bytes == 0 || bytes > kLargest) {
        ::operator delete(p);
        return;
    }
    auto* b = static_cast<FreeBlock*>(p);
    const std::size_t cls = classOf(bytes);
    b->next = lists.head[cls];
    lists.head[cls] = b;
#endif
}

}  // namespace engine
