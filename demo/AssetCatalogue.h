#pragma once

namespace tav
{

/// Builds every shader program and loads every texture, font and model of the demo into the
/// ResourceManager under its name. Failures are logged and start-up goes on.
void LoadAssets();

} // namespace tav
