// Effects, techniques and passes, and the built-in effects.

#include "RecordingRenderer.h"
#include "Renderer_BuiltInEffects.h"
#include "Renderer_CurrentColorState.h"
#include "Renderer_States.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace
{
    // Returns the state behind the base-class pointer that Pass::AddState takes, so a test can add
    // a default state in one expression. The new object is owned by the returned pointer from the
    // start.
    template <class S>
    Core::SmartPtr<Renderer::State> Make()
    {
        return Core::SmartPtr<Renderer::State>(new S());
    }

    // Dereferencing inside typeid gives the dynamic type, so a depth state held through a State
    // pointer counts as DepthBufferState and not as State. The set drops repeats, so a list whose
    // length equals the size of this set has no type twice. The pointers in the list must not be
    // null.
    std::set<std::type_index> KindsOf(const Core::PooledVector<Core::SmartPtr<Renderer::State>>& states)
    {
        std::set<std::type_index> kinds;
        for (const auto& state : states)
            kinds.insert(typeid(*state));
        return kinds;
    }
}

// AddState returns the slot a state went into. The first two kinds get slots 0 and 1. The second
// depth state replaces the first one in place and so returns 0 again, which leaves the count at 2
// and the new object in slot 0.
TEST(EffectTest, PassHoldsOneStateOfEachKind)
{
    Renderer::Pass pass;
    EXPECT_EQ(pass.AddState(Make<Renderer::DepthBufferState>()), 0);
    EXPECT_EQ(pass.AddState(Make<Renderer::AlphaBlendingState>()), 1);
    auto second = Make<Renderer::DepthBufferState>();
    EXPECT_EQ(pass.AddState(second), 0);
    ASSERT_EQ(pass.GetStatesCount(), 2u);
    EXPECT_EQ(pass.GetState(0).Get(), second.Get());
}

// Builds the restore list twice, once for one pass and again after a second pass was added, and
// checks that each type used by the passes appears once.
TEST(EffectTest, RestoreStatesHoldOneResetStatePerKind)
{
    Renderer::Technique technique;
    Core::SmartPtr<Renderer::Pass> first(new Renderer::Pass());
    // The raw pointer stays valid because the pass takes the object over just below. It is kept so
    // that the restore state can be compared with it by address.
    auto depth = new Renderer::DepthBufferState();
    // The default is true, as the check on the restore state shows, so false here tells a fresh
    // state from a copy of the pass's state.
    depth->writeEnabled = false;
    first->AddState(Core::SmartPtr<Renderer::State>(depth));
    first->AddState(Make<Renderer::AlphaBlendingState>());
    first->AddState(Make<Renderer::CullingState>());
    technique.AddPass(first);
    technique.BuildRestoreStates();
    ASSERT_EQ(technique.restoreStates.size(), 3u);
    for (const auto& state : technique.restoreStates)
    {
        // The position of the depth state in the list is not what this test is about, so the loop
        // finds it by its type.
        if (auto* saved = dynamic_cast<Renderer::DepthBufferState*>(state.Get()))
        {
            EXPECT_TRUE(saved->writeEnabled);  // reset, not copied
            EXPECT_NE(saved, depth);
        }
    }

    // Alpha blending is already in the first pass and alpha testing is new, so the second build
    // has to grow the list from 3 to 4 and not to 5.
    Core::SmartPtr<Renderer::Pass> second(new Renderer::Pass());
    second->AddState(Make<Renderer::AlphaBlendingState>());
    second->AddState(Make<Renderer::AlphaTestingState>());
    technique.AddPass(second);
    technique.BuildRestoreStates();
    EXPECT_EQ(technique.restoreStates.size(), 4u);
    // Four entries and four distinct types together mean that no type is held twice.
    EXPECT_EQ(KindsOf(technique.restoreStates).size(), 4u);
}

// Sorted by type, one state per type, and a type already held keeps its
// state: what appending with a stable sort and a unique pass gave.
TEST(EffectTest, RestoreStatesAreSortedByTypeAndKeepTheFirstOfEach)
{
    Renderer::Technique technique;
    Core::SmartPtr<Renderer::Pass> first(new Renderer::Pass());
    first->AddState(Make<Renderer::CullingState>());
    first->AddState(Make<Renderer::DepthBufferState>());
    technique.AddPass(first);
    technique.BuildRestoreStates();
    // Addresses of the states after the first build. They are only compared later and never
    // dereferenced, so raw pointers are enough.
    std::vector<Renderer::State*> held;
    for (const auto& state : technique.restoreStates)
        held.push_back(state.Get());

    Core::SmartPtr<Renderer::Pass> second(new Renderer::Pass());
    second->AddState(Make<Renderer::AlphaTestingState>());
    // This type is already in the restore list and sits between two new ones, so the second build
    // has to keep the old object while it sorts the new ones in around it.
    second->AddState(Make<Renderer::DepthBufferState>());
    second->AddState(Make<Renderer::AlphaBlendingState>());
    technique.AddPass(second);
    technique.BuildRestoreStates();

    std::vector<std::type_index> expected = {typeid(Renderer::CullingState), typeid(Renderer::DepthBufferState),
                                             typeid(Renderer::AlphaTestingState),
                                             typeid(Renderer::AlphaBlendingState)};
    // The order of type_index values is up to the implementation, so the expected order is worked
    // out by sorting at run time and cannot be written down in the list.
    std::sort(expected.begin(), expected.end());
    std::vector<std::type_index> kinds;
    for (const auto& state : technique.restoreStates)
    {
        kinds.emplace_back(typeid(*state));
        // Culling and depth came with the first build, so their objects must be among the held
        // addresses. Alpha testing and alpha blending came with the second, so theirs must not be.
        const bool heldBefore = typeid(*state) == typeid(Renderer::CullingState) ||
                                typeid(*state) == typeid(Renderer::DepthBufferState);
        EXPECT_EQ(std::find(held.begin(), held.end(), state.Get()) != held.end(), heldBefore);
    }
    EXPECT_EQ(kinds, expected);
}

