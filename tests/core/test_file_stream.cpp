#include "Core_ClassRegistrar.h"
#include "Core_File.h"
#include "Core_Object.h"
#include "ProcessFolders.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <type_traits>
#include <unistd.h>
#include <vector>

namespace
{
    using Bytes = std::vector<uint8_t>;

    // A serialisable test class: a value and a reference to another node.
    class Node : public Core::Object
    {
    public:
        int32_t value = 0;
        Core::SmartPtr<Node> next;

        static Core::Object* Create() { return new (__FILE__, __LINE__) Node(); }
        const char* GetClassName() const override { return "TestNode"; }
        int GetSize() const override { return sizeof(Node); }

        void Save(Core::File& file) override
        {
            file.WriteValue(value);
            Core::WriteObjectPointer(file, next.Get());
        }

        void Load(Core::File& file) override
        {
            file.ReadValue(value);
            Core::ReadSmartPointer(file, next);
        }
    };
    const Core::ClassRegistrar nodeRegistrar("TestNode", &Node::Create);

    // Holds a vector of objects.
    class Bag : public Core::Object
    {
    public:
        std::vector<Core::SmartPtr<Core::Object>> items;

        static Core::Object* Create() { return new (__FILE__, __LINE__) Bag(); }
        const char* GetClassName() const override { return "TestBag"; }
        void Save(Core::File& file) override { Core::WriteObjectVector(file, items); }
        void Load(Core::File& file) override { Core::ReadObjectVector(file, items); }
    };
    const Core::ClassRegistrar bagRegistrar("TestBag", &Bag::Create);

    Bytes BytesOf(const Core::MemoryFile& file)
    {
        return Bytes(file.GetData(), file.GetData() + file.GetSize());
    }

    Core::MemoryFile FileOf(const Bytes& bytes)
    {
        return Core::MemoryFile(bytes.data(), bytes.size());
    }

    // The reference header of a TestNode: flag, "TestNode", id.
    Bytes NodeHeader(uint8_t id)
    {
        return {1, 8, 0, 0, 0, 'T', 'e', 's', 't', 'N', 'o', 'd', 'e', id, 0, 0, 0};
    }

