/*
 * Wraps an engine viewport as an object that scripts and saved games can hold: the rectangle and
 * clear colour live in the engine object, while the name, background path and camera pointer live
 * here. Each instance enters a shared list when constructed and leaves it when destroyed, which
 * lets ForgetCamera clear a camera pointer in whichever viewport holds it. Render hands that
 * camera and the engine viewport to the game's scene graph. Save and Load must agree field by
 * field: name, camera, four rectangle values, four colour values, level name, background file
 * name.
 */
#include "Marrowgate_Viewport.h"

#include "Core_ClassRegistrar.h"
#include "Core_File.h"
#include "Marrowgate_Camera.h"
#include "Marrowgate_Game.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_RecordIO.h"

#include <algorithm>
#include <vector>

namespace Marrowgate
{
    namespace
    {
        Core::ClassRegistrar viewportRegistrar("Marrowgate::Viewport", &Viewport::Create);

        // The constructor and both size setters go through this, so a size read from a record is
        // clamped too: -5 becomes 0, 800 stays 800.
        int32_t NotNegative(int32_t value)
        {
            return std::max(value, 0);
        }

        // Every viewport alive, so that a camera that ends can leave them all:
        // a viewport may be held outside any level (a script's managed
        // objects, a program). Main thread only.
        std::vector<Viewport*>& LiveViewports()
        {
            // Built on the first call, so a viewport constructed during static initialisation
            // still finds a ready list.
            static std::vector<Viewport*> viewports;
            return viewports;
        }

        // The part after the last backslash (all of it without one).
        Core::String FileNameOf(const Core::String& path)
        {
            // Only backslashes count as separators: "a\b.png" gives "b.png", and a path ending in
            // a backslash gives an empty name.
            const std::size_t slash = path.find_last_of('\\');
            return slash == Core::String::npos ? path : Core::String(path.substr(slash + 1));
        }
    }

    Viewport::Viewport(int32_t x, int32_t y, int32_t width, int32_t height)
        : engineViewport(new Engine::Viewport(x, y, NotNegative(width), NotNegative(height)))
    {
        LiveViewports().push_back(this);
    }

    Core::Object* Viewport::Create()
    {
        return new Viewport(0, 0, 800, 600);
    }

    Viewport::~Viewport()
    {
        std::vector<Viewport*>& viewports = LiveViewports();
        // Without this, ForgetCamera would later write through a pointer to a destroyed viewport.
        viewports.erase(std::remove(viewports.begin(), viewports.end(), this), viewports.end());
    }

    void Viewport::ForgetCamera(const Camera* ended)
    {
        for (Viewport* viewport : LiveViewports())
        {
            // The pointer is only compared, never followed, so the camera may already be partly
            // destroyed. A null argument changes nothing.
            if (viewport->camera == ended)
                viewport->camera = nullptr;
        }
    }

    void Viewport::PushToScript(lua_State* state)
    {
        PushObjectToScript(state, this, "Viewport");
    }

    void Viewport::SetClearColor(const Math::Color& colour)
    {
        engineViewport->SetClearColor(colour);
    }

    const Math::Color& Viewport::GetClearColor() const
    {
        return engineViewport->GetClearColor();
    }

    void Viewport::SetBackground(const Core::String& imageFile)
    {
        backgroundName = imageFile;
        engineViewport->SetBackground(imageFile);
    }

    int32_t Viewport::GetWidth() const { return engineViewport->width; }
    int32_t Viewport::GetHeight() const { return engineViewport->height; }
    int32_t Viewport::GetPositionX() const { return engineViewport->x; }
    int32_t Viewport::GetPositionY() const { return engineViewport->y; }

    Math::Point2D Viewport::GetPosition() const
    {
        return Math::Point2D(static_cast<float>(engineViewport->x), static_cast<float>(engineViewport->y));
    }

    void Viewport::Set(int32_t x, int32_t y, int32_t width, int32_t height)
    {
        SetPosition(x, y);
        SetWidth(width);
        SetHeight(height);
    }

