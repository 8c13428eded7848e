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
#include "Route_Shared.h"
#include "Routes.h"

#include "Brevonia_ArcherClass.h"
#include "Brevonia_Input.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_Sprite.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <optional>
#include <string>

namespace
{
    using Routes::LastLevel::Milestone;
    using Routes::Shared::ArrowFall;
    using Routes::Shared::ArrowRise;
    using Routes::Shared::ArrowSpeed;
    using Routes::Shared::Feet;
    using Routes::Shared::ReleaseFrames;
    using Brevonia::Keys::A;
    using Brevonia::Keys::D;
    using Brevonia::Keys::W;
    namespace Shared = Routes::Shared;

    // The frames the bow is drawn are the arrow's speed: at least enough to
    // reach the target, with a margin, and no more than the bow's most.
    constexpr int LeastDraw = 20;
    constexpr int MostDraw = ArcherClass::MaximumCharge;
    constexpr float DrawMargin = 1.2f;
    // How far from her the mouse points along the shot.
    constexpr float AimReach = 250.0f;
    // Walking frames without headway after which a hopping walk jumps.
    constexpr std::size_t BlockedFrames = 4;
    // A fireball this close (centre to centre) and coming her way is jumped.
    constexpr float DodgeDistance = 110.0f;
    constexpr float DodgeHeight = 70.0f;

    // An enemy to shoot at: the one of that name nearest to (x, y).
    struct Target
    {
        const char* name = nullptr;
        float x = 0.0f;
        float y = 0.0f;
        // How far it may stray from there and still be the target.
        float range = 600.0f;
        // Shot with rapid fire: the bow stays drawn, every click looses one.
        bool rapid = false;
    };

    // Of the objects of the target's name within its range, the one
    // nearest to (x, y).
    Marrowgate::GameObject* Nearest(PlayTest::Session& play, const Target& target, float x, float y)
    {
        return Shared::Nearest(play, target.name, Math::Point2D(x, y), [&target](const Marrowgate::GameObject& object) {
            return Shared::Distance(object, Math::Point2D(target.x, target.y)) < target.range;
        });
    }

