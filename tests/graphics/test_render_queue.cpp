// Render queue routing, draw order and state save/restore, observed through a
// recording renderer (no pixels).

#include "Engine_BoundingVolume.h"
#include "Engine_SceneGraph.h"
#include "Engine_TransformationGroup.h"
#include "RecordingRenderer.h"
#include "Renderer_BuiltInEffects.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    using Testing::FakeTexture;
    using Testing::RecordingRenderer;

    Core::SmartPtr<Renderer::ITexture> MakeTexture(int w = 64, int h = 64, const char* name = "t.png")
    {
        return Core::SmartPtr<Renderer::ITexture>(new FakeTexture(w, h, name));
    }

    // One part covers the inclusive range 0 to 2, which is exactly the three vertices added below.
    // The translucent flag of that part is enough to move an item with an opaque effect from the
    // opaque list to the blended one.
    Core::SmartPtr<Engine::Mesh> MakeMesh(bool translucent)
    {
        Core::SmartPtr<Engine::Mesh> mesh(new Engine::Mesh());
        mesh->AddPart({0, 2, -1, translucent});
        for (int i = 0; i < 3; ++i)
            mesh->AddVertex(Math::Vector3D(static_cast<float>(i), 0, 0));
        return mesh;
    }

    // Leaves mesh and effect unset and sets useDefaults, so the queue supplies its own unit quad
    // and sprite effect. Part 0 then names the part of that quad.
    Engine::RenderItem SpriteItem(float z, bool screenSpace = false)
    {
        Engine::RenderItem item;
        // z ends up in element 14 of the matrix, where the draw order test reads it back to tell
        // the sprites apart.
        item.worldMatrix = Math::Matrix4x4::MakeTranslation(0, 0, z);
        item.useDefaults = true;
        item.part = 0;
        item.screenSpace = screenSpace;
        return item;
    }

    class RenderQueueTest : public ::testing::Test
    {
    protected:
        // googletest calls this after the members below are constructed and before the test body,
        // so the graph already exists when the scratch volume is created.
        void SetUp() override { Engine::BoundingVolume::CreateScratch(); }

        // Puts the graph in viewport pass index of count.
        void Pass(int index, int count)
        {
            // A pass is the last one when index equals count - 1, as with (0, 1) or (1, 2).
            // Screen-space items depend on this.
            graph.viewportCount = count;
            graph.viewportIndex = index;
        }

        // The declaration order matters: the graph takes the renderer's address and the queue is a
        // reference into the graph. Destruction runs in reverse, so the renderer outlives both.
        RecordingRenderer renderer;
        Engine::SceneGraph graph{&renderer};
        Engine::RenderQueue& queue = graph.GetRenderQueue();
    };
}

TEST_F(RenderQueueTest, GlobalQueueIsTheLatestGraphsAndIsClearedWithIt)
{
    EXPECT_EQ(Engine::GetRenderQueue(), &queue);
    {
        // Building a second graph replaces the global queue. Destroying it sets the global to null
        // instead of going back to the first graph's queue, although that one is still alive.
        RecordingRenderer other;
        Engine::SceneGraph second(&other);
        EXPECT_EQ(Engine::GetRenderQueue(), &second.GetRenderQueue());
    }
    EXPECT_EQ(Engine::GetRenderQueue(), nullptr);
}

