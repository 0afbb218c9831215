/*
 * Replaces the global operator new and delete so that heap allocations made on a thread are
 * counted while an AllocationCounter lives on it. The counters are thread_local, so allocations on
 * other threads never count. Nested counters share one running total, and each reports the
 * difference since its own construction. Aligned forms go through a separate allocator and must be
 * freed by the matching aligned delete.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

#ifdef _WIN32
 #include <malloc.h>
#endif

namespace
{
    // Number of live counters on this thread; counting happens only while it is above zero.
    thread_local int countingScopes = 0;
    // Running total that is never reset; counters subtract their starting value from it.
    thread_local std::size_t allocationsCounted = 0;

    void* allocate (std::size_t size)
    {
        if (countingScopes > 0)
            ++allocationsCounted;
        // malloc(0) may return null, so a zero-byte request asks for 1 byte to keep every result
        // non-null.
        if (void* memory = std::malloc (size == 0 ? 1 : size))
            return memory;
        throw std::bad_alloc();
    }

    void* allocateAligned (std::size_t size, std::align_val_t alignment)
    {
        if (countingScopes > 0)
            ++allocationsCounted;
        const auto align = static_cast<std::size_t> (alignment);
        // aligned_alloc needs a size that is a multiple of the alignment: 10 bytes at 64 rounds to
        // (10 + 63) / 64 * 64 = 64, and so does 0.
        const auto rounded = ((size == 0 ? 1 : size) + align - 1) / align * align;
       #ifdef _WIN32
        // The Windows C library has no aligned_alloc; its own aligned blocks
        // need their own free.
        if (void* memory = _aligned_malloc (rounded, align))
       #else
        if (void* memory = std::aligned_alloc (align, rounded))
       #endif
            return memory;
        throw std::bad_alloc();
    }

    // Pairs with allocateAligned; blocks from _aligned_malloc may only be released by
    // _aligned_free.
    void freeAligned (void* memory) noexcept
    {
       #ifdef _WIN32
        _aligned_free (memory);
       #else
        std::free (memory);
       #endif
    }
}

namespace velmora::test
{
    AllocationCounter::AllocationCounter()
        : countAtStart (allocationsCounted)
    {
        ++countingScopes;
    }

    AllocationCounter::~AllocationCounter() { --countingScopes; }

    std::size_t AllocationCounter::count() const noexcept { return allocationsCounted - countAtStart; }
}

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
// The nothrow forms turn bad_alloc into a null return.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new (std::size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }

// Plain deletes use free, matching the malloc in allocate.
void operator delete (void* memory) noexcept { std::free (memory); }
void operator delete[] (void* memory) noexcept { std::free (memory); }
void operator delete (void* memory, std::size_t) noexcept { std::free (memory); }
void operator delete[] (void* memory, std::size_t) noexcept { std::free (memory); }
void operator delete (void* memory, const std::nothrow_t&) noexcept { std::free (memory); }
void operator delete[] (void* memory, const std::nothrow_t&) noexcept { std::free (memory); }
// Aligned deletes must take freeAligned, since these blocks come from the aligned allocator.
void operator delete (void* memory, std::align_val_t) noexcept { freeAligned (memory); }
void operator delete[] (void* memory, std::align_val_t) noexcept { freeAligned (memory); }
void operator delete (void* memory, std::size_t, std::align_val_t) noexcept { freeAligned (memory); }
void operator delete[] (void* memory, std::size_t, std::align_val_t) noexcept { freeAligned (memory); }
