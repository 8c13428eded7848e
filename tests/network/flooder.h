#pragma once

// A peer's flood: one block of frames sent over and over from a thread of
// its own, for tests and benchmarks of a host under it.

#include "raw_peer.h"

#include "PAL_Thread.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <utility>

namespace NetTest
{
    // Sends one block of bytes over and over from a thread of its own,
    // waiting as long as the host takes to read; with a window, no more than
    // that many blocks that have not been answered (the test counts the
    // answers). StopWhile stops it between blocks, so the stream stays whole
    // frames (the host must go on with its frames meanwhile: it may read the
    // last block only then); destroying it stops it at once.
    class Flooder
    {
    public:
        Flooder(RawPeer& target, Network::Frame repeated, size_t blockWindow = SIZE_MAX)
            : peer(target), block(std::move(repeated)), window(blockWindow), thread([this] { Run(); })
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

        void Answered(size_t blocks) { answered += blocks; }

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
            size_t sent = 0;
            while (!stop.load())
            {
                if (sent - answered.load() < window && peer.SendBytes(block.data(), block.size(), &abandon))
                    ++sent;
                else
                    PAL::Sleep(1);
            }
            done = true;
        }

        RawPeer& peer;
        const Network::Frame block;
        const size_t window;
        std::atomic<size_t> answered{0};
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
