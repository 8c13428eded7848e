// One contact question to a level's rules, as the contact hook asks it once
// per contact point of every body in every frame: two named objects, or one
// object against the level geometry.

#include "Brevonia_ContactRuleSet.h"
#include "Marrowgate_Game.h"
#include "Marrowgate_GameObject.h"

#include <benchmark/benchmark.h>

namespace
{
    void Ask(benchmark::State& state, const char* nameA, const char* nameB)
    {
        const ContactRuleSet& rules = GetContactRules_LastLevel();
        Marrowgate::GameObject a;
        Marrowgate::GameObject b;
        a.SetName(nameA);
        if (nameB != nullptr)
            b.SetName(nameB);
        const Marrowgate::GameObject* partner = nameB != nullptr ? &b : nullptr;
        for (auto _ : state)
        {
            float restitution = 0.3f;
            float friction = 0.5f;
            Marrowgate::Game::SetOneWayCollision(false);
            benchmark::DoNotOptimize(rules.Apply(a, partner, restitution, friction));
            benchmark::DoNotOptimize(restitution);
            benchmark::DoNotOptimize(friction);
        }
    }

    // A surface rule and a one-way filter.
    void BM_RuledPair(benchmark::State& state) { Ask(state, "archer", "moveplat"); }
    // The longest tested names.
    void BM_LongNames(benchmark::State& state) { Ask(state, "flyingenemy", "checkpoint1"); }
    // Object A's name is tested by no rule.
    void BM_UntestedName(benchmark::State& state) { Ask(state, "deathscreen", "archer"); }
    void BM_Geometry(benchmark::State& state) { Ask(state, "archer", nullptr); }
}

BENCHMARK(BM_RuledPair);
BENCHMARK(BM_LongNames);
BENCHMARK(BM_UntestedName);
BENCHMARK(BM_Geometry);
