#pragma once

// The engine's intrusive counted pointer. Holding an object adds one to its
// reference count; the release that takes the count from 1 to 0 destroys it
// through its virtual destructor.

#include <cstddef>
#include <type_traits>
#include <utility>

namespace Core
{
    template <class T>
    class SmartPtr
    {
    public:
        SmartPtr() noexcept = default;
        SmartPtr(std::nullptr_t) noexcept {}
        SmartPtr(T* object) noexcept : pointer(object) { Acquire(pointer); }
        SmartPtr(const SmartPtr& other) noexcept : pointer(other.pointer) { Acquire(pointer); }
        SmartPtr(SmartPtr&& other) noexcept : pointer(std::exchange(other.pointer, nullptr)) {}

        template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
        SmartPtr(const SmartPtr<U>& other) noexcept : pointer(other.Get())
        {
            Acquire(pointer);
        }

        ~SmartPtr() { Drop(pointer); }

        // The new target is taken before the old one is let go, so assigning
        // an object that only the old target keeps alive is safe.
        SmartPtr& operator=(T* object) noexcept
        {
            if (object == pointer)
                return *this;
            Acquire(object);
            T* old = pointer;
            pointer = object;
            Drop(old);
            return *this;
        }

        SmartPtr& operator=(const SmartPtr& other) noexcept { return *this = other.pointer; }

        SmartPtr& operator=(SmartPtr&& other) noexcept
        {
            if (this != &other)
            {
                T* old = pointer;
                pointer = std::exchange(other.pointer, nullptr);
                Drop(old);
            }
            return *this;
        }

        template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
        SmartPtr& operator=(const SmartPtr<U>& other) noexcept
        {
            return *this = static_cast<T*>(other.Get());
        }

        SmartPtr& operator=(std::nullptr_t) noexcept { return *this = static_cast<T*>(nullptr); }

        T* Get() const noexcept { return pointer; }
        T* operator->() const noexcept { return pointer; }
        T& operator*() const noexcept { return *pointer; }
        operator T*() const noexcept { return pointer; }

    private:
        static void Acquire(T* object) noexcept
        {
            if (object != nullptr)
                object->AddReference();
        }

        static void Drop(T* object) noexcept
        {
            if (object != nullptr)
                object->ReleaseReference();
        }

        T* pointer = nullptr;
    };
}
