#pragma once

// The record of a set of files being put in place together
// (Core::WriteWholeDiskFiles). It is written in their folder, whole and on
// the disk, before the first of them takes its place, and removed once the
// set is settled: it names each file's new version, its old one and the name
// the old one is kept under meanwhile (".marrow.<random>.old", which no
// cleaning of temporaries removes). Its writer holds it locked (flock): a
// record nobody holds is a dead writer's or one whose old files could not be
// put back, and the next write into the folder or the game's start settles
// it (SettlePlacements). A set whose new files all took their places is
// finished: its kept old files are removed. Any other is undone: every kept
// old file is put back and every new file that had none before it is
// removed, and one line on the error stream says so. An old file that cannot
// be put back stays where it is kept, the line says where, and the record
// stays for the next try: a kept file is never removed while it holds the
// only copy of its old version.

#include "PAL_ReplacementFiles.h"

#include <string>
#include <vector>

namespace PAL
{
    // One file of a set.
    struct PlacementEntry
    {
        std::string destination;   // its name in the folder
        std::string keptName;      // where its old version is kept; empty when none stood there
        FileIdentity old;          // the old version, when one stood there
        FileIdentity placed;       // the new version
    };

    class PlacementRecord
    {
    public:
        PlacementRecord() = default;
        // Lets go of the record; one not removed stays for the next settling.
        ~PlacementRecord();
        PlacementRecord(const PlacementRecord&) = delete;
        PlacementRecord& operator=(const PlacementRecord&) = delete;

        // Writes the record of a set into the folder (a descriptor), whole,
        // on the disk and locked. `setName` is what the lines about the set
        // call it (`Recording "run"`). False when it cannot be written:
        // nothing of it is left then.
        bool Write(int folder, const std::string& setName, const std::vector<PlacementEntry>& entries);

        // Removes the record; true when none is left.
        bool Remove();

        // Its name in the folder; empty when none is written or it is removed.
        const std::string& GetName() const { return name; }

    private:
        int folder = -1;
        int file = -1;
        std::string name;
    };

    // Settles every record of the folder (a descriptor; its host path for
    // the lines) that nobody holds, as the opening note says. A record that
    // cannot be read is left as it is, with the files it may keep, and a
    // line says so.
    void SettlePlacements(int folder, const std::string& folderPath);
}
