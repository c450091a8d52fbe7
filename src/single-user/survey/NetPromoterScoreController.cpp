/*
 * Decides from the progress and configuration whether the survey element may be offered, and
 * builds the survey's address. The short BuildUrl collects product, experience and test groups
 * from the tracking contexts and passes them to the long one, which adds the app's own details.
 */
#include "single-user/survey/NetPromoterScoreController.h"

#include "engine/storage/Settings.h"
#include "engine/text/Uri.h"
#include "services/tracking/TrackingService.h"

namespace QudaPlatform {

NetPromoterScoreController::NetPromoterScoreController(Ref<SkuProgressController> skuProgressController,
                                                       std::string appName, std::string appVersion,
                                                       std::string language,
                                                       std::optional<QudaPlatform::NpsConfiguration> configuration)
    : NpsConfiguration(std::move(configuration)),
      _skuProgressController(std::move(skuProgressController)),
      _appName(std::move(appName)),
      _appVersion(std::move(appVersion)),
      _language(std::move(language)) {}

// The controller gives a fraction, which is cut off and not rounded: 0.456 becomes 45. Without a
// controller the result is 0.
int NetPromoterScoreController::Completion() const {
    return _skuProgressController ? static_cast<int>(_skuProgressController->GetCompletionPercentage() * 100) : 0;
}

// Needs a configuration that is enabled and a survey not yet completed. The condition is a
// percentage, so 80 is met from 0.8 upwards; without the cast to float, the integer division would
// turn 80 into 0.
bool NetPromoterScoreController::CanAddNpsElement() const {
    return NpsConfiguration && NpsConfiguration->NpsEnabled && !_skuProgressController->IsNpsCompleted() &&
           _skuProgressController->GetCompletionPercentage() >=
               static_cast<float>(NpsConfiguration->NpsCompletionCondition) / 100;
}

std::string NetPromoterScoreController::BuildUrl(std::string_view skuId, std::string_view subModel,
                                                 std::string_view revision, std::string_view experienceName,
                                                 const std::vector<AbGroupTrackingContext>& abGroups) const {
    // The address already has its question mark here, so each added parameter can begin with an
    // ampersand.
    std::string address = Settings::GetString("surveyEndpoint") + "?tavoproduct";
    const auto add = [&address](const char* key, std::string_view value) {
        // Values are escaped, so that an ampersand inside one does not start a new parameter. Keys
        // are written as they are.
        address += Format("&{0}={1}", key, Uri::EscapeDataString(value));
    };
    add("sku", skuId);
    add("subModelId", subModel);
    add("revision", revision);
    add("builderexperience", experienceName);
    add("drommar", "1");
    add("parentapp", _appName);
    add("appVersion", _appVersion);
    add("lang", _language);
    if (!abGroups.empty()) add("ABTestArray", BuildAbTestArray(abGroups));
    return address;
}

std::string NetPromoterScoreController::BuildUrl(const ITrackingService& tracking) const {
    // Copies the stored context of the fallback's type, or returns the empty fallback, so missing
    // details end up as empty parameters.
    const auto stored = [&]<class Context>(Context fallback) {
        const std::shared_ptr<Context> context = tracking.TryGetContext<Context>();
        return context ? *context : fallback;
    };
    std::vector<AbGroupTrackingContext> abGroups;
    // Goes through the whole list because there can be several test groups, while a lookup by type
    // gives a single context.
    for (const TrackingContext& context : tracking.AllContexts()) {
        const TrackingContext::Reading reading = context.Read();
        // A value that is not a string is read as empty text.
        const auto text = [&](const char* key) { return reading.TrackingData[key].TryAs<std::string>().value_or(""); };
        if (reading.Identifier == AbGroupTrackingContext::Identifier)
            abGroups.push_back({.Segment = text("segment"), .Name = text("name")});
    }
    const ProductTrackingContext product = stored(ProductTrackingContext{});
    return BuildUrl(product.Sku.value_or(""), product.SubModel.value_or(""), product.Revision.value_or(""),
                    stored(ExperienceContext{}).Name.value_or(""), abGroups);
}

std::string NetPromoterScoreController::BuildAbTestArray(const std::vector<AbGroupTrackingContext>& abGroups) {
    // Without a separator: that is how the survey service reads them.
    std::string text;
    // Groups A with segment 1 and B with segment 2 give "A-1B-2".
    for (const AbGroupTrackingContext& group : abGroups) text += group.Name + "-" + group.Segment;
    return text;
}

} // namespace QudaPlatform