    Bytes Join(std::initializer_list<Bytes> parts)
    {
        Bytes all;
        for (const Bytes& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    }
}

TEST(ObjectStream, NullIsOneZeroByte)
{
    Core::MemoryFile file;
    file.WriteObject(nullptr);
    EXPECT_EQ(BytesOf(file), Bytes{0});
    EXPECT_EQ(file.ReadObject(), nullptr);
    EXPECT_FALSE(file.HasReadError());
}

TEST(ObjectStream, SameObjectTwiceHasOneBody)
{
    Core::SmartPtr<Node> node = new Node();
    node->value = 0x11223344;
    Core::MemoryFile file;
    file.WriteObject(node);
    file.WriteObject(node);
    const Bytes expected = Join({NodeHeader(1), {0x44, 0x33, 0x22, 0x11}, {0}, NodeHeader(1)});
    EXPECT_EQ(BytesOf(file), expected);

    Core::SmartPtr<Core::Object> first = file.ReadObject();
    Core::SmartPtr<Core::Object> second = file.ReadObject();
    ASSERT_NE(first.Get(), nullptr);
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(static_cast<Node*>(first.Get())->value, 0x11223344);
    // The file keeps its own reference until the read ends.
    EXPECT_EQ(first->GetReferenceCount(), 3);
    file.FinishRead();
    EXPECT_EQ(first->GetReferenceCount(), 2);
}

TEST(ObjectStream, NestedObjectsAreNumberedWhenFirstMet)
{
    // a -> b: b gets id 2 inside a's body; a later c gets 3.
    Core::SmartPtr<Node> a = new Node(), b = new Node(), c = new Node();
    a->value = 1;
    b->value = 2;
    c->value = 3;
    a->next = b;
    Core::MemoryFile file;
    file.WriteObject(a);
    file.WriteObject(c);
    const Bytes expected = Join({NodeHeader(1), {1, 0, 0, 0},  // a
                                 NodeHeader(2), {2, 0, 0, 0}, {0},  // b, its null next
                                 NodeHeader(3), {3, 0, 0, 0}, {0}});
    EXPECT_EQ(BytesOf(file), expected);
}

TEST(ObjectStream, CyclesWriteAndReadBackAsCycles)
{
    Core::MemoryFile file;
    {
        Core::SmartPtr<Node> a = new Node(), b = new Node();
        a->value = 10;
        b->value = 20;
        a->next = b;
        b->next = a;
        file.WriteObject(a);
        b->next = nullptr;  // break the cycle so both are freed
    }
    Core::SmartPtr<Node> a = static_cast<Node*>(file.ReadObject());
    ASSERT_NE(a.Get(), nullptr);
    ASSERT_NE(a->next.Get(), nullptr);
    EXPECT_EQ(a->value, 10);
    EXPECT_EQ(a->next->value, 20);
    EXPECT_EQ(a->next->next.Get(), a.Get());
    EXPECT_FALSE(file.HasReadError());
    a->next->next = nullptr;
}

TEST(ObjectStream, UnknownClassGivesNullAndStopsTheStream)
{
    const std::size_t registered = Core::ClassRegistrar::GetRegistry().size();
    Core::MemoryFile file = FileOf(Join({{1, 5, 0, 0, 0, 'N', 'o', 'p', 'e', '!', 1, 0, 0, 0}, {0xAA, 0xBB},
                                         NodeHeader(2), {5, 0, 0, 0, 0}}));
    EXPECT_EQ(file.ReadObject(), nullptr);
    EXPECT_TRUE(file.HasReadError());
    EXPECT_EQ(file.ReadObject(), nullptr);  // nothing after it is trusted
    EXPECT_EQ(Core::ClassRegistrar::GetRegistry().size(), registered);
}

TEST(ObjectStream, ObjectVector)
{
    Core::SmartPtr<Bag> bag = new Bag();
    Core::SmartPtr<Node> shared = new Node();
    bag->items = {shared, nullptr, shared};
    Core::MemoryFile file;
    file.WriteObject(bag);

    Core::SmartPtr<Bag> back = static_cast<Bag*>(file.ReadObject());
    ASSERT_NE(back.Get(), nullptr);
    ASSERT_EQ(back->items.size(), 3u);
    EXPECT_NE(back->items[0].Get(), nullptr);
    EXPECT_EQ(back->items[1].Get(), nullptr);
    EXPECT_EQ(back->items[0].Get(), back->items[2].Get());

    // A count of 0 empties the vector.
    Core::MemoryFile empty = FileOf({0, 0, 0, 0});
    Core::ReadObjectVector(empty, back->items);
    EXPECT_TRUE(back->items.empty());
    EXPECT_FALSE(empty.HasReadError());
}

TEST(ObjectStream, BadCountsFailWithoutTouchingTheVector)
{
    const Bytes streams[] = {
        {0xFF, 0xFF, 0xFF, 0x7F, 0, 0},  // two billion elements in two bytes
        {0xFF, 0xFF, 0xFF, 0xFF},        // negative
        {0x03, 0x00, 0x00, 0x00, 0, 0},  // three elements, two bytes
    };
    for (const Bytes& bytes : streams)
    {
        Core::MemoryFile file = FileOf(bytes);
        std::vector<Core::SmartPtr<Core::Object>> items(1, Core::Object::Create());
        Core::ReadObjectVector(file, items);
        EXPECT_EQ(items.size(), 1u);
        EXPECT_TRUE(file.HasReadError());
    }
}

TEST(ObjectStream, WrongClassForTheTargetIsRefused)
{
    // A Bag's vector declared to hold Nodes reads a plain Object: refused.
    Core::MemoryFile file;
    Core::SmartPtr<Core::Object> plain = Core::Object::Create();
    file.WriteObject(plain);
    Core::SmartPtr<Node> node;
    Core::ReadSmartPointer(file, node);
    EXPECT_EQ(node.Get(), nullptr);
    EXPECT_TRUE(file.HasReadError());
}

TEST(ObjectStream, WrongClassInABackReferenceLeavesTheLoadingObjectAlone)
{
    // A Bag holding a back-reference to itself, read into a vector of
    // Nodes: refused, and the Bag being loaded is not destroyed under it.
    class NodeBag : public Core::Object
    {
    public:
        std::vector<Core::SmartPtr<Node>> nodes;
        const char* GetClassName() const override { return "TestNodeBag"; }
        void Load(Core::File& file) override { Core::ReadObjectVector(file, nodes); }
    };
    static const Core::ClassRegistrar registrar("TestNodeBag", [] { return static_cast<Core::Object*>(new NodeBag()); });
    Core::MemoryFile file = FileOf({1, 11, 0, 0, 0, 'T', 'e', 's', 't', 'N', 'o', 'd', 'e', 'B', 'a', 'g', 1, 0, 0, 0,
                                    1, 0, 0, 0,  // one element
                                    1, 11, 0, 0, 0, 'T', 'e', 's', 't', 'N', 'o', 'd', 'e', 'B', 'a', 'g', 1, 0, 0, 0});
    Core::SmartPtr<Core::Object> bag = file.ReadObject();
    ASSERT_NE(bag.Get(), nullptr);
    EXPECT_TRUE(file.HasReadError());
    ASSERT_EQ(static_cast<NodeBag*>(bag.Get())->nodes.size(), 1u);
    EXPECT_EQ(static_cast<NodeBag*>(bag.Get())->nodes[0].Get(), nullptr);
}

namespace
{
    // Counts its living instances. Its record: a reference it takes for a
    // moment and lets go, then a value, then a plain link.
    class Grabber : public Core::Object
    {
    public:
        static inline int living = 0;
        int32_t value = 0;
        Grabber* link = nullptr;

