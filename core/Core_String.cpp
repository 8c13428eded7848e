/*
 * Stores text in a File behind a length prefix, and builds, cuts and searches byte strings in
 * memory. WriteString and ReadString must agree on the layout. Text holding a zero byte is written
 * whole but read back cut there; UpToFirstZero makes the same cut in memory.
 */
#include "Core_String.h"

#include "Core_File.h"

#include <cctype>
#include <cstdio>
#include <limits>

namespace Core
{
    File& WriteString(File& file, const String& string)
    {
        const std::size_t size = string.size();
        // Clamped to what the 32-bit prefix can hold; Write gets the same count, so prefix and
        // data agree.
        const uint32_t length = size > std::numeric_limits<uint32_t>::max()
                                    ? std::numeric_limits<uint32_t>::max()
                                    : static_cast<uint32_t>(size);
        file.WriteValue(length);
        if (length != 0)
            file.Write(string.data(), length);
        return file;
    }

    File& ReadString(File& file, String& string)
    {
        uint32_t length = 0;
        if (!file.ReadValue(length) || length == 0)
            return file;
        // Compared before the buffer is made, so a corrupt prefix cannot demand nearly 4 GB.
        if (length > file.GetRemaining())
        {
            file.SetReadError();
            return file;
        }
        // Zero-filled: bytes a short read leaves untouched end the text.
        String buffer(length, '\0');
        file.Read(buffer.data(), length);
        const std::size_t end = buffer.find('\0');
        if (end != String::npos)
            buffer.resize(end);
        string = std::move(buffer);
        return file;
    }

    String ToString(int32_t value)
    {
        char text[16];
        std::snprintf(text, sizeof text, "%i", value);
        return String(text);
    }

    String& ToUpper(String& string)
    {
        // toupper takes only unsigned char values or EOF: where char is signed, byte 0xE9 must go
        // in as 233, not -23.
        for (char& c : string)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return string;
    }

    String operator+(const String& a, const String& b)
    {
        String result;
        result.reserve(a.size() + b.size());
        result.append(a).append(b);
        return result;
    }

    String operator+(const String& a, const char* b)
    {
        return a + String(b);
    }

    String operator+(const char* a, const String& b)
    {
        return String(a) + b;
    }

    String operator+(const String& a, char b)
    {
        String result(a);
        result.push_back(b);
        return result;
    }

    String& EraseRange(String& string, int pos, int count)
    {
        const int64_t size = static_cast<int64_t>(string.size());
        if (size == 0 || count <= 0 || pos < 0 || pos >= size)
            return string;
        // Summed in 64 bits: pos 2 with count 2147483647 would overflow an int.
        if (static_cast<int64_t>(pos) + count > size)
            return string;  // a range over the end removes nothing
        string.erase(static_cast<std::size_t>(pos), static_cast<std::size_t>(count));
        return string;
    }

    String SubstringFrom(const String& string, std::size_t pos)
    {
        if (pos >= string.size())
            return String();
        return String(string.substr(pos));
    }

    std::size_t FindLast(const String& string, const String& text)
    {
        return string.rfind(text);
    }

    WideString ToWideString(const String& string)
    {
        WideString wide;
        wide.reserve(string.size());
        // The step through signed char gives the same units whether plain char is signed or not.
        for (char c : string)
            wide.push_back(static_cast<char16_t>(static_cast<int16_t>(static_cast<signed char>(c))));
        return wide;
    }

    String GetFileName(const String& path)
    {
        const std::size_t slash = path.rfind('\\');
        if (slash == String::npos)
            return path;
        // For "dir\a.txt" the backslash is at 3, so the name starts at 4; a trailing backslash
        // gives an empty name.
        return SubstringFrom(path, slash + 1);
    }

    bool IsNameInFolder(const String& name)
    {
        // The explicit count 3 keeps the zero byte in the search set; without it the view would
        // end before that byte.
        return name != "." && name != ".." && name.find_first_of(std::string_view("\\/\0", 3)) == String::npos;
    }

    String UpToFirstZero(const String& text)
    {
        // Without a zero byte find gives npos, and substr then takes the whole text.
        return String(text.View().substr(0, text.find('\0')));
    }
}
