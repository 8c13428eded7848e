// A saved game refused after any kind of record leaves the whole process as
// it was, the values records share across it included (the bodies' angular
// speed limit, the solver's correction flag, the collision counters): the
// running game saves the same bytes before and after the refused load, and
// every process value is as it was. The file is the same game saved with
// other shared values; each row cuts it right after the first record of one
// kind, so that the read has taken what that record sets before it fails.
// (A saved game holds no network record: a network game is neither saved
// nor loaded over.)

#include "game_test_fixture.h"
#include "saved_game_support.h"

#include "LivelyScene.h"

#include "Collision_DynamicObject.h"
#include "Core_File.h"
#include "Core_ProcessValue.h"
#include "Marrowgate_Jukebox.h"
#include "Marrowgate_Sound.h"
#include "Physics_ConstraintSolver.h"
#include "Physics_Force.h"
#include "Physics_GravityForce.h"
#include "Physics_Joint.h"
#include "Physics_RigidBody.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

namespace
{
    using namespace GameTest;

    // Where each record of a read ends, by the kind of object it made, and
    // where each read of a top-level reference starts.
    class RecordEndsFile : public Core::MemoryFile
    {
    public:
        using Kind = std::function<bool(Core::Object&)>;

        RecordEndsFile(const std::vector<uint8_t>& bytes, std::vector<Kind> kinds)
            : Core::MemoryFile(bytes.data(), bytes.size()), size(bytes.size()), kinds(std::move(kinds)),
              ends(this->kinds.size(), 0)
        {
        }

        Core::Object* ReadObject() override
        {
            if (depth == 0)
                topLevelStarts.push_back(Offset());
            ++depth;
            Core::Object* object = Core::MemoryFile::ReadObject();
            --depth;
            // A reference to an object read before is no record.
            if (object == nullptr || HasReadError() || !made.insert(object).second)
                return object;
            for (std::size_t k = 0; k < kinds.size(); ++k)
            {
                if (ends[k] == 0 && kinds[k](*object))
                    ends[k] = Offset();
            }
            return object;
        }

        std::size_t Offset() { return size - static_cast<std::size_t>(GetRemaining()); }

        // Where the first record of each kind ends; 0 when none was read.
        const std::vector<std::size_t>& RecordEnds() const { return ends; }
        const std::vector<std::size_t>& TopLevelStarts() const { return topLevelStarts; }

    private:
        std::size_t size;
        std::vector<Kind> kinds;
        std::vector<std::size_t> ends;
        std::vector<std::size_t> topLevelStarts;
        std::unordered_set<const Core::Object*> made;
        int depth = 0;
    };

    template <class T>
    RecordEndsFile::Kind KindOf()
    {
        return [](Core::Object& object) { return dynamic_cast<T*>(&object) != nullptr; };
    }

    // The values a game's records carry that every object of their class
    // shares: set before a save, the save carries them.
    void SetSharedValues(float angularSpeedLimit, uint8_t correctionFlag, int32_t interpolation)
    {
        Physics2D::RigidBody::SetMaximumAngularSpeed(angularSpeedLimit);
        Physics2D::ConstraintSolver::SetCorrectionFlag(correctionFlag);
        Collision2D::DynamicObject::SetMaximumInterpolationValue(interpolation);
    }

    class RefusedLoadTest : public GameFixture
    {
    protected:
        void TearDown() override { processValues.PutBack(); }

        const Core::ProcessValueSnapshot processValues;
    };

    TEST_F(RefusedLoadTest, LeavesTheRunningGameSavingTheSameBytesWhateverRecordItFailsAfter)
    {
        TestFactory factory;
        TestGame game(&factory);
        game.Start();
        TestScenes::BuildLivelyScene(game, 80, 60);
        Find(game, "hero")->AddForce(new Physics2D::GravityForce(Math::Vector2D(0.0f, -1.0f), 9.8f));
        auto* sound = new Marrowgate::Sound();
        sound->SetName("bell");
        game.GetCurrentLevel()->GetLayer(0)->AddGameObject(sound);
        game.GetCurrentLevel()->SetJukeBox(new Marrowgate::JukeBox());
        game.Step();
        ASSERT_EQ(game.SaveRefusal(), nullptr);

        // The file: the game with shared values of its own.
        SetSharedValues(3.0f, 1, 37);
        const std::vector<uint8_t> file = SavedBytes(game);
        const std::vector<RecordEndsFile::Kind> kinds = {
            KindOf<Physics2D::RigidBody>(), KindOf<Physics2D::Joint>(), KindOf<Physics2D::Force>(),
            KindOf<Marrowgate::Sound>(), KindOf<Marrowgate::JukeBox>()};
        RecordEndsFile read(file, kinds);
        game.Load(read);
        ASSERT_FALSE(read.HasReadError());
        // The level, the listener and the physics engine.
        ASSERT_EQ(read.TopLevelStarts().size(), 3u);
        const std::size_t levelStart = read.TopLevelStarts()[0];
        const std::size_t listenerStart = read.TopLevelStarts()[1];
        const std::string title = game.GetWindow().GetTitle();

        // The running game: the loaded one with other shared values and a
        // higher id counter.
        SetSharedValues(5.0f, 0, 20);
        Marrowgate::GameObject::SetIdCounter(Marrowgate::GameObject::GetIdCounter() + 50);
        Marrowgate::Level* level = game.GetCurrentLevel();
        const std::vector<uint8_t> running = SavedBytes(game);
        const Core::ProcessValueSnapshot runningValues;

        struct Row
        {
            const char* after;
            std::size_t cut;
        };
        std::vector<Row> rows = {
            {"the collision actors and engine", levelStart},
            {"a body", read.RecordEnds()[0]},
            {"a joint", read.RecordEnds()[1]},
            {"a force", read.RecordEnds()[2]},
            {"a sound", read.RecordEnds()[3]},
            {"a jukebox", read.RecordEnds()[4]},
            // The title follows the GUI root's record.
            {"the GUI root", listenerStart - 4 - title.size()},
            {"all but the last byte", file.size() - 1},
        };
        // In the file's order: a value a refusal leaves set fails the first
        // row past its record (and the rows after it).
        std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.cut < b.cut; });
        for (const Row& row : rows)
        {
            SCOPED_TRACE(std::string("cut after ") + row.after + " at " + std::to_string(row.cut));
            ASSERT_GT(row.cut, 0u);
            ASSERT_LT(row.cut, file.size());
            EXPECT_FALSE(LoadSavedBytes(game, std::vector<uint8_t>(file.begin(), file.begin() + row.cut)));
            EXPECT_EQ(game.GetCurrentLevel(), level) << "the running level was replaced";
            EXPECT_TRUE(SavedBytes(game) == running) << "the running game saves other bytes";
            EXPECT_EQ(Core::ProcessValueSnapshot().Describe(), runningValues.Describe());
        }
        game.Step();
        EXPECT_EQ(game.SaveRefusal(), nullptr);
        game.Shutdown();
    }
}
