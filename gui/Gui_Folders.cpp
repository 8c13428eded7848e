/*
 * Builds resource paths purely by joining strings. The folder getters start from
 * ResourcesSubfolder, and the path getters append names to those folders. The two record functions
 * mirror each other: one strips the resources prefix, the other puts it back.
 */
#include "Gui_Folders.h"

#include "PAL_FileSystem.h"

namespace GUI
{
    namespace
    {
        Core::String ResourcesSubfolder(const char* name)
        {
            return Core::String(PAL::GetExecutableDirectory()) + "\\" + GetResourcesFolderName() + "\\" + name;
        }
    }

    const char* GetResourcesFolderName() { return "Resources"; }

    Core::String ToRecordedPath(const Core::String& path)
    {
        // The empty name leaves a trailing backslash, so a sibling folder such as "ResourcesOld"
        // does not match the prefix.
        const Core::String folder = ResourcesSubfolder("");
        if (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0)
            return path.substr(folder.size());
        return path;
    }

    Core::String FromRecordedPath(const Core::String& recorded)
    {
        // A colon at any place counts as a drive: "C:\a.png" stands as it is, while
        // "Cursors\Arrow.png" gets the prefix. The empty test guards the read of recorded[0].
        const bool absolute = !recorded.empty() && (recorded[0] == '\\' || recorded.find(':') != Core::String::npos);
        if (recorded.empty() || absolute)
            return recorded;
        return ResourcesSubfolder("") + recorded;
    }

    Core::String GetSkinsFolder() { return ResourcesSubfolder("Skins"); }

    Core::String GetOverlaysFolder() { return GetSkinsFolder() + "\\Overlays"; }

    Core::String GetFontsFolder() { return ResourcesSubfolder("Fonts"); }

    Core::String GetCursorsFolder() { return ResourcesSubfolder("Cursors"); }

    Core::String GetSkinPath(const Core::String& name) { return GetSkinsFolder() + "\\" + name + "\\" + name; }

    Core::String GetFontPath(const Core::String& name) { return GetFontsFolder() + "\\" + name + "\\" + name; }

    Core::String GetSkinFilePath(const Core::String& name) { return GetSkinsFolder() + "\\" + name; }

    Core::String GetOverlayPath(const Core::String& name) { return GetOverlaysFolder() + "\\" + name; }

    Core::String GetCursorPath(const Core::String& name) { return GetCursorsFolder() + "\\" + name; }
}
