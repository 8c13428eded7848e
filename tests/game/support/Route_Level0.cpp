// The way through "level0" as a player takes it: over the steps from the
// grass, along the moving platforms, up the climb past the first checkpoint,
// over the travelators and the second checkpoint, down to the boss, whom she
// fights from the travelators in his arena, and onto the portal once he has
// fallen.
//
// The route is a table of steps. A step holds keys (walking, a jump, the
// bow aimed at a point on the screen) until its goal is met, and fails when
// its frames run out. Goals look at what the player sees: where the archer
// stands, where a platform has got to, whether an enemy is still there.

#include "Routes.h"
#include "Route_Level0.h"
#include "Route_Shared.h"

#include "Brevonia_ArcherClass.h"
#include "Brevonia_Input.h"
#include "Marrowgate_Sprite.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace
{
    using PlayTest::Session;
    using Routes::Shared::Feet;
    using Routes::Shared::ReleaseFrames;
    namespace Keys = Brevonia::Keys;
    namespace Shared = Routes::Shared;

    // A moving platform's top lies this far above its position.
    constexpr float PlatformTop = 15.0f;

    ArcherClass* Archer(Session& play)
    {
        return play.Find<ArcherClass>("archer");
    }

    // The play field's object nearest a point, within a reach of it, of
    // those that match.
    template <class Matches>
    Marrowgate::GameObject* Nearest(Session& play, Math::Point2D point, float reach, Matches matches)
    {
        return Shared::Nearest(play, nullptr, point, [&](const Marrowgate::GameObject& object) {
            return Shared::Distance(object, point) <= reach && matches(object);
        });
    }

    // The moving platform of a class nearest its start: the level has
    // several of each class, far enough apart that their travels never meet.
    Marrowgate::GameObject* Platform(Session& play, const char* className, float x, float y)
    {
        return Nearest(play, Math::Point2D(x, y), std::numeric_limits<float>::max(),
                       [className](const Marrowgate::GameObject& object) {
                           return std::string(object.GetClassName()) == className;
                       });
    }

    // An enemy: the object of the name nearest a point, within a reach of
    // it (several enemies share a name).
    struct Foe
    {
        const char* name;
        Math::Point2D near;
        float reach;
    };

    Marrowgate::GameObject* Find(Session& play, const Foe& foe)
    {
        return Nearest(play, foe.near, foe.reach,
                       [&foe](const Marrowgate::GameObject& object) { return object.GetName() == foe.name; });
    }

    // Where something is on the road: a fixed point, or a point that moves
    // with an object (a moving platform).
    using Place = std::function<std::optional<Math::Point2D>(Session&)>;
    using Goal = std::function<bool(Session&)>;

    Place At(float x, float y)
    {
        return [x, y](Session&) { return std::optional<Math::Point2D>(Math::Point2D(x, y)); };
    }

    // The top of a moving platform that starts at (x, y), dx along it.
    Place OnPlatform(const char* className, float x, float y, float dx = 0.0f)
    {
        return [=](Session& play) -> std::optional<Math::Point2D> {
            const Marrowgate::GameObject* platform = Platform(play, className, x, y);
            if (platform == nullptr)
                return std::nullopt;
            return Math::Point2D(platform->GetPositionX() + dx, platform->GetPositionY() + PlatformTop);
        };
    }

    enum class Walk
    {
        None,
        Left,
        Right,
        // Towards the step's place, and still within a few units of it.
        Towards,
    };

    struct Step
    {
        const char* where;
        Walk walk = Walk::None;
        bool jump = false;
        // Where the step leads (for walking towards it and for the goal).
        Place place;
        // The step is done when this holds.
        Goal goal;
        int limit = 600;
        // The bow: aimed at this enemy, charged for `charge` frames, loosed,
        // again until the goal holds.
        std::optional<Foe> foe;
        int charge = 0;
        // Looses as soon as the bow is drawn, also when a step before began
        // drawing it.
        bool looseWhenDrawn = false;
        // Jumps over fireballs that come at her.
        bool dodge = false;
    };

    // She stands (not in a jump) on the floor at the place, within a few
    // units of its x.
    bool StandsAt(Session& play, const Place& place, float tolerance)
    {
        const ArcherClass* archer = Archer(play);
        const std::optional<Math::Point2D> point = place(play);
        if (archer == nullptr || !point)
            return false;
        Math::Vector2D velocity;
        archer->GetVelocity(velocity);
        return !archer->isAirborne && std::fabs(archer->GetPositionY() - Feet - point->y) < 6.0f &&
               std::fabs(archer->GetPositionX() - point->x) <= tolerance && std::fabs(velocity.y) < 1.0f;
    }

    // ------------------------------------------------------------ the steps

    // Walks along the floor she stands on to the place.
    Step GoTo(const char* where, Place place, float tolerance = 4.0f, int limit = 600)
    {
        Step step;
        step.where = where;
        step.walk = Walk::Towards;
        step.place = place;
        step.goal = [place, tolerance](Session& play) { return StandsAt(play, place, tolerance); };
        step.limit = limit;
        return step;
    }

    Step GoTo(const char* where, float x, float y, float tolerance = 4.0f, int limit = 600)
    {
        return GoTo(where, At(x, y), tolerance, limit);
    }

    // Runs across the place without stopping (for a running jump).
    Step RunPast(const char* where, Place place, Walk walk, int limit = 120)
    {
        Step step;
        step.where = where;
        step.walk = walk;
        step.place = place;
        step.goal = [place, walk](Session& play) {
            const ArcherClass* archer = Archer(play);
            const std::optional<Math::Point2D> point = place(play);
            if (archer == nullptr || !point)
                return false;
            return walk == Walk::Right ? archer->GetPositionX() >= point->x : archer->GetPositionX() <= point->x;
        };
        step.limit = limit;
        return step;
    }

    // Jumps and steers in the air to land at the place.
    Step LeapTo(const char* where, Place place, float tolerance = 80.0f, int limit = 180)
    {
        Step step = GoTo(where, std::move(place), tolerance, limit);
        step.jump = true;
        return step;
    }

    Step LeapTo(const char* where, float x, float y, float tolerance = 56.0f, int limit = 180)
    {
        return LeapTo(where, At(x, y), tolerance, limit);
    }

    // Stands still until the goal holds.
    Step WaitFor(const char* where, Goal goal, int limit = 600)
    {
        Step step;
        step.where = where;
        step.goal = std::move(goal);
        step.limit = limit;
        return step;
    }

    // Shoots at an enemy until it is gone.
    Step Shoot(const char* where, Foe foe, int limit = 900)
    {
        Step step;
        step.where = where;
        step.foe = foe;
        step.charge = ArcherClass::MaximumCharge;
        step.goal = [foe, lives = std::optional<int32_t>()](Session& play) mutable {
            // A death on the way counts as stuck: the game over screen takes
            // the enemy away too.
            if (!lives)
                lives = play.Game().lives;
            return play.Game().lives == *lives && Find(play, foe) == nullptr;
        };
        step.limit = limit;
        return step;
    }

    // ------------------------------------------------------------ the goals

    Goal PlatformBetween(const char* className, float x, float y, float low, float high, bool alongY = false)
    {
        return [=](Session& play) {
            const Marrowgate::GameObject* platform = Platform(play, className, x, y);
            if (platform == nullptr)
                return false;
            const float at = alongY ? platform->GetPositionY() : platform->GetPositionX();
            return at >= low && at <= high;
        };
    }

    Goal Both(Goal first, Goal second)
    {
        return [=](Session& play) { return first(play) && second(play); };
    }

    // A lift standing still at a height.
    Goal PlatformResting(const char* className, float x, float y, float atY)
    {
        return [=](Session& play) {
            const Marrowgate::GameObject* platform = Platform(play, className, x, y);
            if (platform == nullptr)
                return false;
            Math::Vector2D velocity(0.0f, 0.0f);
            platform->GetVelocity(velocity);
            return velocity.y == 0.0f && std::fabs(platform->GetPositionY() - atY) <= 2.0f;
        };
    }

    // A moving platform passing a place along its travel (x, or y when
    // alongY), going one way (+1 or -1).
    Goal PlatformPassing(const char* className, float x, float y, float at, int direction, bool alongY = false,
                         float within = 1.0f)
    {
        return [=](Session& play) {
            const Marrowgate::GameObject* platform = Platform(play, className, x, y);
            if (platform == nullptr)
                return false;
            Math::Vector2D velocity(0.0f, 0.0f);
            platform->GetVelocity(velocity);
            const float along = alongY ? platform->GetPositionY() : platform->GetPositionX();
            const float speed = alongY ? velocity.y : velocity.x;
            return speed * static_cast<float>(direction) > 0.0f && std::fabs(along - at) <= within;
        };
    }

    // --------------------------------------------------------- the playing

    void HoldWalk(Session& play, const Step& step, int frame)
    {
        bool left = step.walk == Walk::Left;
        bool right = step.walk == Walk::Right;
        const ArcherClass* archer = Archer(play);
        // A leap steers only in the air: once down she stands where she landed.
        const bool landed = step.jump && frame > 0 && archer != nullptr && !archer->isAirborne;
        if (step.walk == Walk::Towards && archer != nullptr && !landed)
        {
            if (const std::optional<Math::Point2D> point = step.place(play))
            {
                left = archer->GetPositionX() > point->x + 2.0f;
                right = archer->GetPositionX() < point->x - 2.0f;
            }
        }
        left ? play.HoldKey(Keys::A) : play.ReleaseKey(Keys::A);
        right ? play.HoldKey(Keys::D) : play.ReleaseKey(Keys::D);
    }

    // The bow over a step: held while it charges, then let go for a few
    // frames (the first loose counted from the step's start, or from the
    // bow being drawn).
    void Bow(Session& play, const Step& step, int frame, int& loosedAt)
    {
        if (!step.foe)
            return;
        const ArcherClass* archer = Archer(play);
        const Marrowgate::GameObject* foe = Find(play, *step.foe);
        if (archer != nullptr && foe != nullptr)
        {
            const Math::Point2D from = archer->GetPosition();
            Shared::PointBow(play, from,
                             Shared::AimAt(from, foe->GetPosition(), Shared::VelocityOf(*foe),
                                           Shared::ArrowSpeed(step.charge)),
                             400.0f);
        }
        if (!step.looseWhenDrawn)
        {
            (frame % (step.charge + ReleaseFrames)) < step.charge ? play.HoldButton(0) : play.ReleaseButton(0);
            return;
        }
        if (frame - loosedAt < ReleaseFrames)
            return;
        if (archer != nullptr && archer->charge >= step.charge)
        {
            play.ReleaseButton(0);
            loosedAt = frame;
        }
        else
            play.HoldButton(0);
    }

    // A fireball flying at her, close enough that a jump now clears it.
    bool FireballComing(Session& play)
    {
        const ArcherClass* archer = Archer(play);
        if (archer == nullptr || archer->isAirborne)
            return false;
        const Math::Point2D at(archer->GetPositionX(), archer->GetPositionY());
        return Nearest(play, at, 140.0f, [&at](const Marrowgate::GameObject& object) {
                   if (object.GetName() != "fireball")
                       return false;
                   Math::Vector2D velocity(0.0f, 0.0f);
                   object.GetVelocity(velocity);
                   return (object.GetPositionX() - at.x) * velocity.x < 0.0f;
               }) != nullptr;
    }

    std::string WhereSheIs(Session& play)
    {
        char text[160];
        const ArcherClass* archer = Archer(play);
        if (archer == nullptr)
            return "the archer is gone";
        const MyGame& game = play.Game();
        std::snprintf(text, sizeof text, "the archer at (%.0f, %.0f)%s, hp %d, lives %d", archer->GetPositionX(),
                      archer->GetPositionY(), archer->isAirborne ? " in the air" : "", game.hp, game.lives);
        return text;
    }

    // ROUTE_TRACE=1 in the environment prints each step as it is done.
    bool Trace()
    {
        static const bool on = std::getenv("ROUTE_TRACE") != nullptr;
        return on;
    }

    ::testing::AssertionResult Play(Session& play, const Step& step, std::size_t index)
    {
        int loosedAt = -ReleaseFrames;
        for (int frame = 0; frame < step.limit; ++frame)
        {
            if ((step.jump && frame == 0) || (step.dodge && FireballComing(play)))
                play.TapKey(Keys::W);
            HoldWalk(play, step, frame);
            Bow(play, step, frame, loosedAt);
            play.Step();
            if (step.goal(play))
            {
                if (Trace())
                    std::fprintf(stderr, "%zu %s: %d frames, %s\n", index, step.where, frame + 1,
                                 WhereSheIs(play).c_str());
                return ::testing::AssertionSuccess();
            }
        }
        return ::testing::AssertionFailure() << "stuck at step " << index << " (" << step.where << ") after "
                                             << step.limit << " frames: " << WhereSheIs(play);
    }

    void LetGo(Session& play)
    {
        play.ReleaseKey(Keys::A);
        play.ReleaseKey(Keys::D);
        play.ReleaseButton(0);
    }

    // A running jump from one moving platform to the next, which would
    // have drawn away again by the time a standing jump came down: back to
    // the platform's far end, and run when the other is near.
    std::vector<Step> RunningHop(const char* where, const char* fromClass, Math::Point2D from, Goal when,
                                 const char* toClass, Math::Point2D to)
    {
        const float way = to.x > from.x ? 1.0f : -1.0f;
        return {
            GoTo(where, OnPlatform(fromClass, from.x, from.y, -45.0f * way)),
            WaitFor(where, std::move(when), 1000),
            RunPast(where, OnPlatform(fromClass, from.x, from.y, 42.0f * way), way > 0 ? Walk::Right : Walk::Left),
            LeapTo(where, OnPlatform(toClass, to.x, to.y)),
        };
    }

    std::vector<Step> Join(std::initializer_list<std::vector<Step>> parts)
    {
        std::vector<Step> steps;
        for (const std::vector<Step>& part : parts)
            steps.insert(steps.end(), part.begin(), part.end());
        return steps;
    }

    std::vector<Step> FirstLeg()
    {
        return Join({
            {
                GoTo("the grass at the start", 150, 76, 200),
                GoTo("under the first tile", 287, 76),
                LeapTo("the first tile", 287, 155),
                GoTo("the first tile's right end", 318, 155),
                LeapTo("the second step", 440, 221),
                GoTo("the second step's right end", 530, 221),
                LeapTo("the third step", 650, 306),
                Shoot("the walker on the row above", {"enemy2", {1000, 472}, 300}),
                GoTo("the third step's right end", 810, 306),
                LeapTo("the row of sprite14", 900, 409),
                GoTo("the row's right end", 1130, 409),
                WaitFor("the first moving platform at its left end",
                        PlatformBetween("Platform1Class", 1203, 388, 1190, 1215)),
                LeapTo("the first moving platform", OnPlatform("Platform1Class", 1203, 388)),
                WaitFor("the first two platforms at their meeting",
                        PlatformBetween("Platform2Class", 1726, 388, 1520, 1535)),
                LeapTo("the second moving platform", OnPlatform("Platform2Class", 1726, 388)),
                Shoot("the flyer over the pit", {"flyingenemy1", {2133, 715}, 600}),
            },
            RunningHop("onto the third moving platform", "Platform2Class", {1726, 388},
                       PlatformPassing("Platform1Class", 1972, 388, 2034, -1), "Platform1Class", {1972, 388}),
            RunningHop("onto the fourth moving platform", "Platform1Class", {1972, 388},
                       PlatformPassing("Platform2Class", 2520, 388, 2382, -1), "Platform2Class", {2520, 388}),
            {
                WaitFor("the fourth platform back at the lift's foot",
                        Both(PlatformResting("Platform3Class", 2692, 388, 388),
                             PlatformBetween("Platform2Class", 2520, 388, 2490, 2525)),
                        1000),
                LeapTo("the lift at its foot", OnPlatform("Platform3Class", 2692, 388)),
                // The totem's fireballs fly left at its height, over the lift
                // and into the next platforms: it falls first.
                Shoot("the totem ahead", {"totem", {3633, 661}, 100}, 1500),
            },
            // The upper lift comes down over the lower one at its top: a
            // running jump across the lower lift clears it. She waits in its
            // middle until it stands at its top with the next platform near.
            {
                WaitFor("the lift at its top with the fifth platform coming",
                        Both(PlatformResting("Platform3Class", 2692, 388, 538),
                             PlatformPassing("Platform2Class", 3050, 585, 2910, -1, false, 20.0f)),
                        2500),
                GoTo("the lift's left end", OnPlatform("Platform3Class", 2692, 388, -45)),
                RunPast("a run across the lift", OnPlatform("Platform3Class", 2692, 388, 42), Walk::Right),
                LeapTo("the fifth moving platform", OnPlatform("Platform2Class", 3050, 585)),
            },
            RunningHop("onto the sixth moving platform", "Platform2Class", {3050, 585},
                       PlatformPassing("Platform1Class", 3251, 586, 3313, -1), "Platform1Class", {3251, 586}),
            {
                WaitFor("the sixth platform at its right end",
                        PlatformBetween("Platform1Class", 3251, 586, 3440, 3460)),
                LeapTo("the totem's tiles", 3640, 597),
                GoTo("the totem's tiles' right end", 3690, 597),
                LeapTo("the first checkpoint's tile", 3836, 706, 30),
            },
        });
    }

    // A jump from one floor to the next: to its edge, then across.
    std::vector<Step> Hop(const char* where, Math::Point2D from, Math::Point2D to)
    {
        return {GoTo(where, from.x, from.y), LeapTo(where, to.x, to.y, 30.0f)};
    }

    std::vector<Step> SecondLeg()
    {
        return Join({
            Hop("the climb: left and up", {3810, 706}, {3665, 820}),
            Hop("the climb: right and up", {3690, 820}, {3836, 926}),
            Hop("the climb: across", {3864, 926}, {4056, 926}),
            Hop("the climb: across", {4084, 926}, {4260, 926}),
            Hop("the climb: right and up", {4288, 926}, {4436, 1041}),
            Hop("the climb: left and up", {4408, 1041}, {4260, 1157}),
            Hop("the climb: back across", {4232, 1157}, {4056, 1157}),
            Hop("the climb: back across", {4028, 1157}, {3836, 1157}),
            Hop("the climb: left and up", {3808, 1157}, {3663, 1263}),
            Hop("the climb: right and up", {3690, 1263}, {3836, 1377}),
            Hop("the top row: across", {3864, 1377}, {4056, 1377}),
            Hop("the top row: across", {4084, 1377}, {4260, 1377}),
            Hop("onto the travelators", {4288, 1377}, {4420, 1361}),
            {
                GoTo("along the travelators", 4575, 1361, 10),
                LeapTo("down to the travelators pushing back", 4740, 1225),
                GoTo("against the travelators", 4895, 1225, 10),
                LeapTo("up to the next travelators", 5076, 1301),
                GoTo("against the travelators", 5150, 1301, 10),
                LeapTo("down to the next travelators", 5330, 1099),
                GoTo("against the travelators", 5405, 1099, 10),
                // Walking off: a jump would rise through the totem's tiles above.
                GoTo("down to the last travelator", 5538, 900, 30, 200),
                GoTo("along the last travelator", 5570, 900, 10),
                LeapTo("the tiles under the danger sign", 5720, 744),
                GoTo("off their right end", 5830, 559, 10),
                GoTo("the second checkpoint", 5905, 559),
            },
        });
    }

    // The boss anywhere in his arena.
    constexpr Foe TheBoss{"boss", {6500, 211}, 1200};
    // His touch reaches at most this far to either side of him.
    constexpr float BossReach = 120.0f;
    // Her body's half width.
    constexpr float Waist = 22.0f;

    // He comes within a gap of her (between his touch's edge and her body).
    Goal BossWithin(float gap)
    {
        return [gap](Session& play) {
            const ArcherClass* archer = Archer(play);
            const Marrowgate::GameObject* boss = Find(play, TheBoss);
            return archer != nullptr && boss != nullptr &&
                   std::fabs(archer->GetPositionX() - boss->GetPositionX()) - BossReach - Waist <= gap;
        };
    }

    // He sets off one way (+1 right, -1 left) after standing still.
    Goal BossSetsOff(int direction)
    {
        return [direction, stood = false](Session& play) mutable {
            const Marrowgate::GameObject* boss = Find(play, TheBoss);
            if (boss == nullptr)
                return true;
            Math::Vector2D velocity(0.0f, 0.0f);
            boss->GetVelocity(velocity);
            stood = stood || velocity.x == 0.0f;
            return stood && velocity.x * static_cast<float>(direction) > 0.0f;
        };
    }

    Goal BossGone()
    {
        return [](Session& play) { return Find(play, TheBoss) == nullptr; };
    }

    Goal Either(Goal first, Goal second)
    {
        return [=](Session& play) { return first(play) || second(play); };
    }

    // Stands at a place and shoots at him until the goal holds (or he falls).
    Step ShootFrom(const char* where, Place place, Goal until, int limit = 600)
    {
        Step step = Shoot(where, TheBoss, limit);
        step.walk = Walk::Towards;
        step.place = std::move(place);
        step.goal = Either(std::move(until), BossGone());
        step.looseWhenDrawn = true;
        return step;
    }

    // The fight from the higher travelator by his arena's left wall: she
    // shoots him as he walks at her, jumps over him down onto the travelator
    // beyond, shoots him at the wall, goes up onto the next higher travelator
    // as he comes back and shoots him until he sets off again. His fireballs
    // fly under the travelators, but his touch reaches just over the higher
    // ones: wherever she stands, she jumps over him when he comes.
    std::vector<Step> FromTheLeft()
    {
        return {
            ShootFrom("him coming", At(6180, 300), BossWithin(60)),
            LeapTo("over him", 6376, 202, 30),
            ShootFrom("him at the wall", At(6395, 202), BossSetsOff(1)),
            GoTo("the travelator's right end", 6405, 202, 10),
            LeapTo("up to the next higher travelator", 6560, 300, 30),
            ShootFrom("him coming back", At(6560, 300), BossSetsOff(1)),
        };
    }

    // Back over him as he sets off toward her, shooting him as he turns, and
    // up onto the higher travelator by the wall before he gets there.
    std::vector<Step> BackToTheLeft()
    {
        return {
            LeapTo("back over him", 6376, 202, 30),
            ShootFrom("him at his turn", At(6376, 202), BossSetsOff(-1)),
            GoTo("the travelator's left end", 6345, 202, 10),
            LeapTo("the higher travelator", 6189, 300, 30),
        };
    }

    // Off the row's end into his arena, which wakes him, and up onto the
    // higher travelator by its left wall before he gets there.
    std::vector<Step> BossLeg()
    {
        return Join({
            {
                GoTo("off the row onto a travelator", 5990, 202, 40, 200),
                LeapTo("the higher travelator", 6189, 300, 30),
            },
            FromTheLeft(),
            BackToTheLeft(),
            FromTheLeft(),
            {WaitFor("him gone", BossGone(), 1)},
        });
    }

    // Onto the portal, until the game moves on from the level.
    Step TouchThePortal()
    {
        Step step = LeapTo("the portal", 6757, 344, 60);
        step.goal = [](Session& play) { return play.LevelIndex() != MyGame::Level_level0; };
        return step;
    }

    // From the travelator where he fell, onto the portal.
    std::vector<Step> PortalLeg()
    {
        return {
            GoTo("the travelator before the portal", 6560, 300, 30),
            TouchThePortal(),
        };
    }

    ::testing::AssertionResult PlaySteps(Session& play, const std::vector<Step>& steps)
    {
        ::testing::AssertionResult result = ::testing::AssertionSuccess();
        for (std::size_t i = 0; i < steps.size() && result; ++i)
            result = Play(play, steps[i], i);
        LetGo(play);
        return result;
    }
}

namespace Routes
{
    ::testing::AssertionResult Level0::PlayLeg(Session& play, Leg leg)
    {
        switch (leg)
        {
        case Leg::ToFirstCheckpoint:
            return PlaySteps(play, FirstLeg());
        case Leg::ToSecondCheckpoint:
            return PlaySteps(play, SecondLeg());
        case Leg::Boss:
            return PlaySteps(play, BossLeg());
        case Leg::ToPortal:
            return PlaySteps(play, PortalLeg());
        }
        return ::testing::AssertionFailure() << "no such leg";
    }

    ::testing::AssertionResult PlayLevel0(Session& play)
    {
        for (Level0::Leg leg : {Level0::Leg::ToFirstCheckpoint, Level0::Leg::ToSecondCheckpoint, Level0::Leg::Boss,
                                Level0::Leg::ToPortal})
        {
            const ::testing::AssertionResult result = Level0::PlayLeg(play, leg);
            if (!result)
                return result;
        }
        return ::testing::AssertionSuccess();
    }
}
