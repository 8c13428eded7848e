/*
 * Keeps a record on disk of files being replaced together, so that a replacement that was
 * interrupted can be completed or undone later. PlacementRecord::Write stores the names and
 * identities in a file that stays open and locked while the object lives, which marks its writer
 * as alive; Remove takes the record away. SettlePlacements goes through the records of a folder
 * whose lock is free: when every new file stands in its place the kept old files are removed,
 * otherwise the old files are put back. The record itself goes last in both cases, so a settling
 * that is cut short can be repeated.
 */
#include "PAL_PlacementRecord.h"

#include "PAL_FileFaults.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// The record's bytes: the tag "MGPUT001", the set's name, the number of
// files, then for each its name, the kept name (empty for none), the old
// version's device and inode and the new one's; last a checksum (FNV-1a,
// 64 bits) of all before it. Numbers are little-endian, a text is its
// length (32 bits) and its bytes. A record is read whole and only when every
// part is in range and the checksum holds.

namespace PAL
{
    namespace
    {
        constexpr char RecordTag[8] = {'M', 'G', 'P', 'U', 'T', '0', '0', '1'};
        // Ample for the limits below: tag, set name, count and checksum take at most 1048 bytes
        // and each of the 64 entries at most 550, together 36248.
        constexpr std::size_t MostRecordBytes = std::size_t{1} << 16;
        constexpr std::size_t MostSetNameBytes = 1024;
        constexpr std::size_t MostFileNameBytes = 255;
        constexpr uint64_t MostPlacementEntries = 64;
        constexpr int MostRecordNameAttempts = 64;

        // The casts to unsigned char matter: a negative char would be sign-extended and change the
        // upper bits of the hash, so the same bytes could give different sums on different
        // platforms.
        uint64_t RecordChecksum(const char* bytes, std::size_t size)
        {
            uint64_t hash = 0xCBF29CE484222325ull;
            for (std::size_t i = 0; i < size; ++i)
            {
                hash ^= static_cast<unsigned char>(bytes[i]);
                hash *= 0x100000001B3ull;
            }
            return hash;
        }

        // Writes the lowest byte first whatever the machine's own order: 258 in 4 bytes becomes 2,
        // 1, 0, 0. RecordReader::Number is its counterpart, and both sides must use the same size
        // for a field.
        void PutRecordNumber(std::string& bytes, uint64_t value, std::size_t size)
        {
            for (std::size_t i = 0; i < size; ++i)
                bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
        }

        void PutRecordText(std::string& bytes, const std::string& text)
        {
            PutRecordNumber(bytes, text.size(), 4);
            bytes += text;
        }

        void PutIdentity(std::string& bytes, const FileIdentity& identity)
        {
            PutRecordNumber(bytes, identity.device, 8);
            PutRecordNumber(bytes, identity.inode, 8);
        }

        std::string EncodeRecord(const std::string& setName, const std::vector<PlacementEntry>& entries)
        {
            std::string bytes(RecordTag, sizeof(RecordTag));
            // Cut to the longest name DecodeRecord accepts, since a longer one would make the
            // whole record unreadable. The name is only used in messages, so losing its end does
            // no harm to the settling.
            PutRecordText(bytes, setName.substr(0, MostSetNameBytes));
            PutRecordNumber(bytes, entries.size(), 4);
            for (const PlacementEntry& entry : entries)
            {
                PutRecordText(bytes, entry.destination);
                PutRecordText(bytes, entry.keptName);
                PutIdentity(bytes, entry.old);
                PutIdentity(bytes, entry.placed);
            }
            // The sum is worked out before its own bytes are appended, so it covers everything in
            // front of it.
            PutRecordNumber(bytes, RecordChecksum(bytes.data(), bytes.size()), 8);
            return bytes;
        }

        // Reads a record's parts in order; every read fails past the end.
        class RecordReader
        {
        public:
            explicit RecordReader(const std::string& bytes) : bytes(bytes) {}

            bool Number(uint64_t& value, std::size_t size)
            {
                // The position never passes the end, so this subtraction cannot wrap; comparing at
                // + size instead would invite overflow.
                if (bytes.size() - at < size)
                    return false;
                value = 0;
                for (std::size_t i = 0; i < size; ++i)
                    value |= static_cast<uint64_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
                at += size;
                return true;
            }

