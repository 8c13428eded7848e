// A hit query names a partner only while it is still the object hit: an
// arrow hits an enemy, and before the arrow asks, the enemy's collision
// object goes and another takes its id (debris made since), or the enemy's
// own is replaced. The arrow's queries then name nobody, as the contact
// dispatch makes no contact for such a hit.

#include "game_test_fixture.h"

#include "Collision_DynamicObject.h"
#include "Physics_MassProperties.h"

#include <algorithm>
#include <filesystem>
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

    // Who the loaded arrow's first hit of the kind asked names, as the
    // game's update sees it.
    struct LoadedArrowQuery
    {
        bool geometry = false;
        bool asked = false;
        bool readFromTheFile = false;
        std::string named;
    };

    LoadedArrowQuery& LoadedArrow()
    {
        static LoadedArrowQuery query;
        return query;
    }

    void AskLoadedArrow(TestGame& game)
    {
        LoadedArrowQuery& query = LoadedArrow();
        Marrowgate::GameObject* arrow = Find(game, "arrow");
        if (query.asked || arrow == nullptr)
            return;
        query.asked = true;
        const Marrowgate::CollisionQuery hits = arrow->GetCollisionResults();
        // A record read from a file names no owner.
        if (query.geometry)
            query.readFromTheFile = hits.GetCollidedGeometryData(0) && !hits.GetCollidedGeometryData(0)->owner;
        else
            query.readFromTheFile = hits.GetCollidedBoundingRectangleData(0) &&
                                    !hits.GetCollidedBoundingRectangleData(0)->owner;
        const Marrowgate::GameObject* partner = hits.GetCollidedSprite(0, query.geometry);
        query.named = partner != nullptr ? Str(partner->GetName()) : "nobody";
    }

    // A saved game's hit names its partner by its collision id alone (the
    // partner is an object of the game that saved it): until the next
    // collision step, the loaded arrow's hit names the loaded enemy.
    TEST_P(HitQueryPartners, ALoadedHitNamesTheLoadedEnemy)
    {
        ASSERT_NO_FATAL_FAILURE(Shoot());
        std::string name = UniqueName("hit_query");
        std::replace(name.begin(), name.end(), '/', '_');
        ASSERT_TRUE(game->SaveGame(name.c_str()));
        game->Step();
        ASSERT_TRUE(game->LoadGame(name.c_str()));
        LoadedArrow() = LoadedArrowQuery{GetParam(), false, false, ""};
        game->onUpdate = &AskLoadedArrow;
        game->Step();
        game->onUpdate = nullptr;
        std::filesystem::remove(SavesFolder() / name);
        ASSERT_TRUE(LoadedArrow().readFromTheFile) << "the hit asked was not the saved one";
        EXPECT_EQ(LoadedArrow().named, "enemy");
    }

    INSTANTIATE_TEST_SUITE_P(GeometryAndRectangles, HitQueryPartners, ::testing::Bool(),
                             [](const ::testing::TestParamInfo<bool>& info) {
                                 return std::string(info.param ? "Geometry" : "Rectangles");
                             });
}
