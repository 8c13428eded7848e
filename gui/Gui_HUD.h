#pragma once

// The GUI root: one per game, updated each frame before the game's own
// update and drawn last, after the level. It holds the top-level controls and
// the screen objects the GUI queues for the frame.

#include "Core_Object.h"
#include "Core_SmartPtr.h"

#include <cstdint>
#include <vector>

namespace Core
{
class File;
}

namespace GUI
{
    class HUD
    {
    public:
        // Registers itself as the singleton.
        HUD();
        ~HUD();
        HUD(const HUD&) = delete;
        HUD& operator=(const HUD&) = delete;

        static HUD* GetInstance();

        void Update(float dt);
        // Draws, then empties, the screen objects queued during the frame.
        void Draw();
        // Forgets every control and the queued screen objects without drawing.
        void Clear();

        // The GUI record of a saved game: an int32 count, then the controls.
        void Save(Core::File& file);
        // Appends the controls read; false on a damaged record (nothing kept).
        bool Load(Core::File& file);

        std::size_t GetControlsCount() const { return controls.size(); }

        // Whether the root shows its own cursor image where no control is
        // under the mouse (the game's cursor sprite switches it off).
        void ShowCursor(bool show) { showCursor = show; }

    private:
        std::vector<Core::SmartPtr<Core::Object>> controls;
        bool showCursor = true;
        static HUD* instance;
    };
}
