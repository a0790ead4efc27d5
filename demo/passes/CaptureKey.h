#pragma once

#include "demo/passes/ModelList.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace tav
{

class FrameState;
class LightData;
class LightLimits;
class Lightsource;
class RenderTexture;
class Shader;

/// Everything a capture (cube map, shadow map) is drawn from, packed value by value into bytes.
/// Two keys are equal exactly when every value is bit for bit the same, so a capture whose key is
/// the one it was last drawn from would come out as it already is.
class CaptureKey
{
public:
    /// What of each mesh's surface the capture's program reads.
    enum MeshParts : unsigned
    {
        Transform = 0,      ///< the model matrix and the draw only
        DiffuseTexture = 1, ///< and the diffuse texture
        LitMaterial = 2,    ///< and the colours and shininess the lit programs read
        BoneMatrices = 4,   ///< and the bone matrices (skinned programs)
    };

    void Clear() { m_bytes.clear(); }

    template <class T> void Add(const T& value)
    {
        // Plain values without padding (numbers, pointers, GLM vectors and matrices), read byte
        // for byte.
        static_assert(std::is_standard_layout<T>::value && std::is_trivially_destructible<T>::value,
                      "only plain values go into a key");
        AddBytes(&value, sizeof(T));
    }
    void AddBytes(const void* data, size_t size);

    /// The program (object and GL name); none adds a null.
    void AddProgram(const Shader* program);
    /// The models of the list drawn at scene time t, in order, with their meshes' model matrices,
    /// draw sizes and the parts of their surface the program reads.
    void AddModels(const ModelList& models, double t, unsigned parts);
    /// The light values a lit program uploads under the limits, and the shadow slots it binds
    /// (their matrices, textures and the current contents of each shadow map).
    void AddLights(const LightData& lights, const LightLimits& limits);
    /// The state the draws read that a capture pass does not set itself, as the frame's record
    /// holds it: its box (when it has one) and its switches, with the settings of the stages on.
    void AddFrameState(const FrameState& frame);

    const std::vector<unsigned char>& GetBytes() const { return m_bytes; }
    bool operator==(const CaptureKey& other) const { return m_bytes == other.m_bytes; }
    bool operator!=(const CaptureKey& other) const { return !(*this == other); }
    void Swap(CaptureKey& other) { m_bytes.swap(other.m_bytes); }

    /// The content version of the shadow map behind a depth texture of one of the light's shadow
    /// cameras; 0 when the light owns no such map.
    static uint64_t ShadowMapVersion(const Lightsource* light, uint32_t depthTexture);

private:
    std::vector<unsigned char> m_bytes;
};

/// What a capture remembers of its last drawing: the key it was drawn from and the target it was
/// drawn into, with the target's content version right after.
class CaptureRecord
{
public:
    /// Whether the target holds the capture of exactly this key: the same target, untouched
    /// since (its content version unchanged), drawn from an equal key.
    bool Holds(const RenderTexture& target, const CaptureKey& key) const;
    /// Whether target is as the last capture left it, whatever that showed: the same target,
    /// its content version unchanged.
    bool Untouched(const RenderTexture& target) const;
    /// Remembers a capture of key just drawn into target (takes the key's bytes).
    void Store(const RenderTexture& target, CaptureKey& key);
    /// Forgets the capture: the next one is drawn whatever its key.
    void Forget();
    /// The target of the last capture (only compared, never read: it may be gone).
    const RenderTexture* GetTarget() const { return m_target; }

private:
    const RenderTexture* m_target = nullptr;
    uint64_t m_version = 0;
    CaptureKey m_key;
};

} // namespace tav
