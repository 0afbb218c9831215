#pragma once

#include <cstddef>

namespace velmora::test
{
    // Counts the heap allocations made on the creating thread while it is alive.
    // The test binary replaces the global operator new to feed it.
    class AllocationCounter
    {
    public:
        AllocationCounter();
        ~AllocationCounter();

        AllocationCounter (const AllocationCounter&) = delete;
        AllocationCounter& operator= (const AllocationCounter&) = delete;

        std::size_t count() const noexcept;

    private:
        std::size_t countAtStart = 0;
    };
}
