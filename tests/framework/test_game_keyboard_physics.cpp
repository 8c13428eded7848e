// Game objects driven by the game's own devices: the keyboard debug camera
// fed through the keyboard's change records (the replay path), and an object
// with a rigid body falling through real physics steps of the frame.

#include "game_test_fixture.h"

#include "Input_Keyboard.h"
#include "Math_Matrix4x4.h"
#include "Physics_GravityForce.h"
#include "Physics_MassProperties.h"
#include "Physics_PhysicsEngine.h"
#include "Physics_RigidBody.h"

#include <cmath>
#include <initializer_list>

namespace
{
    using namespace GameTest;

    // Windows' virtual-key code of the up arrow. Letter keys use the ASCII code of their capital,
    // which is why 'W' and 'R' can be passed as they are.
    constexpr uint8_t VirtualUp = 0x26;

    class GameDevicesTest : public StartedGameFixture
    {
    protected:
        // The keyboard shows exactly these virtual keys as held.
        void Hold(std::initializer_list<uint8_t> keys)
        {
            Input::KeyList list(keys);
            // One equal record goes with each key, so both lists have the same length; an empty
            // key list gives no records and lets go of everything held.
            Input::KeyRecordList records(list.size(), Input::KeyRecord{1, 0, 1, 0, 0});
            game->GetKeyboard()->SetChangedKeys(list, records);
        }

        // Carries a point through the matrix, translation included: (0, 0, 0) gives the node's
        // position, and (0, 0, -1) a point one unit ahead of it.
        static Math::Vector3D Apply(const Math::Matrix4x4& m, float x, float y, float z)
        {
            return m.TransformPoint(Math::Vector3D(x, y, z));
        }

    };

    TEST_F(GameDevicesTest, TheKeyboardCameraMovesAlongItsOldForwardAndShowsATurnOneCallLater)
    {
        Marrowgate::GameObject* found = Find(*game, "camera");
        auto* camera = dynamic_cast<Marrowgate::Camera*>(found);
        // The cast also gives null when Find found nothing, so this check covers a missing object
        // as well as a wrong type.
        ASSERT_NE(camera, nullptr);
        // The checks after each update read the node's present matrix through this reference,
        // without fetching it again.
        const Math::Matrix4x4& node = camera->GetNode()->GetTransformation();

        Hold({'R'});   // the pose is shared by all cameras: start from its rest
        camera->UpdateFromKeyboard();
        EXPECT_NEAR(Apply(node, 0, 0, 0).z, 0.0f, 1e-5f);

        Hold({VirtualUp, 'W'});   // moves along the old forward, turns afterwards
        camera->UpdateFromKeyboard();
        Math::Vector3D origin = Apply(node, 0, 0, 0);
        Math::Vector3D ahead = Apply(node, 0, 0, -1);
        EXPECT_NEAR(origin.x, 0.0f, 1e-5f);
        EXPECT_NEAR(origin.y, 0.0f, 1e-5f);
        EXPECT_NEAR(origin.z, -4.0f, 1e-5f);
        EXPECT_NEAR(ahead.y - origin.y, 0.0f, 1e-5f);   // the turn is not shown yet

        Hold({});
        camera->UpdateFromKeyboard();
        origin = Apply(node, 0, 0, 0);
        ahead = Apply(node, 0, 0, -1);
        EXPECT_NEAR(origin.z, -4.0f, 1e-5f);
        // The point ahead is one unit away, so its height over the origin is the sine of the
        // pitch, about 0.07 for 4 degrees. Only the size is checked, not the direction of the
        // turn.
        const float pitch = ahead.y - origin.y;
        EXPECT_NEAR(std::fabs(pitch), std::sin(4.0f * static_cast<float>(M_PI) / 180.0f), 1e-4f);

        Hold({VirtualUp});   // the next step forward follows the turned direction
        camera->UpdateFromKeyboard();
        origin = Apply(node, 0, 0, 0);
        // At a pitch of 4 degrees a step of 4 units splits into about 0.28 in y and 3.99 in z,
        // which ends near z = -7.99.
        EXPECT_NEAR(origin.y, 4.0f * pitch, 1e-4f);
        EXPECT_NEAR(origin.z, -4.0f - 4.0f * std::cos(4.0f * static_cast<float>(M_PI) / 180.0f), 1e-4f);

        Hold({'R'});
        camera->UpdateFromKeyboard();
        origin = Apply(node, 0, 0, 0);
        EXPECT_NEAR(origin.y, 0.0f, 1e-5f);
        EXPECT_NEAR(origin.z, 0.0f, 1e-5f);
        Hold({});
    }

    TEST_F(GameDevicesTest, AnObjectWithABodyFallsUnderGravityAndItsNodeFollows)
    {
        auto* stone = new Marrowgate::GameObject();
        stone->SetName("stone");
        stone->SetPosition(10.0f, 100.0f);
        game->GetCurrentLevel()->GetLayer(1)->AddGameObject(stone);
        ASSERT_TRUE(stone->AddPhysicalProperties(Physics2D::MassProperties(2.0f, 1.0f, Math::Point2D()), 0));
        ASSERT_TRUE(stone->AddForce(new Physics2D::GravityForce(Math::Vector2D(0.0f, -1.0f), 9.8f)));
        Core::SmartPtr<Physics2D::RigidBody> body = game->GetPhysicsEngine()->GetRigidBody(stone->GetPhysicsId());
        ASSERT_TRUE(body);

        float lastY = stone->GetPositionY();
        float lastDrop = 0.0f;
        for (int frame = 0; frame < 30; ++frame)
        {
            game->Step(1.0f / 60.0f);
            const float y = stone->GetPositionY();
            ASSERT_LT(y, lastY) << "frame " << frame;
            // Drops are compared from frame 2 on, against the drop of the frame before. Frames 0
            // and 1 only have to fall, which the check above covers.
            if (frame > 1)
            {
                EXPECT_GT(lastY - y, lastDrop) << "frame " << frame;   // it speeds up
            }
            lastDrop = lastY - y;
            lastY = y;
            // The force points straight down, with no x part, so x must stay where it was set.
            EXPECT_FLOAT_EQ(stone->GetPositionX(), 10.0f);
            EXPECT_EQ(body->GetPosition(), stone->GetPosition());
            const Math::Vector3D shown = Apply(stone->GetNode()->GetTransformation(), 0, 0, 0);
            EXPECT_FLOAT_EQ(shown.x, stone->GetPositionX());
            EXPECT_FLOAT_EQ(shown.y, stone->GetPositionY());
        }
        Math::Vector2D velocity;
        ASSERT_TRUE(stone->GetVelocity(velocity));
        // Thirty steps of a sixtieth make half a second, so the speed should be near 4.9. The
        // margin of 0.5 is about three frames of gravity, each adding 9.8 / 60, or 0.163.
        EXPECT_NEAR(velocity.y, -9.8f * 30.0f / 60.0f, 0.5f);
    }
}
