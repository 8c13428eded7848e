/*
 * Runs the geometry converter on one good source and on several bad ones, checking the text it
 * returns for the first and the line its error names for the others.
 */
#include "Resgen_Geometry.h"

#include <gtest/gtest.h>

#include <string>

using Resgen::ConvertGeometry;

TEST(LevelGeometry, ShapesBecomeTheStaticCollisionText)
{
    std::string text, error;
    ASSERT_TRUE(ConvertGeometry("# ground\n"
                                "segment -100 0 100 0 0 0   # floor\n"
                                "\n"
                                "circle 5 6 7 0 25\n"
                                "segment 0 0 0 50 0 25\n",
                                text, error))
        << error;
    // Segments and circles come out in separate blocks, each headed by its count, so the circle
    // written between the two segments moves behind both. Comments and blank lines leave no trace.
    EXPECT_EQ(text, "LineSegments 2\n-100,0,100,0,0,0\n0,0,0,50,0,25\nCircles 1\n5,6,7,0,25\n");
}

TEST(LevelGeometry, AnythingButAShapeIsRefusedWithItsLine)
{
    const char* bad[] = {
        "segment 1 2 3 4 0\n",        // a value short
        "segment 1 2 3 4 0 0 9\n",    // a value too many
        "circle 1 2 x 0 0\n",         // not a number
        "box 1 2 3 4\n",              // no such shape
        "segment 1 2 3 4 0 0x\n",     // trailing garbage
    };
    for (const char* source : bad) {
        std::string text, error;
        EXPECT_FALSE(ConvertGeometry(source, text, error)) << source;
        EXPECT_NE(error.find("line 1"), std::string::npos) << source;
    }
}
