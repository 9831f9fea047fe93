#pragma once

#include "core/program/program_layout.h"

namespace SystemFolders {

/// The current user's config, runtime, cache and Videos folders, as the system names them.
ProgramLayout::UserFolders current();

} // namespace SystemFolders
