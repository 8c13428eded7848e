#pragma once

// Where the toolkit's resources lie: below the executable's folder, in
// "Resources". Paths are engine paths (backslashes, no trailing backslash)
// and are built anew at every call.

#include "Core_String.h"

namespace GUI
{
    const char* GetResourcesFolderName();
    Core::String GetSkinsFolder();
    Core::String GetOverlaysFolder();
    Core::String GetFontsFolder();
    Core::String GetCursorsFolder();

    // Whether a skin's or a font's name stays in its folder.
    using Core::IsNameInFolder;
    // A skin's or a font's path without extension: folder\name\name.
    Core::String GetSkinPath(const Core::String& name);
    Core::String GetFontPath(const Core::String& name);
    // A file lying directly in the skins, overlays or cursors folder.
    Core::String GetSkinFilePath(const Core::String& name);
    Core::String GetOverlayPath(const Core::String& name);
    Core::String GetCursorPath(const Core::String& name);

    // A resource path as a record keeps it: a path below the resources
    // folder relative to that folder ("Cursors\Arrow.png"), so that a
    // record does not depend on where the program lies; any other path as
    // it stands.
    Core::String ToRecordedPath(const Core::String& path);
    // The path a record's entry names: a relative one below the resources
    // folder, an absolute one (beginning with a backslash or a drive) and
    // an empty one as they stand.
    Core::String FromRecordedPath(const Core::String& recorded);
}
