/*
 * Ties an engine camera node to a game object: the node hangs under the object's own node, and the
 * field of view is kept in both places so that it can be saved. One static pointer names the
 * listening camera. It holds no reference, so a camera clears it when first released and at the
 * latest when destroyed, and the viewports are told to forget the camera at both points. The
 * listener is saved and loaded apart from the cameras' own fields. UpdateFromKeyboard moves the
 * object by a pose that the cameras share.
 */
#include "Marrowgate_Camera.h"

#include "Core_ClassRegistrar.h"
#include "Core_File.h"
#include "Engine_RenderingApplication.h"
#include "Marrowgate_Viewport.h"
#include "Input_Keyboard.h"
#include "Math_Quaternion.h"

namespace Marrowgate
{
    namespace
    {
        const Core::ClassRegistrar cameraRegistrar("Marrowgate::Camera", &Camera::Create);

        constexpr float kNearPlane = 0.1f;
        constexpr float kFarPlane = 10000.0f;

        // The free-flying pose of UpdateFromKeyboard, made at its first use.
        struct KeyboardPose
        {
            Math::Vector3D position;
            // A turn of 0 degrees is no rotation about whatever axis, so the pose starts out
            // looking along -Z.
            Math::Quaternion orientation = Math::Quaternion::MakeFromAxisAngle(Math::Vector3D(0, 0, -1), 0.0f);
        };

        // The engine key code of a virtual key (the first code naming it).
        int KeyCodeOf(int virtualKey)
        {
            // A linear search through the key codes; -1 means that none of them names this virtual
            // key.
            for (int code = 0; code < Input::KeyCodeCount; ++code)
            {
                if (Input::GetVirtualKey(code) == virtualKey)
                    return code;
            }
            return -1;
        }

        Math::Vector3D Direction(const Math::Matrix4x4& rotation, const Math::Vector3D& axis)
        {
            // Taking away the image of the origin removes any translation: with a shift of (5, 0,
            // 0) and no turn, the X axis gives (6, 0, 0) - (5, 0, 0) = (1, 0, 0).
            Math::Vector3D direction = rotation.TransformPoint(axis) - rotation.TransformPoint(Math::Vector3D());
            direction.Normalize();
            return direction;
        }
    }

    Core::ProcessValue<Camera*> Camera::activeListener("Marrowgate::Camera active listener", nullptr);

    Camera::Camera(float fov)
        : cameraNode(MARROW_NEW Engine::Camera(fov, kNearPlane, kFarPlane)), fieldOfView(fov)
    {
        node->AddChild(cameraNode);
        // The first camera made while nobody listens takes the role, including one that Create
        // makes for loading.
        if (activeListener == nullptr)
            activeListener = this;
    }

    // The copy gets a camera node of its own and does not take over the listener. CallOnClone
    // comes last, once the new node is attached, so the script hook meets a finished camera.
    Camera::Camera(const Camera& other)
        : GameObject(other), cameraNode(other.cameraNode->Clone()), fieldOfView(other.fieldOfView),
          cameraReleased(other.cameraReleased)
    {
        node->AddChild(cameraNode);
        CallOnClone(other);
    }

    Camera::~Camera()
    {
        ReleaseCamera();
        // Released already (or loaded so) yet listening again: it still goes.
        if (activeListener == this)
            activeListener = nullptr;
        // A camera that never joined a layer (or left none by its release)
        // may still be a viewport's.
        Viewport::ForgetCamera(this);
    }

    Core::Object* Camera::Create()
    {
        return MARROW_NEW Camera(45.0f);
    }

    void Camera::PushToScript(lua_State* state)
    {
        PushObjectToScript(state, this, "Camera");
    }

    Camera* Camera::Clone() const
    {
        return MARROW_NEW Camera(*this);
    }

    const char* Camera::GetClassName() const
    {
        return "Marrowgate::Camera";
    }

    int Camera::GetSize() const
    {
        return static_cast<int>(sizeof(Camera));
    }

    void Camera::ReleaseCamera()
    {
        // Release and the destructor both come here, and the flag lets the work happen once. It is
        // copied and saved too, so a clone of a released camera counts as released.
        if (cameraReleased != 0)
            return;
        if (activeListener == this)
            activeListener = nullptr;
        cameraReleased = 1;
    }

    void Camera::Release()
    {
        ReleaseCamera();
        // Viewports hold their camera without a reference: none may draw
        // through it once it has left its layer.
        Viewport::ForgetCamera(this);
        GameObject::Release();
    }