        Grabber() { ++living; }
        ~Grabber() override { --living; }
        const char* GetClassName() const override { return "TestGrabber"; }
        void Save(Core::File& file) override
        {
            file.WriteObject(this);
            file.WriteValue(value);
            file.WriteObject(link);
        }
        void Load(Core::File& file) override
        {
            {
                Core::SmartPtr<Core::Object> held;
                Core::ReadSmartPointer(file, held);
            }
            file.ReadValue(value);
            Core::ReadLink(file, this, link);
        }
    };
    const Core::ClassRegistrar grabberRegistrar("TestGrabber", [] { return static_cast<Core::Object*>(new Grabber()); });
}

TEST(ObjectStream, AnObjectOutlivesANestedRecordThatLetsGoOfIt)
{
    // The record takes a reference to the object being loaded and drops it
    // before the rest of the body is read into the object.
    Core::MemoryFile file;
    {
        Core::SmartPtr<Grabber> grabber = new Grabber();
        grabber->value = 77;
        file.WriteObject(grabber);
    }
    ASSERT_EQ(Grabber::living, 0);
    Core::SmartPtr<Core::Object> read = file.ReadObject();
    ASSERT_NE(read.Get(), nullptr);
    EXPECT_FALSE(file.HasReadError());
    EXPECT_EQ(static_cast<Grabber*>(read.Get())->value, 77);
    read = nullptr;
    EXPECT_EQ(Grabber::living, 1);  // the file still holds it
    file.FinishRead();
    EXPECT_EQ(Grabber::living, 0);
}

// Code a record hands to AtWriteEnd runs once the whole write has ended, in
// the order given, also code given while it runs; its holder lives until
// then, whoever else lets go of it.
TEST(ObjectStream, CodeARecordLeavesForTheWritesEndRunsThenInOrderWithItsHolder)
{
    std::vector<std::string> calls;
    {
        Core::MemoryFile file;
        Core::SmartPtr<Grabber> first = new Grabber();
        Core::SmartPtr<Grabber> second = new Grabber();
        file.WriteObject(first);
        file.AtWriteEnd(first.Get(), [&calls, &file, raw = first.Get()] {
            calls.push_back("first " + std::to_string(raw->value));
            file.AtWriteEnd(nullptr, [&calls] { calls.push_back("given while the calls ran"); });
        });
        file.AtWriteEnd(second.Get(), [&calls] { calls.push_back("second"); });
        first->value = 5;
        first = nullptr;
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(Grabber::living, 2);
        file.EndWrite();
        EXPECT_EQ(calls, (std::vector<std::string>{"first 5", "second", "given while the calls ran"}));
        EXPECT_EQ(Grabber::living, 1);
        file.AtWriteEnd(second.Get(), [&calls] { calls.push_back("at the file's end"); });
    }
    EXPECT_EQ(calls.back(), "at the file's end");
    EXPECT_EQ(Grabber::living, 0);
}

TEST(ObjectStream, WhatNobodyTakesDiesWithTheReadAndLinksOnlyReachHeldObjects)
{
    // a links to b; b links to c; nobody but the file holds c, and a
    // wrong-class reference creates a fourth object that nobody can hold.
    Core::MemoryFile file;
    {
        Core::SmartPtr<Grabber> a = new Grabber(), b = new Grabber(), c = new Grabber(), d = new Grabber();
        a->link = b;
        b->link = c;
        file.WriteObject(a);
        file.WriteObject(b);
        file.WriteObject(d);
    }
    ASSERT_EQ(Grabber::living, 0);
    Core::SmartPtr<Grabber> a, b;
    Core::ReadSmartPointer(file, a);
    Core::ReadSmartPointer(file, b);
    Core::SmartPtr<Node> wrong;
    Core::ReadSmartPointer(file, wrong);
    EXPECT_EQ(wrong.Get(), nullptr);
    EXPECT_TRUE(file.HasReadError());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(Grabber::living, 4);  // everything read lives until the read ends
    EXPECT_EQ(a->link, nullptr);    // links wait for the end of the read
    file.FinishRead();
    EXPECT_EQ(Grabber::living, 2);
    EXPECT_EQ(a->link, b.Get());
    EXPECT_EQ(b->link, nullptr);
}

namespace
{
    // Two objects that know each other once linked, as a mount and its
    // support do: the record of the one that holds the link names the
    // other, and the link is made both ways.
    class Partner : public Core::Object
    {
    public:
        static inline int living = 0;
        Partner* link = nullptr;

