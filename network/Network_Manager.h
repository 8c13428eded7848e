#pragma once

// Owns the network sessions of the program.

#include "Core_Object.h"
#include "Network_Session.h"

#include <list>

namespace Network
{
    class Marrow_Network_Manager : public Core::Object
    {
    public:
        Marrow_Network_Manager() = default;
        ~Marrow_Network_Manager() override;

        // False when already started.
        bool Startup();

        // A started session, or null when it cannot start.
        Marrow_Session* CreateSession(const Core::String& name, const Core::String& password, bool hasPassword,
                                      SessionCallback callback, int priority, bool threaded, uint32_t maxThreads,
                                      uint32_t idleMs, uint32_t workerIntervalMs, const char* hostAddress = nullptr);
        // Stops and deletes a running session of this manager; refused
        // while the session delivers events.
        bool DestroySession(Marrow_Session* session);
        size_t GetSessionCount() const { return sessions.size(); }

    private:
        bool started = false;
        std::list<Marrow_Session*> sessions;
    };
}
