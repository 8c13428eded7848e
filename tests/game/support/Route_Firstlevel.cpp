// The first level played through by keyboard and mouse: a table of steps
// (walk, jump from ledge to ledge, shoot what is in the way, let fireballs
// pass, touch the exit flag) run by a small interpreter that only holds
// keys, moves the mouse and steps frames. It reads the level (where she
// stands, where the targets and the camera are) to aim and to decide when
// a step is done.

#include "Route_Firstlevel.h"
#include "Route_Shared.h"

#include "Brevonia_ArcherClass.h"
#include "Brevonia_Input.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
    namespace Keys = Brevonia::Keys;
    namespace Shared = Routes::Shared;
    using ::testing::AssertionFailure;
    using ::testing::AssertionResult;
    using ::testing::AssertionSuccess;

    constexpr int FullCharge = ArcherClass::MaximumCharge;
    constexpr float Frame = PlayTest::FrameTime;

    enum class Act
    {
        Land,      // wait until she stands on the ledge top
        Walk,      // walk to x and stop there
        Hop,       // walk, jump on passing x, let go of the key on passing release, stand on top
        Shoot,     // loose up to shots fully charged arrows until the target is gone
        LetPass,   // wait until the fireballs flying lower than top have come and gone
        Exit,      // walk right to x, then jump until the game switches levels
    };

    struct Step
    {
        const char* what;
        Act act;
        // Walk, Hop, Exit: where she goes or jumps.
        float x = 0.0f;
        // Hop: where she lets go of the walking key in the air.
        float release = 0.0f;
        // Land, Hop: the top of the ledge she stands on; LetPass: the
        // height below which fireballs count.
        float top = 0.0f;
        // Shoot: the object of this name nearest (nearX, nearY).
        const char* target = nullptr;
        float nearX = 0.0f;
        float nearY = 0.0f;
        int shots = 0;
        bool lob = false;
        // Shoot: the point aimed at, this far above the target's place.
        float aimUp = 0.0f;
        // Shoot: when not 0, the arrow leaves only while the target climbs
        // and is lower than this.
        float climbingBelow = 0.0f;
        // The most frames the step may take.
        int frames = 600;
    };

    const Step route[] = {
        {.what = "landing at the start", .act = Act::Land, .top = 75, .frames = 120},
        // The key hints and the jump tutorial: up the stairs and down again.
        {.what = "walking past the key hints", .act = Act::Walk, .x = 700},
        {.what = "ground to the first step", .act = Act::Hop, .x = 920, .release = 1060, .top = 186},
        {.what = "to the ledge at 240", .act = Act::Hop, .x = 1120, .release = 1260, .top = 240},
        {.what = "walking down to the ground", .act = Act::Walk, .x = 1560, .frames = 300},
        {.what = "walking to the charge tutorial", .act = Act::Walk, .x = 3450, .frames = 1200},
        {.what = "shooting the first ground enemy", .act = Act::Shoot, .target = "enemy1", .nearX = 3764,
         .nearY = 140, .shots = 3},
        {.what = "walking over its gold to the gold tutorial", .act = Act::Walk, .x = 4100, .frames = 600},
        {.what = "ground to the step at 181", .act = Act::Hop, .x = 4470, .release = 4600, .top = 181},
        {.what = "to the ledge at 226", .act = Act::Hop, .x = 4685, .release = 4830, .top = 226},
        {.what = "shooting the totem", .act = Act::Shoot, .target = "totem", .nearX = 5557, .nearY = 471,
         .shots = 4, .lob = true, .aimUp = 52},
        {.what = "to the ledge at 320", .act = Act::Hop, .x = 4975, .release = 5140, .top = 320},
        {.what = "shooting the herb", .act = Act::Shoot, .target = "herb1", .nearX = 5205, .nearY = 549,
         .shots = 2},
        {.what = "to the totem's ledge at 403", .act = Act::Hop, .x = 5285, .release = 5450, .top = 403},
        {.what = "to the first tile over the gap", .act = Act::Hop, .x = 5600, .release = 5770, .top = 465},
        {.what = "to the second tile", .act = Act::Hop, .x = 5800, .release = 5950, .top = 465},
        {.what = "to the third tile", .act = Act::Hop, .x = 5980, .release = 6125, .top = 465},
        {.what = "to the fourth tile", .act = Act::Hop, .x = 6155, .release = 6310, .top = 465},
        {.what = "down to the checkpoint's ledge", .act = Act::Hop, .x = 6340, .release = 6480, .top = 388},
        {.what = "walking onto the checkpoint", .act = Act::Walk, .x = 6560},
        {.what = "shooting the enemy on the ledge below", .act = Act::Shoot, .target = "enemy1", .nearX = 7049,
         .nearY = 355, .shots = 3},
        {.what = "down to the ledge at 290", .act = Act::Hop, .x = 6620, .release = 6760, .top = 290},
        {.what = "down to the tile at 168", .act = Act::Hop, .x = 7110, .release = 7190, .top = 168},
        {.what = "down to the ground", .act = Act::Hop, .x = 7220, .release = 7300, .top = 78},
        // The flying enemy's fireballs cross the ground at its end every
        // 4 s; the step at 181 lies between their heights.
        {.what = "walking to the enemies near the quiver", .act = Act::Walk, .x = 8700, .frames = 900},
        {.what = "shooting the walking enemy", .act = Act::Shoot, .target = "enemy1", .nearX = 9119, .nearY = 144,
         .shots = 3},
        {.what = "walking to the edge of the fireballs' reach", .act = Act::Walk, .x = 8790},
        {.what = "letting a low fireball go by", .act = Act::LetPass, .top = 200},
        {.what = "ground to the step at 181", .act = Act::Hop, .x = 9340, .release = 9420, .top = 181},
        {.what = "walking to the step's right end", .act = Act::Walk, .x = 9455},
        {.what = "shooting the quiver", .act = Act::Shoot, .target = "quiver", .nearX = 9799, .nearY = 497,
         .shots = 3},
        // Each arrow leaves while the enemy climbs from its low turn, when
        // the fireball it dropped there flies below the arrow's path and
        // the one it let go at the top has burnt out.
        {.what = "shooting the flying enemy", .act = Act::Shoot, .target = "flyingenemyb", .nearX = 10294,
         .nearY = 387, .shots = 12, .climbingBelow = 250},
        {.what = "waiting for its last fireballs", .act = Act::LetPass, .top = 10000},
        {.what = "walking down to the ground", .act = Act::Walk, .x = 9650},
        {.what = "shooting the last ground enemy", .act = Act::Shoot, .target = "enemy1", .nearX = 9921, .nearY = 143,
         .shots = 3},
        {.what = "touching the exit flag", .act = Act::Exit, .x = 10300, .frames = 900},
    };

    class Runner
    {
    public:
        Runner(PlayTest::Session& session, const std::function<void()>& watcher)
            : play(session), watch(watcher), level(session.LevelIndex()), lives(session.Game().lives)
        {
        }

        AssertionResult Run(const Step& step)
        {
            switch (step.act)
            {
            case Act::Land: return Land(step);
            case Act::Walk: return Walk(step);
            case Act::Hop: return Hop(step);
            case Act::Shoot: return Shoot(step);
            case Act::LetPass: return LetPass(step);
            case Act::Exit: return Exit(step);
            }
            return Stuck(step, "an unknown step");
        }

    private:
        Marrowgate::GameObject* Archer() { return play.Find("archer"); }
        float X()
        {
            const Marrowgate::GameObject* archer = Archer();
            return archer != nullptr ? archer->GetPositionX() : 0.0f;
        }
        float Y()
        {
            const Marrowgate::GameObject* archer = Archer();
            return archer != nullptr ? archer->GetPositionY() : 0.0f;
        }

        // One frame of the game; notes whether she stands still.
        void Tick()
        {
            const float before = Y();
            play.Step();
            if (watch)
                watch();
            if (play.LevelIndex() == level && Archer() != nullptr)
                still = std::fabs(Y() - before) < 0.02f ? still + 1 : 0;
        }

        // The game left the level or she lost a life: the route went wrong.
        bool Lost() { return play.LevelIndex() != level || play.Game().lives != lives || Archer() == nullptr; }

        AssertionResult Stuck(const Step& step, const std::string& why)
        {
            AssertionResult failure = AssertionFailure();
            failure << "firstlevel route, at \"" << step.what << "\": " << why;
            if (play.LevelIndex() == level && Archer() != nullptr)
                failure << "; the archer at (" << X() << ", " << Y() << ") with " << play.Game().hp << " hp";
            if (play.LevelIndex() != level)
                failure << "; the game switched to level " << play.LevelIndex();
            else if (play.Game().lives != lives)
                failure << "; she lost a life";
            return failure;
        }

        // Steps until she has stood still for a few frames.
        bool Settle(int frames)
        {
            for (int i = 0; i < frames && !Lost(); ++i)
            {
                if (still >= 5)
                    return true;
                Tick();
            }
            return still >= 5 && !Lost();
        }

        bool StandsOn(float top) { return std::fabs(Y() - (top + Shared::Feet)) <= 6.0f; }

        AssertionResult Land(const Step& step)
        {
            if (!Settle(step.frames))
                return Stuck(step, "she does not come to rest");
            if (!StandsOn(step.top))
                return Stuck(step, "she rests " + std::to_string(Y() - step.top) + " above the ground");
            return AssertionSuccess();
        }

        AssertionResult Walk(const Step& step)
        {
            const int key = step.x >= X() ? Keys::D : Keys::A;
            const float sign = key == Keys::D ? 1.0f : -1.0f;
            play.HoldKey(key);
            int frames = 0;
            while ((X() - step.x) * sign < 0.0f && frames++ < step.frames && !Lost())
                Tick();
            play.ReleaseKey(key);
            if (Lost() || (X() - step.x) * sign < 0.0f)
                return Stuck(step, "she gets no further");
            if (!Settle(60))
                return Stuck(step, "she does not stop");
            return AssertionSuccess();
        }

        AssertionResult Hop(const Step& step)
        {
            const int key = step.release >= step.x ? Keys::D : Keys::A;
            const float sign = key == Keys::D ? 1.0f : -1.0f;
            const auto passed = [&](float x) { return (X() - x) * sign >= 0.0f; };
            bool jumped = false;
            bool walking = true;
            play.HoldKey(key);
            int frames = 0;
            for (; frames < step.frames && !Lost(); ++frames)
            {
                if (!jumped && passed(step.x))
                {
                    play.TapKey(Keys::W);
                    jumped = true;
                }
                if (jumped && walking && passed(step.release))
                {
                    play.ReleaseKey(key);
                    walking = false;
                }
                Tick();
                if (jumped && frames > 20 && still >= 5)
                    break;
            }
            play.ReleaseKey(key);
            if (Lost() || !jumped || still < 5)
                return Stuck(step, jumped ? "she does not land" : "she never reaches the place to jump");
            if (!StandsOn(step.top))
                return Stuck(step, "she misses the ledge at " + std::to_string(step.top));
            return AssertionSuccess();
        }

        // The object named name nearest (x, y), if one stands within 600.
        Marrowgate::GameObject* Nearest(const char* name, float x, float y)
        {
            const Math::Point2D near(x, y);
            return Shared::Nearest(play, name, near, [&near](const Marrowgate::GameObject& object) {
                return !object.IsDestroyRequested() && Shared::Distance(object, near) < 600.0f;
            });
        }

        // Whether the object is still in the level (compared, never read).
        bool Exists(const char* name, const Marrowgate::GameObject* target)
        {
            Marrowgate::Layer::ObjectList found;
            play.Level()->GetLayer(1)->ListGameObjectsByName(name, found);
            return std::find(found.begin(), found.end(), target) != found.end() && !target->IsDestroyRequested();
        }

        std::size_t ArrowsInFlight()
        {
            Marrowgate::Layer::ObjectList found;
            play.Level()->GetLayer(1)->ListGameObjectsByName("arrow", found);
            return found.size();
        }

        // Points the mouse where an arrow of this speed, falling as arrows
        // do, meets the target, leading it by its last frame's movement and
        // two frames more; a lob comes down on it from high above.
        void Aim(const Marrowgate::GameObject& target, float speed, bool lob, float up)
        {
            const float px = target.GetPositionX();
            const float py = target.GetPositionY();
            const Math::Vector2D velocity((px - targetX) / Frame, (py - targetY) / Frame);
            climbing = velocity.y > 0.0f;
            targetX = px;
            targetY = py;
            const Math::Point2D from(X(), Y());
            Shared::PointBow(play, from,
                             Shared::AimAt(from, Math::Point2D(px, py + up), velocity, speed, lob, 2.0f * Frame),
                             400.0f);
        }

        bool ReadyToLoose(const Step& step, const Marrowgate::GameObject& target) const
        {
            return step.climbingBelow == 0.0f || (climbing && target.GetPositionY() < step.climbingBelow);
        }

        AssertionResult Shoot(const Step& step)
        {
            Marrowgate::GameObject* target = Nearest(step.target, step.nearX, step.nearY);
            if (target == nullptr)
                return AssertionSuccess();
            const float speed = Shared::ArrowSpeed(FullCharge);
            targetX = target->GetPositionX();
            targetY = target->GetPositionY();
            for (int shot = 0; shot < step.shots; ++shot)
            {
                const std::size_t arrows = ArrowsInFlight();
                play.HoldButton(Brevonia::Buttons::Left);
                // Charged, she looses the arrow once the target is where the
                // step wants it, or after 5 s more; aimed every frame.
                for (int i = 0; !Lost() && Exists(step.target, target); ++i)
                {
                    Aim(*target, speed, step.lob, step.aimUp);
                    if (i >= FullCharge + 300 || (i >= FullCharge && ReadyToLoose(step, *target)))
                        break;
                    Tick();
                }
                if (Lost())
                    break;
                if (!Exists(step.target, target))
                {
                    play.ReleaseButton(Brevonia::Buttons::Left);
                    Tick();
                    return AssertionSuccess();
                }
                play.ReleaseButton(Brevonia::Buttons::Left);
                Tick();
                // Until the arrow has met something, and the button has been
                // up long enough for the next draw.
                for (int up = 1; up <= 180 && (ArrowsInFlight() > arrows || up < Shared::ReleaseFrames) && !Lost(); ++up)
                    Tick();
                if (Lost())
                    break;
                if (!Exists(step.target, target))
                    return AssertionSuccess();
            }
            return Stuck(step, std::string("\"") + step.target + "\" is still there after " +
                                   std::to_string(step.shots) + " arrows");
        }

        // Fireballs in flight lower than top (the template waits far left).
        std::size_t Fireballs(float top)
        {
            Marrowgate::Layer::ObjectList found;
            play.Level()->GetLayer(1)->ListGameObjectsByName("fireball", found);
            return static_cast<std::size_t>(std::count_if(found.begin(), found.end(), [&](const auto* fireball) {
                return fireball->GetPositionX() > 0.0f && fireball->GetPositionY() < top;
            }));
        }

        AssertionResult LetPass(const Step& step)
        {
            int frames = 0;
            while (Fireballs(step.top) == 0 && frames++ < step.frames && !Lost())
                Tick();
            while (Fireballs(step.top) > 0 && frames++ < step.frames && !Lost())
                Tick();
            if (Lost() || Fireballs(step.top) > 0)
                return Stuck(step, "the fireballs keep coming");
            return AssertionSuccess();
        }

        // Jumps at the end of the ground until the flag takes her away.
        AssertionResult Exit(const Step& step)
        {
            for (int jump = 0; jump < 3 && play.LevelIndex() == level && !Lost(); ++jump)
            {
                if (X() < step.x)
                {
                    AssertionResult walked = Walk(step);
                    if (!walked)
                        return walked;
                }
                play.TapKey(Keys::W);
                // The flag waits 1.5 s after her touch.
                for (int frames = 0; frames < 150 && play.LevelIndex() == level; ++frames)
                    Tick();
            }
            if (play.LevelIndex() == level || play.Game().lives != lives)
                return Stuck(step, "the game stays in the level");
            return AssertionSuccess();
        }

        PlayTest::Session& play;
        const std::function<void()>& watch;
        const uint32_t level;
        const int32_t lives;
        int still = 0;
        float targetX = 0.0f;
        float targetY = 0.0f;
        bool climbing = false;
    };
}

namespace Routes
{
    ::testing::AssertionResult PlayFirstlevel(PlayTest::Session& play, const std::function<void()>& watch)
    {
        if (play.LevelIndex() != MyGame::Level_firstlevel)
            return AssertionFailure() << "firstlevel route: the game is in level " << play.LevelIndex();
        Runner runner(play, watch);
        for (const Step& step : route)
        {
            AssertionResult result = runner.Run(step);
            if (!result)
                return result;
        }
        return AssertionSuccess();
    }

    ::testing::AssertionResult PlayFirstlevel(PlayTest::Session& play)
    {
        return PlayFirstlevel(play, {});
    }
}