            // The length is checked against the limit and against the bytes left before anything
            // is copied, so a damaged length cannot cause a large allocation. On failure the
            // position may already be past the length, so a reader is not to be used further.
            bool Text(std::string& text, std::size_t most)
            {
                uint64_t length = 0;
                if (!Number(length, 4) || length > most || bytes.size() - at < length)
                    return false;
                text.assign(bytes, at, static_cast<std::size_t>(length));
                at += static_cast<std::size_t>(length);
                return true;
            }

            bool Identity(FileIdentity& identity)
            {
                return Number(identity.device, 8) && Number(identity.inode, 8);
            }

            std::size_t Position() const { return at; }

        private:
            const std::string& bytes;
            std::size_t at = 0;
        };

        // A name of a file of the folder itself that is none of a
        // replacement's own.
        bool IsPlainFolderName(const std::string& name)
        {
            // Without a slash the name cannot lead out of the folder, and without a null byte
            // c_str() passes the whole name to the system calls.
            return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
                   name.find('\0') == std::string::npos && !IsTemporaryFileName(name.c_str());
        }

        // The checks run in the order of the stored fields and stop at the first failure. An empty
        // kept name is valid: it means there was no earlier file to keep.
        bool ReadEntry(RecordReader& reader, PlacementEntry& entry)
        {
            return reader.Text(entry.destination, MostFileNameBytes) && IsPlainFolderName(entry.destination) &&
                   reader.Text(entry.keptName, MostFileNameBytes) &&
                   (entry.keptName.empty() || HasReplacementForm(entry.keptName.c_str(), ReplacementFile::KeptOld)) &&
                   reader.Identity(entry.old) && reader.Identity(entry.placed);
        }

        struct SetRecord
        {
            std::string setName;
            std::vector<PlacementEntry> entries;
        };

        // On failure the record may be partly filled, so its contents count only when this returns
        // true.
        bool DecodeRecord(const std::string& bytes, SetRecord& record)
        {
            // The smallest size allowed is the tag plus the checksum, 16 bytes, which also keeps
            // the subtraction below from wrapping.
            if (bytes.size() < sizeof(RecordTag) + 8 || std::memcmp(bytes.data(), RecordTag, sizeof(RecordTag)) != 0)
                return false;
            const std::size_t checked = bytes.size() - 8;
            RecordReader reader(bytes);
            uint64_t skipped = 0;
            uint64_t count = 0;
            // The tag, already compared, is stepped over as an 8-byte number. The count is limited
            // before the resize, so a damaged one cannot ask for a huge vector.
            if (!reader.Number(skipped, sizeof(RecordTag)) || !reader.Text(record.setName, MostSetNameBytes) ||
                !reader.Number(count, 4) || count == 0 || count > MostPlacementEntries)
                return false;
            record.entries.resize(static_cast<std::size_t>(count));
            for (PlacementEntry& entry : record.entries)
            {
                if (!ReadEntry(reader, entry))
                    return false;
            }
            uint64_t checksum = 0;
            // The reader may run on into the checksum's bytes, as its bound is the whole file.
            // Requiring it to stop exactly at the checksum rejects both an entry that reaches into
            // it and spare bytes before it.
            return reader.Position() == checked && reader.Number(checksum, 8) &&
                   checksum == RecordChecksum(bytes.data(), checked);
        }

        bool WriteRecordBytes(int file, const std::string& bytes)
        {
            // A write may take only part of the bytes, so the rest is sent again from where it
            // stopped. An interrupted call is repeated; a call that writes nothing counts as a
            // failure, or the loop might never end.
            for (std::size_t sent = 0; sent < bytes.size();)
            {
                const ssize_t put = write(file, bytes.data() + sent, bytes.size() - sent);
                if (put < 0 && errno == EINTR)
                    continue;
                if (put <= 0)
                    return false;
                sent += static_cast<std::size_t>(put);
            }
            return true;
        }

        // The whole file, when it is no larger than a record can be.
        bool ReadRecordBytes(int file, std::string& bytes)
        {
            char buffer[4096];
            // The end of the file has to be seen while the size is within the limit: a file of
            // exactly 65536 bytes gets one more read and passes, one of 65537 leaves the loop and
            // fails.
            while (bytes.size() <= MostRecordBytes)
            {
                const ssize_t got = read(file, buffer, sizeof(buffer));
                if (got == 0)
                    return true;
                if (got < 0 && errno == EINTR)
                    continue;
                if (got < 0)
                    return false;
                bytes.append(buffer, static_cast<std::size_t>(got));
            }
            return false;
        }

