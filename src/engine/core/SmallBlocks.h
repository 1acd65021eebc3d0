#pragma once
// Storage for the engine's many small objects that come and go with every scene (objects,
// components, life tokens): a free list per block size, refilled a slab at a time, so building
// and unloading a level does not go through the general heap once per object. Blocks are kept
// for reuse, never handed back. The scene graph is single-threaded; a thread that frees a block
// keeps it for its own next use. Under AddressSanitizer every block comes from the general heap,
// so a use after free is still caught.

#include <cstddef>
#include <new>

namespace engine {

class SmallBlocks {
  public:
    // Blocks up to this size come from the lists, larger ones from the general heap. Every block
    // is aligned as the general heap aligns (16 bytes).
    static constexpr std::size_t kLargest = 512;

    static void* allocate(std::size_t bytes);
    static void release(void* p, std::size_t bytes) noexcept;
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