        Partner() { ++living; }
        ~Partner() override { --living; }
        const char* GetClassName() const override { return "TestPartner"; }
        void Save(Core::File& file) override { file.WriteObject(link); }
        void Load(Core::File& file) override
        {
            Partner* other = nullptr;
            Core::ReadObjectPointer(file, other);
            const auto linkBothWays = [this, other] {
                link = other;
                other->link = this;
            };
            if (other != nullptr)
                file.AtReadEnd(this, other, linkBothWays, Core::File::LinkSides::Two);
        }
    };
    const Core::ClassRegistrar partnerRegistrar("TestPartner", [] { return static_cast<Core::Object*>(new Partner()); });

    // A holder linked to a target, both read, each then kept or let go
    // before the read ends; whether the file says a link was lost.
    template <class Linked>
    bool LinkLostWhenKept(bool holderKept, bool targetKept)
    {
        Core::MemoryFile file;
        {
            Core::SmartPtr<Linked> holder = new Linked(), target = new Linked();
            holder->link = target;
            file.WriteObject(holder);
            file.WriteObject(target);
        }
        Core::SmartPtr<Linked> holder, target;
        Core::ReadSmartPointer(file, holder);
        Core::ReadSmartPointer(file, target);
        EXPECT_TRUE(holder && target);
        if (!holderKept)
            holder = nullptr;
        if (!targetKept)
            target = nullptr;
        EXPECT_FALSE(file.HasLostLinks());  // nothing is lost before the read ends
        file.FinishRead();
        // A link is made only between two survivors.
        if (holder)
        {
            EXPECT_EQ(holder->link, target.Get());
        }
        constexpr bool bothWays = std::is_same_v<Linked, Partner>;
        if (target)
        {
            EXPECT_EQ(target->link, bothWays ? holder.Get() : nullptr);
        }
        return file.HasLostLinks();
    }
}

TEST(ObjectStream, ALinkIsLostWhenAnEndThatKnowsTheOtherOutlivesTheReadAlone)
{
    // A one-sided link harms its holder alone; a two-sided one either end.
    struct Case
    {
        bool twoSided;
        bool holderKept;
        bool targetKept;
        bool lost;
    };
    for (const Case c : {Case{false, true, true, false}, Case{false, true, false, true},
                         Case{false, false, true, false}, Case{false, false, false, false},
                         Case{true, true, true, false}, Case{true, true, false, true}, Case{true, false, true, true},
                         Case{true, false, false, false}})
    {
        SCOPED_TRACE(::testing::Message() << "two-sided " << c.twoSided << ", holder kept " << c.holderKept
                                          << ", target kept " << c.targetKept);
        const bool lost = c.twoSided ? LinkLostWhenKept<Partner>(c.holderKept, c.targetKept)
                                     : LinkLostWhenKept<Grabber>(c.holderKept, c.targetKept);
        EXPECT_EQ(lost, c.lost);
    }
    EXPECT_EQ(Grabber::living, 0);
    EXPECT_EQ(Partner::living, 0);
}

TEST(ObjectStream, DeepNestingIsRefusedNotOverflowed)
{
    // Each node refers to the next with a new id, deeper than any record.
    Bytes bytes;
    for (uint32_t id = 1; id <= 100000; ++id)
    {
        const Bytes header = {1, 8, 0, 0, 0, 'T', 'e', 's', 't', 'N', 'o', 'd', 'e'};
        bytes.insert(bytes.end(), header.begin(), header.end());
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>(id >> shift));
        bytes.insert(bytes.end(), {0, 0, 0, 0});  // value
    }
    Core::MemoryFile file = FileOf(bytes);
    Core::SmartPtr<Core::Object> root = file.ReadObject();
    EXPECT_TRUE(file.HasReadError());
    ASSERT_NE(root.Get(), nullptr);
    // Unlink iteratively so the test does not recurse through the chain.
    Core::SmartPtr<Node> walk = static_cast<Node*>(root.Get());
    root = nullptr;
    while (walk)
    {
        Core::SmartPtr<Node> next = walk->next;
        walk->next = nullptr;
        walk = next;
    }
}

