// Scene-graph nodes, groups, cameras, viewports and the per-viewport pass.

#include "Core_File.h"
#include "Engine_BoundingVolume.h"
#include "Engine_SceneGraph.h"
#include "Engine_TransformationGroup.h"
#include "RecordingRenderer.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{
    using Testing::RecordingRenderer;

    // The renderer is declared before the graph because the graph takes its address. Members are
    // destroyed in reverse order, so the graph goes first and its pointer stays valid throughout.
    class SceneGraphTest : public ::testing::Test
    {
    protected:
        // The graph member already exists when this runs, so the scratch volume is made after the
        // graph's construction but before any update in a test body. It is called once per test,
        // hence many times in one process.
        void SetUp() override { Engine::BoundingVolume::CreateScratch(); }

        // The group comes back without a parent, so its transformation is also its world matrix
        // until a test adds it somewhere.
        Core::SmartPtr<Engine::TransformationGroup> MakeGroup(const char* name, float x = 0, float y = 0)
        {
            Core::SmartPtr<Engine::TransformationGroup> group(new Engine::TransformationGroup());
            group->SetName(name);
            group->SetTransformation(Math::Matrix4x4::MakeTranslation(x, y, 0));
            return group;
        }

        RecordingRenderer renderer;
        Core::SmartPtr<Engine::SceneGraph> graph{new Engine::SceneGraph(&renderer)};
    };
}

TEST_F(SceneGraphTest, WorldMatricesComposeTopDown)
{
    auto layer = MakeGroup("layer", 10, 0);
    auto object = MakeGroup("object", 0, 5);
    EXPECT_EQ(object->GetWorldMatrix(), Math::Matrix4x4::MakeTranslation(0, 5, 0));  // no parent yet
    layer->AddChild(Core::SmartPtr<Engine::Node>(object));
    graph->AddChild(Core::SmartPtr<Engine::Node>(layer));
    graph->Update(0.016f);
    // The parent's (10, 0) and the object's own (0, 5) add up to (10, 5). The stored field and the
    // getter must agree after an update.
    EXPECT_EQ(object->worldMatrix, Math::Matrix4x4::MakeTranslation(10, 5, 0));
    EXPECT_EQ(object->GetWorldMatrix(), Math::Matrix4x4::MakeTranslation(10, 5, 0));
    EXPECT_EQ(Engine::SceneGraph::GetCurrentSceneGraph(), graph.Get());

    // The layer's box grows to hold the object's 10-unit cube at (10, 5).
    float maxY = -1e9f;
    for (const auto& corner : layer->bounds.world.corners)
        maxY = std::max(maxY, corner.y);
    // The object's cube reaches 5 above its centre at y = 5, which gives 10. The layer's own cube,
    // centred at y = 0, would reach only 5.
    EXPECT_FLOAT_EQ(maxY, 10.0f);
}

TEST_F(SceneGraphTest, GroupBoxIsTheMergeOfItsChildrenBoxesOneByOne)
{
    // Rotated children give boxes that are not axis-aligned before the
    // merge; the layer's box must be exactly what merging them one after
    // another gives, planes and centre included, in every update.
    auto layer = MakeGroup("layer", 3, -2);
    graph->AddChild(Core::SmartPtr<Engine::Node>(layer));
    // Each row holds x, y and the angle about z.
    const float places[3][3] = {{-40.5f, 7.25f, 17.0f}, {12.0f, -30.0f, 65.0f}, {55.0f, 61.5f, -40.0f}};
    for (const auto& place : places)
    {
        auto object = MakeGroup("object", place[0], place[1]);
        // Replaces the plain translation from MakeGroup. The rotation is the right-hand factor, so
        // the object turns about its own centre before it is moved.
        object->SetTransformation(Math::Matrix4x4::MakeTranslation(place[0], place[1], 0) *
                                  Math::Matrix4x4::MakeRotationZ(place[2]));
        layer->AddChild(Core::SmartPtr<Engine::Node>(object));
    }
    // The second round shows whether an update starts again from the local box. Merging into the
    // previous result could let the box change although nothing moved.
    for (int update = 0; update < 2; ++update)
    {
        graph->Update(0.016f);
        Engine::BoundingVolume expected = layer->bounds.local;
        // Only the corners are brought to world space here; the centre and the planes are left to
        // the merges below. The merges go in child order, with the running result as both output
        // and input.
        for (int i = 0; i < 8; ++i)
            expected.corners[i] = layer->GetWorldMatrix().TransformPoint(layer->bounds.local.corners[i]);
        for (std::size_t i = 0; i < layer->GetChildrenCount(); ++i)
            Engine::BoundingVolume::Merge(expected, expected, layer->GetChild(i)->bounds.world, 0.0f);

        const Engine::BoundingVolume& box = layer->bounds.world;
        // Compared exactly, without a tolerance, so the update has to do the same float operations
        // in the same order as the loop above.
        EXPECT_EQ(box.centre, expected.centre);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(box.corners[i], expected.corners[i]) << "corner " << i;
        for (int i = 0; i < 6; ++i)
        {
            EXPECT_EQ(box.planes[i].normal, expected.planes[i].normal) << "plane " << i;
            EXPECT_EQ(box.planes[i].d, expected.planes[i].d) << "plane " << i;
        }
    }
}

