/*
 * Turns six raw measurements into one memory estimate by normalising them and passing them through
 * the layers of a model read from a JSON resource. PredictUsage loads the model on first use, and
 * each layer's outputs become the next layer's inputs. The order of the inputs ties together
 * PredictUsage, SCALINGS and the weights of the first layer, so they must change together.
 */
#include "content/quality/QualityManagerPredictor.h"

#include <cmath>
#include <numeric>

#include "engine/core/Collections.h"
#include "engine/json/Json.h"
#include "engine/storage/Resources.h"

namespace QudaPlatform {

using namespace Engine;

namespace {

struct InputScaling {
    double Lambda;
    double Mean;
    double Scale;
};

// One row per input, in the order of PredictUsage's parameters. A Lambda of 1 leaves a value as it
// is, so 400 MB of render targets becomes 400 - 316.42 = 83.58.
constexpr InputScaling SCALINGS[] = {
    {1.0, 316.42, 1.0},
    {0.3015739418323215, 9.281694255261685, 2.52356859112428},
    {0.2089873080452464, 2.2823227236434263, 0.7326539134819687},
    {0.09692719514072119, 10.727897339557954, 2.0118543367085073},
    {0.41166955153928547, 22.89065288109047, 4.822834638653582},
    {0.27120127387047044, 16.541153613599928, 4.521525421732892},
};

double YeoJohnson(double x, double lambda) {
    if (x < 0) return -YeoJohnson(-x, 2 - lambda);
    // Near zero the power formula would divide by almost nothing; the logarithm is its limit
    // there.
    return std::abs(lambda) < 1e-8 ? std::log(x + 1) : (std::pow(x + 1, lambda) - 1) / lambda;
}

} // namespace

void QualityManagerPredictor::Ensure() {
    // Empty layers mean not loaded, so a failed load is tried again at the next call.
    if (!_layers.empty()) return;
    const std::optional<std::string> model = Resources::LoadText(MODEL_PATH);
    if (!model) throw FileNotFoundException(Format("The resource {0} is missing.", MODEL_PATH));
    _layers = Json::FromValue<decltype(_layers)>(JsonValue::Parse(*model)["layers"]);
}

float QualityManagerPredictor::PredictUsage(float pipelineRtMb, float totalTextureMemoryMb, float meshMemoryMb,
                                            int sceneBrickCount, int meshCount, int timelineStepCount) {
    Ensure();
    std::vector<float> values =
        ToVector(ApplyYeoJohnson({pipelineRtMb, totalTextureMemoryMb, meshMemoryMb, float(sceneBrickCount),
                                  float(meshCount), float(timelineStepCount)}));
    for (const std::vector<Neuron>& layer : _layers) {
        values = Map(layer, [&](const Neuron& neuron) {
            // inner_product takes its length from the values alone, and would read past the end of
            // a shorter weight list.
            if (neuron.Weights.size() != values.size())
                throw FormatException("The model's layers do not fit together.");
            return std::max(0.0f,
                            std::inner_product(values.begin(), values.end(), neuron.Weights.begin(), neuron.Bias));
        });
    }
    // The estimate is the first neuron of the last layer, and cannot be negative because of the
    // clamp above.
    return values.at(0);
}

QualityManagerPredictor::Inputs QualityManagerPredictor::ApplyYeoJohnson(const Inputs& raw) {
    Inputs transformed;
    for (std::size_t index = 0; index < raw.size(); ++index) {
        const auto& [lambda, mean, scale] = SCALINGS[index];
        transformed[index] = static_cast<float>((YeoJohnson(raw[index], lambda) - mean) / scale);
    }
    return transformed;
}

} // namespace QudaPlatform
