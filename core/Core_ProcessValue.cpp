/*
 * Keeps a list of each process value's address, size and describing function, and uses it to copy
 * the values' bytes out, back, or into text. A snapshot holds the values end to end in list order,
 * without names or offsets, so taking, restoring and describing must walk the list in the same
 * order.
 */
#include "Core_ProcessValue.h"

#include <charconv>
#include <cstdint>
#include <cstring>

namespace Core
{
    namespace
    {
        struct ListedProcessValue
        {
            const char* name;
            void* value;
            std::size_t size;
            Detail::DescribeProcessValue describe;
        };

        // Made on first use: the values join it from static initialisers.
        std::vector<ListedProcessValue>& ProcessValueList()
        {
            static std::vector<ListedProcessValue> list;
            return list;
        }

        std::size_t ProcessValueBytes()
        {
            std::size_t total = 0;
            for (const ListedProcessValue& listed : ProcessValueList())
                total += listed.size;
            return total;
        }

        void AppendChars(const char* first, const char* last, std::string& text)
        {
            text.append(first, static_cast<std::size_t>(last - first));
        }
    }

    namespace Detail
    {
        void ListProcessValue(const char* name, void* value, std::size_t size, DescribeProcessValue describe)
        {
            ProcessValueList().push_back({name, value, size, describe});
        }

        void DescribeNumber(double value, std::string& text)
        {
            // The shortest text that reads back as the same double takes at most 24 characters, as
            // -2.2250738585072014e-308 does, so the result needs no error check.
            char digits[32];
            const auto written = std::to_chars(digits, digits + sizeof(digits), value);
            AppendChars(digits, written.ptr, text);
        }

        void DescribeAddress(const void* value, std::string& text)
        {
            // Two hex digits a byte after the prefix: 18 characters for an 8-byte pointer. Leading
            // zeros are not written, so null gives 0x0.
            char digits[2 + 2 * sizeof(std::uintptr_t)] = {'0', 'x'};
            const auto written =
                std::to_chars(digits + 2, digits + sizeof(digits), reinterpret_cast<std::uintptr_t>(value), 16);
            AppendChars(digits, written.ptr, text);
        }
    }

    ProcessValueSnapshot::ProcessValueSnapshot()
    {
        // Reserved in one go, so the inserts below never reallocate.
        bytes.reserve(ProcessValueBytes());
        for (const ListedProcessValue& listed : ProcessValueList())
        {
            const auto* first = static_cast<const unsigned char*>(listed.value);
            bytes.insert(bytes.end(), first, first + listed.size);
        }
    }

    void ProcessValueSnapshot::PutBack() const
    {
        std::size_t at = 0;
        for (const ListedProcessValue& listed : ProcessValueList())
        {
            // A value listed after the snapshot was taken has no bytes in it: with 4 and 8 bytes
            // held, a third value would start at 12, the end, and keeps its current content.
            if (at + listed.size > bytes.size())
                return;
            std::memcpy(listed.value, bytes.data() + at, listed.size);
            at += listed.size;
        }
    }

    std::string ProcessValueSnapshot::Describe() const
    {
        std::string text;
        std::size_t at = 0;
        for (const ListedProcessValue& listed : ProcessValueList())
        {
            if (at + listed.size > bytes.size())
                break;
            text += listed.name;
            text += ' ';
            listed.describe(bytes.data() + at, text);
            text += '\n';
            at += listed.size;
        }
        return text;
    }
}