TEST_F(SceneGraphTest, ChildrenAreFoundAddedAndRemovedInOrder)
{
    auto a = MakeGroup("");
    auto b = MakeGroup("b");
    auto c = MakeGroup("c");
    // The search starts with the group itself, and an empty name matches like any other.
    EXPECT_EQ(a->FindByName("").Get(), a.Get());
    a->AddChild(Core::SmartPtr<Engine::Node>(b));
    b->AddChild(Core::SmartPtr<Engine::Node>(c));
    // The same node now hangs under both b and a; adding it here does not require taking it out of
    // b first.
    a->AddChild(Core::SmartPtr<Engine::Node>(c));
    EXPECT_EQ(a->FindByName("c").Get(), c.Get());
    EXPECT_EQ(a->FindByName("missing").Get(), nullptr);
    a->AddChild(nullptr);
    a->AddChild(Core::SmartPtr<Engine::Node>(b));  // twice
    // The null child was ignored, but the repeated one was not: the list is b, c, b.
    ASSERT_EQ(a->GetChildrenCount(), 3u);
    // Takes out only the first match, so b, c, b becomes c, b and the later entry keeps its place.
    a->RemoveChild(Core::SmartPtr<Engine::Node>(b));
    ASSERT_EQ(a->GetChildrenCount(), 2u);
    EXPECT_EQ(a->GetChild(0).Get(), c.Get());
    EXPECT_EQ(a->GetChild(1).Get(), b.Get());
    a->RemoveAllChildren();
    EXPECT_EQ(a->GetChildrenCount(), 0u);
}

TEST_F(SceneGraphTest, HidingRecursivelyHidesTheSubtree)
{
    auto a = MakeGroup("a");
    auto b = MakeGroup("b");
    a->AddChild(Core::SmartPtr<Engine::Node>(b));
    a->SetVisible(false, false);
    EXPECT_TRUE(b->IsVisible());
    // The group is already hidden at this point, so SetVisible must still walk the children when
    // its own flag does not change.
    a->SetVisible(false, true);
    EXPECT_FALSE(b->IsVisible());
}

TEST_F(SceneGraphTest, GroupsRoundTripThroughTheObjectStream)
{
    auto root = MakeGroup("root", 1, 2);
    auto child = MakeGroup("child", 3, 4);
    root->AddChild(Core::SmartPtr<Engine::Node>(child));
    child->SetHudObject(true);
    Core::MemoryFile file;
    file.WriteObject(root.Get());

    Core::MemoryFile reader(file.GetData(), file.GetSize());
    Core::SmartPtr<Engine::TransformationGroup> loaded;
    Core::ReadSmartPointer(reader, loaded);
    ASSERT_NE(loaded.Get(), nullptr);
    EXPECT_FALSE(reader.HasReadError());
    EXPECT_EQ(loaded->GetName(), Core::String("root"));
    EXPECT_EQ(loaded->GetTransformation(), Math::Matrix4x4::MakeTranslation(1, 2, 0));
    ASSERT_EQ(loaded->GetChildrenCount(), 1u);
    // The cast shows that the child came back as its own class and not as a bare node.
    auto* loadedChild = dynamic_cast<Engine::TransformationGroup*>(loaded->GetChild(0).Get());
    ASSERT_NE(loadedChild, nullptr);
    // The parent link must point to the newly loaded root, not to the group that was written.
    EXPECT_EQ(loadedChild->GetParent(), loaded.Get());
    EXPECT_TRUE(loadedChild->IsHudObject());
    EXPECT_EQ(loadedChild->GetTransformation(), Math::Matrix4x4::MakeTranslation(3, 4, 0));

    // A stream cut short fails without crashing and without children.
    for (std::size_t size : {std::size_t(10), file.GetSize() / 2, file.GetSize() - 1})
    {
        Core::MemoryFile shortFile(file.GetData(), size);
        Core::SmartPtr<Engine::Node> partial;
        Core::ReadSmartPointer(shortFile, partial);
        EXPECT_TRUE(shortFile.HasReadError());
    }
}

