#pragma once

// The engine's text type: a growable byte string with value semantics whose
// storage comes from the pool. Strings are plain bytes; no encoding is assumed.
// Up to 15 bytes are held inside the object itself and take nothing from the
// pool. Comparisons are byte-wise.
//
// Binary form in every stream: the length as a little-endian uint32, then the
// bytes, no terminator. The empty string is four zero bytes.

#include "Core_MemoryPool.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Core
{
    class File;

    using BasicString = std::basic_string<char, std::char_traits<char>, PoolAllocator<char>>;

    class String : public BasicString
    {
    public:
        using BasicString::BasicString;
        using BasicString::operator=;

        String() noexcept = default;
        // A null pointer gives the empty string.
        String(const char* text) : BasicString(text != nullptr ? text : "") {}
        String(const BasicString& other) : BasicString(other) {}
        String(BasicString&& other) noexcept : BasicString(std::move(other)) {}
        explicit String(std::string_view text) : BasicString(text.data(), text.size()) {}

        String& operator=(const char* text)
        {
            BasicString::operator=(text != nullptr ? text : "");
            return *this;
        }

        std::string_view View() const noexcept { return std::string_view(data(), size()); }
    };

    // A string of 16-bit units, for file names handed to the image decoder.
    using WideString = std::u16string;

    File& WriteString(File& file, const String& string);
    // A stored length of 0 leaves the string as it was. A length longer than
    // the bytes that remain fails the read (the file's read error is set) and
    // leaves the string as it was. The string is cut at the first zero byte.
    File& ReadString(File& file, String& string);

    // "%i" of a signed 32-bit integer.
    String ToString(int32_t value);
    // Every byte through the C library's toupper, in place.
    String& ToUpper(String& string);

    String operator+(const String& a, const String& b);
    String operator+(const String& a, const char* b);
    String operator+(const char* a, const String& b);
    String operator+(const String& a, char b);

    // Removes [pos, pos + count); a range that is empty, starts outside or runs
    // over the end removes nothing.
    String& EraseRange(String& string, int pos, int count);
    // The bytes from pos to the end; empty when pos is at or past the end.
    String SubstringFrom(const String& string, std::size_t pos);
    // The position of the last occurrence of text, or String::npos.
    std::size_t FindLast(const String& string, const String& text);
    // One unit per byte, the byte sign-extended as a signed character
    // (0xE9 gives 0xFFE9).
    WideString ToWideString(const String& string);
    // The part after the last backslash; the whole path when it holds none.
    String GetFileName(const String& path);
    // The text up to its first zero byte: all of it a record gives back,
    // as ReadString cuts there.
    String UpToFirstZero(const String& text);
    // Whether a file name joined to a folder stays in it: it holds no
    // separator of either kind and no zero byte, and is neither "." nor
    // "..". The empty name does.
    bool IsNameInFolder(const String& name);
}

template <>
struct std::hash<Core::String>
{
    std::size_t operator()(const Core::String& string) const noexcept
    {
        return std::hash<std::string_view>()(string.View());
    }
};
