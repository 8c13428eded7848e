#pragma once

// A fixed-size array of plain records that starts zeroed and costs nothing
// until its pages are touched (the collision grid's cells).

#include <cstddef>
#include <cstdlib>
#include <new>
#include <type_traits>

namespace Collision2D
{

// A fixed-size array of plain records that start as all-zero bytes. The block
// comes zeroed from calloc, so a large array costs nothing until its pages
// are touched: a grid of a few hundred thousand cells is made in no time.
template <class T>
class ZeroedArray
{
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    ZeroedArray() = default;
    ZeroedArray(const ZeroedArray&) = delete;
    ZeroedArray& operator=(const ZeroedArray&) = delete;
    ZeroedArray(ZeroedArray&& other) noexcept : items(other.items), count(other.count)
    {
        other.items = nullptr;
        other.count = 0;
    }
    ZeroedArray& operator=(ZeroedArray&& other) noexcept
    {
        if (this != &other)
        {
            std::free(items);
            items = other.items;
            count = other.count;
            other.items = nullptr;
            other.count = 0;
        }
        return *this;
    }
    ~ZeroedArray() { std::free(items); }

    // Drops the contents and makes size zeroed records.
    void Reset(std::size_t size)
    {
        Release();
        if (size == 0)
            return;
        items = static_cast<T*>(std::calloc(size, sizeof(T)));
        if (items == nullptr)
            throw std::bad_alloc();
        count = size;
    }
    void Release()
    {
        std::free(items);
        items = nullptr;
        count = 0;
    }

    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    T& operator[](std::size_t i) { return items[i]; }
    const T& operator[](std::size_t i) const { return items[i]; }
    T* begin() { return items; }
    T* end() { return items + count; }
    const T* begin() const { return items; }
    const T* end() const { return items + count; }

private:
    T* items = nullptr;
    std::size_t count = 0;
};

} // namespace Collision2D
