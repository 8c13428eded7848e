#pragma once

// What a test must not leave to the next test of its process. ctest runs
// each test in a process of its own, but a module's program also runs whole
// (scripts/run_whole_programs.sh, and at the desk): a quit left pending ends
// the next test's game loop at once, a game left alive is the one the next
// test's objects find. After each test every check added runs; what a
// check finds fails that test, and the check puts the state back as a fresh
// process has it where it can, so that the next test starts clean.

#include <string>

namespace TestSupport
{
    // What the test left (empty for nothing), put back where it can be.
    using LeftStateCheck = std::string (*)();

    // Adds a check to those run after each test; returns true, for use in a
    // namespace-scope initialiser.
    bool AddLeftStateCheck(LeftStateCheck check);
}
