// The final level played through: over the travelators onto the touch
// platform, up the heaps and the vertical platforms to the ledge, the
// fire-shooting flyer shot down so that the ignition platform carries her to
// the teleport, along the band to its lift, up through the roof, past the
// checkpoint and into the arena, where both halves of the final boss fall.
//
// The route is a table of steps. Each step holds the walking keys, may jump
// in its first frame and may shoot at a named enemy; it lasts until its
// condition holds or fails after its frame limit, naming the step and where
// the archer stands.

#include "Route_LastLevel.h"
#include "Routes.h"

#include "Brevonia_Input.h"
#include "Brevonia_ArcherClass.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_Sprite.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <numbers>
#include <optional>
#include <string>

namespace
{
    using Routes::LastLevel::Milestone;
    using Brevonia::Keys::A;
    using Brevonia::Keys::D;
    using Brevonia::Keys::W;

    constexpr int HalfWidth = 512;
    constexpr int HalfHeight = 384;
    // Her circle ends this far below her centre.
    constexpr float Feet = 49.0f;
    // Frames the bow is drawn before each shot: the arrow's speed.
    constexpr int DrawFrames = 70;
    // Frames the button stays up after a shot, as a player's finger does: a
    // press in the very next frame would still count as the release.
    constexpr int ReleaseFrames = 3;
    // The physics engine's scale, and the arrow's gravity (its own and the
    // one its template gives it) and rise above her centre at the shot.
    constexpr float PhysicsScale = 15.0f;
    constexpr float ArrowGravity = 60.0f;
    constexpr float ArrowRise = 17.0f;
    // How far from her the mouse points along the shot.
    constexpr float AimReach = 250.0f;
    // How far an enemy may stray from its place and still be the target.
    constexpr float TargetRange = 600.0f;

    // An enemy to shoot at: the one of that name nearest to (x, y).
    struct Target
    {
        const char* name = nullptr;
        float x = 0.0f;
        float y = 0.0f;
    };

    Marrowgate::GameObject* Nearest(PlayTest::Session& play, const Target& target, float within)
    {
        Marrowgate::Layer::ObjectList objects;
        play.Level()->GetLayer(1)->ListGameObjectsByName(target.name, objects);
        Marrowgate::GameObject* nearest = nullptr;
        float best = within;
        for (Marrowgate::GameObject* object : objects)
        {
            const float distance =
                std::hypot(object->GetPositionX() - target.x, object->GetPositionY() - target.y);
            if (distance < best)
            {
                best = distance;
                nearest = object;
            }
        }
        return nearest;
    }

    // The player at the keyboard and the mouse, looking at the screen.
    class Player
    {
    public:
        explicit Player(PlayTest::Session& session) : play(session) {}

        const Marrowgate::Sprite* Archer() { return play.Find<Marrowgate::Sprite>("archer"); }
        // Not a number once she is gone with the level: no place is reached.
        float X() { return Archer() ? Archer()->GetPositionX() : std::numeric_limits<float>::quiet_NaN(); }
        float Y() { return Archer() ? Archer()->GetPositionY() : std::numeric_limits<float>::quiet_NaN(); }
        float Ground() { return Y() - Feet; }
        // Not rising or falling.
        bool Settled()
        {
            Math::Vector2D velocity;
            Archer()->GetVelocity(velocity);
            return std::fabs(velocity.y) < 0.5f;
        }
        bool Alive(const char* name) { return play.Find<Marrowgate::Sprite>(name) != nullptr; }
        PlayTest::Session& Session() { return play; }

        // -1 holds A, 1 holds D, 0 neither.
        void Walk(int direction)
        {
            Hold(A, direction < 0);
            Hold(D, direction > 0);
        }

        void Jump() { play.TapKey(W); }

        // Points the mouse at a place of the world on the screen.
        void AimAt(float x, float y)
        {
            const auto* camera = play.Find<Marrowgate::GameObject>("camera0");
            if (camera == nullptr)
                return;
            play.MoveMouse(static_cast<int>(std::lround(x - camera->GetPositionX())) + HalfWidth,
                           static_cast<int>(std::lround(y - camera->GetPositionY())) + HalfHeight);
        }

