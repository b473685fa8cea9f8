#pragma once

// Replaces the test program's global allocation functions so that a test can
// count the allocations made while it watches (the audio path must make
// none). Exactly one source file of a program includes this header.
// Only the watching thread's allocations count: the framework's own threads
// (its timer thread, starting late on a loaded machine) may allocate at any
// moment, and none of them is the audio path.

#include <atomic>
#include <cstdlib>
#include <new>

namespace AllocationCounting
{
inline thread_local bool watching = false;
inline std::atomic<int> count { 0 };

inline void* allocate (std::size_t size)
{
    if (watching)
        ++count;
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace AllocationCounting

void* operator new (std::size_t size) { return AllocationCounting::allocate (size); }
void* operator new[] (std::size_t size) { return AllocationCounting::allocate (size); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
