#pragma once
// Counts heap allocations by replacing the global operator new. Include it from exactly one
// source file of a benchmark binary; read allocationCount() around the code being measured.

#include <atomic>
#include <cstdlib>
#include <new>

namespace benchsupport {
inline std::atomic<long> g_allocations{0};
inline long allocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}
}  // namespace benchsupport

// Out of line, new and delete alike, so GCC does not pair the malloc and free inside them
// across call sites and warn about a mismatch.
[[gnu::noinline]] void* operator new(std::size_t n) {
    benchsupport::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