TEST(ObjectStream, ReadsOfATruncatedRecordNeverPassTheEnd)
{
    Core::SmartPtr<Node> a = new Node(), b = new Node();
    a->next = b;
    Core::MemoryFile full;
    full.WriteObject(a);
    const Bytes bytes = BytesOf(full);
    for (std::size_t cut = 0; cut < bytes.size(); ++cut)
    {
        Core::MemoryFile file(bytes.data(), cut);
        Core::SmartPtr<Core::Object> back = file.ReadObject();
        EXPECT_TRUE(file.HasReadError() || cut == 0) << cut;
        if (Node* node = dynamic_cast<Node*>(back.Get()))
            node->next = nullptr;
    }
}

TEST(MemoryFile, WritesAppendAndReadsContinue)
{
    Core::MemoryFile file = FileOf({1, 2, 3});
    uint8_t byte = 0;
    ASSERT_TRUE(file.ReadValue(byte));
    EXPECT_EQ(byte, 1);
    const uint8_t more[] = {4, 5};
    file.Write(more, sizeof more);
    EXPECT_EQ(BytesOf(file), (Bytes{1, 2, 3, 4, 5}));
    uint8_t rest[4] = {};
    ASSERT_TRUE(file.Read(rest, 4));
    EXPECT_EQ(rest[0], 2);
    EXPECT_EQ(rest[3], 5);
    EXPECT_EQ(file.GetRemaining(), 0u);
}

