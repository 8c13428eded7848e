#include "Core_File.h"

#include "PAL_FileReplacement.h"
#include "PAL_FileSystem.h"

#include <memory>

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
            stream = PAL::OpenRegularFileToRead(path.c_str());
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

    bool DiskFile::Adopt(std::FILE* writeStream)
    {
        Close();
        streamError = false;
        fileSize = 0;
        position = 0;
        stream = writeStream;
        return stream != nullptr;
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

    bool WriteWholeDiskFile(const String& path, const std::function<void(File&)>& write)
    {
        PAL::FileReplacement replacement(path.c_str());
        {
            DiskFile file;
            if (!file.Adopt(replacement.OpenStream()))
                return false;
            write(file);
            if (file.IsWriteRefused() || !file.FinishWrite())
                return false;
        }
        return replacement.Commit();
    }

    bool WriteWholeDiskFiles(const std::vector<DiskFileWrite>& files)
    {
        std::vector<std::unique_ptr<PAL::FileReplacement>> replacements;
        for (const DiskFileWrite& written : files)
        {
            replacements.push_back(std::make_unique<PAL::FileReplacement>(written.path.c_str()));
            DiskFile file;
            if (!file.Adopt(replacements.back()->OpenStream()))
                return false;
            written.write(file);
            if (file.IsWriteRefused() || !file.FinishWrite())
                return false;
        }
        // Every old file is kept aside before the first new one takes its
        // place, so that a placement that fails can be undone whole.
        for (const std::unique_ptr<PAL::FileReplacement>& replacement : replacements)
        {
            if (!replacement->KeepOldFile())
                return false;
        }
        for (std::size_t i = 0; i < replacements.size(); ++i)
        {
            if (!replacements[i]->Commit())
            {
                while (i-- > 0)
                    replacements[i]->PutOldFileBack();
                return false;
            }
        }
        // The kept old files go with the replacements.
        return true;
    }
}
