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

// Every unaligned form of new and delete is replaced, so each allocation is counted and every
// block goes back the way it came: a sanitizer's own nothrow or array new paired with the free
// below is reported as a mismatch. Out of line, new and delete alike, so GCC does not pair the
// malloc and free inside them across call sites and warn about a mismatch.
namespace benchsupport {
[[gnu::noinline]] inline void* countedAllocation(std::size_t n) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
[[gnu::noinline]] inline void* countedAllocationOrThrow(std::size_t n) {
    if (void* p = countedAllocation(n)) {
        return p;
    }
    throw std::bad_alloc();
}
}  // namespace benchsupport

[[gnu::noinline]] void* operator new(std::size_t n) {
    return benchsupport::countedAllocationOrThrow(n);
}
[[gnu::noinline]] void* operator new[](std::size_t n) {
    return benchsupport::countedAllocationOrThrow(n);
}
[[gnu::noinline]] void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return benchsupport::countedAllocation(n);
}
[[gnu::noinline]] void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return benchsupport::countedAllocation(n);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
