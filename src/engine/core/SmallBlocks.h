#pragma once
// Storage for the engine's many small objects that come and go with every scene (objects,
// components, life tokens): a free list per block size, refilled a slab at a time, so building
// and unloading a level does not go through the general heap once per object. Blocks are kept
// for reuse, never handed back. The scene graph is single-threaded; a thread that frees a block
// keeps it for its own next use. Under AddressSanitizer every block comes from the general heap,
// so a use after free is still caught.

#include <cstddef>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_BLOCKS_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_BLOCKS_FROM_HEAP 1
#endif
#endif

namespace engine {

class SmallBlocks {
  public:
    // Blocks up to this size come from the lists, larger ones from the general heap. Every block
    // is aligned as the general heap aligns (16 bytes).
    static constexpr std::size_t kLargest = 512;

    // Inline while a list has a block: a level load takes and gives back thousands, most of
    // them a few instructions' work.
    static void* allocate(std::size_t bytes) {
#ifndef ENGINE_BLOCKS_FROM_HEAP
        if (bytes - 1 < kLargest) {  // 0 wraps round to the largest value
            FreeBlock*& head = lists_.head[classOf(bytes)];
            if (FreeBlock* b = head) {
                head = b->next;
                return b;
            }
        }
#endif
        return allocateSlow(bytes);
    }
    static void release(void* p, std::size_t bytes) noexcept {
#ifndef ENGINE_BLOCKS_FROM_HEAP
        if (p && bytes - 1 < kLargest) {
            auto* b = static_cast<FreeBlock*>(p);
            FreeBlock*& head = lists_.head[classOf(bytes)];
            b->next = head;
            head = b;
            return;
        }
#endif
        releaseSlow(p, bytes);
    }

  private:
    static constexpr std::size_t kStep = 16;
    struct FreeBlock {
        FreeBlock* next;
    };
    // Trivially destructible and constant-initialised, so nothing runs at thread or program
    // exit and no access waits on a first-use check: the slabs stay reachable from here until
    // the process ends.
    struct Lists {
        FreeBlock* head[kLargest / kStep];
    };
    static constexpr std::size_t classOf(std::size_t bytes) {
        return (bytes + kStep - 1) / kStep - 1;
    }
    static void* allocateSlow(std::size_t bytes);
    static void releaseSlow(void* p, std::size_t bytes) noexcept;
    static thread_local constinit Lists lists_;
};

// An allocator over SmallBlocks, for std::allocate_shared and node containers.
template <class T>
struct BlockAllocator {
    using value_type = T;
    BlockAllocator() = default;
    template <class U>
    BlockAllocator(const BlockAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(SmallBlocks::allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { SmallBlocks::release(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const BlockAllocator<U>&) const noexcept {
        return true;
    }
};

// Gives a class (and its subclasses) class-wide new and delete through SmallBlocks. Over-aligned
// classes go to the general heap.
#define ENGINE_SMALL_BLOCK_STORAGE                                                        \
    static void* operator new(std::size_t n) { return ::engine::SmallBlocks::allocate(n); } \
    static void operator delete(void* p, std::size_t n) noexcept {                        \
        ::engine::SmallBlocks::release(p, n);                                             \
    }                                                                                     \
    static void* operator new(std::size_t n, std::align_val_t a) {                        \
        return ::operator new(n, a);                                                      \
    }                                                                                     \
    static void operator delete(void* p, std::size_t, std::align_val_t a) noexcept {      \
        /* the unsized form: clang before 16 leaves out the sized ones unless asked */    \
        ::operator delete(p, a);                                                          \
    }

}  // namespace engine
