#pragma once

// Builds the expected bytes of a record, value by value, little-endian.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace TestRecords
{
    class Bytes
    {
    public:
        template <class T>
        Bytes& Value(T value)
        {
            const auto* raw = reinterpret_cast<const uint8_t*>(&value);
            data.insert(data.end(), raw, raw + sizeof(T));
            return *this;
        }
        Bytes& F(float value) { return Value(value); }
        Bytes& U32(uint32_t value) { return Value(value); }
        Bytes& U8(uint8_t value) { return Value(value); }
        Bytes& Str(const std::string& text)
        {
            U32(static_cast<uint32_t>(text.size()));
            data.insert(data.end(), text.begin(), text.end());
            return *this;
        }
        Bytes& Point(float x, float y) { return F(x).F(y); }
        Bytes& Colour(float r, float g, float b, float a) { return F(r).F(g).F(b).F(a); }
        Bytes& Null() { return U8(0); }

        std::vector<uint8_t> data;
    };

    // The record with its first stored string equal to from (length and
    // bytes) replaced by to: a record naming what the engine never writes.
    // Empty when from is not stored in it.
    inline std::vector<uint8_t> ReplaceString(const uint8_t* data, std::size_t size, const std::string& from,
                                              const std::string& to)
    {
        const std::vector<uint8_t> record(data, data + size);
        const std::vector<uint8_t> stored = Bytes().Str(from).data;
        const auto at = std::search(record.begin(), record.end(), stored.begin(), stored.end());
        if (at == record.end())
            return {};
        std::vector<uint8_t> patched(record.begin(), at);
        const std::vector<uint8_t> replacement = Bytes().Str(to).data;
        patched.insert(patched.end(), replacement.begin(), replacement.end());
        patched.insert(patched.end(), at + static_cast<std::ptrdiff_t>(stored.size()), record.end());
        return patched;
    }
}
