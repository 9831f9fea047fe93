#pragma once

#include "core/batch/batch_driver.h"
#include "support/fake_batch_platform.h"

/// A batch driver over fake runs: a window's batch that the test drives step by step, its
/// pictures written beside the encoder.
struct FakeBatch
{
    FakeBatch() { driver.setThumbnailFolder(platform.encoderSearchStart); }

    FakePlatform platform;
    BatchDriver driver{platform};
};
