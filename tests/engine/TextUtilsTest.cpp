#include "engine/FourCC.h"
#include "engine/TextUtils.h"

#include <gtest/gtest.h>

namespace tav
{

TEST(FourCC, CodesAndTexts)
{
    EXPECT_EQ(MakeFourCC("cam"), 0x0063616Du);
    EXPECT_EQ(MakeFourCC("inpt"), 0x696E7074u);
    EXPECT_EQ(MakeFourCC("skyb"), 0x736B7962u);
    EXPECT_STREQ(FourCCToString(0x0063616D), " cam");
    EXPECT_STREQ(FourCCToString(MakeFourCC("walk")), "walk");
    EXPECT_STREQ(FourCCToString(0), "    ");
}

} // namespace tav
