/*
 * Holds the settings of the morphing intro and works out from a model's brick count how long its
 * bricks fly and how many go in one batch.
 */
#pragma once

#include "engine/math/Math.h"

#include <algorithm>

namespace QudaPlatform {

/// The timing, in seconds, of the intro that morphs through the models of a story choice.
struct MorphingAnimationData {
    float showingMainModelTime = 1;
    float showingChoiceModelTime = 0.5f;
    float delayAfterMainModel = 0;
    float fadeOutBricks = 0.5f;
    float bricksFlyingInAnimationTime = 1.5f;
    float bricksFlyingInAnimationMaxTime = 3;
    float bricksFlyingOutAnimationTime = 1.5f;
    float bricksFlyingOutAnimationMaxTime = 3;
    int modelMinBricksCount = 100;
    int modelMaxBricksCount = 2000;
    float brickBatchSizePercentage = 1;
    int brickBatchMinSize = 1;
    int brickBatchMaxSize = 10;

    float GetBricksFlyingInAnimationTime(int bricksCount) const {
        return Engine::Math::Lerp(bricksFlyingInAnimationTime, bricksFlyingInAnimationMaxTime, Bulk(bricksCount));
    }
    float GetBricksFlyingOutAnimationTime(int bricksCount) const {
        return Engine::Math::Lerp(bricksFlyingOutAnimationTime, bricksFlyingOutAnimationMaxTime, Bulk(bricksCount));
    }
    // The percentage is cut to a whole number and then kept between the two sizes: with the
    // defaults, 250 bricks give 2, 50 give 1 and 5000 give 10.
    int GetBrickBatchSize(int bricksCount) const {
        const float share = brickBatchSizePercentage * static_cast<float>(bricksCount) / 100;
        return std::clamp(static_cast<int>(share), brickBatchMinSize, brickBatchMaxSize);
    }

private:
    // Measured from zero, not from the minimum count, so small models get a little more than the
    // shorter time. With the defaults, 100 bricks or fewer give 0.05 and a flight of 1.575
    // seconds, 1000 give 0.5 and 2.25 seconds, and 2000 or more give 1 and 3 seconds.
    float Bulk(int bricksCount) const {
        return static_cast<float>(std::clamp(bricksCount, modelMinBricksCount, modelMaxBricksCount)) /
               static_cast<float>(modelMaxBricksCount);
    }
};

} // namespace QudaPlatform
