/*
 * Builds and parses the payloads exchanged by server and clients. Each flat payload is a fixed
 * sequence of fields with no tags, so a writer and its reader must keep the same order and widths.
 * Readers return false when a field does not fit, and several fill the caller's message as they
 * go, so its contents count only after true. The two head readers at the end of the object
 * messages work on a NetworkFile and leave it placed at the object's own record.
 */
#include "Network_Messages.h"

namespace Marrowgate
{
    using Network::PayloadReader;
    using Network::PayloadWriter;

    namespace
    {
        // The advert's fixed part: address, max players, players, password
        // flag and the host name's length.
        constexpr size_t AdvertFixedSize = 29;
    }

    void WriteAdvert(PayloadWriter& writer, const AdvertMessage& advert)
    {
        writer.WriteAddress(advert.address);
        writer.Write(advert.maxPlayers);
        writer.Write(advert.players);
        writer.Write(advert.passwordProtected);
        // The length counts the terminating zero: a host name of 3 characters announces 4 bytes.
        writer.Write(static_cast<uint32_t>(advert.hostName.size() + 1));
        writer.WriteText(advert.hostName);
        writer.WriteText(advert.networkId);
    }

    bool ReadAdvert(const void* payload, size_t size, AdvertMessage& advert)
    {
        // 29 is 16 for the address, 4 + 4 for the player counts, 1 for the password flag and 4 for
        // the name length.
        if (size < AdvertFixedSize)
            return false;
        PayloadReader reader(payload, size);
        uint32_t nameLength = 0;
        // Parsing into a local leaves the caller's advert unchanged when any field fails.
        AdvertMessage read;
        if (!reader.ReadAddress(read.address) || !reader.Read(read.maxPlayers) || !reader.Read(read.players) ||
            !reader.Read(read.passwordProtected) || !reader.Read(nameLength))
            return false;
        // Zero has no room even for the terminator, and a length past the remaining bytes would
        // reach outside the payload.
        if (nameLength == 0 || nameLength > reader.GetRemaining())
            return false;
        // The host name is the announced length, zero-terminated within it.
        PayloadReader nameReader(reader.ReadBytes(nameLength), nameLength);
        // The outer reader has already passed all nameLength bytes, so the network id is found
        // right after them even if the host name's zero comes earlier.
        if (!nameReader.ReadText(read.hostName) || !reader.ReadText(read.networkId))
            return false;
        advert = std::move(read);
        return true;
    }

    void WriteJoinRequest(PayloadWriter& writer, const Core::String& password, const MarrowPlayer& player)
    {
        writer.WriteText(password);
        player.WriteRecord(writer);
    }

    bool ReadJoinRequest(const void* payload, size_t size, JoinRequestMessage& request)
    {
        PayloadReader reader(payload, size);
        // The password comes first and may already be stored when the record fails; the player
        // itself is then untouched.
        return reader.ReadText(request.password) && request.player.ReadRecord(reader);
    }

    // Reads only the leading text, so the password can be had even when the player record behind
    // it does not parse.
    bool ReadJoinPassword(const void* payload, size_t size, Core::String& password)
    {
        PayloadReader reader(payload, size);
        return reader.ReadText(password);
    }

    bool ReadPlayerRecord(const void* payload, size_t size, MarrowPlayer& player)
    {
        PayloadReader reader(payload, size);
        return player.ReadRecord(reader);
    }

    void WriteCreateGroup(PayloadWriter& writer, const GroupMessage& group)
    {
        writer.Write(group.ownerId);
        writer.Write(group.groupId);
        writer.WriteText(group.name);
        // No member count is written; the reader takes ids until the payload ends, so nothing can
        // be added after them.
        for (uint32_t member : group.members)
            writer.Write(member);
    }

    bool ReadCreateGroup(const void* payload, size_t size, GroupMessage& group)
    {
        PayloadReader reader(payload, size);
        if (!reader.Read(group.ownerId) || !reader.Read(group.groupId) || !reader.ReadText(group.name))
            return false;
        // The rest must divide into 4-byte ids: 8 bytes give two members, 10 bytes are refused.
        if (reader.GetRemaining() % sizeof(uint32_t) != 0)
            return false;
        // A reused message would otherwise keep its former members in front of the new ones.
        group.members.clear();
        uint32_t member = 0;
        while (reader.GetRemaining() > 0 && reader.Read(member))
            group.members.push_back(member);
        return !reader.HasFailed();
    }

    bool ReadIdPair(const void* payload, size_t size, uint32_t& first, uint32_t& second)
    {
        PayloadReader reader(payload, size);
        return reader.Read(first) && reader.Read(second);
    }