// Walks through the order of a draw: save, apply, restore. The recording renderer starts with
// blending off and with depth writes and culling on. The pass turns all three round, so each one
// shows whether the restore worked.
TEST(EffectTest, DrawingWithAPassLeavesTheRendererAsItFoundIt)
{
    Testing::RecordingRenderer renderer;
    auto effect = Renderer::CreateDefaultEffect();
    Renderer::Technique& technique = *effect->GetTechnique(0);
    // Has to come before Apply, because afterwards the renderer would already hold the pass's
    // values and those would be saved as the ones to go back to.
    technique.SaveStates(renderer);
    technique.GetPass(0)->Apply(renderer);
    EXPECT_TRUE(renderer.blending.enabled);
    EXPECT_FALSE(renderer.depth.writeEnabled);
    EXPECT_FALSE(renderer.culling.enabled);
    technique.RestoreStates(renderer);
    EXPECT_FALSE(renderer.blending.enabled);
    EXPECT_TRUE(renderer.depth.writeEnabled);
    EXPECT_TRUE(renderer.culling.enabled);
}

// A clone points at the same texture object but has its own technique and its own state objects,
// so changing a state in one effect does not change the other.
TEST(EffectTest, CloneSharesTexturesAndCopiesStates)
{
    auto effect = Renderer::CreateSpriteEffect();
    Core::SmartPtr<Renderer::ITexture> texture(new Testing::FakeTexture(8, 8));
    effect->SetTexture(1, texture);
    Core::SmartPtr<Renderer::Effect> clone(effect->Clone());
    EXPECT_TRUE(clone->IsTransparent());
    EXPECT_EQ(clone->GetTexture(1).Get(), texture.Get());
    EXPECT_NE(clone->GetTechnique(0).Get(), effect->GetTechnique(0).Get());
    auto* source = effect->GetTechnique(0)->GetPass(0).Get();
    auto* copy = clone->GetTechnique(0)->GetPass(0).Get();
    // Fatal on a mismatch, because the loop below uses one index for both passes.
    ASSERT_EQ(copy->GetStatesCount(), source->GetStatesCount());
    for (std::size_t i = 0; i < copy->GetStatesCount(); ++i)
        EXPECT_NE(copy->GetState(i).Get(), source->GetState(i).Get());

    // Slots outside the 32 are ignored.
    effect->SetTexture(32, texture);
    // The valid slots are 0 to 31. The set on slot 32 just above must have stored nothing, and
    // reading on either side of the range gives null.
    EXPECT_EQ(effect->GetTexture(32).Get(), nullptr);
    EXPECT_EQ(effect->GetTexture(-1).Get(), nullptr);
}

// The blend factors are plain fields of the effect. UpdateStates carries them into the blending
// state of the pass, and Apply then sends that state to the renderer, so a changed field needs
// both calls to take effect.
TEST(EffectTest, ParticleEffectPushesItsFactorsIntoItsPass)
{
    auto effect = Renderer::CreateOverrideEffect();
    auto* particles = dynamic_cast<Renderer::ParticleEffect*>(effect.Get());
    ASSERT_NE(particles, nullptr);
    // A newly built effect blends with 6 and 7, as the factory test below checks, so 1 and 0 can
    // only reach the renderer through UpdateStates.
    particles->sourceBlend = 1;
    particles->destinationBlend = 0;
    particles->UpdateStates();
    Testing::RecordingRenderer renderer;
    effect->GetTechnique(0)->GetPass(0)->Apply(renderer);
    EXPECT_EQ(renderer.blending.source, 1);
    EXPECT_EQ(renderer.blending.destination, 0);
    EXPECT_TRUE(renderer.blending.enabled);

    // A clone drives its own pass, not the source's.
    Core::SmartPtr<Renderer::Effect> clone(effect->Clone());
    auto* cloned = dynamic_cast<Renderer::ParticleEffect*>(clone.Get());
    ASSERT_NE(cloned, nullptr);
    cloned->sourceBlend = 4;
    cloned->UpdateStates();
    clone->GetTechnique(0)->GetPass(0)->Apply(renderer);
    EXPECT_EQ(renderer.blending.source, 4);
    // The source is applied again after the clone was changed. If the two shared a blending state,
    // the 4 set on the clone would show up here in place of 1.
    effect->GetTechnique(0)->GetPass(0)->Apply(renderer);
    EXPECT_EQ(renderer.blending.source, 1);
}

