#pragma once

#include "engine/async/Task.h"

#include <string>

namespace QudaPlatform {

using namespace Engine;

class ILocalizationService;
class IPopupManagerControl;
class RequestOperatorException;

/// Turns a loading failure into the popup that explains it, and into a report for the host.
class BaseExceptionHandler : public Object {
public:
    Handle<IPopupManagerControl> PopUpManagerControl;
    Handle<ILocalizationService> LocalizationService;
    Event<std::exception_ptr> OnException;
    /// The popup's title, description and id.
    Event<const std::string&, const std::string&, const std::string&> RaiseLoadingErrorEvent;

    /// `onLoadFailed` runs when the popup has been closed. There is neither for an unknown kind of failure, nor when
    /// only optional assets failed.
    Task<> ProcessLoadException(std::exception_ptr exception, Action<> onLoadFailed);
    /// `description`, when given, stands in place of the popup's own, on the screen and in the report.
    Task<> ShowPopUp(std::string popupName, Action<> onLoadFailed, std::string description = {});

private:
    Task<> ProcessFailedRequest(RequestOperatorException exception, Action<> onLoadFailed);
    void ReportToHost(const std::string& popupName);
};

} // namespace QudaPlatform
