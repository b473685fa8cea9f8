#include "AllocationHook.h"

#include <atomic>
#include <cstddef>
#include <new>

// glibc's own allocator entry points, which the replacements below forward to.
extern "C" void* __libc_malloc (std::size_t);
extern "C" void* __libc_calloc (std::size_t, std::size_t);
extern "C" void* __libc_realloc (void*, std::size_t);
extern "C" void* __libc_memalign (std::size_t, std::size_t);
extern "C" void __libc_free (void*);

namespace
{
// Only the thread that asked counts: the framework's own threads (its timer
// thread, for one) allocate whenever they like.
thread_local bool counting = false;
std::atomic<long> allocations { 0 };

void note()
{
    if (counting)
        allocations.fetch_add (1, std::memory_order_relaxed);
}
} // namespace

extern "C" void* malloc (std::size_t size) noexcept
{
    note();
    return __libc_malloc (size);
}

extern "C" void* calloc (std::size_t count, std::size_t size) noexcept
{
    note();
    return __libc_calloc (count, size);
}

extern "C" void* realloc (void* pointer, std::size_t size) noexcept
{
    note();
    return __libc_realloc (pointer, size);
}

extern "C" void* memalign (std::size_t alignment, std::size_t size) noexcept
{
    note();
    return __libc_memalign (alignment, size);
}

extern "C" void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept
{
    note();
    return __libc_memalign (alignment, size);
}

extern "C" int posix_memalign (void** result, std::size_t alignment, std::size_t size) noexcept
{
    note();
    void* pointer = __libc_memalign (alignment, size);
    if (pointer == nullptr)
        return 12; // ENOMEM
    *result = pointer;
    return 0;
}

extern "C" void free (void* pointer) noexcept { __libc_free (pointer); }

namespace allocationHook
{
void startCounting()
{
    allocations.store (0);
    counting = true;
}

long stopCounting()
{
    counting = false;
    return allocations.load();
}

bool isInstalled()
{
    startCounting();
    delete new (std::nothrow) int (1); // through the C++ library's operator new
    return stopCounting() == 1;
}
} // namespace allocationHook