    void WriteText(PayloadWriter& writer, const TextMessage& message)
    {
        writer.Write(message.senderId);
        writer.Write(message.groupId);
        writer.WriteText(message.text);
    }

    bool ReadText(const void* payload, size_t size, TextMessage& message)
    {
        PayloadReader reader(payload, size);
        return reader.Read(message.senderId) && reader.Read(message.groupId) && reader.ReadText(message.text);
    }

    void WriteData(PayloadWriter& writer, uint32_t senderId, uint32_t groupId, int32_t value, const void* data,
                   int32_t size)
    {
        // A null pointer or a size of zero or less is sent as length 0, so the length field
        // matches the bytes that follow.
        const int32_t length = size > 0 && data != nullptr ? size : 0;
        writer.Write(senderId);
        writer.Write(groupId);
        writer.Write(value);
        writer.Write(length);
        writer.WriteBytes(data, static_cast<size_t>(length));
    }

    bool ReadData(const void* payload, size_t size, DataMessage& message)
    {
        PayloadReader reader(payload, size);
        if (!reader.Read(message.senderId) || !reader.Read(message.groupId) || !reader.Read(message.value) ||
            !reader.Read(message.size))
            return false;
        // The size comes from the sender, so it is held against the bytes present before it is
        // used. Bytes beyond it are ignored.
        if (message.size < 0 || static_cast<size_t>(message.size) > reader.GetRemaining())
            return false;
        // No copy is made: data points into the payload and lives no longer than it does.
        message.data = message.size > 0 ? reader.ReadBytes(static_cast<size_t>(message.size)) : nullptr;
        return true;
    }

    bool ReadPlayerId(const void* payload, size_t size, uint32_t& playerId, const uint8_t*& rest, size_t& restSize)
    {
        PayloadReader reader(payload, size);
        if (!reader.Read(playerId))
            return false;
        restSize = reader.GetRemaining();
        // rest also points into the payload; restSize is 0 when the id is all there is.
        rest = reader.GetCursor();
        return true;
    }

    bool ReadTextPayload(const void* payload, size_t size, Core::String& text)
    {
        PayloadReader reader(payload, size);
        return reader.ReadText(text);
    }

    void WriteLevelName(PayloadWriter& writer, const Core::String& name, uint32_t number)
    {
        writer.WriteText(name);
        writer.Write(number);
    }

    bool ReadLevelName(const void* payload, size_t size, LevelNameMessage& message)
    {
        PayloadReader reader(payload, size);
        if (!reader.ReadText(message.name))
            return false;
        uint32_t number = 0;
        // Clears a number left from an earlier read. Fewer than 4 bytes after the name still count
        // as success, with number empty.
        message.number.reset();
        if (reader.GetRemaining() >= sizeof(number) && reader.Read(number))
            message.number = number;
        return true;
    }

    bool ReadJoinAnswer(const void* payload, size_t size, int32_t& answer)
    {
        PayloadReader reader(payload, size);
        return reader.Read(answer);
    }

    bool ReadObjectEntryHead(NetworkFile& file, uint32_t& layerIndex, Core::String& networkName)
    {
        if (!file.ReadValue(layerIndex))
            return false;
        NetworkFile::ReadString(file, networkName);
        // The string read's outcome is taken from the file's error state, not from a return value.
        return !file.HasReadError();
    }

    bool ReadSyncHead(NetworkFile& file, uint32_t& ownerId, uint32_t& objectId)
    {
        uint32_t count = 0;
        // The count is read only to move past it; the caller does not receive it.
        return file.ReadValue(count) && file.ReadValue(ownerId) && file.ReadValue(objectId);
    }

    void WriteLetGo(PayloadWriter& writer, const LetGoMessage& message)
    {
        writer.Write(message.playerId);
        writer.Write(static_cast<uint32_t>(message.reason));
        writer.Write(message.heldBytes);
    }

    bool ReadLetGo(const void* payload, size_t size, LetGoMessage& message)
    {
        PayloadReader reader(payload, size);
        uint32_t reason = 0;
        if (!reader.Read(message.playerId) || !reader.Read(reason) || !reader.Read(message.heldBytes))
            return false;
        // The enum has a fixed underlying type, so casting any uint32 is defined. An unknown
        // reason such as 7 is stored and then makes the result false.
        message.reason = static_cast<LetGoReason>(reason);
        return message.reason == LetGoReason::Unread || message.reason == LetGoReason::HostFull;
    }
}
