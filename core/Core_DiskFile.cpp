#include "Core_File.h"

#include "PAL_FileSystem.h"

namespace Core
{
    DiskFile::DiskFile(const String& path, int mode)
    {
        Open(path, mode);
    }

    DiskFile::~DiskFile()
    {
        Close();
    }

    bool DiskFile::Open(const String& path, int mode)
    {
        Close();
        streamError = false;
        fileSize = 0;
        position = 0;
        if (mode == ReadMode)
            stream = PAL::OpenFile(path.c_str(), "rb");
        else if (mode == WriteMode)
            stream = PAL::OpenFile(path.c_str(), "wb");
        if (stream == nullptr)
            return false;

        if (mode == ReadMode && std::fseek(stream, 0, SEEK_END) == 0)
        {
            const long size = std::ftell(stream);
            fileSize = size > 0 ? static_cast<uint64_t>(size) : 0;
            std::fseek(stream, 0, SEEK_SET);
        }
        return true;
    }

    bool DiskFile::Close()
    {
        if (stream == nullptr)
            return true;
        const bool closed = std::fclose(stream) == 0;
        stream = nullptr;
        return closed;
    }

    bool DiskFile::FinishWrite()
    {
        const bool flushed = !HasFailed() && PAL::FlushFileToDisk(stream);
        return Close() && flushed;
    }

    bool DiskFile::HasFailed() const
    {
        return stream == nullptr || streamError || std::ferror(stream) != 0;
    }

    bool DiskFile::Write(const void* data, std::size_t size)
    {
        if (stream == nullptr)
            return false;
        if (size == 0)
            return true;
        if (std::fwrite(data, 1, size, stream) != size)
        {
            streamError = true;
            return false;
        }
        return true;
    }

    bool DiskFile::Read(void* data, std::size_t size)
    {
        if (stream == nullptr)
        {
            SetReadError();
            return false;
        }
        if (size == 0)
            return true;
        const std::size_t got = std::fread(data, 1, size, stream);
        position += got;
        if (got != size)
        {
            streamError = true;
            SetReadError();
            return false;
        }
        return true;
    }

    uint64_t DiskFile::GetRemaining()
    {
        return fileSize > position ? fileSize - position : 0;
    }

    namespace
    {
        // Removes the temporary file of a whole-file write on every way out
        // (a failure, an exception from the writer) but its move into place.
        class UnfinishedTemporary
        {
        public:
            explicit UnfinishedTemporary(const String& path) : path(path) {}
            ~UnfinishedTemporary()
            {
                if (!moved)
                    PAL::RemoveFile(path.c_str());
            }
            UnfinishedTemporary(const UnfinishedTemporary&) = delete;
            UnfinishedTemporary& operator=(const UnfinishedTemporary&) = delete;

            void MarkMoved() { moved = true; }

        private:
            const String& path;
            bool moved = false;
        };
    }

    bool WriteWholeDiskFile(const String& path, const std::function<void(File&)>& write)
    {
        const String temporary = PAL::TemporaryPathBeside(path);
        UnfinishedTemporary unfinished(temporary);
        {
            DiskFile file;
            if (!file.Open(temporary, DiskFile::WriteMode))
                return false;
            write(file);
            if (!file.FinishWrite())
                return false;
        }
        if (!PAL::ReplaceFile(temporary.c_str(), path.c_str()))
            return false;
        unfinished.MarkMoved();
        return true;
    }
}
