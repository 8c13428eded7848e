/*
 * Checks the counted object base class, SmartPtr and the class registry by watching reference
 * counts and destructions. A new object starts with a count of zero, the first SmartPtr takes it
 * to one, and the release that brings it back to zero destroys it. The registrars at namespace
 * scope run during static initialisation, so the registry tests look up what is already there.
 */
#include "Core_ClassRegistrar.h"
#include "Core_Object.h"
#include "Core_SmartPtr.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace
{
    // Counts its destructions so tests can see exactly when the last release
    // happens.
    class Tracked : public Core::Object
    {
    public:
        // The counter belongs to the test and must outlive the object, since the destructor writes
        // to it. Null means that nobody counts.
        explicit Tracked(int* destroyed = nullptr) : destroyed(destroyed) {}
        ~Tracked() override
        {
            if (destroyed != nullptr)
                ++*destroyed;
        }

    private:
        int* destroyed;
    };

    Core::Object* CreateFirst() { return new Tracked(); }
    // Returns null so that the result of CreateObject tells which of the two factories ran.
    Core::Object* CreateSecond() { return nullptr; }

    // Objects at namespace scope in one file are initialised in the order they are defined, so
    // this registration comes before the next. Swapping the two lines would change which factory
    // stays.
    const Core::ClassRegistrar firstRegistrar("TestDuplicateName", &CreateFirst);
    const Core::ClassRegistrar secondRegistrar("TestDuplicateName", &CreateSecond);
}

TEST(CoreObject, DefaultOperations)
{
    Core::SmartPtr<Core::Object> object = Core::Object::Create();
    EXPECT_STREQ(object->GetClassName(), "Object");
    EXPECT_EQ(object->GetSize(), static_cast<int>(sizeof(Core::Object)));
    EXPECT_EQ(object->GetScript(), nullptr);

    // A subclass that overrides neither reports the base's name and size.
    Core::SmartPtr<Core::Object> tracked = new Tracked();
    EXPECT_STREQ(tracked->GetClassName(), "Object");
    EXPECT_EQ(tracked->GetSize(), static_cast<int>(sizeof(Core::Object)));

    Core::SmartPtr<Core::Object> clone = tracked->Clone();
    ASSERT_NE(clone.Get(), nullptr);
    // The one reference is the clone pointer's own; the count of the source is not carried over.
    EXPECT_EQ(clone->GetReferenceCount(), 1);
}

TEST(CoreObject, CopyStartsWithNoReferences)
{
    Tracked original;
    // References are taken by hand and left standing. These objects live on the stack, so no
    // SmartPtr may hold them: its last release would destroy them.
    original.AddReference();
    original.AddReference();
    Tracked copy(original);
    EXPECT_EQ(copy.GetReferenceCount(), 0);
    // Assignment leaves the target's count alone as well, because the holders of the source do not
    // hold the target.
    copy = original;
    EXPECT_EQ(copy.GetReferenceCount(), 0);
    EXPECT_EQ(original.GetReferenceCount(), 2);
}

