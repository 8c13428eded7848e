/*
 * Keeps one table, guarded by a mutex, from a folder name to its path, and builds it on the first
 * request for any folder. Building the table also registers the removal as an exit handler, so a
 * process that never asks for a folder registers nothing until then. The table remembers the
 * process that built it; that pid goes into the paths and decides who may delete them.
 */
#include "ProcessFolders.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <system_error>

#include <unistd.h>

namespace TestSupport
{
    namespace
    {
        // Never destroyed: a static destructor that runs after the exit
        // handler may still ask for a folder.
        struct ProcessFolderTable
        {
            std::mutex mutex;
            pid_t owner = ::getpid();
            std::map<std::string, std::filesystem::path> byName;
        };

        ProcessFolderTable& FolderTable()
        {
            static ProcessFolderTable* const made = [] {
                auto* folders = new ProcessFolderTable();
                std::atexit(&RemoveProcessFolders);
                return folders;
            }();
            return *made;
        }
    }

    // The error_code overload keeps a TMPDIR that names no folder from throwing, so the fallback
    // can apply.
    std::filesystem::path TemporaryFolder()
    {
        std::error_code error;
        std::filesystem::path folder = std::filesystem::temp_directory_path(error);
        return error ? std::filesystem::path("/tmp") : folder;
    }

    std::filesystem::path ProcessFolder(const std::string& name)
    {
        ProcessFolderTable& made = FolderTable();
        std::lock_guard<std::mutex> lock(made.mutex);
        auto found = made.byName.find(name);
        if (found == made.byName.end())
        {
            const std::filesystem::path folder = TemporaryFolder() / (name + "_" + std::to_string(made.owner));
            found = made.byName.emplace(name, folder).first;
        }
        // Made again when a test removed it.
        std::error_code ignored;
        std::filesystem::create_directories(found->second, ignored);
        return found->second;
    }

    void RemoveProcessFolders()
    {
        ProcessFolderTable& made = FolderTable();
        std::lock_guard<std::mutex> lock(made.mutex);
        // A forked child inherits the table with the parent's pid in it, so this comparison fails
        // there and the folders stay.
        if (made.owner != ::getpid())
            return;
        for (const auto& [name, folder] : made.byName)
        {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
        // Forgotten once removed, so a second run finds nothing to delete.
        made.byName.clear();
    }
}