    Marrowgate::GameObject* Nearest(PlayTest::Session& play, const Target& target)
    {
        return Nearest(play, target, target.x, target.y);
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
        // A fireball flies at her and is about to hit.
        bool FireballComing()
        {
            Marrowgate::Layer::ObjectList fireballs;
            play.Level()->GetLayer(1)->ListGameObjectsByName("fireball", fireballs);
            for (const Marrowgate::GameObject* fireball : fireballs)
            {
                Math::Vector2D velocity;
                fireball->GetVelocity(velocity);
                const float gap = fireball->GetPositionX() - X();
                if (std::fabs(fireball->GetPositionY() - Y()) < DodgeHeight && std::fabs(gap) < DodgeDistance &&
                    gap * velocity.x < 0.0f)
                    return true;
            }
            return false;
        }

        // Walking but no further on than a few frames ago.
        bool Blocked()
        {
            const float x = X();
            const bool blocked = trail.size() == BlockedFrames && std::fabs(x - trail.front()) < 1.0f;
            trail.push_back(x);
            if (trail.size() > BlockedFrames)
                trail.pop_front();
            return blocked;
        }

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
        void StartRapidFire() { play.TapKey(Brevonia::Keys::Number1); }

        // The least speed that carries an arrow to (x, y) is
        // sqrt(g (dy + distance)).
        int DrawFor(float x, float y)
        {
            const float dx = x - X();
            const float dy = y - (Y() + ArrowRise);
            const float least = std::sqrt(ArrowFall * (dy + std::hypot(dx, dy)));
            const int frames = static_cast<int>(std::ceil(least * DrawMargin / ArrowSpeed(1)));
            return std::clamp(frames, LeastDraw, MostDraw);
        }

        // Draws the bow and lets go, over and over, aiming at the target.
        void ShootAt(const Target& aim)
        {
            const auto* target = Nearest(play, aim, X(), Y());
            if (target == nullptr)
                return;
            if (drawn == 0)
                draw = aim.rapid ? 1 : DrawFor(target->GetPositionX(), target->GetPositionY());
            // Along the lower arc to where the target will be when the arrow
            // gets there, as far as its present speed tells.
            const Math::Point2D from(X(), Y());
            Shared::PointBow(play, from,
                             Shared::AimAt(from, target->GetPosition(), Shared::VelocityOf(*target),
                                           ArrowSpeed(aim.rapid ? ArcherClass::RapidFireCharge : draw)),
                             AimReach);
            if (++drawn <= draw)
                play.HoldButton(Brevonia::Buttons::Left);
            else
                play.ReleaseButton(Brevonia::Buttons::Left);
            if (drawn == draw + ReleaseFrames)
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
        int draw = MostDraw;
        std::deque<float> trail;
    };

    using Condition = std::function<bool(Player&)>;

    // The walking keys of a step; the hopping kinds jump whenever a step of
    // the ground stops her.
    enum Move
    {
        Stand,
        Left,
        Right,
        LeftHopping,
        RightHopping,
    };

    struct Step
    {
        const char* what;
        Move move;
        bool jump;           // jumps in the step's first frame
        Target target;  // shot at while the step lasts; none without a name
        Condition done;
        int limit;  // frames
        std::optional<Milestone> milestone = std::nullopt;  // passed when the step is done
        bool rapidFire = false;  // starts rapid fire in the step's first frame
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

    // A platform of the given name has come to (x, y).
    Condition PlatformAt(const char* name, float x, float y)
    {
        return [=](Player& player) { return Nearest(player.Session(), Target{name, x, y, 2.0f}) != nullptr; };
    }

    // She has been sent far to the left and up, where the band starts.
    Condition AtBandStart()
    {
        return [](Player& player) { return player.X() < 1100.0f && player.Y() > 1100.0f; };
    }

    Condition Gone(const char* name)
    {
        return [name](Player& player) { return !player.Alive(name); };
    }

    Condition Cleared(Target target)
    {
        return [target](Player& player) { return Nearest(player.Session(), target) == nullptr; };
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
        int32_t lives = game.lives;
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
                // A life gained is kept; one lost ends the route.
                lives = std::max(lives, game.lives);
                if (game.lives < lives)
                    return ::testing::AssertionFailure()
                           << "a life was lost during \"" << step.what << "\": " << Where(player);
                const bool hopping = step.move == LeftHopping || step.move == RightHopping;
                const int direction = step.move == Stand ? 0 : (step.move == Left || step.move == LeftHopping ? -1 : 1);
                player.Walk(direction);
                const bool fighting = step.move == Stand && step.target.name != nullptr;
                if ((step.jump && frame == 0) || (hopping && player.Blocked()) ||
                    (fighting && player.FireballComing() && player.Settled()))
                    player.Jump();
                if (step.rapidFire && frame == 0)
                    player.StartRapidFire();
                if (step.target.name != nullptr)
                    player.ShootAt(step.target);
                play.Step();
            }
            reached = reached || done(player);
            player.LowerBow();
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
            constexpr Target FlyerEast{"flyingenemy", 3230, 979};
            constexpr Target Ignition{"IGNITION", 4266, 950};
            constexpr Target FlyerPair{"flyingenemy", 5300, 920};
            constexpr Target Herbs{"herb1", 1262, 1505, 300};
            constexpr Target RedHerb{"redherb", 1264, 1577, 100};
            constexpr Target Guards{"boss", 2966, 1290, 2500};
            constexpr Target FlyerRow{"flyingenemy", 4963, 1570, 100};
            constexpr Target FlyerRowEnd{"flyingenemy", 5246, 1578, 100};
            constexpr Target HighHerbs{"herb1", 5202, 2452, 300};
            constexpr Target Quiver{"quiver", 1886, 914, 50};
            constexpr Target LeftHalf{"leftboss", 3000, 2300, 2000, true};
            constexpr Target RightHalf{"rightboss", 3000, 2300, 2000, true};
            const Step steps[] = {
                {"land on the travelators", Stand, false, {}, StandsOn(0, 960, 83), 120},
                {"walk onto the touch platform", Right, false, {}, XAtLeast(1000), 200},
                {"ride the touch platform", Stand, false, {}, XAtLeast(1500), 600, Milestone::TouchPlatformRiding},
                {"jump onto the first heap", Right, true, {}, XAtLeast(1590), 60},
                {"land on the first heap", Stand, false, {}, StandsOn(1583, 1657, 141), 90},
                {"jump onto the heap's raised tiles", Right, true, {}, XAtLeast(1700), 60},
                {"land on the raised tiles", Stand, false, {}, StandsOn(1657, 2007, 236), 90},
                {"walk down to the heap's right end", Right, false, {}, XAtLeast(2030), 120},
                {"stop at the heap's right end", Stand, false, {}, StandsOn(2007, 2083, 141), 90},
                {"wait for the low platform at its foot", Stand, false, {}, PlatformBetween("moveplat", 2222, 180, 186), 900},
                {"walk to the heap's edge", Right, false, {}, Frames(5), 5},
                {"jump onto the low platform", Right, true, {}, Frames(37), 37},
                {"land on the low platform", Stand, false, {}, StandsOn(2168, 2276, 200), 90},
                {"ride up under the flyer", Stand, false, {}, PlatformBetween("moveplat", 2222, 300, 600), 300},
                {"shoot the flyer from the platform", Stand, false, FlyerWest, Cleared(FlyerWest), 400},
                {"ride the platform up", Stand, false, {}, PlatformBetween("moveplat", 2222, 564, 600), 600},
                {"walk to the platform's edge", Right, false, {}, Frames(3), 3},
                {"jump onto the ledge", Right, true, {}, Frames(46), 46},
                {"land on the ledge", Stand, false, {}, StandsOn(2367, 2564, 621), 90},
                {"shoot the quiver over the first ledge", Stand, false, Quiver, Cleared(Quiver), 400},
                {"walk onto the raised tiles", RightHopping, false, {}, XAtLeast(2680), 300},
                {"stop on the raised tiles", Stand, false, {}, StandsOn(2564, 2764, 693), 90},
                {"shoot the flyer further along", Stand, false, FlyerEast, Cleared(FlyerEast), 600},
                {"walk onto the highest tiles", RightHopping, false, {}, XAtLeast(3440), 400},
                {"stop on the highest tiles", Stand, false, {}, StandsOn(3273, 3473, 719), 90},
                {"shoot the fire-shooting flyer", Stand, false, Ignition, Cleared(Ignition), 900, Milestone::IgnitionShotDown},
                {"walk to the ledge's end", Right, false, {}, XAtLeast(3840), 400},
                {"stop at the ledge's end", Stand, false, {}, StandsOn(3473, 3926, 621), 90},
                {"walk onto the ignition platform", Right, false, {}, Frames(24), 24},
                {"land on the ignition platform", Stand, false, {}, StandsOn(3901, 4100, 619), 90},
                {"ride the ignition platform", Stand, false, FlyerPair, PlatformAt("moveplat", 6159, 603), 2400},
                {"walk onto the teleport", Right, false, {}, XAtLeast(6260), 60},
                {"wait for the teleport", Stand, false, {}, AtBandStart(), 120, Milestone::Teleported},
                {"land on the teleport at the band's start", Stand, false, {}, StandsOn(900, 1100, 1322), 120},
                {"shoot the herbs for their hit points", Stand, false, Herbs, Cleared(Herbs), 600},
                {"shoot the red herb for a life", Stand, false, RedHerb, Cleared(RedHerb), 300},
                {"walk in where the guards see her", Right, false, {}, XAtLeast(1440), 200},
                {"walk back to the band's end", Left, false, {}, XAtMost(1000), 200},
                {"shoot the guards from the teleport", Stand, false, Guards, Cleared(Guards), 3000},
                {"walk along the band", Right, false, {}, XAtLeast(4350), 1200},
                {"shoot the row of flyers under the roof", Stand, false, FlyerRow, Cleared(FlyerRow), 1200},
                {"walk closer to the row's end", Right, false, {}, XAtLeast(4660), 200},
                {"shoot the rest of the row", Stand, false, FlyerRowEnd, Cleared(FlyerRowEnd), 1200},
                {"walk to the band's lift", Right, false, {}, XAtLeast(6330), 800},
                {"stop before the band's lift", Stand, false, {}, StandsOn(6200, 6427, 1168), 90},
                {"walk towards the lift", Right, false, {}, Frames(5), 5},
                {"jump onto the lift", Right, true, {}, Frames(30), 30},
                {"land on the lift", Stand, false, {}, StandsOn(6427, 6535, 1255), 90},
                {"ride the lift through the roof", Stand, false, {}, PlatformBetween("moveplat", 6481, 2009, 2100), 900, Milestone::LiftAtTop},
                {"walk to the lift's edge", Left, false, {}, Frames(2), 2},
                {"jump onto the upper floor", Left, true, {}, Frames(38), 38},
                {"land on the upper floor", Stand, false, {}, StandsOn(5000, 6430, 2037), 90},
                {"walk past the checkpoint", Left, false, {}, XAtMost(5500), 400, Milestone::CheckpointPassed},
                {"shoot the herbs over the upper floor", Stand, false, HighHerbs, Cleared(HighHerbs), 600},
                {"walk to the arena", Left, false, {}, XAtMost(3790), 1000},
                {"wait for the wall to come down", Stand, false, {}, Frames(130), 130, Milestone::WallClosed},
                {"walk in to wake the final boss", Left, false, {}, XAtMost(3090), 300, Milestone::BossAwake},
                {"shoot the final boss's left half", Stand, false, LeftHalf, Gone("leftboss"), 300, {}, true},
                {"shoot the final boss's right half", Stand, false, RightHalf, Gone("rightboss"), 300, Milestone::BossDefeated},
                {"wait for the game-clear screen", Stand, false, {}, AtLevel(MyGame::Level_gameclear), 400, Milestone::GameClear},
            };
            return Run(play, steps, std::size(steps), watch);
        }
    }

    ::testing::AssertionResult PlayLastLevel(PlayTest::Session& play)
    {
        return LastLevel::Play(play, nullptr);
    }
}
