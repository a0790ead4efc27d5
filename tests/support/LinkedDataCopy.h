#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>

namespace tav
{

/// A fresh copy of folders of the data folder (e.g. "textures", "fonts") made of links to the
/// generated files, in a temporary directory of its own: a damaged file is put in the place of
/// its link with ReplaceLinkedFile, and the generated data stays as it is.
std::filesystem::path LinkedDataCopy(const std::string& tag, std::initializer_list<const char*> folders);

/// Puts `bytes` in the place of the link (or file) `file`.
void ReplaceLinkedFile(const std::filesystem::path& file, const std::string& bytes);

} // namespace tav
