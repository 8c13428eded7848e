// Process values: a snapshot puts back every listed value, of each kind a
// value may be, and says which is which.

#include "Core_ProcessValue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{
    int pointedAt = 0;
    Core::ProcessValue<float> listedFloat("test float", 1.5f);
    Core::ProcessValue<uint8_t> listedByte("test byte", 7);
    Core::ProcessValue<int*> listedPointer("test pointer", nullptr);

    TEST(ProcessValues, ASnapshotPutsBackEveryListedValue)
    {
        const Core::ProcessValueSnapshot before;
        listedFloat = -2.0f;
        listedByte.Variable()++;
        listedPointer = &pointedAt;
        const Core::ProcessValueSnapshot changed;
        EXPECT_FALSE(changed == before);

        before.PutBack();
        EXPECT_EQ(float{listedFloat}, 1.5f);
        EXPECT_EQ(uint8_t{listedByte}, 7);
        EXPECT_EQ(static_cast<int*>(listedPointer), nullptr);
        EXPECT_TRUE(Core::ProcessValueSnapshot() == before);

        const std::string described = changed.Describe();
        EXPECT_NE(described.find("test float -2\n"), std::string::npos) << described;
        EXPECT_NE(described.find("test byte 8\n"), std::string::npos) << described;
        EXPECT_NE(described.find("test pointer 0x"), std::string::npos) << described;
        EXPECT_NE(before.Describe().find("test pointer 0x0\n"), std::string::npos) << before.Describe();
    }
}