TEST(SmartPtr, CountsAndDestroysOnLastRelease)
{
    int destroyed = 0;
    Tracked* raw = new Tracked(&destroyed);
    EXPECT_EQ(raw->GetReferenceCount(), 0);
    {
        Core::SmartPtr<Tracked> a = raw;
        EXPECT_EQ(raw->GetReferenceCount(), 1);
        {
            Core::SmartPtr<Tracked> b = a;
            Core::SmartPtr<Core::Object> c = b;
            // a, b and c share one count kept in the object, even though c points to it as the
            // base class.
            EXPECT_EQ(raw->GetReferenceCount(), 3);
        }
        EXPECT_EQ(raw->GetReferenceCount(), 1);
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(SmartPtr, SelfAssignmentKeepsCount)
{
    int destroyed = 0;
    Core::SmartPtr<Tracked> a = new Tracked(&destroyed);
    Core::SmartPtr<Tracked>& alias = a;
    // Releasing before taking would bring the count from 1 to 0 and destroy the object that is
    // being assigned.
    a = alias;
    EXPECT_EQ(a->GetReferenceCount(), 1);
    // The same rule for assignment from a raw pointer.
    a = a.Get();
    EXPECT_EQ(a->GetReferenceCount(), 1);
    EXPECT_EQ(destroyed, 0);
}

TEST(SmartPtr, AssignmentTakesNewBeforeReleasingOld)
{
    // The only holder of the inner object is the outer one: assigning the
    // inner object in place of the outer must not destroy it on the way.
    class Holder : public Core::Object
    {
    public:
        Core::SmartPtr<Tracked> inner;
    };
    int destroyed = 0;
    Core::SmartPtr<Core::Object> pointer = new Holder();
    Tracked* inner = new Tracked(&destroyed);
    static_cast<Holder*>(pointer.Get())->inner = inner;
    // The new object is taken first, so inner goes from 1 to 2; releasing the Holder then destroys
    // it and its member, and inner falls back to 1. In the other order inner would reach 0 and die
    // before it was taken.
    pointer = inner;
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(inner->GetReferenceCount(), 1);
    pointer = nullptr;
    EXPECT_EQ(destroyed, 1);
}

TEST(SmartPtr, TemporaryFactoryResultIsDestroyed)
{
    int destroyed = 0;
    {
        // The unnamed pointer lives until the end of this statement, and its release is the last
        // one.
        Core::SmartPtr<Tracked>(new Tracked(&destroyed));
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(SmartPtr, CountIsSafeAcrossThreads)
{
    int destroyed = 0;
    Core::SmartPtr<Tracked> shared = new Tracked(&destroyed);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&shared] {
            for (int i = 0; i < 20000; ++i)
            {
                // Four threads make 20000 copies each, 80000 increments and as many decrements on
                // one count. A lost update would leave a count other than 1 or destroy the object
                // early.
                Core::SmartPtr<Tracked> copy = shared;
                (void)copy;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(shared->GetReferenceCount(), 1);
    shared = nullptr;
    EXPECT_EQ(destroyed, 1);
}

TEST(ClassRegistrar, CreatesRegisteredClasses)
{
    Core::SmartPtr<Core::Object> object = Core::ClassRegistrar::CreateObject("Object");
    ASSERT_NE(object.Get(), nullptr);
    EXPECT_STREQ(object->GetClassName(), "Object");
    EXPECT_EQ(Core::ClassRegistrar::Find("Object").create, &Core::Object::Create);
}

TEST(ClassRegistrar, FirstRegistrationOfANameStays)
{
    EXPECT_EQ(Core::ClassRegistrar::Find("TestDuplicateName").create, &CreateFirst);
    Core::SmartPtr<Core::Object> object = Core::ClassRegistrar::CreateObject("TestDuplicateName");
    EXPECT_NE(object.Get(), nullptr);
}

TEST(ClassRegistrar, UnknownNamesGiveNullAndAreNotAdded)
{
    const std::size_t before = Core::ClassRegistrar::GetRegistry().size();
    // Names match exactly: a different case or a trailing space makes another name, and null is
    // accepted as unknown.
    const char* unknown[] = {"NoSuchClass", "", "object", "Object ", nullptr};
    for (const char* name : unknown)
    {
        EXPECT_EQ(Core::ClassRegistrar::CreateObject(name), nullptr) << (name ? name : "(null)");
        EXPECT_EQ(Core::ClassRegistrar::Find(name).create, nullptr);
    }
    // A lookup must not insert, as operator[] of a map would.
    EXPECT_EQ(Core::ClassRegistrar::GetRegistry().size(), before);
}

TEST(ClassRegistrar, RegistryIsOrderedByteWise)
{
    const char* previous = nullptr;
    for (const auto& [name, entry] : Core::ClassRegistrar::GetRegistry())
    {
        EXPECT_STREQ(name, entry.name);
        if (previous != nullptr)
        {
            // Strictly less, so this also rules out two entries with equal names.
            EXPECT_LT(std::strcmp(previous, name), 0);
        }
        previous = name;
    }
}

TEST(CoreObject, PushToScriptGivesUserdataWithTheObjectMetatable)
{
    lua_State* state = luaL_newstate();
    // The metatable has to exist before the push. Popping it from the stack is harmless, since
    // Lua's registry keeps it under this name.
    luaL_newmetatable(state, "Object");
    lua_pop(state, 1);

    Core::SmartPtr<Core::Object> object = Core::Object::Create();
    object->PushToScript(state);
    ASSERT_EQ(lua_type(state, -1), LUA_TUSERDATA);
    // The userdata block holds a pointer to the object, not a copy of it.
    EXPECT_EQ(*static_cast<Core::Object**>(lua_touserdata(state, -1)), object.Get());
    ASSERT_TRUE(lua_getmetatable(state, -1));
    luaL_getmetatable(state, "Object");
    // The top of the stack is the registered metatable, and below it is the one taken from the
    // userdata; both must be the same table.
    EXPECT_TRUE(lua_rawequal(state, -1, -2));
    EXPECT_EQ(object->GetReferenceCount(), 1);  // a script holds no reference
    lua_close(state);

    object->PushToScript(nullptr);  // no state: nothing happens
}
