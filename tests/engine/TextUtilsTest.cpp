/*
 * Checks how short texts are packed into 32-bit codes and how vectors and matrices are printed,
 * either as log text or as C++ source. The expected strings are exact, so digits, separators and
 * line breaks are all part of the format.
 */
#include "engine/FourCC.h"
#include "engine/TextUtils.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace tav
{

TEST(FourCC, CodesAndTexts)
{
    // Three characters leave the top byte zero: 'c' 0x63, 'a' 0x61 and 'm' 0x6D fill the lower
    // three bytes.
    EXPECT_EQ(MakeFourCC("cam"), 0x0063616Du);
    EXPECT_EQ(MakeFourCC("inpt"), 0x696E7074u);
    EXPECT_EQ(MakeFourCC("skyb"), 0x736B7962u);
    // A zero byte prints as a space wherever it stands, so the text keeps four characters.
    EXPECT_STREQ(FourCCToString(0x0063616D), " cam");
    EXPECT_STREQ(FourCCToString(MakeFourCC("walk")), "walk");
    EXPECT_STREQ(FourCCToString(0), "    ");
    EXPECT_STREQ(FourCCToString(0x61000062), "a  b");
}

TEST(TextUtils, PositionAndVector)
{
    EXPECT_EQ(PositionToString(1.0f, 2.5f, -3.0f), "position(1.0000, 2.5000, -3.0000)");
    EXPECT_EQ(Vec3ToCode(1.0f, -0.5f, 0.25f, "pos"), "glm::vec3 pos(1.000000f, -0.500000f, 0.250000f);");
}

TEST(TextUtils, RotationPrintsOneColumnPerLine)
{
    glm::mat4 m(1.0f);
    // GLM indexes the column first, so this sets the translation, printed as the last line.
    m[3] = glm::vec4(7.0f, 8.0f, 9.0f, 1.0f); // column 3
    EXPECT_EQ(RotationToString(m), "rotation\n(1.0000, 0.0000, 0.0000, 0.0000\n"
                                   " 0.0000, 1.0000, 0.0000, 0.0000\n"
                                   " 0.0000, 0.0000, 1.0000, 0.0000\n"
                                   " 7.0000, 8.0000, 9.0000, 1.0000)");
}

TEST(TextUtils, Mat4ToCodeOfIdentity)
{
    EXPECT_EQ(Mat4ToCode(glm::mat4(1.0f), "m"),
              "glm::mat4 m(1.000000f, 0.000000f, 0.000000f, 0.000000f,\n"
              "\t0.000000f, 1.000000f, 0.000000f, 0.000000f,\n"
              "\t0.000000f, 0.000000f, 1.000000f, 0.000000f,\n"
              "\t0.000000f, 0.000000f, 0.000000f, 1.000000f);");
}

TEST(TextUtils, Mat4ToCodeRebuildsTheSameMatrix)
{
    // Column by column, as GLM's 16-value constructor takes them.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(1.5f, -2.0f, 3.25f));
    std::string text = Mat4ToCode(m, "t");
    EXPECT_NE(text.find("\t1.500000f, -2.000000f, 3.250000f, 1.000000f);"), std::string::npos) << text;
}

} // namespace tav
