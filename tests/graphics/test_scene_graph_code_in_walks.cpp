// A program's code inside the scene graph's walks (a node's controllers, a
// child's OnDetached, a node's Draw) may change the tree or drop the group
// that walks: each row acts from inside the walk and checks whom the walk
// reached, what the group holds after it, and the walk after that.

#include "Engine_BoundingVolume.h"
#include "Engine_Controller.h"
#include "Engine_Group.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace
{
    using Names = std::vector<std::string>;

    struct Scene;
    using Act = std::function<void(Scene&)>;

    // The group under test, what its walks reached, and who was freed.
    struct Scene
    {
        Names reached;
        Names freed;
        Engine::Node* acting = nullptr;  // the node whose code runs the act
        // Last, so that the nodes it frees find the names above.
        Core::SmartPtr<Engine::Group> group{new Engine::Group()};
    };

    // A node that writes its name down when drawn or detached and when
    // freed, and acts once from either.
    class Logged : public Engine::Node
    {
    public:
        Logged(const char* nodeName, Scene& where) : scene(where) { SetName(nodeName); }
        ~Logged() override { scene.freed.push_back(GetName().c_str()); }

        void Draw() override { Reach(); }
        void OnDetached() override { Reach(); }

        Act act;

    private:
        void Reach()
        {
            scene.reached.push_back(GetName().c_str());
            scene.acting = this;
            if (act)
                std::exchange(act, nullptr)(scene);
        }

        Scene& scene;
    };

    class LoggedController : public Engine::Controller
    {
    public:
        LoggedController(const char* controllerName, Scene& where) : name(controllerName), scene(where) {}

        void Update(float) override
        {
            scene.reached.push_back(name);
            if (act)
                std::exchange(act, nullptr)(scene);
        }

        Engine::Node* Owner() const { return owner; }

        std::string name;
        Act act;

    private:
        Scene& scene;
    };

    Core::SmartPtr<Logged> AddLogged(Scene& scene, const char* name)
    {
        Core::SmartPtr<Logged> node(new Logged(name, scene));
        scene.group->AddChild(Core::SmartPtr<Engine::Node>(node));
        return node;
    }

    Names ChildNames(const Engine::Group& group)
    {
        Names names;
        for (std::size_t i = 0; i < group.GetChildrenCount(); ++i)
            names.push_back(group.GetChild(i)->GetName().c_str());
        return names;
    }

    struct Row
    {
        const char* name;
        Act act;
        Names reached;
        Names childrenAfter;  // none checked once the group is gone
        Names reachedNext;    // by the same walk after it
        bool groupGone = false;
    };

    void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

    class SceneWalk : public testing::TestWithParam<Row>
    {
    protected:
        void SetUp() override { Engine::BoundingVolume::CreateScratch(); }

        void Check(Scene& scene, const Row& row, const std::function<void()>& walkAgain)
        {
            EXPECT_EQ(scene.reached, row.reached);
            EXPECT_EQ(scene.group == nullptr, row.groupGone);
            if (scene.group == nullptr)
                return;
            EXPECT_EQ(ChildNames(*scene.group), row.childrenAfter);
            scene.reached.clear();
            walkAgain();
            EXPECT_EQ(scene.reached, row.reachedNext);
        }

        // The group's three children named so, of which the middle one
        // acts, walked by walk, checked, and walked again.
        void WalkThree(const Row& row, const std::array<const char*, 3>& names,
                       const std::function<void(Engine::Group&)>& walk)
        {
            Scene scene;
            for (std::size_t i = 0; i < names.size(); ++i)
            {
                Core::SmartPtr<Logged> node = AddLogged(scene, names[i]);
                if (i == 1)
                    node->act = row.act;
            }
            walk(*scene.group);
            Check(scene, row, [&] { walk(*scene.group); });
        }
    };

    // --------------------------------------------------- the update

    // Node n holds the controllers c0, c1 (which acts) and c2; node m after
    // it holds m0.
    class ControllerWalk : public SceneWalk
    {
    };

    LoggedController* AddController(Scene& scene, Engine::Node& node, const char* name)
    {
        auto* controller = new LoggedController(name, scene);
        node.AddController(Core::SmartPtr<Engine::Controller>(controller));
        return controller;
    }

    TEST_P(ControllerWalk, TheUpdateReachesTheControllersItHadAndStillHas)
    {
        const Row& row = GetParam();
        Scene scene;
        {
            Core::SmartPtr<Logged> n = AddLogged(scene, "n");
            Core::SmartPtr<Logged> m = AddLogged(scene, "m");
            AddController(scene, *n, "c0");
            AddController(scene, *n, "c1")->act = row.act;
            AddController(scene, *n, "c2");
            AddController(scene, *m, "m0");
        }
        scene.group->Update(0.0f);
        Check(scene, row, [&scene] { scene.group->Update(0.0f); });
    }

    Engine::Node& NodeNamed(Scene& scene, const char* name) { return *scene.group->FindByName(name); }

    const Row controllerRows[] = {
        {"AddsAController",
         [](Scene& s) {
             Engine::Node& n = NodeNamed(s, "n");
             auto* added = new LoggedController("added", s);
             n.AddController(Core::SmartPtr<Engine::Controller>(added));
         },
         {"c0", "c1", "c2", "m0"}, {"n", "m"}, {"c0", "c1", "c2", "added", "m0"}},
        {"RemovesTheNext", [](Scene& s) { NodeNamed(s, "n").controllers.EraseAt(2); }, {"c0", "c1", "m0"},
         {"n", "m"}, {"c0", "c1", "m0"}},
        {"ClearsTheList", [](Scene& s) { NodeNamed(s, "n").controllers.Clear(); }, {"c0", "c1", "m0"}, {"n", "m"},
         {"m0"}},
        {"TakesItsNodeOutOfTheGroup",
         [](Scene& s) {
             s.group->RemoveChild(s.group->FindByName("n"));
             EXPECT_TRUE(s.freed.empty());  // held to the end of its update
         },
         {"c0", "c1", "c2", "m0"}, {"m"}, {"m0"}},
        {"RemovesTheNextNode", [](Scene& s) { s.group->RemoveChild(s.group->FindByName("m")); },
         {"c0", "c1", "c2"}, {"n"}, {"c0", "c1", "c2"}},
        {"DropsTheGroup", [](Scene& s) { s.group = nullptr; }, {"c0", "c1", "c2"}, {}, {}, true},
    };

    INSTANTIATE_TEST_SUITE_P(Actions, ControllerWalk, testing::ValuesIn(controllerRows),
                             [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

    // --------------------------------------------------- the detach

    class DetachWalk : public SceneWalk
    {
    };

    TEST_P(DetachWalk, EveryChildThatLeftIsToldOnceAndOnePutBackStays)
    {
        WalkThree(GetParam(), {"n0", "n1", "n2"}, [](Engine::Group& group) { group.RemoveAllChildren(); });
    }

    const Row detachRows[] = {
        {"PutsItsNodeBack", [](Scene& s) { s.group->AddChild(Core::SmartPtr<Engine::Node>(s.acting)); },
         {"n0", "n1", "n2"}, {"n1"}, {"n1"}},
        {"RemovesASibling", [](Scene& s) { s.group->RemoveChild(s.group->FindByName("n2")); }, {"n0", "n1", "n2"},
         {}, {}},
        {"AddsANewChild", [](Scene& s) { AddLogged(s, "added"); }, {"n0", "n1", "n2"}, {"added"}, {"added"}},
        {"RemovesAllAgain", [](Scene& s) { s.group->RemoveAllChildren(); }, {"n0", "n1", "n2"}, {}, {}},
        {"DropsTheGroup", [](Scene& s) { s.group = nullptr; }, {"n0", "n1", "n2"}, {}, {}, true},
    };

    INSTANTIATE_TEST_SUITE_P(Actions, DetachWalk, testing::ValuesIn(detachRows),
                             [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

    // --------------------------------------------------- the draw

    class DrawWalk : public SceneWalk
    {
    };

    TEST_P(DrawWalk, TheDrawReachesTheChildrenItHadAndStillHas)
    {
        WalkThree(GetParam(), {"d0", "d1", "d2"}, [](Engine::Group& group) { group.DrawRecursive(); });
    }

    const Row drawRows[] = {
        {"AddsASibling", [](Scene& s) { AddLogged(s, "added"); }, {"d0", "d1", "d2"}, {"d0", "d1", "d2", "added"},
         {"d0", "d1", "d2", "added"}},
        {"RemovesTheNext", [](Scene& s) { s.group->RemoveChild(s.group->FindByName("d2")); }, {"d0", "d1"},
         {"d0", "d1"}, {"d0", "d1"}},
        {"RemovesItself", [](Scene& s) { s.group->RemoveChild(s.group->FindByName("d1")); }, {"d0", "d1", "d2"},
         {"d0", "d2"}, {"d0", "d2"}},
        {"ClearsTheGroup", [](Scene& s) { s.group->RemoveAllChildren(); }, {"d0", "d1", "d0", "d1", "d2"}, {}, {}},
        {"DropsTheGroup", [](Scene& s) { s.group = nullptr; }, {"d0", "d1"}, {}, {}, true},
    };

    INSTANTIATE_TEST_SUITE_P(Actions, DrawWalk, testing::ValuesIn(drawRows),
                             [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });
}
