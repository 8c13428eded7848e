#pragma once

// The walk over a saved record's fields that the round-trip table runs
// (test_record_round_trips.cpp). A visit names each field a record saves;
// the Filler gives each a value of its own, the Lister reads them back with
// the bytes each takes in the record, and RecordBytes counts the bytes a
// record writes itself, so that a field written but not named shows as bytes
// that no field accounts for.

#include "Collision_MarrowRect.h"
#include "Core_File.h"
#include "Core_String.h"
#include "Gui_Folders.h"
#include "Gui_Rectangle.h"
#include "Math_Color.h"
#include "Math_Matrix3x3.h"
#include "Math_Matrix4x4.h"
#include "Math_Vector2D.h"
#include "Math_Vector3D.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace RecordRoundTrips
{
    inline std::string Index(const std::string& name, std::size_t i)
    {
        return name + "[" + std::to_string(i) + "]";
    }

    // The bytes a record writes itself: those written outside every object
    // reference it makes (a reference's class name and id, and the record
    // of the object it names, are that object's).
    class RecordBytes : public Core::MemoryFile
    {
    public:
        bool Write(const void* data, std::size_t size) override
        {
            if (depth == 0)
                outside += static_cast<int64_t>(size);
            return Core::MemoryFile::Write(data, size);
        }

        void WriteObject(Core::Object* object) override
        {
            ++depth;
            Core::MemoryFile::WriteObject(object);
            --depth;
        }

        int64_t Outside() const { return outside; }

    private:
        int64_t outside = 0;
        int depth = 0;
    };

    // The bytes an object's own record takes, saved alone.
    inline int64_t OwnRecordBytes(Core::Object& object)
    {
        RecordBytes bytes;
        object.Save(bytes);
        return bytes.Outside();
    }

    // A value beyond the range of one field kept in a range (Walker::Ranged),
    // which the Filler writes in place of that field's own: the load must
    // refuse it. The fields are counted in the order a visit meets them.
    struct Tamper
    {
        int field = -1;   // none
        double value = 0.0;
    };

    inline Tamper& ActiveTamper()
    {
        static Tamper tamper;
        return tamper;
    }

    inline bool Tampering() { return ActiveTamper().field >= 0; }

    // Whether the Filler's first flag is set (0) or clear (1). A flag filled
    // with the value a fresh object already has would come back the same
    // even from a load that skips it: the round trip runs with each start.
    inline int& FirstFlagParity()
    {
        static int parity = 0;
        return parity;
    }

    // Walks a record's fields; Fill and List are its uses. A field reached
    // through a getter and a setter is read, visited and set back.
    //
    // What a visit may name, besides the plain fields (each written as it
    // lies in memory, a string as its length and bytes):
    //   Fixed    a value the record writes that keeps the value it was built
    //            with (a count, an index the load checks against what it
    //            indexes);
    //   Same     a value the load must give back that the record does not
    //            write itself (a class name, a name another record holds);
    //   Written  bytes a record writes whose value a load resolves anew (a
    //            file's name the load looks up): counted, not compared;
    //   Ranged   a value its setter keeps in a range, which the load checks:
    //            the table's range test writes it beyond each end;
    //   Nested   the visit of an object the record names by reference, whose
    //            own record its fields must account for;
    //   Part     a record written in place whose fields another row or test
    //            checks: its bytes are counted as they are;
    //   NotCopied the fields a copy (Clone) does not take from its source:
    //            links, ids and the lifecycle.
    template <class Derived>
    class Walker
    {
    public:
        void operator()(const std::string& name, Math::Vector2D& v)
        {
            Self()(name + ".x", v.x);
            Self()(name + ".y", v.y);
        }
        void operator()(const std::string& name, Math::Vector3D& v)
        {
            Self()(name + ".x", v.x);
            Self()(name + ".y", v.y);
            Self()(name + ".z", v.z);
        }
        void operator()(const std::string& name, Math::Color& c)
        {
            Self()(name + ".r", c.r);
            Self()(name + ".g", c.g);
            Self()(name + ".b", c.b);
            Self()(name + ".a", c.a);
        }
        void operator()(const std::string& name, Math::Matrix3x3& m)
        {
            float* elements[9] = {&m.m00, &m.m01, &m.m02, &m.m10, &m.m11, &m.m12, &m.m20, &m.m21, &m.m22};
            for (std::size_t i = 0; i < 9; ++i)
                Self()(Index(name, i), *elements[i]);
        }
        void operator()(const std::string& name, Math::Matrix4x4& m)
        {
            for (std::size_t i = 0; i < 16; ++i)
                Self()(Index(name, i), m.m[i]);
        }
        void operator()(const std::string& name, GUI::NRectangle& r)
        {
            Self()(name + ".left", r.left);
            Self()(name + ".bottom", r.bottom);
            Self()(name + ".width", r.width);
            Self()(name + ".height", r.height);
        }
        void operator()(const std::string& name, Collision2D::MarrowRect& r)
        {
            Self()(name + ".top", r.top);
            Self()(name + ".left", r.left);
            Self()(name + ".right", r.right);
            Self()(name + ".bottom", r.bottom);
        }
        template <class T, std::size_t N>
        void operator()(const std::string& name, T (&values)[N])
        {
            for (std::size_t i = 0; i < N; ++i)
                Self()(Index(name, i), values[i]);
        }
        // A list saved as its 32-bit count, then its elements.
        template <class T, class A>
        void operator()(const std::string& name, std::vector<T, A>& values)
        {
            Self().Fixed(name + ".size", static_cast<uint32_t>(values.size()));
            for (std::size_t i = 0; i < values.size(); ++i)
                Self()(Index(name, i), values[i]);
        }

        // A list saved as its elements alone (its length saved elsewhere).
        template <class T, class A>
        void Elements(const std::string& name, std::vector<T, A>& values)
        {
            for (std::size_t i = 0; i < values.size(); ++i)
                Self()(Index(name, i), values[i]);
        }

        template <class Get, class Set>
        void Via(const std::string& name, Get get, Set set)
        {
            auto value = get();
            Self()(name, value);
            set(value);
        }

        template <class T>
        void Same(const std::string&, const T&)
        {
        }

        void Written(const std::string&, int64_t) {}

        template <class Visit>
        void Nested(const std::string&, Core::Object*, Visit visit)
        {
            visit();
        }

        void Part(const std::string&, const std::function<void(Core::File&)>&) {}

        template <class Visit>
        void NotCopied(Visit visit)
        {
            const bool was = copied;
            copied = false;
            visit();
            copied = was;
        }

    protected:
        bool copied = true;

    private:
        Derived& Self() { return static_cast<Derived&>(*this); }
    };

    // Gives each number a value no other field of the record has (counting
    // from start) and each flag the opposite of the flag before, the first
    // as FirstFlagParity says.
    class Filler : public Walker<Filler>
    {
    public:
        using Walker<Filler>::operator();
        explicit Filler(int start = 1) : next(start), flags(FirstFlagParity()) {}

        void operator()(const std::string&, float& x) { x = static_cast<float>(next++) + 0.25f; }
        void operator()(const std::string&, double& x) { x = next++ + 0.25; }
        void operator()(const std::string&, int32_t& x) { x = next++; }
        void operator()(const std::string&, uint32_t& x) { x = static_cast<uint32_t>(next++); }
        void operator()(const std::string&, uint8_t& x) { x = static_cast<uint8_t>(next++ % 255 + 1); }
        void operator()(const std::string&, bool& x) { x = (flags++ % 2) == 0; }
        void operator()(const std::string&, Core::String& x) { x = ("text" + std::to_string(next++)).c_str(); }
        // A path of a resource, which a record keeps relative to the
        // resources folder when it lies below it (GUI::ToRecordedPath).
        void ResourcePath(const std::string&, Core::String& path)
        {
            path = GUI::FromRecordedPath(("text" + std::to_string(next++)).c_str());
        }
        template <class T>
        void Fixed(const std::string&, const T&)
        {
        }

        // The next number when it lies in the range, else the range's low
        // end; the tampered field gets the tamper's value.
        template <class T>
        void Ranged(const std::string&, T& x, T low, T high)
        {
            const T candidate = static_cast<T>(next++);
            x = candidate >= low && candidate <= high ? candidate : low;
            if (ranged++ == ActiveTamper().field)
                x = static_cast<T>(ActiveTamper().value);
        }

    private:
        int next;
        int flags;
        int ranged = 0;
    };

    struct Range
    {
        double low = 0.0;
        double high = 0.0;
        bool floating = false;
        double lowest = 0.0;   // of the field's type
        double highest = 0.0;
    };

    struct Field
    {
        std::string name;
        std::string value;
        bool distinct = false;  // a filled number, which no other field of its size may share
        std::size_t size = 0;
        int64_t width = 0;      // the bytes it takes in the record
        const void* record = nullptr;
        bool copied = true;
        bool ranged = false;
        Range range;
    };
    using Fields = std::vector<Field>;

    class Lister : public Walker<Lister>
    {
    public:
        using Walker<Lister>::operator();


        template <class T>
        std::enable_if_t<std::is_arithmetic_v<T>> operator()(const std::string& name, T& x)
        {
            Add(name, x, !std::is_same_v<T, bool>, sizeof(T));
        }
        void operator()(const std::string& name, Core::String& x) { AddText(name, x.data(), x.size(), 4 + x.size()); }
        void ResourcePath(const std::string& name, Core::String& path)
        {
            AddText(name, path.data(), path.size(), 4 + GUI::ToRecordedPath(path).size());
        }
        template <class T>
        void Fixed(const std::string& name, const T& x)
        {
            Add(name, x, false, sizeof(T));
        }
        void Fixed(const std::string& name, const std::string& x) { AddText(name, x.data(), x.size(), 4 + x.size()); }
        template <class T>
        void Same(const std::string& name, const T& x)
        {
            Add(name, x, false, 0);
        }
        void Same(const std::string& name, const std::string& x) { AddText(name, x.data(), x.size(), 0); }
        void Written(const std::string& name, int64_t bytes) { Push(name, "(written)", false, 0, bytes); }

        template <class T>
        void Ranged(const std::string& name, T& x, T low, T high)
        {
            Add(name, x, false, sizeof(T));
            Field& field = fields.back();
            field.ranged = true;
            field.range = {static_cast<double>(low), static_cast<double>(high), std::is_floating_point_v<T>,
                           static_cast<double>(std::numeric_limits<T>::lowest()),
                           static_cast<double>(std::numeric_limits<T>::max())};
        }

        // An object the record names by reference: its fields are counted
        // to its own record, whose bytes are measured by saving it alone.
        template <class Visit>
        void Nested(const std::string& name, Core::Object* object, Visit visit)
        {
            const void* outer = record;
            record = object;
            nested.push_back({name, object->GetClassName(), object, OwnRecordBytes(*object)});
            visit();
            record = outer;
        }

        struct NestedRecord
        {
            std::string name;
            std::string className;
            const void* object = nullptr;
            int64_t written = 0;
        };

        void Part(const std::string& name, const std::function<void(Core::File&)>& save)
        {
            RecordBytes bytes;
            save(bytes);
            Push(name, "(part)", false, 0, bytes.Outside());
        }

        Fields fields;
        std::vector<NestedRecord> nested;

    private:
        static std::string Quoted(const char* text, std::size_t size)
        {
            std::string quoted(1, '"');
            quoted.append(text, size);
            quoted.push_back('"');
            return quoted;
        }

        void AddText(const std::string& name, const char* text, std::size_t size, std::size_t width)
        {
            Push(name, Quoted(text, size), false, 0, static_cast<int64_t>(width));
        }

        template <class T>
        void Add(const std::string& name, T x, bool distinct, std::size_t width)
        {
            char text[64];
            if constexpr (std::is_floating_point_v<T>)
                std::snprintf(text, sizeof(text), "%.9g", static_cast<double>(x));
            else if constexpr (std::is_signed_v<T>)
                std::snprintf(text, sizeof(text), "%lld", static_cast<long long>(x));
            else
                std::snprintf(text, sizeof(text), "%llu", static_cast<unsigned long long>(x));
            Push(name, text, distinct, sizeof(T), static_cast<int64_t>(width));
        }

        void Push(const std::string& name, const std::string& value, bool distinct, std::size_t size, int64_t width)
        {
            Field field;
            field.name = name;
            field.value = value;
            field.distinct = distinct;
            field.size = size;
            field.width = width;
            field.record = record;
            field.copied = copied;
            fields.push_back(field);
        }

        const void* record = nullptr;   // the root's, until a Nested visit
    };

    // The bytes the listed fields of one record account for.
    inline int64_t ListedBytes(const Fields& fields, const void* record)
    {
        int64_t bytes = 0;
        for (const Field& field : fields)
        {
            if (field.record == record)
                bytes += field.width;
        }
        return bytes;
    }

    // The values beyond a range that a load must refuse: one past each end
    // the field's type can hold, and for a float also not-a-number.
    inline std::vector<double> BeyondRange(const Range& range)
    {
        const double step = 1.0;
        std::vector<double> values;
        if (range.low > range.lowest)
            values.push_back(range.low - step);
        if (range.high < range.highest)
            values.push_back(range.high + step);
        if (range.floating)
            values.push_back(std::nan(""));
        return values;
    }
}
