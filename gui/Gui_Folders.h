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

    // A skin's or a font's path without extension: folder\name\name.
    Core::String GetSkinPath(const Core::String& name);
    Core::String GetFontPath(const Core::String& name);
    // A file lying directly in the skins, overlays or cursors folder.
    Core::String GetSkinFilePath(const Core::String& name);
    Core::String GetOverlayPath(const Core::String& name);
    Core::String GetCursorPath(const Core::String& name);
}