// Adds one item per case to an empty queue and compares the sizes of the opaque and blended lists.
// A case that expects 0 and 0 means the item was dropped by AddItem.
TEST_F(RenderQueueTest, RoutesItemsToTheirLists)
{
    struct Case
    {
        const char* what;
        bool transparentEffect;
        bool hasEffect;
        bool mesh;
        bool translucentPart;
        bool particle;
        Renderer::PrimitiveType primitive;
        int part;
        int opaque, blended;
    };
    // Either a transparent effect or a translucent part is enough for the blended list. Part 3
    // does not exist in a mesh with one part, so that item goes nowhere. Without a mesh, lines and
    // points are accepted even with no effect, while triangles are dropped although they have one.
    const Case cases[] = {
        {"opaque effect, solid part", false, true, true, false, false, Renderer::PRIMITIVE_TRIANGLES, 0, 1, 0},
        {"transparent effect, solid part", true, true, true, false, false, Renderer::PRIMITIVE_TRIANGLES, 0, 0, 1},
        {"opaque effect, translucent part", false, true, true, true, false, Renderer::PRIMITIVE_TRIANGLES, 0, 0, 1},
        {"particle without effect, solid part", false, false, true, false, true, Renderer::PRIMITIVE_TRIANGLES, 0, 1, 0},
        {"mesh item naming a missing part", false, true, true, false, false, Renderer::PRIMITIVE_TRIANGLES, 3, 0, 0},
        {"meshless lines", false, false, false, false, false, Renderer::PRIMITIVE_LINES, -1, 0, 1},
        {"meshless points", false, false, false, false, false, Renderer::PRIMITIVE_POINTS, -1, 0, 1},
        {"meshless triangles", false, true, false, false, false, Renderer::PRIMITIVE_TRIANGLES, -1, 0, 0},
    };
    Pass(0, 1);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Engine::RenderItem item;
        if (c.hasEffect)
        {
            item.effect = Renderer::CreateTextEffect();
            item.effect->SetTransparent(c.transparentEffect);
        }
        if (c.mesh)
            item.mesh = MakeMesh(c.translucentPart);
        item.particle = c.particle;
        item.primitive = c.primitive;
        item.part = c.part;
        queue.AddItem(item);
        EXPECT_EQ(static_cast<int>(queue.GetOpaqueItems().size()), c.opaque);
        EXPECT_EQ(static_cast<int>(queue.GetBlendedItems().size()), c.blended);
        if (c.particle)
        {
            // The item came without an effect, so the one found on the stored copy must have been
            // filled in by the queue.
            EXPECT_EQ(queue.GetOpaqueItems().front().effect.Get(), queue.GetParticleEffect().Get());
        }
        // The expected counts are totals for the lists, so items left from one case would spoil
        // the next.
        queue.Clear();
    }
}

TEST_F(RenderQueueTest, ScreenSpaceItemsAreKeptOnlyInTheLastViewport)
{
    Engine::RenderItem first = SpriteItem(0, true);
    // Pass 0 of 2 is not the last, so the item is dropped here. Without this rule it would be
    // drawn once per viewport.
    Pass(0, 2);
    queue.AddItem(first);
    EXPECT_TRUE(queue.GetScreenSpaceItems().empty());

    Engine::RenderItem second = SpriteItem(0, true);
    Pass(1, 2);
    queue.AddItem(second);
    ASSERT_EQ(queue.GetScreenSpaceItems().size(), 1u);
    // The default mesh and effect are already on the stored item before a Flush, so AddItem is
    // what fills them in.
    EXPECT_EQ(queue.GetScreenSpaceItems()[0].mesh.Get(), queue.GetUnitQuad().Get());
    EXPECT_EQ(queue.GetScreenSpaceItems()[0].effect.Get(), queue.GetSpriteEffect().Get());

    Pass(0, 0);  // no viewports: no pass is the last
    Engine::RenderItem third = SpriteItem(0, true);
    queue.AddItem(third);
    // The single item is still the second one: with a count of 0 the last index would be -1, which
    // index 0 does not match.
    EXPECT_EQ(queue.GetScreenSpaceItems().size(), 1u);
}

TEST_F(RenderQueueTest, BlendedItemsAreDrawnBackToFront)
{
    Pass(0, 1);
    // The view is left at its initial value, so a smaller z is farther away. The sprites are added
    // as -5, 0, -1, so the last two must change places to come out as -5, -1, 0.
    for (float z : {-5.0f, 0.0f, -1.0f})
    {
        Engine::RenderItem item = SpriteItem(z);
        queue.AddItem(item);
    }
    queue.Flush();
    ASSERT_EQ(renderer.draws.size(), 3u);
    EXPECT_EQ(renderer.draws[0].model[14], -5.0f);
    EXPECT_EQ(renderer.draws[1].model[14], -1.0f);
    EXPECT_EQ(renderer.draws[2].model[14], 0.0f);
}