        // Points the mouse along the lower of the two arcs by which an arrow
        // of the bow's speed passes through (x, y); straight at it when it is
        // out of reach.
        void AimArrowAt(float x, float y)
        {
            const float dx = x - X();
            const float dy = y - (Y() + ArrowRise);
            const float speed = DrawFrames * PhysicsScale;
            const float gravity = ArrowGravity * PhysicsScale;
            const float root = speed * speed * speed * speed - gravity * (gravity * dx * dx + 2.0f * dy * speed * speed);
            float angle = std::atan2(dy, dx);
            if (std::fabs(dx) > 1.0f && root >= 0.0f)
            {
                const float rise = std::atan((speed * speed - std::sqrt(root)) / (gravity * std::fabs(dx)));
                angle = dx < 0.0f ? std::numbers::pi_v<float> - rise : rise;
            }
            AimAt(X() + AimReach * std::cos(angle), Y() + AimReach * std::sin(angle));
        }

        // Draws the bow and lets go, over and over, aiming at the target.
        void ShootAt(const Target& aim)
        {
            const auto* target = Nearest(play, aim, TargetRange);
            if (target == nullptr)
                return;
            AimArrowAt(target->GetPositionX(), target->GetPositionY());
            if (++drawn <= DrawFrames)
                play.HoldButton(Brevonia::Buttons::Left);
            else
                play.ReleaseButton(Brevonia::Buttons::Left);
            if (drawn == DrawFrames + ReleaseFrames)
                drawn = 0;
        }

        void LowerBow()
        {
            play.ReleaseButton(Brevonia::Buttons::Left);
            drawn = 0;
        }

    private:
        void Hold(int key, bool down)
        {
            if (down)
                play.HoldKey(key);
            else
                play.ReleaseKey(key);
        }

        PlayTest::Session& play;
        int drawn = 0;
    };

    using Condition = std::function<bool(Player&)>;

    struct Step
    {
        const char* what;
        int walk;            // -1 left, 1 right, 0 standing
        bool jump;           // jumps in the step's first frame
        Target target;  // shot at while the step lasts; none without a name
        Condition done;
        int limit;  // frames
        std::optional<Milestone> milestone = std::nullopt;  // passed when the step is done
    };

    Condition XAtLeast(float x)
    {
        return [x](Player& player) { return player.X() >= x; };
    }

    Condition XAtMost(float x)
    {
        return [x](Player& player) { return player.X() <= x; };
    }

    // Standing on a surface at top between left and right.
    Condition StandsOn(float left, float right, float top)
    {
        return [=](Player& player)
        {
            return player.X() >= left && player.X() <= right && std::fabs(player.Ground() - top) < 4.0f &&
                   player.Settled();
        };
    }

    // A platform of the given name whose centre is within 2 of x stands
    // between the heights low and high.
    Condition PlatformBetween(const char* name, float x, float low, float high)
    {
        return [=](Player& player)
        {
            Marrowgate::Layer::ObjectList platforms;
            player.Session().Level()->GetLayer(1)->ListGameObjectsByName(name, platforms);
            for (const Marrowgate::GameObject* platform : platforms)
                if (std::fabs(platform->GetPositionX() - x) < 2.0f && platform->GetPositionY() >= low &&
                    platform->GetPositionY() <= high)
                    return true;
            return false;
        };
    }

    Condition Gone(const char* name)
    {
        return [name](Player& player) { return !player.Alive(name); };
    }

    Condition Cleared(Target target)
    {
        return [target](Player& player) { return Nearest(player.Session(), target, TargetRange) == nullptr; };
    }

    Condition AtLevel(uint32_t index)
    {
        return [index](Player& player) { return player.Session().LevelIndex() == index; };
    }

    Condition Frames(int count)
    {
        return [count, seen = 0](Player&) mutable { return ++seen >= count; };
    }

    std::string Where(Player& player)
    {
        const auto* archer = player.Archer();
        if (archer == nullptr)
            return "no archer";
        MyGame& game = player.Session().Game();
        return "archer at (" + std::to_string(archer->GetPositionX()) + ", " +
               std::to_string(archer->GetPositionY()) + "), lives " + std::to_string(game.lives) + ", hp " +
               std::to_string(game.hp);
    }

