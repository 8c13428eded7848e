#include "Marrowgate_Layer.h"

#include "Collision_CollisionId.h"
#include "PAL_FileSystem.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

// Static collision files: a label, the segment count, the segment records
// "x1 c y1 c x2 c y2 c z c id", a label, the circle count and the circle
// records "x c y c r c z c id", as whitespace-separated text where each c is
// one separator character. Reading stops at the first value that cannot be
// read; the shapes before it are kept. Shapes the layer refuses (past the
// last one of its kind an id can name) are left out with a line on the error
// stream, and the rest of the file is read.

namespace Marrowgate
{
    namespace
    {
        class StaticCollisionScanner
        {
        public:
            explicit StaticCollisionScanner(std::string text) : text(std::move(text)) {}

            bool ReadLabel()
            {
                SkipSpace();
                const std::size_t start = position;
                while (position < text.size() && !IsSpace(text[position]))
                    ++position;
                return position > start;
            }

            bool ReadCount(long long& count)
            {
                SkipSpace();
                std::size_t end = position;
                if (end < text.size() && (text[end] == '+' || text[end] == '-'))
                    ++end;
                const std::size_t digits = end;
                while (end < text.size() && IsDigit(text[end]))
                    ++end;
                if (end == digits)
                    return false;
                // Counts beyond the file's size cannot be met anyway.
                const char* first = text.data() + position + (text[position] == '+' ? 1 : 0);
                const auto result = std::from_chars(first, text.data() + end, count);
                if (result.ec == std::errc::result_out_of_range)
                    count = text[position] == '-' ? -1 : static_cast<long long>(text.size());
                else if (result.ec != std::errc())
                    return false;
                position = end;
                return true;
            }

            // An optional sign, a whole part, an optional fraction and an
            // optional exponent; at least one digit before the exponent.
            bool ReadFloat(float& value)
            {
                SkipSpace();
                std::size_t end = position;
                if (end < text.size() && (text[end] == '+' || text[end] == '-'))
                    ++end;
                std::size_t mantissaDigits = 0;
                while (end < text.size() && IsDigit(text[end]))
                {
                    ++end;
                    ++mantissaDigits;
                }
                if (end < text.size() && text[end] == '.')
                {
                    ++end;
                    while (end < text.size() && IsDigit(text[end]))
                    {
                        ++end;
                        ++mantissaDigits;
                    }
                }
                if (mantissaDigits == 0)
                    return false;
                if (end < text.size() && (text[end] == 'e' || text[end] == 'E'))
                {
                    std::size_t exponent = end + 1;
                    if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
                        ++exponent;
                    if (exponent < text.size() && IsDigit(text[exponent]))
                    {
                        while (exponent < text.size() && IsDigit(text[exponent]))
                            ++exponent;
                        end = exponent;
                    }
                }
                const char* first = text.data() + position + (text[position] == '+' ? 1 : 0);
                float read = 0.0f;
                const auto result = std::from_chars(first, text.data() + end, read);
                if (result.ec != std::errc() || result.ptr != text.data() + end || !std::isfinite(read))
                    return false;
                value = read;
                afterNumber = end;
                position = end;
                return true;
            }

            // One non-whitespace character. A character that could continue
            // the number before it (a digit, a sign, a point, or an exponent
            // letter right after the number) is not a separator: such a file
            // is not read further rather than read wrongly.
            bool ReadSeparator()
            {
                SkipSpace();
                if (position >= text.size())
                    return false;
                const char c = text[position];
                if (IsDigit(c) || c == '+' || c == '-' || c == '.')
                    return false;
                if ((c == 'e' || c == 'E') && position == afterNumber)
                    return false;
                ++position;
                return true;
            }

            bool ReadUnsigned(uint32_t& value)
            {
                SkipSpace();
                std::size_t end = position;
                while (end < text.size() && IsDigit(text[end]))
                    ++end;
                if (end == position)
                    return false;
                const auto result = std::from_chars(text.data() + position, text.data() + end, value);
                if (result.ec != std::errc())
                    return false;
                position = end;
                return true;
            }

