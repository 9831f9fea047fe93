#pragma once

#include "core/batch/owned_names.h"

/// This process as the owner of the files and folders it makes for itself, and whether the
/// owner of such a name is gone.
namespace RunOwner {

/// 8 hex digits that tell this machine from others sharing a folder: from the system's machine
/// id and host name, the same for every process of the machine.
QString machineTag();
/// This machine and this process.
OwnedNames::Owner current();
/// True only for an owner of this machine whose process has ended. Another machine's owner, a
/// live process, and this process itself are never gone.
bool isGone(const OwnedNames::Owner &owner);

} // namespace RunOwner
