#pragma once

namespace QudaPlatform::CoBuilding {

/// How many frames the troubleshooter waits between two thumbnails: more for a larger model.
struct TroubleshooterImagePace {
    static constexpr int MIN_RATE = 1;
    static constexpr int MAX_RATE = 10;

    /// From 1, one thumbnail every frame, to 10, one every tenth.
    static int CalculateImageGenerationRate(int numSteps, int numBricks);
};

} // namespace QudaPlatform::CoBuilding
