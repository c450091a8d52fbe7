#pragma once

#include <array>
#include <vector>

#include "engine/core/Describe.h"

namespace QudaPlatform {

/// Estimates the memory that the process will need, in MB, with a small dense network.
class QualityManagerPredictor {
public:
    using Inputs = std::array<float, 6>;

    static constexpr const char* MODEL_PATH = "InferenceModels/RealUsagePredictor";

    /// Loads the model, once.
    void Ensure();
    float PredictUsage(float pipelineRtMb, float totalTextureMemoryMb, float meshMemoryMb, int sceneBrickCount,
                       int meshCount, int timelineStepCount);
    /// The power transform, and then the standardisation, that the model expects of its inputs.
    static Inputs ApplyYeoJohnson(const Inputs& raw);

private:
    struct Neuron {
        std::vector<float> Weights;
        float Bias = 0;
        DESCRIBE(Neuron, Weights, Bias)
    };

    /// Every neuron is rectified.
    std::vector<std::vector<Neuron>> _layers;
};

} // namespace QudaPlatform
