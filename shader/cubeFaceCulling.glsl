// The six face matrices of the bound cube target, and the test that keeps a triangle away from
// the faces that would clip all of it.

uniform mat4 cmMat[6];

// Whether the three clip-space corners all lie beyond one of the six clip planes.
bool OutsideOnePlane(vec4 a, vec4 b, vec4 c)
{
    return (a.x > a.w && b.x > b.w && c.x > c.w) || (a.x < -a.w && b.x < -b.w && c.x < -c.w) ||
           (a.y > a.w && b.y > b.w && c.y > c.w) || (a.y < -a.w && b.y < -b.w && c.y < -c.w) ||
           (a.z > a.w && b.z > b.w && c.z > c.w) || (a.z < -a.w && b.z < -b.w && c.z < -c.w);
}