TEST(MemoryFile, ShortReadTransfersNothing)
{
    Core::MemoryFile file = FileOf({9, 9});
    int32_t value = 77;
    EXPECT_FALSE(file.ReadValue(value));
    EXPECT_EQ(value, 77);
    EXPECT_TRUE(file.HasReadError());
    EXPECT_EQ(file.GetReadPosition(), 0u);
}

namespace
{
    std::string TempPath(const char* name)
    {
        return (TestSupport::ProcessFolder("marrow_core") / name).string();
    }
}

TEST(DiskFile, WritesAndReadsBackThroughAnEnginePath)
{
    const std::string path = TempPath("roundtrip");
    std::string enginePath = path;
    for (char& c : enginePath)
        if (c == '/')
            c = '\\';
    {
        Core::DiskFile file(enginePath.c_str(), Core::DiskFile::WriteMode);
        ASSERT_FALSE(file.HasFailed());
        Core::SmartPtr<Node> node = new Node();
        node->value = 42;
        Core::WriteString(file, "level0");
        file.WriteObject(node);
    }
    {
        Core::DiskFile file(path.c_str(), Core::DiskFile::ReadMode);
        ASSERT_FALSE(file.HasFailed());
        Core::String name;
        Core::ReadString(file, name);
        EXPECT_EQ(name, "level0");
        Core::SmartPtr<Node> node;
        Core::ReadSmartPointer(file, node);
        ASSERT_NE(node.Get(), nullptr);
        EXPECT_EQ(node->value, 42);
        EXPECT_EQ(file.GetRemaining(), 0u);
        EXPECT_FALSE(file.HasFailed());

        int32_t past = 5;
        EXPECT_FALSE(file.ReadValue(past));  // at the end
        EXPECT_EQ(past, 5);
        EXPECT_TRUE(file.HasFailed());
    }
    std::remove(path.c_str());
}

TEST(DiskFile, OpeningFailures)
{
    EXPECT_TRUE(Core::DiskFile(TempPath("missing").c_str(), Core::DiskFile::ReadMode).HasFailed());
    EXPECT_TRUE(Core::DiskFile(TempPath("mode").c_str(), 2).HasFailed());
    EXPECT_TRUE(Core::DiskFile("/nonexistent-folder/x", Core::DiskFile::WriteMode).HasFailed());

    Core::DiskFile closed;
    EXPECT_TRUE(closed.HasFailed());
    int32_t value = 3;
    EXPECT_FALSE(closed.ReadValue(value));
    EXPECT_EQ(value, 3);
    EXPECT_FALSE(closed.WriteValue(value));
}

TEST(DiskFile, StringLengthIsCheckedAgainstTheFileSize)
{
    const std::string path = TempPath("badlength");
    {
        std::FILE* raw = std::fopen(path.c_str(), "wb");
        const uint8_t bytes[] = {0x00, 0x00, 0x00, 0x40, 'a', 'b'};  // 1 GB announced
        std::fwrite(bytes, 1, sizeof bytes, raw);
        std::fclose(raw);
    }
    Core::DiskFile file(path.c_str(), Core::DiskFile::ReadMode);
    Core::String target = "kept";
    Core::ReadString(file, target);
    EXPECT_EQ(target, "kept");
    EXPECT_TRUE(file.HasReadError());
    std::remove(path.c_str());
}
