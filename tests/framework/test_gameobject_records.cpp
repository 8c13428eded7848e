// The game object's saved-game and network records: byte layout and round trips.

#include "Core_ClassRegistrar.h"
#include "Core_File.h"
#include "Marrowgate_Circle.h"
#include "Marrowgate_GameObject.h"
#include "Marrowgate_Line.h"
#include "ObjectRecordBytes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    using Marrowgate::GameObject;
    using TestRecords::Bytes;

    // Copies the file's whole buffer, so the bytes can be compared or cut short without touching
    // the file itself.
    std::vector<uint8_t> Contents(const Core::MemoryFile& file)
    {
        return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
    }

    // The base record of an object without mounts, support, layer or script.
    Bytes PlainRecord(const std::string& name, uint32_t id)
    {
        Bytes b;
        b.Point(1.5f, -2.0f).Point(0.5f, 0.25f).F(45.0f);
        b.U32(0).Null().Null();               // no mounts, no support, no layer
        b.Str(name).F(2.0f).F(3.0f).F(0.75f).Colour(1.0f, 0.5f, 0.25f, 1.0f);
        b.U8(1).F(10.0f).F(0.0f).F(4.0f);     // visible, life time, age, z
        b.U32(id).U32(0).U32(0);              // id, collision id, physics id
        b.U8(0).U8(0).U8(1).U8(0);            // destroyed, requested, transform, released
        b.U8(0).Str("").U8(0).U8(0);          // script fields
        return b;
    }

    // These values and those in PlainRecord and the network record test belong together: a change
    // here needs the same change there. Neighbouring fields differ, such as the scales 2 and 3, so
    // two swapped fields would show.
    void Dress(GameObject& object)
    {
        object.SetName("box");
        object.SetPosition(Math::Point2D(1.5f, -2.0f));
        object.SetCenter(Math::Point2D(0.5f, 0.25f));
        object.SetRotationAngle(45.0f);
        object.SetScale(2.0f, 3.0f);
        object.SetOpacity(0.75f);
        object.SetModulationColor(Math::Color(1.0f, 0.5f, 0.25f, 1.0f));
        object.SetLifeTime(10.0f);
        object.SetZOrder(4.0f);
    }

    TEST(GameObjectRecords, SavedGameRecordLaysOutEveryFieldInOrder)
    {
        // The id is part of the record, so the counter is reset to make it the 0 passed to
        // PlainRecord.
        GameObject::ResetIdCounter();
        GameObject object;
        Dress(object);
        Core::MemoryFile file;
        object.Save(file);
        EXPECT_EQ(Contents(file), PlainRecord("box", 0).data);
    }

    TEST(GameObjectRecords, MountsAndSupportTravelAsReferencesAndComeBackLinked)
    {
        Core::SmartPtr<GameObject> top = MARROW_NEW GameObject();
        Core::SmartPtr<GameObject> left = MARROW_NEW GameObject();
        Core::SmartPtr<GameObject> right = MARROW_NEW GameObject();
        top->SetName("top");
        left->SetName("left");
        right->SetName("right");
        top->Mount(left);
        top->Mount(right);

        Core::MemoryFile file;
        file.WriteObject(top);

        // count 2, a reference to each mount, then a null support reference.
        Core::MemoryFile record;
        top->Save(record);
        const std::vector<uint8_t> bytes = Contents(record);
        uint32_t count = 0;
        // Offset 20 skips the position (8 bytes), the centre (8) and the angle (4), which come
        // before the mount count.
        std::memcpy(&count, bytes.data() + 20, 4);
        EXPECT_EQ(count, 2u);

        // The links are plain: they are made when the read ends, between
        // objects that someone holds (here the reader, as a layer would).
        file.WriteObject(left);
        file.WriteObject(right);
        // Objects come back in the order they were written. The cast gives null for an object of
        // another class, which the assertion below catches.
        Core::SmartPtr<GameObject> loaded = dynamic_cast<GameObject*>(file.ReadObject());
        Core::SmartPtr<GameObject> loadedLeft = dynamic_cast<GameObject*>(file.ReadObject());
        Core::SmartPtr<GameObject> loadedRight = dynamic_cast<GameObject*>(file.ReadObject());
        ASSERT_TRUE(loaded && loadedLeft && loadedRight);
        ASSERT_FALSE(file.HasReadError());
        EXPECT_TRUE(loaded->GetMounts().empty());
        // The mount links are made here and not during ReadObject, when objects named by a record
        // may not be held by anyone yet. The mounts keep the order of the record.
        file.FinishRead();
        ASSERT_EQ(loaded->GetMounts().size(), 2u);
        EXPECT_EQ(loaded->GetMounts()[0], loadedLeft.Get());
        EXPECT_EQ(loaded->GetMounts()[1], loadedRight.Get());
        EXPECT_EQ(loadedLeft->GetName(), "left");
        EXPECT_EQ(loadedRight->GetName(), "right");
        EXPECT_EQ(loadedLeft->GetMountSupport(), loaded.Get());
        EXPECT_EQ(loaded->GetMountSupport(), nullptr);
    }

    TEST(GameObjectRecords, MountsThatNobodyHoldsDieWithTheReadAndLeaveNoLink)
    {
        // Before, such objects leaked, and a record could mount an object
        // twice, on itself or in a cycle, leaving links to freed objects.
        Core::SmartPtr<GameObject> top = MARROW_NEW GameObject();
        Core::SmartPtr<GameObject> held = MARROW_NEW GameObject();
        Core::SmartPtr<GameObject> orphan = MARROW_NEW GameObject();
        top->Mount(held);
        top->Mount(orphan);
        Core::MemoryFile file;
        // The orphan reaches the file only as a mount of top, whereas held is also written on its
        // own and so can be read back and kept.
        file.WriteObject(top);
        file.WriteObject(held);
        top = nullptr;
        held = nullptr;
        orphan = nullptr;

        Core::SmartPtr<GameObject> loaded = dynamic_cast<GameObject*>(file.ReadObject());
        Core::SmartPtr<GameObject> loadedHeld = dynamic_cast<GameObject*>(file.ReadObject());
        ASSERT_TRUE(loaded && loadedHeld);
        file.FinishRead();
        // The record named two mounts. No pointer held the orphan after the read, so it is gone,
        // and only the link to the held object is made.
        ASSERT_EQ(loaded->GetMounts().size(), 1u);
        EXPECT_EQ(loaded->GetMounts()[0], loadedHeld.Get());

    }

    // The reference header of a game object with that id.
    Bytes& Reference(Bytes& b, uint32_t id)
    {
        // The id ties references together: the first one for an id is followed by the object's
        // record, and a later one with the same id stands alone.
        return b.U8(1).Str("Marrowgate::GameObject").U32(id);
    }

    // The fields after the mount, support and layer references.
    Bytes& Tail(Bytes& b, uint8_t released)
    {
        // Every value is plain except released, the last of the four flags, which the caller
        // chooses.
        b.Str("x").F(1.0f).F(1.0f).F(1.0f).Colour(1.0f, 1.0f, 1.0f, 1.0f);
        b.U8(1).F(0.0f).F(0.0f).F(0.0f).U32(0).U32(0).U32(0);
        b.U8(0).U8(0).U8(1).U8(released);
        return b.U8(0).Str("").U8(0).U8(0);
    }

    TEST(GameObjectRecords, DamagedMountListsMakeNoCycleAndNoLinkToAFreedObject)
    {
        // a mounts b twice and itself; b mounts a back; both are released
        // in their records. The links follow Mount's rules, and freeing the
        // objects in either order leaves nothing pointing at them.
        for (bool freeAFirst : {true, false})
        {
            Bytes b;
            // Opens the record of a, which claims three mounts. The first is b, whose own record
            // therefore lies inside that of a.
            Reference(b, 1).Point(0, 0).Point(0, 0).F(0).U32(3);
            Reference(b, 2).Point(0, 0).Point(0, 0).F(0).U32(1);
            // The one mount of b points back to a, whose record is still open. The two nulls are
            // b's support and layer.
            Reference(b, 1).Null().Null();
            Tail(b, 1);
            // Second mount of a: b again, as a bare reference since its record has already been
            // given. The third, on the next line, is a itself.
            Reference(b, 2);
            Reference(b, 1).Null().Null();
            Tail(b, 1);
            // A bare reference at top level, so that the second ReadObject returns the b that was
            // read inside a.
            Reference(b, 2);
            Core::MemoryFile file(b.data.data(), b.data.size());
            Core::SmartPtr<GameObject> a = dynamic_cast<GameObject*>(file.ReadObject());
            Core::SmartPtr<GameObject> second = dynamic_cast<GameObject*>(file.ReadObject());
            ASSERT_TRUE(a && second);
            ASSERT_FALSE(file.HasReadError());
            file.FinishRead();
            // b's record came first to its end, so b mounted a first.
            EXPECT_EQ(a->GetMountSupport(), second.Get());
            // With a riding on b, both entries for b would close a cycle and the third would mount
            // a on itself, so none is made.
            EXPECT_TRUE(a->GetMounts().empty());
            ASSERT_EQ(second->GetMounts().size(), 1u);
            // The survivor is held here before the other pointer is cleared, so exactly one object
            // dies. If a goes, b must lose its mount; if b goes, a must lose its support.
            Core::SmartPtr<GameObject> survivor = freeAFirst ? second : a;
            (freeAFirst ? a : second) = nullptr;
            EXPECT_TRUE(survivor->GetMounts().empty());
            EXPECT_EQ(survivor->GetMountSupport(), nullptr);
        }
    }

    TEST(GameObjectRecords, LoadRestoresTheFieldsAndKeepsANameWhenTheRecordHasNone)
    {
        GameObject source;
        Dress(source);
        source.SetName("");
        source.SetVisible(false);
        source.SetTransformEnabled(false);
        Core::MemoryFile file;
        source.Save(file);

        GameObject target;
        target.SetName("keeper");
        // The record's name is empty, and an empty name does not overwrite the one the object
        // already has.
        target.Load(file);
        EXPECT_FALSE(file.HasReadError());
        EXPECT_EQ(target.GetName(), "keeper");
        EXPECT_FLOAT_EQ(target.GetPositionX(), 1.5f);
        EXPECT_FLOAT_EQ(target.GetRotationAngle(), 45.0f);
        EXPECT_FLOAT_EQ(target.GetScaleY(), 3.0f);
        // Load takes over the saved id, so source and target share one number while both are
        // alive.
        EXPECT_EQ(target.GetID(), source.GetID());
        EXPECT_FALSE(target.GetVisible());
        EXPECT_FALSE(target.IsTransformEnabled());
    }

    TEST(GameObjectRecords, AShortRecordFailsTheReadWithoutCrashing)
    {
        GameObject source;
        Dress(source);
        Core::MemoryFile file;
        source.Save(file);
        std::vector<uint8_t> bytes = Contents(file);
        // The cuts fall inside the first float (3), inside the mount count at bytes 20 to 23 (21),
        // and one byte before the end, so an early, a middle and a late field are each broken off.
        for (std::size_t cut : {std::size_t{3}, std::size_t{21}, bytes.size() - 1})
        {
            Core::MemoryFile shortFile(bytes.data(), cut);
            GameObject target;
            target.Load(shortFile);
            EXPECT_TRUE(shortFile.HasReadError()) << cut;
        }
        // A mount count far beyond the data is refused before any allocation.
        Bytes huge;
        // The data ends right after the count, 24 bytes in all, while the count claims 4294967280
        // mounts.
        huge.Point(0, 0).Point(0, 0).F(0).U32(0xFFFFFFF0u);
        Core::MemoryFile hugeFile(huge.data.data(), huge.data.size());
        GameObject target;
        target.Load(hugeFile);
        EXPECT_TRUE(hugeFile.HasReadError());
        EXPECT_TRUE(target.GetMounts().empty());
    }

    TEST(GameObjectRecords, NetworkRecordsCarryNoOwnerByteButOneZero)
    {
        GameObject object;
        Dress(object);
        Core::MemoryFile file;
        object.NetworkSave(file);
        Bytes expected;
        // This layout is not that of the saved game: it opens with the name, and the opacity of
        // 0.75 that Dress sets does not appear in it.
        expected.Str("box").Point(1.5f, -2.0f).Point(0.5f, 0.25f).F(45.0f).F(2.0f).F(3.0f).U8(1);
        expected.F(10.0f).F(0.0f).F(4.0f).Colour(1.0f, 0.5f, 0.25f, 1.0f).U32(0).U32(0);
        expected.U8(0);                               // no network owner
        expected.U8(0).Str("").U8(0).U8(0);
        EXPECT_EQ(Contents(file), expected.data);

        GameObject copy;
        copy.NetworkLoad(file);
        EXPECT_FALSE(file.HasReadError());
        EXPECT_EQ(copy.GetName(), "box");
        // Loading also sets the network targets, so they agree with the loaded position and angle
        // before any sync arrives.
        EXPECT_FLOAT_EQ(copy.GetNetworkTargetPosition().x, 1.5f);
        EXPECT_FLOAT_EQ(copy.GetNetworkTargetAngle(), 45.0f);
    }

    TEST(GameObjectRecords, FirstSyncAfterANetworkLoadSnapsAndLaterOnesOnlyMoveTheTarget)
    {
        GameObject sender;
        Dress(sender);
        Core::MemoryFile full;
        sender.NetworkSave(full);
        GameObject receiver;
        receiver.NetworkLoad(full);

        sender.SetPosition(Math::Point2D(20.0f, 0.0f));
        Core::MemoryFile first;
        sender.NetworkSyncSend(first);
        // The first sync after a full load sets the position itself, so the receiver jumps from
        // 1.5 to 20.
        receiver.NetworkSyncReceive(first);
        EXPECT_FLOAT_EQ(receiver.GetPositionX(), 20.0f);

        sender.SetPosition(Math::Point2D(30.0f, 0.0f));
        Core::MemoryFile second;
        sender.NetworkSyncSend(second);
        // From the second sync on, only the target changes: the receiver stays at 20 while its
        // target moves to 30.
        receiver.NetworkSyncReceive(second);
        EXPECT_FLOAT_EQ(receiver.GetPositionX(), 20.0f);
        EXPECT_FLOAT_EQ(receiver.GetNetworkTargetPosition().x, 30.0f);

        // Without a script the sync record ends after the two script bytes.
        Core::MemoryFile bytes;
        sender.NetworkSyncSend(bytes);
        // The first two terms are the name, a length of 4 bytes and the three characters of box;
        // the last is the two script bytes. The total is 54.
        EXPECT_EQ(bytes.GetSize(), 4u + 3u + 8u + 8u + 4u + 8u + 1u + 16u + 2u);
    }

    TEST(CircleAndLineRecords, AppendTheirShapeAndRebuildTheirNodes)
    {
        Marrowgate::Circle circle(10.0f);
        circle.SetRadius(20.0f);
        // Each segment stores both of its ends, so 73 segments make 146 points.
        EXPECT_EQ(circle.GetCircleNode()->GetPoints().size(), 146u);   // 73 segments
        Core::MemoryFile circleFile;
        circle.Save(circleFile);
        Core::MemoryFile plain;
        // The qualified call goes past the circle's own Save and writes the base record alone. The
        // difference of 4 bytes is then the one float of the radius.
        static_cast<GameObject&>(circle).GameObject::Save(plain);
        ASSERT_EQ(circleFile.GetSize(), plain.GetSize() + 4);

        // Created by its registered name and without a radius, so the 20 read back can only come
        // from the record.
        Core::SmartPtr<Core::Object> loadedCircle = Core::ClassRegistrar::CreateObject("Marrowgate::Circle");
        loadedCircle->Load(circleFile);
        auto* readCircle = dynamic_cast<Marrowgate::Circle*>(loadedCircle.Get());
        ASSERT_NE(readCircle, nullptr);
        EXPECT_FLOAT_EQ(readCircle->GetRadius(), 20.0f);
        ASSERT_TRUE(readCircle->GetCircleNode());
        // Loading must leave a single shape node under the object's node; a rebuilt circle added
        // beside an older one would make this 2.
        EXPECT_EQ(readCircle->GetNode()->GetChildrenCount(), 1u);

        Marrowgate::Line line(Math::Point2D(1, 2), Math::Point2D(3, 4));
        // Moves the end after construction, so the record and the clone must carry the present
        // point (5, 6) and not the (3, 4) given to the constructor.
        line.SetPointB(Math::Point2D(5, 6));
        Core::MemoryFile lineFile;
        line.Save(lineFile);
        Core::SmartPtr<Core::Object> loadedLine = Core::ClassRegistrar::CreateObject("Marrowgate::Line");
        loadedLine->Load(lineFile);
        auto* readLine = dynamic_cast<Marrowgate::Line*>(loadedLine.Get());
        ASSERT_NE(readLine, nullptr);
        EXPECT_EQ(readLine->GetPointA(), Math::Point2D(1, 2));
        EXPECT_EQ(readLine->GetPointB(), Math::Point2D(5, 6));

        Core::SmartPtr<Marrowgate::Line> copy = line.Clone();
        EXPECT_EQ(copy->GetPointB(), Math::Point2D(5, 6));
    }

    TEST(CircleAndLineRecords, TakeTheirColourFromTheObjectEachFrame)
    {
        Marrowgate::Line line(Math::Point2D(0, 0), Math::Point2D(1, 0));
        line.SetModulationColor(Math::Color(1.0f, 0.0f, 0.0f, 1.0f));
        line.SetOpacity(0.5f);
        // The colour and opacity reach the node during the frame step, so one frame has to run
        // before the node is read.
        line.UpdateFrame(0.016f);
        EXPECT_EQ(line.GetLinesNode()->GetColor(), Math::Color(1.0f, 0.0f, 0.0f, 1.0f));
        // The opacity travels apart from the colour: the node's colour keeps its alpha of 1 while
        // its opacity is 0.5.
        EXPECT_FLOAT_EQ(line.GetLinesNode()->GetOpacity(), 0.5f);
    }
}
