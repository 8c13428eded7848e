/*
 * Implements disk streams over C stdio, and on top of them the writes that replace one file or a
 * whole set. In both kinds of write, a DiskFile adopts the stream of a PAL::FileReplacement, the
 * caller's function fills it, and FinishWrite must succeed before Commit is tried. A set adds
 * steps around that: a record, the old files kept aside, the placements in order, then the
 * clean-up. Each step starts only when the one before it succeeded for every file, and a failed
 * placement undoes the earlier ones.
 */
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
        // Closing first allows reopening, and leaves the stream null, so an unknown mode ends in
        // the failure return below.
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

        // The size is found by seeking to the end and back. If that fails it stays 0, and
        // ReadCount then refuses any count but zero.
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
        // The stream is gone even when fclose fails, so the pointer is cleared either way and
        // never closed twice.
        const bool closed = std::fclose(stream) == 0;
        stream = nullptr;
        return closed;
    }

    bool DiskFile::FinishWrite()
    {
        // HasFailed is asked first because it also covers a null stream, which must not reach the
        // flush.
        const bool flushed = !HasFailed() && PAL::FlushFileToDisk(stream);
        // Close stands on the left so that it runs even when the flush failed.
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
            // Remembered here, so a caller may ignore the result of single writes and still learn
            // of the failure from FinishWrite.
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
        // Counts the bytes really read: with 10 bytes in the file and 8 consumed, a request for 4
        // gets 2, moves the position to 10 and fails.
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
        // A file that grew after opening can be read past fileSize; the comparison keeps the
        // unsigned subtraction from wrapping.
        return fileSize > position ? fileSize - position : 0;
    }

    bool WriteWholeDiskFile(const String& path, const std::function<void(File&)>& write)
    {
        PAL::FileReplacement replacement(path.c_str());
        {
            // The inner block ends the DiskFile before Commit. Its base destructor then makes any
            // calls still waiting from AtWriteEnd, so these run before the new file takes its
            // place.
            DiskFile file;
            if (!file.Adopt(replacement.OpenStream()))
                return false;
            write(file);
            if (file.IsWriteRefused() || !file.FinishWrite())
                return false;
        }
        return replacement.Commit();
    }

    namespace
    {
        using Replacements = std::vector<std::unique_ptr<PAL::FileReplacement>>;

        // Compares the identities of the folders, not the text of their paths. The list must not
        // be empty, since the first entry is the reference.
        bool InOneFolder(const Replacements& replacements)
        {
            PAL::FileIdentity first;
            if (!PAL::IdentifyName(replacements.front()->GetFolder(), ".", first))
                return false;
            for (const std::unique_ptr<PAL::FileReplacement>& replacement : replacements)
            {
                PAL::FileIdentity folder;
                if (!PAL::IdentifyName(replacement->GetFolder(), ".", folder) || folder != first)
                    return false;
            }
            return true;
        }

        bool DropKeptFiles(const Replacements& replacements)
        {
            bool dropped = true;
            // The call stands left of the &&, so one failure does not stop the remaining files
            // from being dropped.
            for (const std::unique_ptr<PAL::FileReplacement>& replacement : replacements)
                dropped = replacement->DropKeptFile() && dropped;
            return dropped;
        }

        // Puts the old files of the first `placed` back, the last first; the
        // record stays while one of them could not be, and so does its kept
        // file.
        void UndoPlacements(const std::vector<DiskFileWrite>& files, const Replacements& replacements,
                            std::size_t placed, PAL::PlacementRecord& record, SetWriteResult& result)
        {
            bool undone = true;
            // Counts down from placed - 1 to 0: with placed at 2, index 1 is undone, then index 0.
            for (std::size_t i = placed; i-- > 0;)
            {
                if (replacements[i]->PutOldFileBack())
                    continue;
                undone = false;
                if (const std::string kept = replacements[i]->GetKeptPath(); !kept.empty())
                    result.keptAside.push_back({files[i].path, String(kept.c_str())});
            }
            // Kept files are dropped only when every old file is back, and the record goes only
            // when every drop succeeded.
            if (undone && DropKeptFiles(replacements))
                record.Remove();
        }

        // Every file written whole into a temporary of its own, all in one
        // folder.
        bool WriteTemporaries(const std::vector<DiskFileWrite>& files, Replacements& replacements)
        {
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
            // An empty set is refused here, which lets the later steps use front() freely.
            return !replacements.empty() && InOneFolder(replacements);
        }

        // The set's record, then every old file kept aside; nothing of
        // either is left when false.
        bool RecordAndKeepOldFiles(const Replacements& replacements, const String& setName,
                                   PAL::PlacementRecord& record)
        {
            // All the plans are gathered before anything is kept, because the record must list
            // every entry first.
            std::vector<PAL::PlacementEntry> entries(replacements.size());
            for (std::size_t i = 0; i < replacements.size(); ++i)
            {
                if (!replacements[i]->PlanKeep(entries[i]))
                    return false;
            }
            if (!record.Write(replacements.front()->GetFolder(), setName.c_str(), entries))
                return false;
            for (const std::unique_ptr<PAL::FileReplacement>& replacement : replacements)
            {
                if (!replacement->KeepOldFile())
                {
                    if (DropKeptFiles(replacements))
                        record.Remove();
                    return false;
                }
            }
            return true;
        }
    }

    SetWriteResult WriteWholeDiskFiles(const std::vector<DiskFileWrite>& files, const String& setName)
    {
        SetWriteResult result;
        Replacements replacements;
        PAL::PlacementRecord record;
        // The record stands before any old file is kept aside, and every old
        // file is kept before the first new one takes its place.
        if (!WriteTemporaries(files, replacements) || !RecordAndKeepOldFiles(replacements, setName, record))
            return result;
        // Ends as the number of files in place, which is also the index of the first that failed:
        // if the second of three fails, placed is 1 and only index 0 is undone.
        std::size_t placed = 0;
        while (placed < replacements.size() && replacements[placed]->Commit())
            ++placed;
        if (placed < replacements.size())
        {
            UndoPlacements(files, replacements, placed, record, result);
            return result;
        }
        // The kept files go before the record that lists them.
        if (DropKeptFiles(replacements))
            record.Remove();
        // Set even if a kept file could not be dropped, since every new file is in place by now.
        result.written = true;
        return result;
    }
}
