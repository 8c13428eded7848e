#pragma once

// A screen rectangle of a level through which the scene is drawn by one
// camera object. It wraps the graphics layer's viewport (rectangle, clear
// colour, background image) and adds a name, the background's file name and
// the camera.

#include "Core_Object.h"
#include "Core_RecordFields.h"
#include "Core_SmartPtr.h"
#include "Core_String.h"
#include "Engine_Viewport.h"
#include "Math_Color.h"
#include "Math_Vector2D.h"

#include <cstdint>

namespace Marrowgate
{
    class Camera;

    class Viewport : public Core::Object
    {
        friend struct Core::RecordFields;

    public:
        // A negative width or height is taken as 0.
        Viewport(int32_t x, int32_t y, int32_t width, int32_t height);
        Viewport(const Viewport&) = delete;
        Viewport& operator=(const Viewport&) = delete;
        // The registry's creator: (0, 0), 800 by 600.
        static Core::Object* Create();

        // Core::Object operations.
        void PushToScript(lua_State* state) override;   // script word "Viewport"
        ~Viewport() override;
        void Save(Core::File& file) override;
        void Load(Core::File& file) override;
        const char* GetClassName() const override { return "Marrowgate::Viewport"; }
        int GetSize() const override { return static_cast<int>(sizeof(Viewport)); }

        // The camera is owned by its layer; no reference is taken.
        void SetCamera(Camera* value) { camera = value; }
        // Every live viewport that draws through the camera, wherever it is
        // held, draws through none from now on (the camera is leaving its
        // layer or ending).
        static void ForgetCamera(const Camera* ended);
        Camera* GetCamera() const { return camera; }
        void SetName(const Core::String& value) { name = value; }
        const Core::String& GetName() const { return name; }
        void SetClearColor(const Math::Color& colour);
        const Math::Color& GetClearColor() const;
        // Sets the background image (path as given) of the engine viewport.
        void SetBackground(const Core::String& imageFile);
        const Core::String& GetBackground() const { return backgroundName; }

        int32_t GetWidth() const;
        int32_t GetHeight() const;
        Math::Point2D GetPosition() const;
        int32_t GetPositionX() const;
        int32_t GetPositionY() const;
        void Set(int32_t x, int32_t y, int32_t width, int32_t height);
        void SetPosition(int32_t x, int32_t y);
        void SetWidth(int32_t width);
        void SetHeight(int32_t height);

        // Draws the scene graph through the camera; nothing without a camera.
        void Render(float dt);

    private:
        Core::SmartPtr<Engine::Viewport> engineViewport;
        Core::String name;
        Core::String backgroundName;
        Camera* camera = nullptr;
    };
}
