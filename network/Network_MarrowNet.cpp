#include "Network_MarrowNet.h"

#include "Input_Keyboard.h"
#include "Input_Mouse.h"

namespace Marrowgate
{
    MarrowNet* MarrowNet::active = nullptr;

    Core::File& NetworkFile::WriteString(Core::File& stream, const Core::String& text)
    {
        stream.WriteValue(static_cast<uint32_t>(text.size()));
        if (!text.empty())
            stream.Write(text.data(), text.size());
        return stream;
    }

    Core::File& NetworkFile::ReadString(Core::File& stream, Core::String& text)
    {
        uint32_t length = 0;
        if (!stream.ReadValue(length) || length == 0)
            return stream;
        if (length > stream.GetRemaining())
        {
            stream.SetReadError();
            return stream;
        }
        Core::String read(length, '\0');
        if (stream.Read(read.data(), length))
            text = read;
        return stream;
    }

    Input::Keyboard* MarrowPlayer::GetKeyboard() const { return Input::GetKeyboard(); }
    Input::Mouse* MarrowPlayer::GetMouse() const { return Input::GetMouse(); }

    MarrowNet::~MarrowNet()
    {
        Shutdown();
    }

    bool MarrowNet::Start(bool asServer, NetMessageCallback messageCallback, const Core::String& name,
                          const Core::String& password, int32_t sessionValueA, int32_t sessionValueB,
                          int32_t sendRate, uint16_t port, int32_t reserved)
    {
        (void)password;
        (void)sessionValueA;
        (void)sessionValueB;
        (void)sendRate;
        (void)port;
        (void)reserved;
        if (active != nullptr)
            return false;
        active = this;
        server = asServer;
        callback = messageCallback;
        gameName = name;
        return true;
    }

    bool MarrowNet::Host(const Core::String& sessionName, int32_t maxPlayers, int32_t localPlayers, float timeout)
    {
        (void)sessionName;
        (void)maxPlayers;
        (void)localPlayers;
        (void)timeout;
        return false;   // no session transport in this build
    }

    bool MarrowNet::Join(const Core::String& playerName, const MarrowBroadcast& session, const Core::String& password)
    {
        (void)playerName;
        (void)session;
        (void)password;
        return false;
    }

    bool MarrowNet::Shutdown()
    {
        if (!IsActive())
            return false;
        foundSessions.clear();
        callback = nullptr;
        server = false;
        active = nullptr;
        return true;
    }

    bool MarrowNet::IsNetworkGame() const
    {
        return false;   // no session can exist without a transport
    }

    MarrowPlayer* MarrowNet::FindPlayer(uint32_t playerId) const
    {
        (void)playerId;
        return nullptr;
    }

    void MarrowNet::ResetRemoteKeyboards(float dt) { (void)dt; }
    void MarrowNet::Update(float dt) { (void)dt; }

    bool MarrowNet::SendToGroup(uint32_t kind, const void* data, uint32_t size, uint32_t group, bool reliable)
    {
        (void)kind;
        (void)data;
        (void)size;
        (void)group;
        (void)reliable;
        return false;
    }

    // Outside a session there is nobody to tell: the object stays local.
    bool MarrowNet::SendCreateObject(GameObject* object, uint32_t layerIndex, NetObjectID* owner)
    {
        (void)object;
        (void)layerIndex;
        (void)owner;
        return !IsNetworkGame();
    }

    bool MarrowNet::SendRemoveObject(GameObject* object)
    {
        (void)object;
        return !IsNetworkGame();
    }

    void MarrowNet::RemoveAllNetworkObjects() {}
    void MarrowNet::ListenForSessions() {}
    void MarrowNet::ClearNetworkPrototypes() {}

    GameObject* MarrowNet::FindNetworkPrototype(const Core::String& networkName) const
    {
        (void)networkName;
        return nullptr;
    }
}
