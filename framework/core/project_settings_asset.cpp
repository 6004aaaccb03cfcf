/*
 * Registers the two settings bases, which share a C++ class name, under separate full names, one
 * for each namespace.
 */
#include "framework/core/project_settings_asset.hpp"

namespace Tarnwick::ProjectSettings::Runtime {
ENGINE_REGISTER(ProjectSettingsAssetBase, "Tarnwick.ProjectSettings.Runtime.ProjectSettingsAsset",
                "Tarnwick.ProjectSettings.Runtime")
}

namespace Pellory::ProjectSettings::Runtime {
ENGINE_REGISTER(ProjectSettingsAssetBase, "Pellory.ProjectSettings.Runtime.ProjectSettingsAsset",
                "Pellory.ProjectSettings.Runtime")
}
