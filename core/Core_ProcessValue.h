#pragma once

// Process-wide values that a record's Load may set while it reads: class-wide
// counters, limits shared by every object of a class, shared solver flags,
// the engines' process-wide values. Each is a ProcessValue, which joins one
// list of the whole program when it is built (before main), so that the
// list holds every such value of every module by construction. A reader
// that may refuse what it read takes a ProcessValueSnapshot first and puts
// it back on refusal: every value, also one added later, is as it was.
//
// A record that only keeps what it read aside and sets the value once its
// load is taken (the GUI root's z-order counter, the game's own fields)
// needs none. Counters that only hand out serials and are never saved (the
// game objects' creation serial) are no such value: put back, they would
// hand a serial out twice.
//
// Each value is read and set as a plain variable of its type. A value has
// static storage (a namespace-scope variable or a static member): the list
// is built before main and only read afterwards.

#include <cstddef>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace Core
{
    namespace Detail
    {
        using DescribeProcessValue = void (*)(const void* bytes, std::string& text);

        // Adds a value to the list (its name must live as long as the
        // program: a string literal).
        void ListProcessValue(const char* name, void* value, std::size_t size, DescribeProcessValue describe);

        void DescribeNumber(double value, std::string& text);
        void DescribeAddress(const void* value, std::string& text);

        // The value's bytes as a snapshot holds them, at any alignment.
        template <class T>
        void Describe(const void* bytes, std::string& text)
        {
            T value;
            std::memcpy(&value, bytes, sizeof(T));
            if constexpr (std::is_pointer_v<T>)
                DescribeAddress(static_cast<const void*>(value), text);
            else
                DescribeNumber(static_cast<double>(value), text);
        }
    }

    template <class T>
    class ProcessValue
    {
        static_assert(std::is_arithmetic_v<T> || std::is_pointer_v<T>, "a process value is a number or a pointer");

    public:
        ProcessValue(const char* name, T initial) : value(initial)
        {
            Detail::ListProcessValue(name, &value, sizeof(T), &Detail::Describe<T>);
        }
        ProcessValue(const ProcessValue&) = delete;
        ProcessValue& operator=(const ProcessValue&) = delete;

        operator T() const { return value; }
        ProcessValue& operator=(T newValue)
        {
            value = newValue;
            return *this;
        }
        // For code that takes the variable itself (a serial id taken and
        // counted on).
        T& Variable() { return value; }
        const T& Variable() const { return value; }

    private:
        T value;
    };

    // Every listed value as it was when the snapshot was taken.
    class ProcessValueSnapshot
    {
    public:
        ProcessValueSnapshot();

        // Sets every listed value back to the snapshot's.
        void PutBack() const;
        // One line a value, "name value", in the list's order: for messages
        // that say which value changed.
        std::string Describe() const;

        bool operator==(const ProcessValueSnapshot& other) const { return bytes == other.bytes; }

    private:
        std::vector<unsigned char> bytes;
    };
}