        // Moves the written record to a record's name no other file has.
        bool PlaceRecordFile(int folder, const std::string& from, std::string& placed)
        {
            if (IsFileCallFailed(FileCall::Rename))
                return false;
            for (int attempt = 0; attempt < MostRecordNameAttempts; ++attempt)
            {
                const std::string to = MakeReplacementName(ReplacementFile::Record);
                if (renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0)
                {
                    placed = to;
                    return true;
                }
                // The name was taken in the meantime, so the next attempt makes another one.
                if (errno == EEXIST)
                    continue;
                if (errno != EINVAL && errno != ENOSYS)
                    return false;
                // A file system without exclusive renames: a free name is taken.
                FileIdentity taken;
                if (IdentifyName(folder, to, taken))
                    continue;
                if (renameat(folder, from.c_str(), folder, to.c_str()) != 0)
                    return false;
                placed = to;
                return true;
            }
            return false;
        }

        bool RemoveFolderName(int folder, const std::string& name)
        {
            if (IsFileCallFailed(FileCall::Remove))
                return false;
            // A name already gone counts as removed, so a settling that was cut short after some
            // removals can run again to its end.
            return unlinkat(folder, name.c_str(), 0) == 0 || errno == ENOENT;
        }

        // A text of a record as a line may show it: no control characters.
        std::string Printable(const std::string& text)
        {
            std::string shown = text;
            for (char& c : shown)
            {
                // Bytes from 0x80 up are left alone, so names in UTF-8 stay readable; a line break
                // becomes a question mark and the message stays on one line.
                const unsigned char byte = static_cast<unsigned char>(c);
                if (byte < 0x20 || byte == 0x7F)
                    c = '?';
            }
            return shown;
        }

        // Compares identities, not just names: an old file still at its name, or another put there
        // later, means the set is not whole.
        bool IsWhollyPlaced(int folder, const SetRecord& record)
        {
            for (const PlacementEntry& entry : record.entries)
            {
                FileIdentity standing;
                if (!IdentifyName(folder, entry.destination, standing) || standing != entry.placed)
                    return false;
            }
            return true;
        }

        // The new set is whole: its kept old files go, then the record.
        void FinishRecord(int folder, const std::string& recordName, const SetRecord& record)
        {
            bool clean = true;
            for (const PlacementEntry& entry : record.entries)
            {
                if (!entry.keptName.empty() && !RemoveFolderName(folder, entry.keptName))
                    clean = false;
            }
            // While a kept file remains, the record stays as well, since it is what tells a later
            // settling to remove that file.
            if (clean && RemoveFolderName(folder, recordName))
                FlushFolder(folder);
        }

        // What undoing a set could not do, for its line; and whether a kept
        // file not needed any more stays (the record must then stay too).
        struct UndoLeft
        {
            std::vector<std::string> notes;
            bool spareKept = false;
        };

        // Decides by what stands at the destination now. Say the old file has inode 10 and the new
        // one 11: with 11 or nothing there, the kept file is moved back; with 10 there, the kept
        // file is a spare and is removed; with 12 there, neither is touched and a note is left.
        void UndoEntry(int folder, const std::string& folderPath, const PlacementEntry& entry, UndoLeft& left)
        {
            const std::string path = Printable(folderPath + "/" + entry.destination);
            FileIdentity standing;
            const bool stands = IdentifyName(folder, entry.destination, standing);
            const bool newStands = stands && standing == entry.placed;
            // There was no earlier version, so undoing means removing the new file, and only if it
            // is the very one recorded.
            if (entry.keptName.empty())
            {
                if (newStands && !RemoveFolderName(folder, entry.destination))
                    left.notes.push_back("the new \"" + path + "\" could not be removed");
                return;
            }
            const std::string keptPath = folderPath + "/" + entry.keptName;
            FileIdentity kept;
            if (!IdentifyName(folder, entry.keptName, kept))
            {
                // Put back already, or never kept: only a new file in its
                // place means the old one is gone.
                if (newStands)
                    left.notes.push_back("the earlier \"" + path + "\" is not at \"" + keptPath + "\"");
                return;
            }
            if (!stands || newStands)
            {
                // Renaming replaces a new file standing there in one step, so the destination is
                // never without a file in between.
                if (IsFileCallFailed(FileCall::Rename) ||
                    renameat(folder, entry.keptName.c_str(), folder, entry.destination.c_str()) != 0)
                    left.notes.push_back("the earlier \"" + path + "\" is kept at \"" + keptPath + "\"");
                return;
            }
            // The old file still stands: what was kept is a spare.
            if (standing == entry.old || standing == kept)
            {
                if (!RemoveFolderName(folder, entry.keptName))
                    left.spareKept = true;
                return;
            }
            // Another file took the place since: the old one stays kept.
            left.notes.push_back("the earlier \"" + path + "\" is kept at \"" + keptPath + "\"");
        }