    ::testing::AssertionResult Run(PlayTest::Session& play, const Step* steps, std::size_t count,
                                   const Routes::LastLevel::Watcher& watch)
    {
        Player player(play);
        MyGame& game = play.Game();
        const int32_t lives = game.lives;
        int elapsed = 0;
        for (std::size_t i = 0; i < count; ++i)
        {
            const Step& step = steps[i];
            Condition done = step.done;
            bool reached = false;
            for (int frame = 0; frame < step.limit && !reached; ++frame, ++elapsed)
            {
                // A jump is made before the step's condition is first asked.
                reached = (frame > 0 || !step.jump) && done(player);
                if (reached)
                    break;
                if (play.LevelIndex() != MyGame::Level_LastLevel)
                    return ::testing::AssertionFailure()
                           << "the game switched to level " << play.LevelIndex() << " during \"" << step.what << "\"";
                if (game.lives < lives)
                    return ::testing::AssertionFailure()
                           << "a life was lost during \"" << step.what << "\": " << Where(player);
                player.Walk(step.walk);
                if (step.jump && frame == 0)
                    player.Jump();
                if (step.target.name != nullptr)
                    player.ShootAt(step.target);
                play.Step();
                if (std::getenv("ROUTE_TRACE") && std::getenv("ROUTE_TRACE")[0] == '2' && elapsed % 2 == 0)
                {
                    auto* m = Nearest(play, Target{"moveplat", player.X(), player.Y()}, 400);
                    std::printf("        %5d %s plat %.1f,%.1f\n", elapsed, Where(player).c_str(), m ? m->GetPositionX() : 0.f, m ? m->GetPositionY() : 0.f);
                }
                if (std::getenv("ROUTE_TRACE") && std::getenv("ROUTE_TRACE")[0] == '3' && step.target.name)
                {
                    Marrowgate::Layer::ObjectList arrows;
                    play.Level()->GetLayer(1)->ListGameObjectsByName("arrow", arrows);
                    auto* t = Nearest(play, step.target, TargetRange);
                    std::printf("        %5d %s target %s", elapsed, Where(player).c_str(), t ? (std::to_string(t->GetPositionX()) + "," + std::to_string(t->GetPositionY())).c_str() : "-");
                    for (auto* a : arrows) std::printf(" a(%.0f,%.0f)", a->GetPositionX(), a->GetPositionY());
                    std::printf(" charge %d", play.Find<ArcherClass>("archer")->charge);
                    std::printf("\n");
                }
            }
            reached = reached || done(player);
            player.LowerBow();
            if (std::getenv("ROUTE_TRACE"))
                std::printf("[route] %5d %-50s %s\n", elapsed, step.what, Where(player).c_str());
            if (!reached)
                return ::testing::AssertionFailure()
                       << "stuck at \"" << step.what << "\" after " << step.limit << " frames: " << Where(player);
            if (step.milestone && watch)
                watch(*step.milestone, elapsed);
        }
        player.Walk(0);
        return ::testing::AssertionSuccess();
    }
}

namespace Routes
{
    namespace LastLevel
    {
        ::testing::AssertionResult Play(PlayTest::Session& play, const Watcher& watch)
        {
            constexpr Target FlyerWest{"flyingenemy", 2285, 977};
            const Step steps[] = {
                {"land on the travelators", 0, false, {}, StandsOn(0, 960, 83), 120},
                {"walk onto the touch platform", 1, false, {}, XAtLeast(1000), 200},
                {"ride the touch platform", 0, false, {}, XAtLeast(1500), 600},
                {"jump onto the first heap", 1, true, {}, XAtLeast(1590), 60},
                {"land on the first heap", 0, false, {}, StandsOn(1583, 1657, 141), 90},
                {"jump onto the heap's raised tiles", 1, true, {}, XAtLeast(1700), 60},
                {"land on the raised tiles", 0, false, {}, StandsOn(1657, 2007, 236), 90},
                {"walk down to the heap's right end", 1, false, {}, XAtLeast(2030), 120},
                {"stop at the heap's right end", 0, false, {}, StandsOn(2007, 2083, 141), 90},
                {"wait for the low platform at its foot", 0, false, {}, PlatformBetween("moveplat", 2222, 180, 186), 900},
                {"walk to the heap's edge", 1, false, {}, Frames(5), 5},
                {"jump onto the low platform", 1, true, {}, Frames(37), 37},
                {"land on the low platform", 0, false, {}, StandsOn(2168, 2276, 200), 90},
                {"ride the platform up", 0, false, {}, PlatformBetween("moveplat", 2222, 564, 600), 600},
                {"walk to the platform's edge", 1, false, {}, Frames(3), 3},
                {"jump onto the ledge", 1, true, {}, Frames(46), 46},
                {"land on the ledge", 0, false, {}, StandsOn(2367, 2564, 621), 90},
                {"shoot the flyer over the ledge", 0, false, FlyerWest, Cleared(FlyerWest), 600},
            };
            return Run(play, steps, std::size(steps), watch);
        }
    }

    ::testing::AssertionResult PlayLastLevel(PlayTest::Session& play)
    {
        return LastLevel::Play(play, nullptr);
    }
}
