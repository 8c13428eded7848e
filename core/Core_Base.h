#pragma once

// The root of every engine class. It carries only the class-level allocation
// operators, so that engine objects come from the pooled allocator and go
// back to it with their exact size (the virtual destructor supplies it).

#include <cstddef>
#include <new>

namespace Core
{
    // Thrown when no memory can be had; its text is "bad allocation".
    class BadAllocation : public std::bad_alloc
    {
    public:
        const char* what() const noexcept override { return "bad allocation"; }
    };

    class Base
    {
    public:
        // The file name and line are accepted and not used.
        static void* operator new(std::size_t size);
        static void* operator new(std::size_t size, const char* file, int line);

        // The size is the object's dynamic size. A null block is ignored.
        static void operator delete(void* block, std::size_t size) noexcept;

        // Matches the file-and-line new for a constructor that throws: the
        // block's size is unknown here, so nothing is freed.
        static void operator delete(void* block, const char* file, int line) noexcept;
    };
}

// File-and-line forms of the global operators, for classes outside Core::Base.
// They draw on the system heap, never on the pool.
void* operator new(std::size_t size, const char* file, int line);
void* operator new[](std::size_t size, const char* file, int line);
void operator delete(void* block, const char* file, int line) noexcept;
void operator delete[](void* block, const char* file, int line) noexcept;

// Every engine and game `new` names its source file and line.
#define MARROW_NEW new (__FILE__, __LINE__)
