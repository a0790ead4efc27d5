/*
 * Decides whether a picture drawn earlier into a render target can still stand, by comparing
 * everything its drawing depended on. The CaptureKey methods append programs, models, lights and
 * frame state one after another to a key; a CaptureRecord keeps the key of the last capture
 * together with its target and that target's content version. Holds is true only when target,
 * version and key all agree, and Store replaces the record after a new drawing. Values enter the
 * key without names, so keys that are to be compared must be built by the same calls in the same
 * order.
 */
#include "demo/passes/CaptureKey.h"

#include "demo/passes/FrameState.h"

#include "assets/Material.h"
#include "assets/Model.h"
#include "assets/RenderTexture.h"
#include "assets/Shader.h"
#include "assets/Texture.h"
#include "scene/GameMesh.h"
#include "scene/GameModel.h"
#include "scene/LightData.h"
#include "scene/Lightsource.h"
#include "scene/ShadowCamera.h"
#include "scene/WarmUpFrame.h"
#include "shading/LightLimits.h"

#include <algorithm>
#include <optional>

namespace tav
{

namespace
{

// The count goes in first to keep neighbouring arrays apart: without it, {1, 2} followed by {3}
// would give the same bytes as {1} followed by {2, 3}. An empty array adds just its 0.
template <class T> void AddArray(CaptureKey& key, const T* values, uint32_t count)
{
    key.Add(count);
    if (count > 0)
        key.AddBytes(values, sizeof(T) * count);
}

// The handle is added besides the address because a texture object can get another GL texture
// while staying where it is. Pixels are not looked at: new contents under the same handle leave
// the key as it was.
void AddTexture(CaptureKey& key, const std::shared_ptr<Texture>& texture)
{
    key.Add(static_cast<const void*>(texture.get()));
    key.Add(texture ? texture->GetHandle() : 0u);
}

/// The shadow slot a lit program binds for shadow uniforms of index: the directional one, then
/// those of spotlight entries 0 and 1 (as the programs pick them).
const ShadowSlot* SlotFor(const LightData& lights, int index)
{
    if (index == 0)
        return &lights.m_dirLightShadow;
    return lights.GetSpotlightShadowFor(static_cast<uint32_t>(index - 1));
}

/// A value no key has held before: for contents the key cannot name (a shadow map filled by hand).
uint64_t Unrepeatable()
{
    // The top bit keeps these values apart from content versions, which count as staying below
    // 2^63; the first one is 0x8000000000000001. The counter is not synchronised, so keys are
    // built on one thread at a time.
    static uint64_t next = 0;
    return ++next | (uint64_t(1) << 63);
}

} // namespace

void CaptureKey::AddBytes(const void* data, size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    m_bytes.insert(m_bytes.end(), bytes, bytes + size);
}

// As with textures, address and handle together notice both another program object and a rebuilt
// program in the same object; null adds a null pointer and 0.
void CaptureKey::AddProgram(const Shader* program)
{
    Add(static_cast<const void*>(program));
    Add(program ? program->GetProgramHandle() : 0u);
}

void CaptureKey::AddModels(const ModelList& models, double t, unsigned parts)
{
    // Models go in as ForEach visits them at time t, so another order or another set of visited
    // models gives another key. The parts flags pick which material and bone data count, which
    // lets a pass that ignores them keep its capture when they change.
    models.ForEach(t,
                   [&](GameModel& model)
                   {
                       Add(static_cast<const void*>(&model));
                       const Model* asset = model.GetModel().get();
                       Add(static_cast<const void*>(asset));
                       if (asset)
                           Add(asset->GetBaseMatrix());
                       Add(static_cast<uint64_t>(model.m_gameMeshes.size()));
                       for (GameMesh* mesh : model.m_gameMeshes)
                       {
                           // A null mesh still adds its null pointer, so a gap in the list counts
                           // as a difference.
                           Add(static_cast<const void*>(mesh));
                           if (!mesh)
                               continue;
                           Add(static_cast<const void*>(mesh->GetParent()));
                           Add(mesh->m_meshIndex);
                           Add(mesh->GetTransform());
                           const uint32_t index = static_cast<uint32_t>(mesh->m_meshIndex);
                           // The sign is tested on the original index, since -1 turns into
                           // 4294967295 in the unsigned copy. A mesh without a valid entry adds no
                           // node matrix or index count.
                           if (asset && mesh->m_meshIndex >= 0 && index < asset->GetMeshCount())
                           {
                               const Model::MeshEntry& entry = asset->GetMeshEntry(index);
                               Add(entry.m_nodeMatrix);
                               Add(static_cast<uint64_t>(entry.m_indices.size()));
                           }
                           const Material* material = mesh->m_material.get();
                           Add(static_cast<const void*>(material));
                           // LitMaterial includes the diffuse texture, so setting both flags adds
                           // it once, not twice.
                           if (material && (parts & (DiffuseTexture | LitMaterial)))
                               AddTexture(*this, material->m_diffuseTexture);
                           if (material && (parts & LitMaterial))
                           {
                               Add(material->m_ambientColor);
                               Add(material->m_emissiveColor);
                               Add(material->m_diffuseColor);
                               Add(material->m_specularColor);
                               Add(material->m_shininess);
                           }
                           if (parts & BoneMatrices)
                               AddArray(*this, mesh->m_boneMatrices.data(),
                                        static_cast<uint32_t>(mesh->m_boneMatrices.size()));
                       }
                   });
    // The number of visited models is not added, so this marker is what separates one list from
    // whatever is added next.
    Add(uint32_t(0xFEEDu)); // the end of the list
}

void CaptureKey::AddLights(const LightData& lights, const LightLimits& limits)
{
    // The limits count because the same lights can look different under a program that takes fewer
    // of them. They do not shorten the arrays below: a change to a light beyond a limit still
    // changes the key.
    Add(limits.m_maxDirLights);
    Add(limits.m_maxPosLights);
    Add(limits.m_maxSpotLights);
    Add(lights.m_ambientLightColor);

    // Clamping keeps the reads within the fixed arrays when a count exceeds MAX_LIGHTS. Entries
    // past the count are left out, so stale values there do not matter.
    const uint32_t nd = std::min(lights.m_numDirLights, LightData::MAX_LIGHTS);
    const uint32_t np = std::min(lights.m_numPosLights, LightData::MAX_LIGHTS);
    const uint32_t ns = std::min(lights.m_numSpotLights, LightData::MAX_LIGHTS);
    AddArray(*this, lights.m_dirLightDirection, nd);
    AddArray(*this, lights.m_dirLightDiffuseColor, nd);
    AddArray(*this, lights.m_dirLightSpecularColor, nd);
    AddArray(*this, lights.m_posLightPosition, np);
    AddArray(*this, lights.m_posLightDiffuseColor, np);
    AddArray(*this, lights.m_posLightSpecularColor, np);
    AddArray(*this, lights.m_posLightLinearAttenuation, np);
    AddArray(*this, lights.m_posLightQuadraticAttenuation, np);
    AddArray(*this, lights.m_spotLightPosition, ns);
    AddArray(*this, lights.m_spotLightDiffuseColor, ns);
    AddArray(*this, lights.m_spotLightSpecularColor, ns);
    AddArray(*this, lights.m_spotLightLinearAttenuation, ns);
    AddArray(*this, lights.m_spotLightQuadraticAttenuation, ns);
    AddArray(*this, lights.m_spotLightDirection, ns);
    AddArray(*this, lights.m_spotLightCosCutoff, ns);
    AddArray(*this, lights.m_spotLightCosCutoffWidth, ns);

    // Index 0 is the directional slot, 1 and 2 are spotlight entries 0 and 1. A missing slot
    // counts as disabled, and a slot that is not enabled adds nothing but that value.
    for (int index = 0; index < 3; ++index)
    {
        const ShadowSlot* slot = SlotFor(lights, index);
        const int32_t enabled = slot ? slot->m_enabled : 0;
        Add(enabled);
        if (enabled != 1)
            continue;
        Add(slot->m_textureMatrix);
        Add(slot->m_depthTexture);
        Add(slot->m_texelSize);
        Add(slot->m_depthRange);
        Add(slot->m_shades ? 1 : 0);
        Add(slot->m_litBeyond ? 1 : 0);
        // Redrawing a shadow map keeps its texture handle, so its content version has to tell the
        // drawings apart. Where no version is found, the unrepeatable value makes this key differ
        // from each earlier one, and the capture is drawn anew.
        const uint64_t version = ShadowMapVersion(slot->m_light, slot->m_depthTexture);
        Add(version != 0 ? version : Unrepeatable());
    }
}

// Finds the light's shadow camera whose map owns this depth texture and returns that map's
// version; 0 means that no such map was found.
uint64_t CaptureKey::ShadowMapVersion(const Lightsource* light, uint32_t depthTexture)
{
    if (!light || depthTexture == 0)
        return 0;
    for (size_t i = 0; i < light->GetShadowCameraCount(); ++i)
    {
        const ShadowCamera* camera = light->GetShadowCamera(i);
        const RenderTexture* map = camera ? camera->GetRenderTexture() : nullptr;
        if (map && map->GetDepthTexture() == depthTexture)
            return map->GetContentVersion();
    }
    return 0;
}

void CaptureKey::AddFrameState(const FrameState& frame)
{
    // Settings of a switched-off stage are read by nothing: only those of the stages on count.
    const FrameState::Switches& s = frame.GetSwitches();
    for (bool on : {s.stencilTest, s.depthClamp, s.clipDistance0, s.multisample, s.dither, s.colorLogicOp,
                    s.rasterizerDiscard, s.sampleAlphaToCoverage})
        Add(on);
    const std::optional<FrameState::Box>& box = frame.GetBox();
    Add(box.has_value());
    if (box)
    {
        Add(box->x);
        Add(box->y);
        Add(box->width);
        Add(box->height);
    }
    Add(s.depthTest);
    // The switch is added before its setting, so two states with the depth test off give the same
    // key even if their depth functions differ. Culling follows the same pattern.
    if (s.depthTest)
        Add(s.depthFunc);
    // Depth writes and the clear value count even with the depth test off, because clearing the
    // depth buffer obeys both.
    Add(s.depthWrites);
    Add(s.depthClearValue);
    Add(s.depthRange);
    Add(s.cullFace);
    if (s.cullFace)
        Add(s.cullFaceMode);
    Add(s.frontFace);
    // The record's fixed state has blending and the polygon offset off; their settings then count
    // for nothing.
    Add(s.blend);
    Add(s.polygonOffsetFill);
    Add(s.polygonMode);
    Add(s.colorWrites);
    Add(s.provokingVertex);
}

bool CaptureRecord::Holds(const RenderTexture& target, const CaptureKey& key) const
{
    return Untouched(target) && m_key == key;
}

bool CaptureRecord::Untouched(const RenderTexture& target) const
{
    // The version reveals that something else has changed the target since Store, which its
    // address alone cannot show.
    return m_target == &target && m_version == target.GetContentVersion();
}

void CaptureRecord::Store(const RenderTexture& target, CaptureKey& key)
{
    // What a warm-up frame drew is no capture to keep: it shows every model, and the boxes it
    // reached were not told apart from the ones outside the view. The next frame draws anew.
    if (WarmUpFrame::Active())
    {
        Forget();
        return;
    }
    m_target = &target;
    // The version is taken as it stands now, so Store belongs after the drawing it records.
    m_version = target.GetContentVersion();
    // The key is swapped, not copied: afterwards the caller's object no longer holds the key of
    // this capture.
    m_key.Swap(key);
}

void CaptureRecord::Forget()
{
    // A null target matches no render target, so Holds and Untouched stay false until the next
    // Store that keeps a capture.
    m_target = nullptr;
    m_version = 0;
    m_key.Clear();
}

} // namespace tav
