// The platform classes as object streams and level tables know them: each
// is created by its own name.

#include "Brevonia_ContentClasses.h"
#include "Core_ClassRegistrar.h"

#include <gtest/gtest.h>

TEST(PlatformsClasses, EachIsCreatedByItsOwnName)
{
    for (const char* name : {"Platform1Class", "Platform2Class", "Platform3Class", "Platform4Class", "Platform5Class",
                             "Platform6Class", "Platform7Class", "Travelplat1Class", "Travelplat2Class",
                             "IgnitionplatClass", "TouchplatClass"})
    {
        SCOPED_TRACE(name);
        Core::SmartPtr<Core::Object> object(Core::ClassRegistrar::CreateObject(name));
        ASSERT_TRUE(object);
        EXPECT_STREQ(object->GetClassName(), name);
        EXPECT_TRUE(Brevonia::IsContentClass(name));
    }
}
