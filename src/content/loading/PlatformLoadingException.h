/*
 * Carries the id of a popup from the place where loading fails to whoever catches the exception.
 * The base exception gets the same id. The static functions only build an exception, so the caller
 * still has to throw it.
 */
#pragma once

#include <string>

#include "engine/core/Exception.h"

namespace QudaPlatform {

/// A loading failure that names the popup to show for it.
class PlatformLoadingException : public Engine::Exception {
public:
    explicit PlatformLoadingException(const std::string& popUpId) : Exception(popUpId), PopUpId(popUpId) {}

    static PlatformLoadingException SkuDoesNotExistException() {
        return PlatformLoadingException("SkuDoesNotExistPopup");
    }
    static PlatformLoadingException SkuLoadFailedException() { return PlatformLoadingException("SkuFailedPopup"); }
    static PlatformLoadingException NoInternetException() {
        return PlatformLoadingException("SkuFailedNoInternetPopup");
    }

    std::string PopUpId;
};

} // namespace QudaPlatform