// A stream whose group holds itself, directly or through a child group, is
// refused: the loop would keep itself alive and every walk would not end.
TEST_F(SceneGraphTest, AStreamedGroupThatHoldsItselfIsRefused)
{
    // The first round makes outer its own child; the second makes the loop outer, inner, outer.
    for (const bool throughChild : {false, true})
    {
        auto outer = MakeGroup("outer", 1, 2);
        auto inner = MakeGroup("inner", 3, 4);
        if (throughChild)
        {
            outer->AddChild(Core::SmartPtr<Engine::Node>(inner));
            inner->AddChild(Core::SmartPtr<Engine::Node>(outer));
        }
        else
        {
            outer->AddChild(Core::SmartPtr<Engine::Node>(outer));
        }
        Core::MemoryFile file;
        file.WriteObject(outer.Get());
        // Breaks the loop by hand once it is in the stream. Groups that own each other would never
        // reach a reference count of zero.
        outer->RemoveAllChildren();
        inner->RemoveAllChildren();

        Core::MemoryFile reader(file.GetData(), file.GetSize());
        Core::SmartPtr<Engine::Node> loaded;
        Core::ReadSmartPointer(reader, loaded);
        EXPECT_TRUE(reader.HasReadError()) << throughChild;
    }
}

TEST_F(SceneGraphTest, CameraBuildsThePerspectiveAndRestoresTheMatrices)
{
    Core::SmartPtr<Engine::Camera> camera(new Engine::Camera(45, 1, 10000));
    // A matrix unlike the default, so End has to put back what Begin found and cannot pass by
    // loading an identity.
    const Math::Matrix4x4 before = Math::Matrix4x4::MakeTranslation(7, 7, 7);
    renderer.projection = before;
    // Set directly because the camera is in no graph and no update computes it.
    camera->worldMatrix = Math::Matrix4x4::MakeTranslation(100, 0, 500);
    camera->Begin(renderer, 1024, 768);
    // Element 5 is 1 / tan(22.5 degrees) = 2.41421, and element 0 is that divided by the aspect
    // 1024 / 768. With near 1 and far 10000, element 10 is -10001 / 9999 and element 14 is -20000
    // / 9999.
    EXPECT_NEAR(renderer.projection[0], 1.81066f, 1e-4f);
    EXPECT_NEAR(renderer.projection[5], 2.41421f, 1e-4f);
    EXPECT_NEAR(renderer.projection[10], -1.00020f, 1e-4f);
    EXPECT_NEAR(renderer.projection[14], -2.00020f, 1e-4f);
    EXPECT_EQ(renderer.projection[11], -1.0f);
    // The view is the inverse of the camera's world matrix, so the translation changes sign.
    EXPECT_EQ(renderer.view, Math::Matrix4x4::MakeTranslation(-100, 0, -500));
    camera->End(renderer);
    EXPECT_EQ(renderer.projection, before);

    // A viewport without height gives a square aspect instead of a division by zero.
    camera->Begin(renderer, 100, 0);
    EXPECT_FLOAT_EQ(renderer.projection[0], renderer.projection[5]);
    camera->End(renderer);
}