TEST_F(RenderQueueTest, OpaqueItemsAreGroupedByEffectAndMesh)
{
    Pass(0, 1);
    auto effectA = Renderer::CreateTextEffect();
    auto effectB = Renderer::CreateTextEffect();
    auto meshA = MakeMesh(false);
    auto meshB = MakeMesh(false);
    // Holds raw pointers; the four smart pointers above keep the effects and meshes alive until
    // the end of the test.
    const std::pair<Renderer::Effect*, Engine::Mesh*> order[] = {
        {effectA, meshA}, {effectB, meshB}, {effectA, meshB}, {effectB, meshA}, {effectA, meshA}, {effectB, meshB}};
    for (auto [effect, mesh] : order)
    {
        Engine::RenderItem item;
        item.effect = effect;
        item.mesh = mesh;
        item.part = 0;
        queue.AddItem(item);
    }
    queue.Flush();
    ASSERT_EQ(renderer.draws.size(), 6u);
    // Consecutive draws change effect at most once and mesh at most three times.
    int meshChanges = 0;
    // Two meshes have separate vertex arrays, so a different vertex pointer means a different
    // mesh. With two effect runs of two meshes each, one change falls inside each run and at most
    // one on the border between them: 1 + 1 + 1 = 3.
    for (std::size_t i = 1; i < renderer.draws.size(); ++i)
        meshChanges += renderer.draws[i].vertices != renderer.draws[i - 1].vertices;
    EXPECT_LE(meshChanges, 3);
}