        private:
            static bool IsSpace(char c)
            {
                return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
            }

            static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

            void SkipSpace()
            {
                while (position < text.size() && IsSpace(text[position]))
                    ++position;
            }

            std::string text;
            std::size_t position = 0;
            std::size_t afterNumber = std::string::npos;
        };

        // The collision level: the number truncated toward zero, low 8 bits.
        uint8_t ZLevel(float z)
        {
            double level = std::fmod(std::trunc(static_cast<double>(z)), 256.0);
            if (level < 0.0)
                level += 256.0;
            return static_cast<uint8_t>(level);
        }

        // Values separated by one separator each: count floats, then the id.
        bool ReadRecord(StaticCollisionScanner& scanner, float* values, int count, uint32_t& id)
        {
            for (int i = 0; i < count; ++i)
            {
                if (!scanner.ReadFloat(values[i]) || !scanner.ReadSeparator())
                    return false;
            }
            return scanner.ReadUnsigned(id);
        }

        // Far beyond any level's geometry; a larger file (or an endless
        // one, such as a device) is not read at all.
        constexpr std::size_t MostStaticCollisionFileBytes = std::size_t{1} << 24;

        bool ReadWholeFile(const Core::String& path, std::string& text)
        {
            std::FILE* file = PAL::OpenRegularFileToRead(path.c_str());
            if (file == nullptr)
                return false;
            char buffer[4096];
            std::size_t read = 0;
            while (text.size() <= MostStaticCollisionFileBytes &&
                   (read = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
                text.append(buffer, read);
            const bool failed = std::ferror(file) != 0 || text.size() > MostStaticCollisionFileBytes;
            std::fclose(file);
            return !failed;
        }

        // Reports the shapes of a file that the layer did not take, once per
        // read, on any route out of it.
        class RefusedShapesReport
        {
        public:
            explicit RefusedShapesReport(const Core::String& path) : path(path) {}
            RefusedShapesReport(const RefusedShapesReport&) = delete;
            RefusedShapesReport& operator=(const RefusedShapesReport&) = delete;
            ~RefusedShapesReport()
            {
                if (segments == 0 && circles == 0)
                    return;
                std::fprintf(stderr,
                             "Static collision file \"%s\": %lld line segments and %lld circles were not added: "
                             "the layer's collision tables are full (%d of each kind) or it has none.\n",
                             PAL::ToHostPath(path.c_str()).c_str(), segments, circles,
                             static_cast<int>(Collision2D::LastCollisionIdSlot(Collision2D::kTypeStaticCircle)));
            }

            long long segments = 0;
            long long circles = 0;

        private:
            const Core::String& path;
        };
    }

    bool Layer::ReadInformation_StaticCollision(const Core::String& path)
    {
        std::string text;
        if (!ReadWholeFile(path, text))
        {
            std::fprintf(stderr, "Static collision file \"%s\" could not be read.\n",
                         PAL::ToHostPath(path.c_str()).c_str());
            return false;
        }
        StaticCollisionScanner scanner(std::move(text));
        RefusedShapesReport refused(path);

        long long segments = 0;
        if (!scanner.ReadLabel() || !scanner.ReadCount(segments))
            return false;
        for (long long i = 0; i < segments; ++i)
        {
            float v[5];
            uint32_t id = 0;
            if (!ReadRecord(scanner, v, 5, id))
                return false;
            if (AddStaticLineSegment(Math::Point2D(v[0], v[1]), Math::Point2D(v[2], v[3]), ZLevel(v[4]), id) == 0)
                ++refused.segments;
        }

        long long circles = 0;
        if (!scanner.ReadLabel() || !scanner.ReadCount(circles))
            return false;
        for (long long i = 0; i < circles; ++i)
        {
            float v[4];
            uint32_t id = 0;
            if (!ReadRecord(scanner, v, 4, id))
                return false;
            if (AddStaticCircle(Math::Point2D(v[0], v[1]), v[2], ZLevel(v[3]), id) == 0)
                ++refused.circles;
        }
        return true;
    }
}
