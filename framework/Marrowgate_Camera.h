#pragma once

// A game object that carries a scene camera. One camera at a time is the
// sound listener: the level places the listener at its position each frame.

#include "Core_ProcessValue.h"
#include "Core_RecordFields.h"
#include "Engine_Camera.h"
#include "Marrowgate_GameObject.h"
#include "Math_Frustum.h"

namespace Marrowgate
{
    class Camera : public GameObject
    {
        friend struct Core::RecordFields;

    public:
        explicit Camera(float fieldOfView);
        Camera(const Camera& other);

        static Core::Object* Create();

        void PushToScript(lua_State* state) override;     // "Camera"
        ~Camera() override;
        Camera* Clone() const override;
        void Save(Core::File& file) override;
        void Load(Core::File& file) override;
        const char* GetClassName() const override;
        int GetSize() const override;
        void Release() override;

        void SetFOV(float degrees);
        float GetFOV() const { return fieldOfView; }
        const Core::SmartPtr<Engine::Camera>& GetCameraNode() const { return cameraNode; }

        static Camera* GetActiveListener();
        // Null leaves no listener (a saved game's reader puts the one it
        // found back).
        static void SetActiveListener(Camera* camera);
        void MakeActiveListener();
        bool IsActiveListener() const;
        // The active listener as an object reference of a saved game.
        static void SaveActiveListener(Core::File& file);
        static void LoadActiveListener(Core::File& file);

        // The view frustum in a viewport of that size, in world space.
        void GetViewFrustum(Math::Frustum& frustum, int width, int height) const;

        // A free-flying debug camera steered by the keyboard.
        void UpdateFromKeyboard();

    protected:
        Core::SmartPtr<Engine::Camera> cameraNode;
        float fieldOfView = 45.0f;
        uint8_t cameraReleased = 0;

    private:
        void ReleaseCamera();
        // A saved game's listener, set as its record is read.
        static Core::ProcessValue<Camera*> activeListener;
    };
}