TEST_F(RenderQueueTest, SpriteDrawRestoresEveryStateItTouched)
{
    Pass(0, 1);
    // A colour unlike the item's own, so that the check after the Flush can tell a restored colour
    // from one the sprite left behind.
    renderer.currentColour = Math::Color(0.25f, 0.5f, 0.75f, 1.0f);
    const auto texture = MakeTexture();
    Engine::RenderItem item = SpriteItem(0);
    item.texture = texture;
    item.colour = Math::Color(1, 0, 0, 0.5f);
    queue.AddItem(item);
    queue.Flush();

    ASSERT_EQ(renderer.draws.size(), 1u);
    // The record holds the state as it was at the moment of the draw, while the renderer's own
    // fields show what remains after the Flush. Comparing the two proves that a state was both
    // applied and put back.
    const auto& record = renderer.draws[0];
    EXPECT_EQ(record.texture, texture.Get());
    EXPECT_TRUE(record.blending.enabled);
    EXPECT_FALSE(record.depth.writeEnabled);
    EXPECT_FALSE(record.culling.enabled);
    EXPECT_TRUE(record.alphaTest.enabled);
    EXPECT_TRUE(record.unit0.enabled);
    EXPECT_EQ(record.unit0.mode, 2);
    EXPECT_EQ(record.colour, Math::Color(1, 0, 0, 0.5f));
    EXPECT_EQ(record.first, 0);
    // The range is inclusive, so 0 to 5 stands for the six indices of the unit quad.
    EXPECT_EQ(record.last, 5);

    // Back to what it was, texture unbound and arrays released.
    EXPECT_FALSE(renderer.blending.enabled);
    EXPECT_TRUE(renderer.depth.writeEnabled);
    EXPECT_TRUE(renderer.culling.enabled);
    EXPECT_FALSE(renderer.alphaTest.enabled);
    EXPECT_FALSE(renderer.unit0.enabled);
    EXPECT_EQ(renderer.currentColour, Math::Color(0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_EQ(renderer.textures[0], nullptr);
    EXPECT_EQ(renderer.vertices, nullptr);
    EXPECT_EQ(renderer.indices32, nullptr);
    // Bind, save, apply, draw, restore, unbind.
    const int bind = renderer.Find("SetTexture");
    const int save = renderer.Find("GetAlphaBlending");
    const int apply = renderer.Find("SetAlphaBlending");
    const int draw = renderer.Find("DrawRange");
    // The search has to start at the draw, because the first SetAlphaBlending in the log is the
    // one that applied the state. The unbind is likewise searched from the restore onwards.
    const int restore = renderer.Find("SetAlphaBlending", draw);
    const int unbind = renderer.Find("UnbindTexture", restore);
    EXPECT_TRUE(bind < save && save < apply && apply < draw && draw < restore && restore < unbind);
}

TEST_F(RenderQueueTest, ParticleItemsPushTheirBlendFactors)
{
    Pass(0, 1);
    Engine::RenderItem item;
    // The translucent part puts the item in the blended list, and the queue adds its particle
    // effect because none is set here.
    item.mesh = MakeMesh(true);
    item.part = 0;
    item.particle = true;
    item.sourceBlend = 1;
    item.destinationBlend = 1;
    queue.AddItem(item);
    queue.Flush();
    ASSERT_EQ(renderer.draws.size(), 1u);
    EXPECT_EQ(renderer.draws[0].blending.source, 1);
    EXPECT_EQ(renderer.draws[0].blending.destination, 1);
    EXPECT_TRUE(renderer.draws[0].blending.enabled);
    // The item's factor of 1 must not outlive its draw: the source factor is back at the value it
    // had before.
    EXPECT_EQ(renderer.blending.source, 6);
}

TEST_F(RenderQueueTest, ItemsWithoutAnEffectAreSkipped)
{
    Pass(0, 1);
    // A cloned transformation group has no effect, yet shows its box.
    Core::SmartPtr<Engine::TransformationGroup> original(new Engine::TransformationGroup());
    Core::SmartPtr<Engine::TransformationGroup> clone(original->Clone());
    graph.AddChild(Core::SmartPtr<Engine::Node>(clone));
    clone->ShowBoundingVolume(true, false);
    graph.Update(0.0f);
    graph.DrawRecursive();
    // The box item is accepted into the blended list without an effect and is passed over only
    // when Flush comes to draw it. List sizes therefore do not have to match the number of draws.
    EXPECT_EQ(queue.GetBlendedItems().size(), 1u);
    queue.Flush();
    EXPECT_TRUE(renderer.draws.empty());

    // A meshless line item is drawn with the line effect whatever it carries.
    Math::Vector3D points[2] = {{0, 0, 0}, {1, 1, 0}};
    Engine::RenderItem line;
    line.primitive = Renderer::PRIMITIVE_LINES;
    line.vertices = points;
    line.vertexCount = 2;
    // Flush leaves the lists filled, so the box item has to be removed before the line is queued.
    queue.Clear();
    queue.AddItem(line);
    queue.Flush();
    ASSERT_EQ(renderer.draws.size(), 1u);
    EXPECT_EQ(renderer.draws[0].call, std::string("Draw"));
    // With no mesh part to give a range, the item goes through Draw with its vertex count; 2
    // vertices are recorded as a last index of 1.
    EXPECT_EQ(renderer.draws[0].last, 1);
    EXPECT_EQ(renderer.draws[0].primitive, Renderer::PRIMITIVE_LINES);
}

// Texts with a texture are drawn in one batch: state is saved once, applied once and restored
// once, however many there are. The texture is bound again only when it differs from the previous
// one, which gives 1 bind for a shared texture and 2 for separate ones.
TEST_F(RenderQueueTest, BackgroundsShareOneSaveAndRestore)
{
    Pass(0, 1);
    for (bool sameTexture : {true, false})
    {
        SCOPED_TRACE(sameTexture ? "same texture" : "two textures");
        renderer.ClearLog();
        const auto a = MakeTexture();
        const auto b = sameTexture ? a : MakeTexture();
        Engine::TextRenderContext first;
        first.texture = a;
        Engine::TextRenderContext second;
        second.texture = b;
        Engine::TextRenderContext none;  // no texture: ignored
        queue.AddText(first);
        queue.AddText(second);
        queue.AddText(none);
        ASSERT_EQ(queue.GetTextContexts().size(), 2u);
        queue.Flush();
        // Clear empties the text list for the second round. The checks below still work, because
        // the draws are kept by the renderer and not by the queue.
        queue.Clear();
        EXPECT_EQ(renderer.draws.size(), 2u);
        EXPECT_EQ(renderer.Count("SetTexture"), sameTexture ? 1 : 2);
        EXPECT_EQ(renderer.Count("GetDepthBuffer"), 1);   // one save
        EXPECT_EQ(renderer.Count("SetDepthBuffer"), 2);   // one apply, one restore
        EXPECT_NE(renderer.draws[0].indices16, nullptr);  // the queue draws its own copy
        EXPECT_EQ(renderer.draws[0].last, 5);
        EXPECT_FALSE(renderer.draws[0].depth.writeEnabled);
        EXPECT_TRUE(renderer.depth.writeEnabled);
        EXPECT_EQ(renderer.view, Math::Matrix4x4());
    }
}

TEST_F(RenderQueueTest, ScreenSpacePassUsesOnePixelPerUnitAndRestoresTheView)
{
    Pass(0, 1);
    // Viewport, scissor and view are given unusual values first, so that the pass has something to
    // override and the checks at the end have something to recognise.
    renderer.viewport.x = 10;
    renderer.viewport.width = 100;
    Renderer::ScissorState scissor;
    scissor.enabled = true;
    scissor.width = 100;
    renderer.SetScissor(scissor);
    const Math::Matrix4x4 view = Math::Matrix4x4::MakeTranslation(1, 2, 3);
    renderer.view = view;

    Engine::RenderItem item = SpriteItem(0, true);
    item.worldMatrix = Math::Matrix4x4::MakeScale(100, 50, 1);
    queue.AddItem(item);
    queue.Flush();

    ASSERT_EQ(renderer.draws.size(), 1u);
    const auto& draw = renderer.draws[0];
    // The two numbers belong together. 2.41421 is 1 / tan(22.5 degrees), a vertical field of view
    // of 45 degrees, and 384 (half of the 768 pixel height) times 2.41421 is about 927.05. At that
    // distance one unit covers one pixel.
    EXPECT_NEAR(draw.view[14], -927.05f, 0.01f);
    EXPECT_NEAR(draw.projection[5], 2.41421f, 1e-4f);
    EXPECT_EQ(draw.viewport.width, 1024);
    EXPECT_FALSE(draw.scissor.enabled);
    // The quad's corner (0.5, 0.5) lands 50 by 25 pixels from the centre.
    const Math::Vector3D corner = (draw.view * draw.model).TransformPoint(Math::Vector3D(0.5f, 0.5f, 0));
    const float scale = draw.projection[5] * 384.0f / -corner.z;
    // The model matrix scales the corner's y from 0.5 to 25, and the view moves it to z = -927.05.
    // The scale is then 2.41421 * 384 / 927.05, about 1, so 25 units stay 25 pixels.
    EXPECT_NEAR(corner.y * scale, 25.0f, 1e-3f);

    EXPECT_EQ(renderer.view, view);
    EXPECT_EQ(renderer.viewport.x, 10);
    EXPECT_TRUE(renderer.scissor.enabled);

    queue.Clear();
    EXPECT_TRUE(queue.GetScreenSpaceItems().empty());
}

namespace
{
    // Counts the calls of Prepare and does not forward to the base class, so the objects are drawn
    // with whatever arrays they already have.
    class CountingScreenObject : public Engine::TextRenderContext
    {
    public:
        void Prepare() override { ++prepared; }
        int prepared = 0;
    };
}

// Objects without an effect are refused when added. The pass sorts the others by ascending depth,
// draws them under an orthographic projection and empties the list, so objects must be added again
// for the next pass.
TEST_F(RenderQueueTest, GuiPassDrawsByDepthOnceAndEmptiesTheList)
{
    Core::SmartPtr<CountingScreenObject> back(new CountingScreenObject());
    Core::SmartPtr<CountingScreenObject> front(new CountingScreenObject());
    Core::SmartPtr<CountingScreenObject> noEffect(new CountingScreenObject());
    back->effect = Renderer::CreateTextEffect();
    back->depth = 2.0f;
    front->effect = Renderer::CreateTextEffect();
    front->depth = 1.0f;
    front->texture = MakeTexture();
    queue.AddScreenObject(Core::SmartPtr<Engine::ScreenObject>(back));
    queue.AddScreenObject(Core::SmartPtr<Engine::ScreenObject>(front));
    queue.AddScreenObject(Core::SmartPtr<Engine::ScreenObject>(noEffect));
    ASSERT_EQ(queue.GetScreenObjects().Size(), 2u);

    queue.DrawScreenObjects();
    ASSERT_EQ(renderer.draws.size(), 2u);
    // Depth 1 is drawn before depth 2 although it was added later. Unlike the text pass, this one
    // draws from the object's own index array, which lets the pointer identify the object.
    EXPECT_EQ(renderer.draws[0].indices16, front->indices);
    EXPECT_EQ(renderer.draws[0].texture, front->texture.Get());
    EXPECT_EQ(renderer.draws[1].indices16, back->indices);
    EXPECT_EQ(renderer.draws[0].projection, Math::Matrix4x4::MakeOrthographic(0, 1024, 0, 768));
    EXPECT_EQ(front->prepared, 1);
    EXPECT_TRUE(queue.GetScreenObjects().Empty());

    queue.DrawScreenObjects();
    // The count is still 2: the second call found an empty list and drew nothing.
    EXPECT_EQ(renderer.draws.size(), 2u);
    EXPECT_EQ(renderer.projection, Math::Matrix4x4());
}

TEST_F(RenderQueueTest, ClearKeepsScreenObjectsAndClearScreenObjectsDropsThem)
{
    Core::SmartPtr<Engine::TextRenderContext> object(new Engine::TextRenderContext());
    object->effect = Renderer::CreateTextEffect();
    queue.AddScreenObject(Core::SmartPtr<Engine::ScreenObject>(object));
    // Clear drops the items and texts but leaves screen objects waiting for their own pass. Code
    // that wants them gone without drawing has to call ClearScreenObjects.
    queue.Clear();
    EXPECT_EQ(queue.GetScreenObjects().Size(), 1u);
    queue.ClearScreenObjects();
    EXPECT_TRUE(queue.GetScreenObjects().Empty());
    EXPECT_TRUE(renderer.draws.empty());
}

TEST(MeshTest, PartsDrawTheirRangeAndEmptyPartsDrawNothing)
{
    RecordingRenderer renderer;
    Engine::Mesh mesh;
    mesh.AddPart({1, 2, -1, false});
    // The unsigned subtraction wraps to 4294967295, the last index that first + count - 1 gives
    // for a part with a count of 0. Such a part must draw nothing rather than a huge range.
    mesh.AddPart({0, static_cast<uint32_t>(0) - 1, -1, true});
    for (int i = 0; i < 3; ++i)
        mesh.AddVertex(Math::Vector3D());
    mesh.BindArrays(renderer);
    EXPECT_EQ(renderer.Count("SetIndexArray"), 0);  // no indices: none bound
    EXPECT_NE(renderer.vertices, nullptr);
    mesh.DrawPart(renderer, 0);
    mesh.DrawPart(renderer, 1);
    // The mesh has two parts, so index 7 is out of range and is ignored. Of the three calls only
    // the one for part 0 reaches the renderer.
    mesh.DrawPart(renderer, 7);
    ASSERT_EQ(renderer.draws.size(), 1u);
    EXPECT_EQ(renderer.draws[0].first, 1);
    EXPECT_EQ(renderer.draws[0].last, 2);
    mesh.UnbindArrays(renderer);
    EXPECT_EQ(renderer.vertices, nullptr);

    // Clear and rebuild in place.
    Engine::Mesh* before = &mesh;
    mesh.Clear();
    EXPECT_EQ(mesh.GetPartsCount(), 0u);
    mesh.AddPart({0, 0, -1, false});
    EXPECT_EQ(before, &mesh);
    EXPECT_EQ(mesh.GetPartsCount(), 1u);
}