        std::string JoinNotes(const std::vector<std::string>& notes)
        {
            std::string joined;
            // Two notes "a" and "b" become "a; b"; an empty list gives an empty text.
            for (const std::string& note : notes)
                joined += (joined.empty() ? "" : "; ") + note;
            return joined;
        }

        void UndoRecord(int folder, const std::string& folderPath, const std::string& recordName,
                        const SetRecord& record)
        {
            UndoLeft left;
            // Entries are undone in the reverse of their recorded order, each on its own: a
            // failure adds a note and the remaining ones are still tried.
            for (auto entry = record.entries.rbegin(); entry != record.entries.rend(); ++entry)
                UndoEntry(folder, folderPath, *entry, left);
            // The names put back are flushed before the record is removed, so that a crash between
            // the two does not lose the record while the restored names are not yet on the disk.
            FlushFolder(folder);
            const std::string setName = Printable(record.setName);
            if (!left.notes.empty())
            {
                std::fprintf(stderr,
                             "%s: its last write did not finish, and not all its files could be put back as they "
                             "were: %s (the next start or write into \"%s\" tries again).\n",
                             setName.c_str(), JoinNotes(left.notes).c_str(), folderPath.c_str());
                // Returning here leaves the record in the folder, which is what lets the next
                // settling try again.
                return;
            }
            // A spare that could not be removed is no loss for the user, so the message below is
            // still printed, but the record stays to have it removed later.
            if (!left.spareKept && RemoveFolderName(folder, recordName))
                FlushFolder(folder);
            std::fprintf(stderr, "%s: its last write did not finish; its files are back as they were before it.\n",
                         setName.c_str());
        }

        // A record opened from the folder, locked when nobody holds it and
        // it still stands at its name.
        bool TakeAbandonedRecord(int folder, const std::string& name, int file)
        {
            struct stat info;
            FileIdentity named;
            // The lock is tried without waiting, because a live writer holds it for as long as its
            // record object exists. The name is checked after locking: another settler may have
            // removed the record between the opening and the lock, and then there is nothing left
            // to settle.
            return fstat(file, &info) == 0 && S_ISREG(info.st_mode) && flock(file, LOCK_EX | LOCK_NB) == 0 &&
                   IdentifyName(folder, name, named) &&
                   named == FileIdentity{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
        }

        void SettleRecord(int folder, const std::string& folderPath, const std::string& name)
        {
            // The name comes from a listing and may be anything by now: a symbolic link is
            // refused, and a pipe does not block the opening. Whether it is a regular file is
            // checked on the opened descriptor.
            const int file = openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            if (file < 0)
                return;
            if (TakeAbandonedRecord(folder, name, file))
            {
                std::string bytes;
                SetRecord record;
                // An unreadable record gives no reliable names to act on, so no file is touched.
                if (!ReadRecordBytes(file, bytes) || !DecodeRecord(bytes, record))
                    std::fprintf(stderr,
                                 "The record of files placed together \"%s/%s\" cannot be read: it is left as it is, "
                                 "and so are the old files kept beside it.\n",
                                 folderPath.c_str(), name.c_str());
                else if (IsWhollyPlaced(folder, record))
                    FinishRecord(folder, name, record);
                else
                    UndoRecord(folder, folderPath, name, record);
            }
            // Removed, if at all, while still locked.
            close(file);
        }

        // Settlers of one folder, in any process, take turns (a lock of the
        // folder itself): a record another is undoing is not skipped as a
        // live writer's, and what a settling leaves is settled when it
        // returns. A settler that keeps its turn past the limit (stopped)
        // is not waited for.
        class SettlersTurn
        {
        public:
            explicit SettlersTurn(int folder) : folder(folder)
            {
                // About two seconds in all: up to 2000 tries with a millisecond's sleep after
                // each. When the turn is not gained, held stays false and the settling goes ahead
                // without it.
                for (int waited = 0; waited < MostTurnWaitMs; ++waited)
                {
                    if (flock(folder, LOCK_EX | LOCK_NB) == 0)
                    {
                        held = true;
                        return;
                    }
                    if (errno != EWOULDBLOCK && errno != EINTR)
                        return;
                    usleep(1000);
                }
            }
            ~SettlersTurn()
            {
                // Unlocked explicitly, since the descriptor belongs to the caller and stays open.
                // Without a turn of its own there is nothing to release.
                if (held)
                    flock(folder, LOCK_UN);
            }
            SettlersTurn(const SettlersTurn&) = delete;
            SettlersTurn& operator=(const SettlersTurn&) = delete;

        private:
            static constexpr int MostTurnWaitMs = 2000;
            int folder;
            bool held = false;
        };

        // The names are gathered before any record is settled, because settling removes and
        // renames entries of the folder being listed. A folder that cannot be listed gives an
        // empty list.
        std::vector<std::string> RecordNamesIn(int folder)
        {
            std::vector<std::string> names;
            // Opening the folder anew gives the listing its own read position and a descriptor
            // that closedir can close, leaving the caller's untouched.
            const int listed = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (listed < 0)
                return names;
            DIR* listing = fdopendir(listed);
            if (listing == nullptr)
            {
                // fdopendir takes over the descriptor only when it succeeds.
                close(listed);
                return names;
            }
            while (const dirent* entry = readdir(listing))
            {
                if (HasReplacementForm(entry->d_name, ReplacementFile::Record))
                    names.emplace_back(entry->d_name);
            }
            closedir(listing);
            return names;
        }
    }

