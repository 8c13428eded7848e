#include "Brevonia_CollisionActorBuilder.h"

#include "Brevonia_MyGame.h"
#include "Brevonia_MyLevelFactory.h"
#include "Collision_CollisionActor.h"

namespace CollisionActorBuilder
{
    namespace
    {
        // Every shape is added with its flip variants: a mirrored sprite
        // tests the mirrored shapes.
        constexpr bool makeFlips = true;

        Collision2D::CollisionFrame* BuildFrame(const FrameRun& run)
        {
            auto* frame = MARROW_NEW Collision2D::CollisionFrame();
            const Collision2D::MarrowRect rectangle(run.rectangle.top, run.rectangle.left, run.rectangle.right,
                                                    run.rectangle.bottom);
            frame->SetBoundingRectangle(rectangle, makeFlips);
            for (const Segment& segment : run.segments)
                frame->AddCollisionData(Math::Point2D(segment.ax, segment.ay), Math::Point2D(segment.bx, segment.by),
                                        segment.userId, makeFlips);
            for (const Circle& circle : run.circles)
                frame->AddCollisionData(Math::Point2D(circle.x, circle.y), circle.radius, circle.userId, makeFlips);
            return frame;
        }

        bool EndsAnimation(std::span<const FrameRun> runs, std::size_t i)
        {
            return i + 1 == runs.size() || runs[i + 1].animation != runs[i].animation;
        }
    }

    void BuildCollisionActor(MyLevelFactory* factory, std::int32_t index, std::span<const FrameRun> runs)
    {
        // Only a running game can own an actor: without one (a factory used
        // on its own) nothing is built and the slot stays empty.
        MyGame* game = MyGame::GetInstance();
        if (game == nullptr) {
            factory->collisionActors[index] = nullptr;
            return;
        }
        // The slot is filled at once; the later steps reach the actor through it.
        factory->collisionActors[index] = MARROW_NEW Collision2D::CollisionActor();
        Collision2D::CollisionAnimation* animation = nullptr;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            if (animation == nullptr)
                animation = MARROW_NEW Collision2D::CollisionAnimation();
            for (std::int32_t frame = 0; frame < runs[i].count; ++frame)
                animation->AddCollisionFrame(BuildFrame(runs[i]));
            if (EndsAnimation(runs, i)) {
                factory->collisionActors[index]->AddCollisionAnimation(animation);
                animation = nullptr;
            }
        }
        game->AddCollisionAsset(factory->collisionActors[index]);
    }
}