TEST(BuiltInEffectsTest, EachFactoryBuildsTheStatesItNames)
{
    using Kinds = std::set<std::type_index>;
    const Kinds culling = {typeid(Renderer::CullingState)};
    // One row per factory. The kinds are compared as sets, so their order in the table has no
    // meaning, and the name only labels a failure.
    struct Case
    {
        const char* name;
        Core::SmartPtr<Renderer::Effect> (*factory)();
        bool transparent;
        Kinds kinds;
    };
    // The transparent flag does not follow from the kinds: the text, line and point effects hold a
    // blending state and still report false. The text context effect is the one row without
    // blending.
    const Case cases[] = {
        {"default", &Renderer::CreateDefaultEffect, true,
         {typeid(Renderer::DepthBufferState), typeid(Renderer::AlphaBlendingState), typeid(Renderer::CullingState)}},
        {"text", &Renderer::CreateTextEffect, false,
         {typeid(Renderer::TextureUnit0State), typeid(Renderer::DepthBufferState), typeid(Renderer::AlphaBlendingState),
          typeid(Renderer::AlphaTestingState), typeid(Renderer::LightingState), typeid(Renderer::CullingState)}},
        {"text without culling", &Renderer::CreateTextEffectNoCulling, false,
         {typeid(Renderer::TextureUnit0State), typeid(Renderer::DepthBufferState), typeid(Renderer::AlphaBlendingState),
          typeid(Renderer::AlphaTestingState), typeid(Renderer::LightingState)}},
        {"text context", &Renderer::CreateTextContextEffect, false,
         {typeid(Renderer::TextureUnit0State), typeid(Renderer::DepthBufferState)}},
        {"sprite", &Renderer::CreateSpriteEffect, true,
         {typeid(Renderer::CurrentColorState), typeid(Renderer::TextureUnit0State), typeid(Renderer::DepthBufferState),
          typeid(Renderer::AlphaBlendingState), typeid(Renderer::AlphaTestingState), typeid(Renderer::LightingState),
          typeid(Renderer::CullingState)}},
        {"particles", &Renderer::CreateOverrideEffect, true,
         {typeid(Renderer::CurrentColorState), typeid(Renderer::TextureUnit0State), typeid(Renderer::DepthBufferState),
          typeid(Renderer::AlphaBlendingState), typeid(Renderer::AlphaTestingState), typeid(Renderer::LightingState),
          typeid(Renderer::CullingState)}},
        {"lines", &Renderer::CreateLineEffect, false,
         {typeid(Renderer::CurrentColorState), typeid(Renderer::LightingState), typeid(Renderer::DepthBufferState),
          typeid(Renderer::AlphaBlendingState), typeid(Renderer::AlphaTestingState)}},
        {"points", &Renderer::CreatePointEffect, false,
         {typeid(Renderer::CurrentColorState), typeid(Renderer::LightingState), typeid(Renderer::DepthBufferState),
          typeid(Renderer::AlphaBlendingState), typeid(Renderer::AlphaTestingState)}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto effect = c.factory();
        // A second effect from the same factory shows that each call builds new objects. Both the
        // effects and their first states are compared by address, since a shared state would carry
        // a change from one effect into the other.
        auto again = c.factory();
        EXPECT_NE(effect.Get(), again.Get());
        EXPECT_EQ(effect->IsTransparent(), c.transparent);
        ASSERT_EQ(effect->GetTechniquesCount(), 1u);
        const auto& pass = effect->GetTechnique(0)->GetPass(0);
        EXPECT_EQ(KindsOf(pass->states), c.kinds);
        // The factory must also have built the restore states, or saving and restoring around a
        // draw would miss kinds that the pass changes.
        EXPECT_EQ(KindsOf(effect->GetTechnique(0)->restoreStates), c.kinds);
        EXPECT_NE(pass->GetState(0).Get(), again->GetTechnique(0)->GetPass(0)->GetState(0).Get());

        // Depth tests stay on, writes go off; blending is source alpha over.
        Testing::RecordingRenderer renderer;
        pass->Apply(renderer);
        EXPECT_TRUE(renderer.depth.testEnabled);
        EXPECT_FALSE(renderer.depth.writeEnabled);
        // An effect without a blending state leaves the renderer's blending as it was, so there
        // are no factors to check for it.
        if (c.kinds.count(typeid(Renderer::AlphaBlendingState)))
        {
            EXPECT_TRUE(renderer.blending.enabled);
            EXPECT_EQ(renderer.blending.source, 6);
            EXPECT_EQ(renderer.blending.destination, 7);
        }
    }
}