TEST_F(SceneGraphTest, CameraShowingItsFrustumQueuesTwelveTriangles)
{
    Core::SmartPtr<Engine::Camera> camera(new Engine::Camera(45, 1, 100));
    camera->ShowFrustum(true);
    graph->viewportCount = 1;
    // The camera was never added to the graph, yet its mesh must land in this graph's queue.
    camera->Draw();
    const auto& blended = graph->GetRenderQueue().GetBlendedItems();
    ASSERT_EQ(blended.size(), 1u);
    // A frustum has six faces of two triangles each, and 12 triangles take 36 indices.
    EXPECT_EQ(blended[0].mesh->indices.size(), 36u);
    EXPECT_EQ(blended[0].mesh->colours[0], Math::Color(1, 1, 1, 0.5f));
}

TEST_F(SceneGraphTest, ViewportPassOrderClearsAfterTheWalkAndDrawsBackgroundFirst)
{
    auto holder = MakeGroup("camera holder");
    Core::SmartPtr<Engine::Camera> camera(new Engine::Camera(45, 1, 10000));
    holder->AddChild(Core::SmartPtr<Engine::Node>(camera));
    graph->AddChild(Core::SmartPtr<Engine::Node>(holder));
    Core::SmartPtr<Engine::Viewport> viewport(new Engine::Viewport(0, 0, 512, 384, 0));
    viewport->SetBackgroundTexture(Core::SmartPtr<Renderer::ITexture>(new Testing::FakeTexture(16, 16)));
    graph->viewportCount = 1;
    // Gives the camera its world matrix before the pass uses it. The log is emptied afterwards, so
    // the positions found below belong to Render alone.
    graph->Update(0);
    renderer.ClearLog();
    graph->Render(camera, viewport);

    const int clear = renderer.Find("Clear");
    const int firstDraw = renderer.Find("DrawRange");
    // Checked first because a negative index for a missing Clear would pass the order test below.
    ASSERT_GE(clear, 0);
    EXPECT_LT(clear, firstDraw);
    // The holder and the camera draw nothing of their own here, so the single draw is the
    // background.
    ASSERT_EQ(renderer.draws.size(), 1u);
    // The recorder keeps the state that was in force at the draw, which can be checked even after
    // Render has restored it.
    EXPECT_EQ(renderer.draws[0].scissor.enabled, true);
    EXPECT_EQ(renderer.draws[0].scissor.width, 512);
    EXPECT_EQ(renderer.draws[0].viewport.height, 384);
    // Viewport, scissor and matrices are back.
    EXPECT_EQ(renderer.viewport.width, 1024);
    EXPECT_FALSE(renderer.scissor.enabled);
    EXPECT_EQ(renderer.projection, Math::Matrix4x4());
}

TEST_F(SceneGraphTest, AViewportAtTheEndsOfTheIntRangeDrawsItsBackground)
{
    Core::SmartPtr<Engine::Camera> camera(new Engine::Camera(45, 1, 10000));
    graph->AddChild(Core::SmartPtr<Engine::Node>(camera));
    // INT_MAX + 512 does not fit an int, and neither does a subtraction from INT_MIN. Signed
    // overflow is undefined in C++, so the edges cannot be worked out in plain int. The last row
    // puts only x near the limit.
    const int edges[][2] = {{INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}, {INT_MAX - 1, 0}};
    for (const auto& edge : edges)
    {
        Core::SmartPtr<Engine::Viewport> viewport(new Engine::Viewport(edge[0], edge[1], 512, 384, 0));
        viewport->SetBackgroundTexture(Core::SmartPtr<Renderer::ITexture>(new Testing::FakeTexture(16, 16)));
        graph->viewportCount = 1;
        graph->Update(0);
        renderer.ClearLog();
        graph->Render(camera, viewport);
        EXPECT_EQ(renderer.draws.size(), 1u) << edge[0] << ", " << edge[1];
    }
}

TEST_F(SceneGraphTest, ClearScreenLeavesViewportAndScissor)
{
    // Positions 3 and 5 are set so that a clear which leaves its own viewport or scissor behind
    // shows up.
    renderer.viewport.x = 3;
    Renderer::ScissorState scissor;
    scissor.enabled = true;
    scissor.x = 5;
    renderer.SetScissor(scissor);
    graph->ClearScreen(Math::Color(0, 1, 0, 1));
    EXPECT_EQ(renderer.clearColour, Math::Color(0, 1, 0, 1));
    EXPECT_EQ(renderer.viewport.x, 3);
    EXPECT_TRUE(renderer.scissor.enabled);
    EXPECT_EQ(renderer.scissor.x, 5);
}
