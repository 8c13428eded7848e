// A hit query names a partner only while it is still the object hit: an
// arrow hits an enemy, and before the arrow asks, the enemy's collision
// object goes and another takes its id (debris made since), or the enemy's
// own is replaced. The arrow's queries then name nobody, as the contact
// dispatch makes no contact for such a hit.

#include "game_test_fixture.h"

#include "Collision_DynamicObject.h"
#include "Physics_MassProperties.h"

#include <functional>
#include <string>

namespace
{
    using namespace GameTest;

    // Geometry hits for a ball of collision type 1, rectangle hits for 0.
    Marrowgate::GameObject* AddHitQueryBall(Marrowgate::Layer& layer, Collision2D::CollisionActor* shapeActor,
                                            const char* name, float x, bool geometry)
    {
        auto* ball = new Marrowgate::GameObject();
        ball->SetName(name);
        ball->SetPosition(x, 0.0f);
        auto* shape = new Collision2D::DynamicObject();
        shape->AddCollisionData(shapeActor, 0, 0);
        shape->SetCanCollid(0, 1);
        shape->SetCanCollid(1, 1);
        shape->SetCollisionType(geometry ? 1 : 0);
        EXPECT_NE(ball->AddCollision(shape, static_cast<uint8_t>(layer.GetCollisionId())), 0u);
        EXPECT_TRUE(ball->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D()), 0));
        layer.AddGameObject(ball);
        return ball;
    }

    class HitQueryPartners : public StartedGameFixture, public ::testing::WithParamInterface<bool>
    {
    protected:
        // An arrow moved into an enemy: the arrow's first hit (of the
        // kind the parameter names) names the enemy.
        void Shoot()
        {
            layer = game->GetCurrentLevel()->GetLayer(1);
            layer->SetCollisionProperties(Math::Point2D(-200.0f, -200.0f), 400, 400, 50);
            shapeActor = AddOneFrameActor(*game, 10.0f);
            shapeActor->GetFrame(0, 0)->AddCollisionData(Math::Point2D(0.0f, 0.0f), 10.0f, 1, true);
            arrow = AddHitQueryBall(*layer, shapeActor, "arrow", 0.0f, GetParam());
            enemy = AddHitQueryBall(*layer, shapeActor, "enemy", 30.0f, GetParam());
            game->Step();
            arrow->SetPosition(15.0f, 0.0f);
            game->Step();
            const Marrowgate::CollisionQuery hits = arrow->GetCollisionResults();
            ASSERT_GE(hits.GetNumberOfCollidedSprites(GetParam()), 1);
        }

        // Who the arrow's queries name now.
        void ExpectArrowNames(Marrowgate::GameObject* partner, const char* name)
        {
            const Marrowgate::CollisionQuery hits = arrow->GetCollisionResults();
            EXPECT_EQ(hits.GetCollidedSprite(0, GetParam()), partner);
            for (const char* asked : {"enemy", "debris"})
                EXPECT_EQ(hits.IsCollidedWithSprite(asked, GetParam()), std::string(asked) == name) << asked;
        }

        Marrowgate::Layer* layer = nullptr;
        Collision2D::CollisionActor* shapeActor = nullptr;
        Marrowgate::GameObject* arrow = nullptr;
        Marrowgate::GameObject* enemy = nullptr;
    };

    TEST_P(HitQueryPartners, TheEnemyStillThereIsNamed)
    {
        Shoot();
        ExpectArrowNames(enemy, "enemy");
    }

    TEST_P(HitQueryPartners, DebrisThatTookTheEnemysCollisionIdIsNotNamed)
    {
        Shoot();
        const uint32_t enemyId = enemy->GetCollisionId();
        enemy->RemoveCollision();
        Marrowgate::GameObject* debris = AddHitQueryBall(*layer, shapeActor, "debris", 120.0f, GetParam());
        ASSERT_EQ(debris->GetCollisionId(), enemyId) << "the debris was to take the enemy's id";
        ExpectArrowNames(nullptr, "");
    }

    // The record's id and owner both match again (as for an object made at
    // a freed one's address), but the collision object is not the one hit:
    // its results record no hit of the arrow.
    TEST_P(HitQueryPartners, AnEnemyWhoseCollisionWasReplacedIsNotNamed)
    {
        Shoot();
        const uint32_t enemyId = enemy->GetCollisionId();
        enemy->RemoveCollision();
        auto* shape = new Collision2D::DynamicObject();
        shape->AddCollisionData(shapeActor, 0, 0);
        shape->SetCollisionType(GetParam() ? 1 : 0);
        ASSERT_EQ(enemy->AddCollision(shape, static_cast<uint8_t>(layer->GetCollisionId())), enemyId);
        ExpectArrowNames(nullptr, "");
    }

    INSTANTIATE_TEST_SUITE_P(GeometryAndRectangles, HitQueryPartners, ::testing::Bool(),
                             [](const ::testing::TestParamInfo<bool>& info) {
                                 return std::string(info.param ? "Geometry" : "Rectangles");
                             });
}
