/*
 * Defines the event objects handed to the game through a NetMessageCallback. The callback gets a
 * NetMessage pointer, reads kind, and casts to the derived type that carries the details. Player
 * pointers and the data buffer are borrowed, so a callback that needs them later must make its own
 * reference or copy.
 */
#pragma once

// What the network layer tells the game: one message per event, handed to
// the game's callback and released after it.

#include "Core_Object.h"
#include "Core_String.h"
#include "Network_Address.h"

#include <cstdint>

namespace Marrowgate
{
    // Only pointers to it appear here, so the full player header is not needed.
    class MarrowPlayer;

    // The kinds of message the game's callback receives.
    enum NetMessageKind : int32_t
    {
        NetSessionHosted = 0,
        NetSessionJoined = 1,
        NetJoinRequest = 2,
        NetJoinResult = 3,
        NetPlayerJoined = 4,
        NetPlayerLeft = 5,
        NetText = 6,
        NetData = 7,
        NetSessionEnded = 8,
    };

    class NetMessage : public Core::Object
    {
    public:
        // kind is not checked against the derived type; whoever creates the message must pair them
        // correctly.
        explicit NetMessage(int32_t messageKind) : kind(messageKind) {}
        int32_t kind = 0;
    };

    class NetSessionMessage : public NetMessage
    {
    public:
        // Leaves serverAddress default-constructed, for events that have no server address to
        // report.
        explicit NetSessionMessage(int32_t messageKind) : NetMessage(messageKind) {}
        NetSessionMessage(int32_t messageKind, const Network::SocketAddress& server)
            : NetMessage(messageKind), serverAddress(server)
        {
        }
        Network::SocketAddress serverAddress;
    };

    class NetPlayerMessage : public NetMessage
    {
    public:
        NetPlayerMessage(int32_t messageKind, MarrowPlayer* who) : NetMessage(messageKind), player(who) {}
        MarrowPlayer* player = nullptr;  // not counted
    };

    class NetTextMessage : public NetMessage
    {
    public:
        // The kind is fixed to NetText, and the text is held by value, unlike the sender.
        NetTextMessage(MarrowPlayer* from, const Core::String& body) : NetMessage(NetText), text(body), sender(from) {}
        Core::String text;
        MarrowPlayer* sender = nullptr;
    };

    class NetDataMessage : public NetMessage
    {
    public:
        using NetMessage::NetMessage;
        // The inherited constructor sets only kind, so the creator fills these fields before the
        // callback runs.
        int32_t value = 0;
        int32_t size = 0;
        const void* data = nullptr;  // valid only during the callback
        MarrowPlayer* sender = nullptr;
    };

    using NetMessageCallback = bool (*)(NetMessage* message);
}
