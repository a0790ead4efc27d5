#pragma once

#include <string>

namespace tav
{

/// The source tree (for fixtures under tests/).
std::string SourceDir();
/// build/data: the working directory of the program, with shader/, textures/, meshes/, fonts/.
std::string DataDir();
/// The build tree (build/), where build/morvane lives.
std::string BinaryDir();
/// A fresh, empty temporary directory for one test.
std::string MakeTempDir(const std::string& tag);

} // namespace tav
