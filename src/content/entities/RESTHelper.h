#pragma once

#include <string>
#include <string_view>

#include "engine/core/Object.h"

namespace QudaPlatform {

using namespace Engine;

class TextAsset;

/// Carries requests that need the user's login to the host.
class IRESTRequestListener {
public:
    virtual ~IRESTRequestListener() = default;
    virtual void SendRESTRequest(const std::string& requestKey, const std::string& url, const std::string& requestType,
                                 const std::string& postData) = 0;
};

/// Relays the requests that the host answers on the library's behalf.
namespace RESTHelper {

/// The first listener stays.
void SetRequestListener(Ref<IRESTRequestListener> listener);
/// Without a listener the asset waits.
void WrapSendRESTRequest(const std::string& url, const std::string& postData, TextAsset* asset);
/// Takes "key|status|result".
void CompleteRESTRequest(std::string_view receivedData);

} // namespace RESTHelper

} // namespace QudaPlatform
