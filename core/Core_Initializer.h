#pragma once

// Core::Initializer: starts the core services (the allocator's lock, the
// engine clock) for as long as the outermost initializer lives.

namespace Core {

// Starts the core services (the allocator's lock and the engine clock) for as
// long as it lives. Nested initializers do nothing: only the outermost
// construction and destruction act.
class Initializer {
public:
    Initializer();
    ~Initializer();

    Initializer(const Initializer&) = delete;
    Initializer& operator=(const Initializer&) = delete;

    // The number of initializers alive (0 before start-up and after shut-down).
    static int GetNestingCount();

private:
    bool usesPerformanceCounter = false;
};

} // namespace Core