    void Camera::SetFOV(float degrees)
    {
        fieldOfView = degrees;
        cameraNode->SetFieldOfView(degrees);
    }

    Camera* Camera::GetActiveListener()
    {
        return activeListener;
    }

    void Camera::SetActiveListener(Camera* camera)
    {
        activeListener = camera;
    }

    void Camera::MakeActiveListener()
    {
        activeListener = this;
    }

    bool Camera::IsActiveListener() const
    {
        return activeListener == this;
    }

    void Camera::SaveActiveListener(Core::File& file)
    {
        file.WriteObject(activeListener);
    }

    void Camera::LoadActiveListener(Core::File& file)
    {
        Camera* camera = nullptr;
        Core::ReadObjectPointer(file, camera);
        // A null record leaves the present listener in place, which may be a camera that took the
        // role in its constructor.
        if (camera != nullptr)
            camera->MakeActiveListener();
    }

    void Camera::GetViewFrustum(Math::Frustum& frustum, int width, int height) const
    {
        cameraNode->ComputeFrustum(frustum, width, height);
    }

    void Camera::Save(Core::File& file)
    {
        // Load reads in this same order: base object, released flag, field of view. Change both
        // together.
        GameObject::Save(file);
        file.WriteValue(cameraReleased);
        file.WriteValue(fieldOfView);
    }

    void Camera::Load(Core::File& file)
    {
        GameObject::Load(file);
        file.ReadValue(cameraReleased);
        // The node takes the angle only after a successful read; otherwise it keeps the one it
        // had, 45 degrees after Create.
        if (file.ReadValue(fieldOfView))
            cameraNode->SetFieldOfView(fieldOfView);
    }

    void Camera::UpdateFromKeyboard()
    {
        // Static, so every camera steered this way continues from the same pose, and each call
        // overwrites the transformation its node had.
        static KeyboardPose keyboardPose;
        KeyboardPose* pose = &keyboardPose;
        Engine::RenderingApplication* application = Engine::RenderingApplication::GetRenderingApplication();
        Core::SmartPtr<Input::Keyboard> keyboard = application != nullptr ? application->GetKeyboard() : nullptr;

        // The matrix and axes are taken before the keys are read, so a move shows in this call but
        // a turn only in the next.
        Math::Matrix4x4 rotation = pose->orientation.ToMatrix4x4();
        Math::Vector3D forward = Direction(rotation, Math::Vector3D(0, 0, -1));
        Math::Vector3D right = Direction(rotation, Math::Vector3D(1, 0, 0));
        Math::Vector3D up = Direction(rotation, Math::Vector3D(0, 1, 0));
        // Without an application or keyboard no key counts as held, and the pose stays as it is.
        auto held = [&](int key) { return keyboard && keyboard->IsPressed(KeyCodeOf(key)); };
        auto turn = [&](const Math::Vector3D& axis, float degrees) {
            pose->orientation = pose->orientation * Math::Quaternion::MakeFromAxisAngle(axis, degrees);
            // Normalizing after each turn keeps rounding errors from building up in a pose that
            // lives for many calls.
            pose->orientation.Normalize();
        };

        // Units per move and degrees per turn for each call, not scaled by time: 60 calls with a
        // key held move 240 units.
        constexpr float kStep = 4.0f;
        // Virtual-key codes of the arrow keys; a letter's code is its capital character, so 'Q' is
        // 0x51.
        constexpr int kUp = 0x26, kDown = 0x28, kLeft = 0x25, kRight = 0x27;
        if (held(kUp)) pose->position += forward * kStep;
        if (held(kDown)) pose->position -= forward * kStep;
        if (held('Q')) pose->position += up * kStep;
        if (held('A')) pose->position -= up * kStep;
        if (held('Z')) pose->position -= right * kStep;
        if (held('X')) pose->position += right * kStep;
        if (held('W')) turn(right, -kStep);
        if (held('S')) turn(right, kStep);
        if (held(kRight)) turn(up, kStep);
        if (held(kLeft)) turn(up, -kStep);
        if (held('V')) turn(forward, kStep);
        if (held('C')) turn(forward, -kStep);
        // Tested last, so the reset overrides moves and turns made in the same call.
        if (held('R'))
        {
            pose->position = Math::Vector3D();
            pose->orientation = Math::Quaternion::MakeFromAxisAngle(Math::Vector3D(0, 0, -1), 0.0f);
            pose->orientation.Normalize();
        }
        node->SetTransformation(
            Math::Matrix4x4::MakeTranslation(pose->position.x, pose->position.y, pose->position.z) * rotation);
    }
}
