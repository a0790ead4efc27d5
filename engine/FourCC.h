#pragma once

#include <cstdint>

namespace tav
{

/// A key made of up to four characters, the first one in the highest byte.
using RegistryKey = uint32_t;

/// The code of a text of up to four characters: "cam" gives 0x0063616D.
constexpr RegistryKey MakeFourCC(const char* text)
{
    RegistryKey code = 0;
    for (int i = 0; i < 4 && text[i] != '\0'; ++i)
        code = (code << 8) | static_cast<unsigned char>(text[i]);
    return code;
}

constexpr RegistryKey REGISTRY_KEY_INPUT = MakeFourCC("inpt");  // the engine's InputHelper
constexpr RegistryKey REGISTRY_KEY_SKYBOX = MakeFourCC("skyb"); // the frame loop's Skybox
constexpr RegistryKey REGISTRY_KEY_CAMERA = MakeFourCC("cam");  // the current free-fly camera

/// The four characters of a code, highest byte first, a zero byte shown as a blank. Returns a
/// shared buffer that the next call overwrites.
const char* FourCCToString(uint32_t code);

} // namespace tav
