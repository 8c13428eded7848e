#pragma once

// What a fuzz target made of its last input: taken whole (a record loaded,
// a file decoded, a message read) or refused. libFuzzer does not look at it;
// fuzz_replay does, so that a seed its target no longer takes shows as a
// failed replay rather than passing unseen.

namespace FuzzSupport
{
    inline bool lastInputTaken = false;

    // Records the verdict on the input; the answer is the target's return
    // value, 0 either way (a refused input is still one to keep for libFuzzer).
    inline int Verdict(bool taken)
    {
        lastInputTaken = taken;
        return 0;
    }
}
