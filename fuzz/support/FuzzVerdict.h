#pragma once

// What a fuzz target made of its last input: taken whole (a record loaded,
// a file decoded, a message read) or refused; or not run at all, for a
// target that needs a display and has none. libFuzzer does not look at it;
// fuzz_replay does, so that a seed its target no longer takes shows as a
// failed replay rather than passing unseen, and a missing display is not
// taken for refused seeds.

#include "PAL_Video.h"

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

    // Whether a target that runs its inputs in a window (a game, a GUI root)
    // can: the video starts on a display the environment names. Asked before
    // the window is made, which without a display would end the program
    // (PAL::ExitWithoutDisplay); PAL::GetVideoFailure says why not.
    inline bool HasDisplay()
    {
        return PAL::InitVideo();
    }

    // Set for good by such a target when it has no display.
    inline bool displayMissing = false;

    // The answer of such a target: the input was not run.
    inline int NoDisplay()
    {
        displayMissing = true;
        return 0;
    }
}
