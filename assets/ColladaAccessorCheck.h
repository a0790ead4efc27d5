#pragma once

#include <string>

namespace tav
{

/// Reads a COLLADA file before the importer does and finds the accessors that read outside the
/// data array they name, and the skin weights whose indices leave their arrays. The importer trusts an accessor's count, offset and stride: a vertex,
/// key or joint is read at offset + index * stride without a bound check (a stride of
/// 2147483647 crashed start-up). So no such file may reach it.
///
/// Every accessor must name its values in plain decimal digits, have a stride of at least the
/// values its params take (16 for a float4x4, 1 for any other), and the array of the id it
/// names must hold offset + count * stride values; every float, int, Name and IDREF array must
/// hold the count of values it claims. A skin's vertex weights must give a count for each
/// position of its mesh, and each joint and weight index must be below the count of the joint
/// and weight accessors (the importer writes a bone's weights at the joint index unchecked).
/// The importer sets aside a primitive's whole index list, count x corners x (highest input
/// offset + 1), and a <vcount>'s count of sizes, before it reads a value (an offset of
/// 2147483647 asked for 96 GiB): so each <input> offset of a primitive must be below its count
/// of inputs, and its <vcount> and each <p> must hold as many values as its count asks. The
/// importer's assertions are on and end the process: a <triangles> or <polylist> of a count
/// above 0 must have one <p>, a <polygons> one per polygon.
/// The file is also held to the model budget (ModelBudget): its elements nested at most so deep,
/// its scene's node tree, every <instance_node> followed, within the budget's nodes and depth (a
/// node that holds or instances a node it lies in is refused), its primitives within the budget's
/// face corners.
/// Files that are not COLLADA files pass untouched.
class ColladaAccessorCheck
{
public:
    /// True when the file may be given to the importer; false with the reason in `problem`
    /// (a file that cannot be opened passes: the importer reports it).
    static bool CheckFile(const std::string& path, std::string& problem);
    /// The same for the file's content.
    static bool CheckContent(const std::string& content, std::string& problem);
};

} // namespace tav
