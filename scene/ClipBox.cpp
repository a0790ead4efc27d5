#include "scene/ClipBox.h"

namespace tav
{

bool ClipBox::IsOutside(const glm::mat4& clipFromBox, const glm::vec3& boxMin, const glm::vec3& boxMax)
{
    // One bit per clip plane (-x, +x, -y, +y, -z, +z) that every corner so far lies beyond.
    unsigned beyondAll = 0x3Fu;
    for (int corner = 0; corner < 8 && beyondAll != 0; ++corner)
    {
        const glm::vec4 p = clipFromBox * glm::vec4(corner & 1 ? boxMax.x : boxMin.x, corner & 2 ? boxMax.y : boxMin.y,
                                                    corner & 4 ? boxMax.z : boxMin.z, 1.0f);
        unsigned beyond = 0;
        beyond |= p.x < -p.w ? 0x01u : 0u;
        beyond |= p.x > p.w ? 0x02u : 0u;
        beyond |= p.y < -p.w ? 0x04u : 0u;
        beyond |= p.y > p.w ? 0x08u : 0u;
        beyond |= p.z < -p.w ? 0x10u : 0u;
        beyond |= p.z > p.w ? 0x20u : 0u;
        beyondAll &= beyond;
    }
    return beyondAll != 0;
}

} // namespace tav
