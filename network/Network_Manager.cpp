#include "Network_Manager.h"

#include <algorithm>

namespace Network
{
    Marrow_Network_Manager::~Marrow_Network_Manager()
    {
        for (Marrow_Session* session : sessions)
            delete session;
        sessions.clear();
        started = false;
    }

    // The sockets need no start-up here; a closed peer is reported by the
    // sends themselves rather than by a signal.
    bool Marrow_Network_Manager::Startup()
    {
        if (started)
            return false;
        started = true;
        return true;
    }

    Marrow_Session* Marrow_Network_Manager::CreateSession(const Core::String& name, const Core::String& password,
                                                          bool hasPassword, SessionCallback callback, int priority,
                                                          bool threaded, uint32_t maxThreads, uint32_t idleMs,
                                                          uint32_t workerIntervalMs, const char* hostAddress)
    {
        auto* session = new Marrow_Session();
        if (!session->Start(name, password, hasPassword, callback, priority, threaded, maxThreads, idleMs,
                            workerIntervalMs, hostAddress))
        {
            delete session;
            return nullptr;
        }
        sessions.push_back(session);
        return session;
    }

    bool Marrow_Network_Manager::DestroySession(Marrow_Session* session)
    {
        auto found = std::find(sessions.begin(), sessions.end(), session);
        // A session is not destroyed from inside its own delivery: the
        // delivery would go on in freed memory.
        if (session == nullptr || found == sessions.end() || session->IsDelivering())
            return false;
        sessions.erase(found);
        const bool wasRunning = session->Stop();
        delete session;
        return wasRunning;
    }
}
