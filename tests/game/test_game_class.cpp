#include "PlayTest.h"

#include "Brevonia_ContentClasses.h"
#include "Brevonia_CorvLogoClass.h"
#include "Brevonia_MarrowLogoClass.h"
#include "Brevonia_OpeningClass.h"
#include "Core_ClassRegistrar.h"
#include "Core_File.h"
#include "Marrowgate_Layer.h"

#include <gtest/gtest.h>

#include <memory>

// A name written by an object stream creates the same class again.
TEST(GameClass, EveryClassIsCreatedByItsOwnName)
{
    for (const char* name : {"OpeningClass", "CorvLogoClass", "MarrowLogoClass"})
    {
        Core::SmartPtr<Core::Object> object(Core::ClassRegistrar::CreateObject(name));
        ASSERT_TRUE(object) << name;
        EXPECT_STREQ(object->GetClassName(), name);
        EXPECT_TRUE(Brevonia::IsContentClass(name)) << name;
    }
    Core::SmartPtr<Core::Object> logo(Core::ClassRegistrar::CreateObject("CorvLogoClass"));
    EXPECT_EQ(logo->GetSize(), static_cast<int>(sizeof(CorvLogoClass)));
}

TEST(GameClass, MachinesAreBuiltAsTheClassListsThem)
{
    Core::SmartPtr<OpeningClass> opening(static_cast<OpeningClass*>(OpeningClass::Create()));
    ASSERT_EQ(opening->GetMachinesCount(), 1u);
    OpeningClass::Machine& machine = opening->Gomain();
    EXPECT_EQ(machine.owner, opening.Get());
    EXPECT_EQ(machine.currentState, 1);
    ASSERT_EQ(machine.states.size(), 2u);
    EXPECT_EQ(machine.states[0]->name, "S1");
    EXPECT_EQ(machine.states[1]->name, "S0");
    ASSERT_EQ(machine.states[1]->transitions.size(), 1u);
    EXPECT_EQ(machine.states[1]->transitions[0].target, 0);
    EXPECT_EQ(machine.states[1]->transitions[0].holdTime, 6.0f);
    EXPECT_EQ(machine.name, "Gomain");
}

// A clone copies the machine in the state it is in and acts on itself; its
// variables start from their defaults once a layer takes it.
TEST_F(PlayTestFixture, AClonedObjectKeepsItsMachinesStateButStartsItsVariablesAnew)
{
    PlayTest::Session play;
    auto* logo = play.Find<CorvLogoClass>("corvasklogo");
    ASSERT_NE(logo, nullptr);
    play.Step(150);
    ASSERT_EQ(logo->BufferSM().currentState, 0);
    ASSERT_LT(logo->logoOpacity, 0.8f);

    Core::SmartPtr<Marrowgate::Sprite> copy(logo->Clone());
    auto* clone = dynamic_cast<CorvLogoClass*>(copy.Get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->BufferSM().currentState, 0);
    EXPECT_EQ(clone->BufferSM().owner, clone);
    EXPECT_EQ(logo->BufferSM().owner, logo);

    play.Level()->GetLayer(1)->AddGameObject(clone);
    play.Step();
    // OnStart gave 1.0; one fading step of "S1" followed.
    EXPECT_NEAR(clone->logoOpacity, 0.99f, 1e-6f);
}

// An object written to a stream and read back keeps its machines' states.
TEST_F(PlayTestFixture, AStreamedObjectKeepsItsMachines)
{
    PlayTest::Session play;
    auto* logo = play.Find<CorvLogoClass>("corvasklogo");
    ASSERT_NE(logo, nullptr);
    play.Step(150);
    // A copy outside any layer, so that the record is the object's alone.
    Core::SmartPtr<Marrowgate::Sprite> original(logo->Clone());

    Core::MemoryFile file;
    file.WriteObject(original.Get());
    Core::MemoryFile reader(file.GetData(), file.GetSize());
    Core::SmartPtr<Core::Object> read(reader.ReadObject());
    auto* copy = dynamic_cast<CorvLogoClass*>(read.Get());
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(reader.HasReadError());
    EXPECT_EQ(copy->BufferSM().currentState, logo->BufferSM().currentState);
    EXPECT_EQ(copy->BufferSM().timeInState, logo->BufferSM().timeInState);
    EXPECT_EQ(copy->BufferSM().owner, copy);
}
