/*
 * Unpacks a four-character code into text for display: 0x0063616D becomes a blank followed by
 * "cam".
 */
#include "engine/FourCC.h"

namespace tav
{

namespace
{
char g_codeText[5] = {0, 0, 0, 0, 0};
}

const char* FourCCToString(uint32_t code)
{
    for (int i = 0; i < 4; ++i)
    {
        char c = static_cast<char>((code >> (24 - 8 * i)) & 0xFF);
        g_codeText[i] = c == 0 ? ' ' : c;
    }
    g_codeText[4] = 0;
    return g_codeText;
}

} // namespace tav
