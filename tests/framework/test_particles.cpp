// Particle systems, emitters and the random values they draw.

#include "Core_File.h"
#include "GLTestContext.h"
#include "Marrowgate_GameAccess.h"
#include "Marrowgate_ParticleEmitterShapes.h"
#include "Marrowgate_ParticleSystem.h"
#include "Marrowgate_Random.h"
#include "ObjectRecordBytes.h"
#include "Renderer_Texture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
    using Marrowgate::ParticleSystem;

    class ParticleTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The context is a member, so it has been created by the time SetUp asks for it;
            // without one the test is skipped, not failed.
            if (!context.IsReady())
                GTEST_SKIP() << "no OpenGL context";
            // Seeded anew for each test, so the values drawn do not depend on which tests ran
            // before.
            Marrowgate::SeedRand(1);
        }

        // A system whose particles live long and never die during a test.
        Core::SmartPtr<ParticleSystem> MakeSystem(uint32_t count, float rate)
        {
            Core::SmartPtr<ParticleSystem> system =
                MARROW_NEW ParticleSystem("\\Resources\\ParticleSystems\\none.png", count, 64.0f, Math::Vector2D());
            // Equal bounds leave nothing to chance: the births of a step are the rate times its
            // length, and can be worked out by hand.
            system->emissionRateMin = rate;
            system->emissionRateMax = rate;
            system->lifeTimeMin = 100.0f;
            system->lifeTimeMax = 100.0f;
            return system;
        }

        static uint32_t Alive(const ParticleSystem& system)
        {
            uint32_t n = 0;
            // Adds the flag itself, which counts the living as long as it is 0 or 1.
            for (const Marrowgate::ParticleState& p : system.GetParticles())
                n += p.alive;
            return n;
        }

        TestSupport::GLTestContext context;
    };

    TEST_F(ParticleTest, FractionsOfABirthCarryOverToTheNextStep)
    {
        Core::SmartPtr<ParticleSystem> system = MakeSystem(50, 30.0f);
        std::vector<uint32_t> births;
        uint32_t before = 0;
        for (int step = 0; step < 4; ++step)
        {
            // A step asks for 30 * 0.05 = 1.5 births: the first gives 1 and carries 0.5, the
            // second has 2.0 and gives 2 with nothing left, and so on.
            system->UpdateFrame(0.05f);
            births.push_back(Alive(*system) - before);
            before = Alive(*system);
        }
        EXPECT_EQ(births, (std::vector<uint32_t>{1, 2, 1, 2}));
    }

    TEST_F(ParticleTest, APoolCapsTheBirthsOfOneStepAndTheRestAreLost)
    {
        Core::SmartPtr<ParticleSystem> system = MakeSystem(10, 10000.0f);
        system->UpdateFrame(0.0105f);   // 105 births asked
        EXPECT_EQ(Alive(*system), 10u);
        // The 95 births that found no place are dropped, not carried, or they would burst out as
        // soon as particles died. The tolerance is for 0.0105, which a float does not hold
        // exactly.
        EXPECT_NEAR(system->GetEmissionCarry(), 0.0f, 1e-3f);
    }

    TEST_F(ParticleTest, WithoutRecyclingTheSystemDestroysItselfOnceAllHaveDied)
    {
        Core::SmartPtr<ParticleSystem> system = MakeSystem(10, 10000.0f);
        system->lifeTimeMin = system->lifeTimeMax = 0.25f;
        system->recycleParticles = 0;
        // Asks for 1000 births, so the pool of 10 fills at once. The newborns already count this
        // step as age 0.1, which is why two more steps outlive 0.25.
        system->UpdateFrame(0.1f);
        EXPECT_EQ(system->GetEmittedCount(), 10u);
        system->UpdateFrame(0.1f);
        system->UpdateFrame(0.1f);   // all die (age 0.3 > 0.25)
        EXPECT_EQ(Alive(*system), 0u);
        EXPECT_EQ(system->GetDeadCount(), 10u);
        // The smart pointer still holds the system, so it can be read after it has asked for its
        // own end.
        system->UpdateFrame(0.1f);   // nothing is born again; Destroy is asked
        EXPECT_EQ(Alive(*system), 0u);
        EXPECT_EQ(system->GetEmittedCount(), 10u);
    }

    TEST_F(ParticleTest, AParticleIsBornWithOneStepOfAgeAndDiesAfterItsLife)
    {
        // Four births a second in steps of 0.25 make one birth a step, and a pool of one has no
        // place for another while the first particle lives.
        Core::SmartPtr<ParticleSystem> system = MakeSystem(1, 1.0f / 0.25f);
        system->lifeTimeMin = system->lifeTimeMax = 1.0f;
        system->speedMin = system->speedMax = 10.0f;
        auto* emitter = static_cast<Marrowgate::PointEmitter*>(system->GetEmitter());
        // Angles are in degrees, and 90 points up the y axis, straight against the gravity set
        // below.
        emitter->minAngle = emitter->maxAngle = 90.0f;
        system->gravity = Math::Vector2D(0.0f, -10.0f);

        // This reference is read after each step, so it relies on UpdateFrame leaving the pool's
        // storage where it is.
        const Marrowgate::ParticleState& p = system->GetParticles()[0];
        for (int step = 1; step <= 4; ++step)
        {
            system->UpdateFrame(0.25f);
            ASSERT_EQ(Alive(*system), 1u) << step;
            if (step == 1)
            {
                // Born with one step of age: already moved, heading up.
                EXPECT_NEAR(p.position.y, 10.0f * 0.25f - 5.0f * 0.0625f, 1e-4f);
                // The speed is now 10 - 10 * 0.25 = 7.5, still straight up, so the heading has not
                // turned.
                EXPECT_NEAR(p.rotation, 90.0f, 1e-3f);
            }
        }
        // y = 10 t - 5 t^2 at t = 1: the top of the arc, heading level.
        EXPECT_NEAR(p.position.y, 5.0f, 1e-3f);
        // The sine is compared because 0 and 180 degrees are both level; the factor turns degrees
        // into radians.
        EXPECT_NEAR(std::sin(p.rotation * 0.017453292f), 0.0f, 1e-3f);
        // After four steps the age was 1.0, equal to the life and not past it, so the particle was
        // still alive; this step makes it 1.25 and it dies.
        system->UpdateFrame(0.25f);
        EXPECT_EQ(system->GetDeadCount(), 1u);
        // A dead particle stays in the engine's array and is hidden by a size of zero.
        EXPECT_FLOAT_EQ(system->GetEngineParticles()[0].sizeX, 0.0f);
    }

    TEST_F(ParticleTest, SpinGrowsByItsRatePerStepWhateverTheStep)
    {
        Core::SmartPtr<ParticleSystem> system = MakeSystem(1, 100.0f);
        system->particleDirection = 1;
        system->rotationSpeedMin = system->rotationSpeedMax = 5.0f;
        system->UpdateFrame(0.01f);
        // This step is fifty times as long as the first, yet adds the same 5 degrees: 5 + 5 = 10.
        // Scaled by time the sum would be 0.05 + 2.5 = 2.55.
        system->UpdateFrame(0.5f);
        EXPECT_FLOAT_EQ(system->GetParticles()[0].rotation, 10.0f);
    }

    TEST_F(ParticleTest, InWorldCoordinatesTheSystemsMotionIsAddedToNewborns)
    {
        Core::SmartPtr<ParticleSystem> system = MakeSystem(4, 100.0f);
        system->SetUseLocalCoordinates(false);
        system->UpdateFrame(0.01f);   // takes the position, births one at rest
        // Moved between two steps, so the second step sees a motion of 3 along x.
        system->SetPosition(Math::Point2D(3.0f, 0.0f));
        system->UpdateFrame(0.01f);
        // Each step births one particle, so entry 0 is from the step at rest and entry 1 from the
        // step after the move.
        const Marrowgate::ParticleState& newborn = system->GetParticles()[1];
        // The move is added as it is, not divided by the step: 3 / 0.01 would give 300.
        EXPECT_FLOAT_EQ(newborn.velocity.x, 3.0f);
        EXPECT_FLOAT_EQ(newborn.origin.x, 3.0f);
    }

    TEST_F(ParticleTest, WarmUpRunsHundredthSecondStepsAndResetHidesEverything)
    {
        Core::SmartPtr<ParticleSystem> system = MakeSystem(100, 100.0f);
        // Shorter than one step of 0.01, so no step runs at all.
        system->WarmUp(0.004f);
        EXPECT_EQ(Alive(*system), 0u);
        // Fifty steps with 100 * 0.01 = 1 birth each.
        system->WarmUp(0.5f);
        EXPECT_EQ(Alive(*system), 50u);
        system->Reset();
        EXPECT_EQ(Alive(*system), 0u);
        // Walks the whole pool, the 50 entries that were never born included.
        for (uint32_t i = 0; i < 100; ++i)
            EXPECT_EQ(system->GetEngineParticles()[i].sizeX, 0.0f);
    }

    // An emitter whose hook, on its first call, does what the row gives it to
    // the system drawing from it; it counts its calls.
    class ActingEmitter : public Marrowgate::PointEmitter
    {
    public:
        void GetPositionAndDirection(float dt, Math::Point2D& position, Math::Vector2D& direction) override
        {
            // The base call comes first, so the position and direction are already filled in when
            // the row's action changes the system.
            PointEmitter::GetPositionAndDirection(dt, position, direction);
            // Counted before the action runs, so a call made from within the action would not
            // start it again.
            ++calls;
            if (calls == 1 && act != nullptr)
                act(*this);
        }
        int calls = 0;
        // Points at the test's own smart pointer and holds no reference, so that a row can drop
        // the system by setting that pointer to null.
        Core::SmartPtr<ParticleSystem>* system = nullptr;
        void (*act)(ActingEmitter& self) = nullptr;
    };

    // A reset and a warm-up walk the pool calling the emitter's hook, which
    // may set another emitter, none, or let go of the system: the walk goes
    // on with the emitter it began with, the system lives to its end, and
    // the change holds afterwards.
    TEST_F(ParticleTest, AnEmittersHookThatChangesItsSystemLeavesTheWalkWhole)
    {
        const struct
        {
            const char* name;
            void (*act)(ActingEmitter& self);
            bool emitterKept;   // the system still draws from the acting emitter
            int stepCalls;      // its calls in a warm-up of two steps of one birth
        } rows[] = {
            {"no emitter", [](ActingEmitter& self) { (*self.system)->SetEmitter(nullptr); }, false, 1},
            {"another emitter",
             [](ActingEmitter& self) { (*self.system)->SetEmitter(MARROW_NEW Marrowgate::PointEmitter()); }, false,
             1},
            {"the system let go of", [](ActingEmitter& self) { *self.system = nullptr; }, true, 2},
        };
        // A reset draws each of the 8 particles from the emitter it began
        // with; a step's births from the emitter the step began with.
        const struct
        {
            const char* name;
            void (*walk)(ParticleSystem& system);
            bool reset;
        } walks[] = {
            {"reset", [](ParticleSystem& system) { system.Reset(); }, true},
            {"warm-up", [](ParticleSystem& system) { system.WarmUp(0.02f); }, false},
        };
        for (const auto& walk : walks)
        {
            for (const auto& row : rows)
            {
                SCOPED_TRACE(std::string(walk.name) + ", " + row.name);
                // At 100 births a second a step of 0.01 births one particle, so the warm-up of
                // 0.02 is two steps of one birth.
                Core::SmartPtr<ParticleSystem> system = MakeSystem(8, 100.0f);
                Core::SmartPtr<ActingEmitter> emitter = MARROW_NEW ActingEmitter();
                emitter->system = &system;
                system->SetEmitter(emitter.Get());
                emitter->act = row.act;
                // The action may null the smart pointer during the walk, so the walk is called
                // through a plain one. Once it returns this pointer may dangle; only the smart
                // pointer is read from there on.
                ParticleSystem* walked = system.Get();
                walk.walk(*walked);
                // A warm-up picks up a changed emitter at its second step, which leaves the acting
                // one a single call; a reset stays with it for the whole pool of 8.
                EXPECT_EQ(emitter->calls, walk.reset ? 8 : row.stepCalls);
                // The row that let go of the system leaves nothing more to look at.
                if (!system)
                    continue;
                EXPECT_EQ(system->GetEmitter() == emitter.Get(), row.emitterKept);
                // One more frame, to show that the system still updates with its new emitter or
                // with none.
                system->UpdateFrame(0.01f);
            }
        }
    }

    // A warm-up a script asks for may be of any length: it stops after a
    // minute of steps instead of stalling the game.
    TEST_F(ParticleTest, AWarmUpRunsAMinuteAtMost)
    {
        // Half a birth a second for 60 seconds makes about 30. With lives of 100 seconds none
        // dies, and the pool of 100 does not fill, so the number alive measures the steps run.
        Core::SmartPtr<ParticleSystem> minute = MakeSystem(100, 0.5f);
        minute->WarmUp(60.0f);
        // Keeps the comparisons below from passing as 0 equal to 0; the bound is loose because the
        // carry's rounding adds up over 6000 steps.
        ASSERT_GT(Alive(*minute), 20u);
        for (float seconds : {61.0f, 1e30f, INFINITY})
        {
            Core::SmartPtr<ParticleSystem> longer = MakeSystem(100, 0.5f);
            longer->WarmUp(seconds);
            EXPECT_EQ(Alive(*longer), Alive(*minute)) << seconds;
        }
    }

    // A time or a rate no count can hold is truncated as every count is:
    // what is no number, or 0 or less, runs no step and births nothing; a
    // rate beyond any count fills the pool.
    TEST_F(ParticleTest, TimesAndRatesThatFitNoCountAreTruncated)
    {
        // The rate is an ordinary one, so in the first loop the lack of births can come only from
        // the time.
        Core::SmartPtr<ParticleSystem> system = MakeSystem(20, 100.0f);
        for (float seconds : {std::nanf(""), -INFINITY, -1.0f, -1e30f})
        {
            system->WarmUp(seconds);
            EXPECT_EQ(Alive(*system), 0u) << seconds;
        }
        // Drawn between equal infinite bounds the rate is no number.
        for (float rate : {std::nanf(""), INFINITY})
        {
            system->emissionRateMin = rate;
            system->emissionRateMax = rate;
            system->WarmUp(0.01f);
            EXPECT_EQ(Alive(*system), 0u) << rate;
        }
        // Any draw above 1 towards infinity is infinite; afterwards an
        // ordinary rate gives births again as its particles die.
        system->lifeTimeMin = 0.05f;
        // Lives of 0.05 let a full pool die out early in the one-second warm-up below, so whatever
        // is alive at its end was born at the ordinary rate.
        system->lifeTimeMax = 0.05f;
        for (float top : {1e30f, INFINITY})
        {
            // Without this the second pass would begin with particles left from the first, and 20
            // alive would not show that the rate filled the pool.
            system->Reset();
            system->emissionRateMin = 1.0f;
            system->emissionRateMax = top;
            system->WarmUp(0.01f);
            EXPECT_EQ(Alive(*system), 20u) << top;
            system->emissionRateMin = 100.0f;
            system->emissionRateMax = 100.0f;
            system->WarmUp(1.0f);
            EXPECT_GT(Alive(*system), 0u) << top;
        }
    }

    TEST_F(ParticleTest, SaveThenLoadGivesTheSameSystem)
    {
        Core::SmartPtr<ParticleSystem> system = MakeSystem(8, 200.0f);
        auto* disk = MARROW_NEW Marrowgate::DiskEmitter();
        // A disk left as constructed has a radius of 100, so 70 shows that the value came from the
        // record.
        disk->radius = 70.0f;
        system->SetEmitter(disk);
        system->SetSrcBlendFactor(4);
        // At two births a step, three steps birth at most 6 of 8, so the record holds living
        // entries as well as unused ones.
        system->WarmUp(0.03f);

        Core::MemoryFile file;
        file.WriteObject(system);
        Core::SmartPtr<ParticleSystem> loaded = dynamic_cast<ParticleSystem*>(file.ReadObject());
        ASSERT_TRUE(loaded);
        EXPECT_FALSE(file.HasReadError());
        // Nothing left over means that loading read exactly as much as saving wrote; a field
        // missing on either side would shift all that follows it.
        EXPECT_EQ(file.GetRemaining(), 0u);
        ASSERT_EQ(loaded->GetParticles().size(), 8u);
        EXPECT_EQ(loaded->GetParticles()[0].position, system->GetParticles()[0].position);
        EXPECT_EQ(loaded->GetEngineParticles()[0].position, system->GetEngineParticles()[0].position);
        EXPECT_EQ(loaded->GetSrcBlendFactor(), 4);
        auto* loadedDisk = dynamic_cast<Marrowgate::DiskEmitter*>(loaded->GetEmitter());
        ASSERT_NE(loadedDisk, nullptr);
        EXPECT_FLOAT_EQ(loadedDisk->radius, 70.0f);
        EXPECT_EQ(loaded->GetEmittedCount(), system->GetEmittedCount());

        // The record of the pool entries: 89 bytes each.
        Core::MemoryFile whole;
        system->Save(whole);
        Core::MemoryFile base;
        // The qualified call writes the base part alone, so the difference in size is what
        // ParticleSystem adds: at least 4 + 8 * 89 = 716 bytes.
        system->ParticleSystemBase::Save(base);
        EXPECT_GE(whole.GetSize() - base.GetSize(), 4u + 8u * 89u);

        Core::SmartPtr<ParticleSystem> copy = system->Clone();
        // The copy needs an emitter of its own, or a change to one system's emitter would show in
        // the other.
        EXPECT_NE(copy->GetEmitter(), system->GetEmitter());
        EXPECT_EQ(copy->GetParticles().size(), 8u);
    }

    TEST_F(ParticleTest, ATextureNameThatCouldLeaveItsFolderIsNotFollowed)
    {
        Core::SmartPtr<ParticleSystem> system = MakeSystem(2, 10.0f);
        Core::MemoryFile file;
        file.WriteObject(system);
        struct Case
        {
            const char* name;
            bool followed;
        };
        // Just a bare file name is followed. Both kinds of slash are tried, because the folder
        // paths here use the backslash.
        for (const Case& c : {Case{"spark.png", true}, Case{"..", false}, Case{"..\\Animations\\arrow.png", false},
                              Case{"../x.png", false}, Case{"", false}})
        {
            // The record is written once and each case puts its own name in place of none.png, so
            // the name reaches the system through loading alone.
            const std::vector<uint8_t> record =
                TestRecords::ReplaceString(file.GetData(), file.GetSize(), "none.png", c.name);
            ASSERT_FALSE(record.empty());
            Core::MemoryFile patched(record.data(), record.size());
            Core::SmartPtr<ParticleSystem> loaded = dynamic_cast<ParticleSystem*>(patched.ReadObject());
            ASSERT_TRUE(loaded) << c.name;
            // A refused name is not a read error: the system loads whole, with its two particles,
            // and lacks only its texture.
            EXPECT_FALSE(patched.HasReadError()) << c.name;
            EXPECT_EQ(loaded->GetParticles().size(), 2u) << c.name;
            const Core::SmartPtr<Renderer::ITexture> texture = loaded->GetEngineSystem()->GetTexture();
            if (c.followed)
            {
                ASSERT_TRUE(texture) << c.name;
                EXPECT_EQ(texture->GetFileName(),
                          Marrowgate::GameAccess::GetDirectory() + "\\Resources\\ParticleSystems\\" + c.name);
            }
            else
            {
                EXPECT_FALSE(texture) << c.name;
            }
        }
    }

    // Random values and emitter shapes need no context.

    TEST(RandomValues, FollowTheClassicSequenceAndItsRoundings)
    {
        Marrowgate::SeedRand(1);
        // The values the Windows C runtime's rand gives after a seed of 1.
        EXPECT_EQ(Marrowgate::Rand(), 41);
        EXPECT_EQ(Marrowgate::Rand(), 18467);
        EXPECT_EQ(Marrowgate::Rand(), 6334);

        Marrowgate::SeedRand(1);
        // Four counters, because RandomInt(3) can return 3 itself. The draw is rounded to the
        // nearest whole number, so 0 and 3 each catch half a unit of the range of 3, a sixth,
        // while 1 and 2 catch a full unit, a third.
        int counts[4] = {};
        for (int i = 0; i < 60000; ++i)
            ++counts[Marrowgate::RandomInt(3)];
        EXPECT_NEAR(counts[0] / 60000.0, 1.0 / 6.0, 0.01);
        EXPECT_NEAR(counts[1] / 60000.0, 1.0 / 3.0, 0.01);
        EXPECT_NEAR(counts[3] / 60000.0, 1.0 / 6.0, 0.01);
        for (int i = 0; i < 100; ++i)
        {
            // A negative bound gives a range below zero, from -2 to 0.
            int k = Marrowgate::RandomInt(-2);
            EXPECT_TRUE(k <= 0 && k >= -2);
            EXPECT_EQ(Marrowgate::RandomInt(0), 0);
            // The bounds may come in either order.
            float f = Marrowgate::RandomFloat(5.0f, 1.0f);
            EXPECT_TRUE(f >= 1.0f && f <= 5.0f);
        }
    }

    TEST(EmitterShapes, GiveStartPointsOnTheirShapeAndUnitDirections)
    {
        Marrowgate::SeedRand(7);
        Math::Point2D p;
        Math::Vector2D d;

        Marrowgate::PointEmitter point;
        point.minAngle = point.maxAngle = 90.0f;
        point.position = Math::Point2D(4.0f, 5.0f);
        point.GetPositionAndDirection(0.0f, p, d);
        EXPECT_EQ(p, Math::Point2D(4.0f, 5.0f));
        // The direction is the cosine and sine of the angle, and the cosine of 90 degrees held in
        // a float is not exactly 0.
        EXPECT_NEAR(d.x, 0.0f, 1e-6f);
        EXPECT_NEAR(d.y, 1.0f, 1e-6f);

        // A line sends its particles to the left of the way from A to B; a
        // segment that is not horizontal shows a sign or an axis mixed up.
        struct LineCase
        {
            Math::Point2D a;
            Math::Point2D b;
            // The way from A to B turned a quarter counterclockwise and scaled to length 1: (3, 4)
            // turns to (-4, 3), and divided by 5 gives (-0.8, 0.6).
            Math::Vector2D left;
        };
        const LineCase lines[] = {
            {{0.0f, 0.0f}, {10.0f, 0.0f}, {0.0f, 1.0f}},
            {{0.0f, 0.0f}, {0.0f, 10.0f}, {-1.0f, 0.0f}},
            {{2.0f, 5.0f}, {2.0f, -5.0f}, {1.0f, 0.0f}},
            {{0.0f, 0.0f}, {3.0f, 4.0f}, {-0.8f, 0.6f}},
        };
        for (const LineCase& c : lines)
        {
            Marrowgate::LineEmitter line;
            line.pointA = c.a;
            line.pointB = c.b;
            line.GetPositionAndDirection(0.0f, p, d);
            const Math::Vector2D along = c.b - c.a;
            const Math::Vector2D offset = p - c.a;
            // A cross product of zero puts the point on the line through A and B; the dot product
            // below, between 0 and the squared length (25 for the last case), puts it between the
            // two ends.
            EXPECT_NEAR(offset.x * along.y - offset.y * along.x, 0.0f, 1e-4f) << "on the segment";
            EXPECT_TRUE(offset.x * along.x + offset.y * along.y >= 0.0f &&
                        offset.x * along.x + offset.y * along.y <= along.x * along.x + along.y * along.y);
            EXPECT_NEAR(d.x, c.left.x, 1e-6f) << c.b.x << ", " << c.b.y;
            EXPECT_NEAR(d.y, c.left.y, 1e-6f) << c.b.x << ", " << c.b.y;
        }
        Marrowgate::LineEmitter degenerate;
        // Both ends are the same point, so there is no direction to give; the answer must be zero,
        // not the result of dividing by a length of 0.
        degenerate.GetPositionAndDirection(0.0f, p, d);
        EXPECT_EQ(d, Math::Vector2D(0.0f, 0.0f));

        // Each shape draws its point at random, so many draws are checked.
        for (int i = 0; i < 200; ++i)
        {
            Marrowgate::CircleEmitter circle;
            circle.center = Math::Point2D(1.0f, 1.0f);
            circle.radius = 10.0f;
            circle.GetPositionAndDirection(0.0f, p, d);
            EXPECT_NEAR((p - circle.center).GetLength(), 10.0f, 1e-3f);
            EXPECT_NEAR(d.GetLength(), 1.0f, 1e-5f);

            Marrowgate::DiskEmitter disk;
            disk.GetPositionAndDirection(0.0f, p, d);
            // The disk is left as constructed, centred on the origin, so the point's own length is
            // its distance from the centre. Points may lie inside, unlike the circle's.
            EXPECT_LE(p.GetLength(), 100.0f + 1e-3f);

            Marrowgate::RectangleEmitter rectangle;
            rectangle.GetPositionAndDirection(0.0f, p, d);
            // Untouched, the rectangle runs from (0, 0) to (100, 100). The near edges are compared
            // exactly, the far ones with room for rounding.
            bool onEdge = p.x == 0.0f || p.y == 0.0f || std::fabs(p.x - 100.0f) < 1e-3f ||
                          std::fabs(p.y - 100.0f) < 1e-3f;
            EXPECT_TRUE(onEdge);
            // The direction points away from the rectangle's centre.
            EXPECT_GT(Math::Dot(d, p - Math::Point2D(50.0f, 50.0f)), 0.0f);

            // The arguments are a corner and then a width and height, so x ends at 10 + 100 = 110
            // and y at 20 + 50 = 70.
            Marrowgate::FilledRectangleEmitter filled(10.0f, 20.0f, 100.0f, 50.0f);
            filled.GetPositionAndDirection(0.0f, p, d);
            EXPECT_TRUE(p.x >= 10.0f && p.x <= 110.0f && p.y >= 20.0f && p.y <= 70.0f);
        }
    }

    TEST(EmitterShapes, SaveAndLoadThroughTheObjectStream)
    {
        Marrowgate::RectangleEmitter rectangle(1.0f, 2.0f, 3.0f, 4.0f);
        Core::MemoryFile file;
        file.WriteObject(&rectangle);
        Core::SmartPtr<Core::Object> loaded = file.ReadObject();
        auto* read = dynamic_cast<Marrowgate::RectangleEmitter*>(loaded.Get());
        ASSERT_NE(read, nullptr);
        // The corner opposite the first: (1 + 3, 2 + 4).
        EXPECT_EQ(read->corners[2], Math::Point2D(4.0f, 6.0f));

        // Base record (7 bytes without a script) and four corners.
        Core::MemoryFile record;
        // Save is called directly, because WriteObject also stores what ReadObject needs to create
        // the right type.
        rectangle.Save(record);
        // Four corners of two 4-byte floats are 32 bytes, which with the base's 7 make 39.
        EXPECT_EQ(record.GetSize(), 1u + 4u + 1u + 1u + 32u);
    }
}