    void Viewport::SetPosition(int32_t x, int32_t y)
    {
        engineViewport->x = x;
        engineViewport->y = y;
    }

    void Viewport::SetWidth(int32_t width)
    {
        engineViewport->width = NotNegative(width);
    }

    void Viewport::SetHeight(int32_t height)
    {
        engineViewport->height = NotNegative(height);
    }

    void Viewport::Render(float dt)
    {
        (void)dt;
        Game* game = Game::GetInstance();
        // A viewport can exist with no running game, so the instance is tested before its scene
        // graph.
        if (camera == nullptr || game == nullptr || !game->GetSceneGraph())
            return;
        game->GetSceneGraph()->Render(camera->GetCameraNode(), engineViewport);
    }

    void Viewport::Save(Core::File& file)
    {
        Core::WriteString(file, name);
        file.WriteObject(camera);
        // The casts fix the type written, because Load reads these four back as int32_t.
        file.WriteValue(static_cast<int32_t>(engineViewport->x));
        file.WriteValue(static_cast<int32_t>(engineViewport->y));
        file.WriteValue(static_cast<int32_t>(engineViewport->width));
        file.WriteValue(static_cast<int32_t>(engineViewport->height));
        const Math::Color& colour = engineViewport->GetClearColor();
        file.WriteValue(colour.r);
        file.WriteValue(colour.g);
        file.WriteValue(colour.b);
        file.WriteValue(colour.a);
        Game* game = Game::GetInstance();
        Level* level = game != nullptr ? game->GetCurrentLevel() : nullptr;
        const Core::String levelName = level != nullptr ? level->GetName() : Core::String();
        // Only the last part of the path is kept. Load rebuilds the folder from the level name,
        // which is that of the level current at the time of saving.
        const Core::String fileName = FileNameOf(backgroundName);
        Core::WriteString(file, levelName);
        // A background the load would not follow (a name that could leave
        // the backgrounds folder, the level's or its own) is written as
        // none, as the load takes it.
        const bool followed = RecordIO::IsPlainFileName(levelName) && RecordIO::IsPlainFileName(fileName);
        // An empty string still fills the field, so the record keeps its layout.
        Core::WriteString(file, followed ? fileName : Core::String());
    }

    void Viewport::Load(Core::File& file)
    {
        Core::String readName;
        // Values are read into locals first, so a failed read leaves the name, rectangle, colour
        // and background as they were.
        int32_t rect[4] = {0, 0, 0, 0};
        Math::Color colour;
        Core::String levelName;
        Core::String fileName;
        Core::ReadString(file, readName);
        // The camera belongs to a layer; the link is made when the read ends.
        Core::ReadLink(file, this, camera);
        for (int32_t& value : rect)
            file.ReadValue(value);
        // The first colour value that fails stops the remaining colour reads; the result is
        // examined after the strings.
        const bool ok = file.ReadValue(colour.r) && file.ReadValue(colour.g) && file.ReadValue(colour.b) &&
                        file.ReadValue(colour.a);
        Core::ReadString(file, levelName);
        Core::ReadString(file, fileName);
        if (!ok || file.HasReadError())
        {
            // Also marks the file when only a colour read reported failure, so the caller can see
            // it.
            file.SetReadError();
            return;
        }
        name = readName;
        // Goes through the setters, so a negative size in the record becomes 0.
        Set(rect[0], rect[1], rect[2], rect[3]);
        engineViewport->SetClearColor(colour);
        // With no file name the background already set stays; the name, rectangle and colour have
        // been applied by now.
        if (fileName.empty())
            return;
        // Level and file names come from the file: no part may climb out of
        // the backgrounds folder.
        if (!RecordIO::IsPlainFileName(levelName) || !RecordIO::IsPlainFileName(fileName))
            return;
        // Level "Cave" and file "sky.png" end the path in "\Cave\sky.png", which FileNameOf cuts
        // back to "sky.png" at the next save.
        backgroundName = Game::GetDirectory() + "\\Resources\\Viewports Backgrounds\\" + levelName + "\\" + fileName;
        engineViewport->SetBackground(backgroundName);
    }
}
