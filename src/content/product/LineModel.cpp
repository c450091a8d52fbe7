/*
 * Stamps content info with the current time and the device, as model/name, and writes both models
 * as JSON through the shared parser.
 */
#include "content/product/LineModel.h"

#include "content/device/DeviceUtils.h"
#include "engine/json/MathJson.h"
#include "engine/text/DateTime.h"
#include "framework/json/JsonParser.h"

namespace QudaPlatform {

ContentInfoModel ContentInfoModel::New() {
    // Month comes first, with a 24-hour clock.
    return {DateTime::Now().ToString("MM/dd/yyyy HH:mm:ss"),
            DeviceUtils::DeviceModel() + "/" + DeviceUtils::DeviceName()};
}

std::string ContentInfoModel::ToString() const { return JsonParser::Parser().SerializeToJson(*this); }

std::string LineModel::ToString() const { return JsonParser::Parser().SerializeToJson(*this); }

} // namespace QudaPlatform
