#pragma once

// Binary streams and the object stream. Values are written as they lie in
// memory on this little-endian machine, with no alignment or tags.
//
// Object reference format (WriteObject / ReadObject):
//   uint8   present flag: 1 an object follows, 0 null (nothing else follows)
//   string  the object's class name (uint32 length + bytes)
//   uint32  the object's id in this stream (1, 2, ... per File instance)
//   ...     the object's Save output, only the first time it is written
//
// The file owns every object its reads create until the whole read has
// finished (FinishRead, or the file's end): an object cannot die while its own
// Load runs, nor while a back-reference to it can still be read. Objects
// that nobody else holds by then are released with the read. Plain links
// (pointers that own nothing) are made when the read ends, and only between
// objects that outlive it (AtReadEnd); one whose end outlived the read alone,
// with a part missing, is reported (HasLostLinks).
//
// A record's Save runs nothing that may change what the writer walks: code
// a record has to run once it is written (a script's "Save" hook) is handed
// to AtWriteEnd and runs when the whole write has ended (EndWrite, or the
// file's end), in the order the records were written.
//
// Reads never run past the data. A short read, a length or count larger than
// the bytes that remain, an unknown class name or objects nested too deeply
// set the file's read error; from then on ReadObject answers null.

#include "Core_MemoryPool.h"
#include "Core_Object.h"
#include "Core_SmartPtr.h"
#include "Core_String.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Core
{
    class File
    {
    public:
        File();
        virtual ~File();
        File(const File&) = delete;
        File& operator=(const File&) = delete;

        // Raw bytes. False when not all size bytes could be transferred; a
        // failed read leaves the rest of the destination as it was.
        virtual bool Write(const void* data, std::size_t size) = 0;
        virtual bool Read(void* data, std::size_t size) = 0;

        virtual void WriteObject(Object* object);
        virtual Object* ReadObject();

        // Bytes left to read; lengths and counts read from the stream are
        // checked against it.
        virtual uint64_t GetRemaining() = 0;

        // Whole values, as they lie in memory.
        template <class T>
        bool WriteValue(const T& value)
        {
            static_assert(std::is_trivially_copyable_v<T>);
            return Write(&value, sizeof(T));
        }

        template <class T>
        bool ReadValue(T& value)
        {
            static_assert(std::is_trivially_copyable_v<T>);
            return Read(&value, sizeof(T));
        }

        // Sticky: set by a failed read or a bad length, count or class name.
        bool HasReadError() const noexcept { return readError; }
        void SetReadError() noexcept { readError = true; }

        // Sticky: set by a writer whose record its own load would refuse (a
        // link it cannot keep), and by WriteObject for an object whose class
        // the class registry cannot make. A whole-file write
        // (WriteWholeDiskFile) then leaves the old file as it was.
        bool IsWriteRefused() const noexcept { return writeRefused; }
        void RefuseWrite() noexcept { writeRefused = true; }

        // Code a record runs once the whole write has ended: call, made
        // then in the order given, with holder kept alive by a reference of
        // the file's until it has run (a holder nobody counts must outlive
        // the write itself).
        void AtWriteEnd(Object* holder, std::function<void()> call);

        // Ends the write: makes the calls AtWriteEnd was given, those given
        // while they run included. The destructor does it too; a writer
        // calls it earlier when the calls must run in a context it controls.
        void EndWrite();
        // Lets go of the calls AtWriteEnd was given without making them: a
        // trial write whose bytes are thrown away runs no record's code.
        void DropWriteEndCalls() noexcept { writeEndCalls.clear(); }

        // Deepest nesting of objects inside objects that ReadObject accepts.
        static constexpr int MaxObjectDepth = 256;

        // Which ends of a plain link lose a part when the other end does
        // not outlive the read. A one-sided link is known to its holder
        // alone (a viewport names its camera; the camera knows no viewport):
        // a holder that dies takes nothing from the target. A two-sided
        // link is known to both ends (a mount and its support each name the
        // other), so either end that outlives the read alone lacks a part.
        enum class LinkSides : uint8_t
        {
            One,
            Two,
        };

        // Registers a plain link (a pointer that owns nothing) of holder to
        // target, made by link when the whole read has finished, and only
        // when holder and target both outlive the read: when someone besides
        // the file still holds them once the file has let go of everything
        // it created. Links are made in the order they were registered.
        void AtReadEnd(Object* holder, Object* target, std::function<void()> link,
                       LinkSides sides = LinkSides::One);

        // Ends the read: releases the file's references to the objects it
        // created (those nobody else holds are destroyed), then makes the
        // links whose two ends survived. The destructor does it too; a
        // reader calls it earlier, once it has read all it will, when objects
        // must die in a context it controls, or when it needs the links.
        void FinishRead();

        // Whether an ended read left a link unmade because one end outlived
        // it while the other did not, and the surviving end came back
        // without a part the file gave it: the holder of any link (a
        // viewport without the camera it was saved with), or the target of
        // a two-sided one (an object without the support it rode on).
        bool HasLostLinks() const noexcept { return lostLinks; }

    private:
        std::unordered_map<const Object*, uint32_t> writtenIds;
        struct PendingLink
        {
            Object* holder;
            Object* target;
            std::function<void()> link;
            LinkSides sides;
        };

        struct WriteEndCall
        {
            SmartPtr<Object> keep;
            std::function<void()> call;
        };

        std::unordered_map<uint32_t, SmartPtr<Object>> readObjects;
        std::vector<PendingLink> pendingLinks;
        std::vector<WriteEndCall> writeEndCalls;
        uint32_t lastId = 0;
        int readDepth = 0;
        bool readError = false;
        bool writeRefused = false;
        bool lostLinks = false;
    };

    // A file on disk, binary. Mode 0 reads, mode 1 writes (created or
    // truncated); any other mode leaves it closed. Engine paths use
    // backslashes; they are mapped to the host's form when opened. A read
    // opens only a regular file, and never waits: a directory, a fifo or a
    // device at the path fails the open as a missing file does.
    class DiskFile : public File
    {
    public:
        static constexpr int ReadMode = 0;
        static constexpr int WriteMode = 1;

        DiskFile() = default;
        DiskFile(const String& path, int mode);
        ~DiskFile() override;
        DiskFile(const DiskFile&) = delete;
        DiskFile& operator=(const DiskFile&) = delete;

        bool Open(const String& path, int mode);
        // Writes through a stream opened elsewhere (a file the platform
        // layer created), which the file closes from then on. False, and
        // closed, for a null stream.
        bool Adopt(std::FILE* writeStream);
        // False when closing failed: for a written file, the bytes still
        // buffered could not be written. The file is closed either way.
        bool Close();
        // Ends a written file: the buffered bytes are written, the data is
        // flushed to the disk and the file is closed. False when any of
        // these or any earlier write failed; the file is closed either way.
        bool FinishWrite();
        bool IsOpen() const noexcept { return stream != nullptr; }

        // True when the file is not open or the stream has an error state.
        bool HasFailed() const;

        bool Write(const void* data, std::size_t size) override;
        bool Read(void* data, std::size_t size) override;
        uint64_t GetRemaining() override;

    private:
        std::FILE* stream = nullptr;
        uint64_t fileSize = 0;      // at opening, for reading
        uint64_t position = 0;
        bool streamError = false;
    };

    // Writes a disk file whole or not at all: `write` fills a temporary file
    // of its own in the folder of `path` (PAL::FileReplacement), which takes
    // the path's place only once every write, the flush to the disk and the
    // close have succeeded. When creating it, any of these or the move fails
    // (a full disk, a file too large, a device error, a missing or read-only
    // folder), or `write` refuses the file (File::RefuseWrite), the file at
    // `path` is byte for byte as it was, no temporary is left, and the answer
    // is false. Writers of one path, in one process or several, never share
    // a temporary: the last move wins, whole. Every file the engine writes
    // over goes through here.
    bool WriteWholeDiskFile(const String& path, const std::function<void(File&)>& write);

    // Writes disk files that belong together, all or none, each as
    // WriteWholeDiskFile does; they must lie in one folder. Every file is
    // written whole into its temporary first; then the set's record
    // (PAL::PlacementRecord) is written beside them, naming each new file,
    // each old one and where the old one is to be kept; then every old file
    // is kept aside (PAL::FileReplacement::KeepOldFile), and only then do
    // the new ones take their paths' places, in order. When a write fails or
    // is refused, or an old file cannot be kept (one that is not a regular
    // file), every file is as it was. When one cannot take its place, those
    // placed before it are undone: the old file put back, or, where there
    // was none, the new one removed. The kept old files and the record are
    // removed once the set is placed or undone. Should the undoing fail, or
    // the process die between the first placement and the end, the record
    // and the kept files stay: the next write into the folder, or the game's
    // start (PAL::SettleUnfinishedWrites), undoes the set whose new files are
    // not all in place, and finishes one whose files are; a kept file is
    // never removed while it holds the only copy of an old file.
    struct DiskFileWrite
    {
        String path;
        std::function<void(File&)> write;
    };

    // An old file a failed set write could not put back: it stays at
    // `keptAt` (a host path) until the folder is settled.
    struct KeptOldFile
    {
        String path;
        String keptAt;
    };

    struct SetWriteResult
    {
        bool written = false;
        // Empty unless an old file could not be put back.
        std::vector<KeptOldFile> keptAside;
    };

    // `setName` is what the lines of a later settling call the set
    // (`Recording "run"`).
    SetWriteResult WriteWholeDiskFiles(const std::vector<DiskFileWrite>& files, const String& setName);

    // The bytes of a memory stream and its read position.
    class MemoryBuffer
    {
    public:
        using Bytes = std::vector<uint8_t, PoolAllocator<uint8_t>>;

        std::size_t GetSize() const noexcept { return bytes.size(); }
        uint8_t* GetData() noexcept { return bytes.data(); }
        const uint8_t* GetData() const noexcept { return bytes.data(); }
        uint32_t GetReadPosition() const noexcept { return readPosition; }

    protected:
        uint32_t readPosition = 0;
        Bytes bytes;
    };

    // A stream over a growable byte buffer (network messages). Writes append
    // at the end wherever the read position stands; reads continue from the
    // read position. A read of more bytes than remain transfers nothing.
    class MemoryFile : public File, public MemoryBuffer
    {
    public:
        MemoryFile() = default;
        MemoryFile(const void* data, std::size_t size);

        bool Write(const void* data, std::size_t size) override;
        bool Read(void* data, std::size_t size) override;
        uint64_t GetRemaining() override;
    };

    // Stream helpers; each returns the file for chaining.
    File& WriteObjectPointer(File& file, Object* object);

    namespace Detail
    {
        // The object read, as a T; null when it is not one (the file's read
        // error is set; the object stays with the file, which may name it
        // again, and dies with the read when nobody else takes it).
        template <class T>
        T* ReadObjectAs(File& file)
        {
            Object* object = file.ReadObject();
            if (object == nullptr)
                return nullptr;
            if constexpr (std::is_same_v<T, Object>)
                return object;
            else
            {
                T* typed = dynamic_cast<T*>(object);
                if (typed == nullptr)
                    file.SetReadError();
                return typed;
            }
        }
    }

    // The object is read into a plain pointer, which owns nothing: it stays
    // with the file until the read ends, and dies then unless someone holds
    // it. For a link that outlives the read, use ReadLink.
    template <class T>
    File& ReadObjectPointer(File& file, T*& object)
    {
        object = Detail::ReadObjectAs<T>(file);
        return file;
    }

    // One plain link of holder, read now; null until the read ends, then the
    // target when both outlive the read (see File::AtReadEnd). The holder
    // and the link's storage must live until the read ends.
    template <class T>
    File& ReadLink(File& file, Object* holder, T*& link)
    {
        link = nullptr;
        if (T* target = Detail::ReadObjectAs<T>(file))
            file.AtReadEnd(holder, target, [&link, target] { link = target; });
        return file;
    }

    // A list of count plain links, read now; empty until the read ends,
    // then the targets that outlive it, in order.
    template <class T, class Allocator>
    File& ReadLinks(File& file, Object* holder, uint32_t count, std::vector<T*, Allocator>& links)
    {
        links.clear();
        for (uint32_t i = 0; i < count && !file.HasReadError(); ++i)
        {
            if (T* target = Detail::ReadObjectAs<T>(file))
                file.AtReadEnd(holder, target, [&links, target] { links.push_back(target); });
        }
        return file;
    }

    // The old target is released.
    template <class T>
    File& ReadSmartPointer(File& file, SmartPtr<T>& pointer)
    {
        pointer = Detail::ReadObjectAs<T>(file);
        return file;
    }

    // A uint32 count of items that each take at least bytesPerItem bytes.
    // False, with the file's read error set and count untouched, when the
    // read fails or the items could not fit in what is left of the stream.
    inline bool ReadCount(File& file, uint32_t& count, uint64_t bytesPerItem = 1)
    {
        uint32_t value = 0;
        if (!file.ReadValue(value) || static_cast<uint64_t>(value) * bytesPerItem > file.GetRemaining())
        {
            file.SetReadError();
            return false;
        }
        count = value;
        return true;
    }

    // An int32 count, then one object reference per element. A negative count
    // or one larger than the bytes that remain fails the read and leaves the
    // vector as it was.
    template <class T, class Allocator>
    File& ReadObjectVector(File& file, std::vector<SmartPtr<T>, Allocator>& vector)
    {
        int32_t count = 0;
        if (!file.ReadValue(count))
            return file;
        if (count < 0 || static_cast<uint64_t>(count) > file.GetRemaining())
        {
            file.SetReadError();
            return file;
        }
        vector.resize(static_cast<std::size_t>(count));
        for (SmartPtr<T>& element : vector)
            element = Detail::ReadObjectAs<T>(file);
        return file;
    }

    // The matching writer: the count as int32, then one reference each.
    template <class T, class Allocator>
    File& WriteObjectVector(File& file, const std::vector<SmartPtr<T>, Allocator>& vector)
    {
        file.WriteValue(static_cast<int32_t>(vector.size()));
        for (const SmartPtr<T>& element : vector)
            file.WriteObject(element.Get());
        return file;
    }
}
