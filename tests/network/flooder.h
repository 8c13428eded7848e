#pragma once

// A peer's flood: one block of frames sent over and over from a thread of
// its own, for tests and benchmarks of a host under it.

#include "raw_peer.h"

#include "PAL_Thread.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <utility>

namespace NetTest
{
    // Sends one block of bytes over and over from a thread of its own,
    // waiting as long as the host takes to read. StopWhile stops it between
    // blocks, so the stream stays whole frames (the host must go on with its
    // frames meanwhile: it may read the last block only then); destroying
    // it stops it at once.
    class Flooder
    {
    public:
        Flooder(RawPeer& target, Network::Frame repeated)
            : peer(target), block(std::move(repeated)), thread([this] { Run(); })
        {
        }
        ~Flooder()
        {
            stop = true;
            abandon = true;
            if (thread.joinable())
                thread.join();
        }
        Flooder(const Flooder&) = delete;
        Flooder& operator=(const Flooder&) = delete;

        void StopWhile(const std::function<void()>& step)
        {
            stop = true;
            while (!done.load())
                step();
            thread.join();
        }

    private:
        void Run()
        {
            while (!stop.load())
            {
                if (!peer.SendBytes(block.data(), block.size(), &abandon))
                    PAL::Sleep(1);
            }
            done = true;
        }

        RawPeer& peer;
        const Network::Frame block;
        std::atomic<bool> stop{false};
        std::atomic<bool> abandon{false};
        std::atomic<bool> done{false};
        std::thread thread;
    };

    // Frames of the kind, back to back, filling about size bytes.
    inline Network::Frame RepeatedFrames(int32_t kind, const Network::PayloadWriter& payload, size_t size)
    {
        const Network::Frame one = Network::BuildFrame(kind, payload.GetData(), payload.GetSize());
        Network::Frame block;
        while (block.size() + one.size() <= std::max(size, one.size()))
            block.insert(block.end(), one.begin(), one.end());
        return block;
    }
}