    // Closing the file releases its lock, so a record not removed by then counts as abandoned and
    // the next settling takes it up.
    PlacementRecord::~PlacementRecord()
    {
        if (file >= 0)
            close(file);
        if (folder >= 0)
            close(folder);
    }

    bool PlacementRecord::Write(int folderDescriptor, const std::string& setName,
                                const std::vector<PlacementEntry>& entries)
    {
        // One object holds one record at a time. The limits on the entries match those of
        // DecodeRecord, which would refuse an empty or larger set.
        if (file >= 0 || entries.empty() || entries.size() > MostPlacementEntries)
            return false;
        // A duplicate of its own, so Remove still has the folder after the caller closes its
        // descriptor.
        folder = fcntl(folderDescriptor, F_DUPFD_CLOEXEC, 0);
        if (folder < 0)
            return false;
        std::string temporaryName;
        // Only a result of -1 leads to another name; a different negative value ends the loop at
        // once and is turned into -1 below.
        for (int attempt = 0; attempt < MostRecordNameAttempts && file == -1; ++attempt)
        {
            temporaryName = MakeReplacementName(ReplacementFile::Temporary);
            file = CreateLockedTemporary(folder, temporaryName);
        }
        if (file < 0)
        {
            file = -1;
            return false;
        }
        // Whole and on the disk under a temporary's name first: a record
        // that stands is always whole.
        if (!WriteRecordBytes(file, EncodeRecord(setName, entries)) || IsFileCallFailed(FileCall::Flush) ||
            fsync(file) != 0 || !PlaceRecordFile(folder, temporaryName, name))
        {
            // When any step fails the bytes are still at the temporary name, since a failed
            // PlaceRecordFile has not moved them, so removing that name is the whole cleanup. The
            // lock is held until after it.
            unlinkat(folder, temporaryName.c_str(), 0);
            close(file);
            file = -1;
            return false;
        }
        FlushFolder(folder);
        return true;
    }

    // True when there is no record left, including when none was written. The name is cleared only
    // after the removal, so a failed call can be repeated. The file stays open until the object is
    // destroyed.
    bool PlacementRecord::Remove()
    {
        if (name.empty())
            return true;
        if (!RemoveFolderName(folder, name))
            return false;
        name.clear();
        FlushFolder(folder);
        return true;
    }

    void SettlePlacements(int folder, const std::string& folderPath)
    {
        // Held to the end of the function, so the listing too happens within the turn and does not
        // show records another settler is about to remove.
        SettlersTurn turn(folder);
        for (const std::string& name : RecordNamesIn(folder))
            SettleRecord(folder, folderPath, name);
    }
}
