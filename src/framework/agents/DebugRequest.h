#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Callback.h"
#include "framework/agents/EventArgument.h"

namespace QudaPlatform {

/// An answer to a debug request. This base says "handled, nothing to report".
struct DebugRequestResponse {
    virtual ~DebugRequestResponse() = default;
};

/// Null leaves the request to the next handler.
using DebugAnswer = std::shared_ptr<const DebugRequestResponse>;

DebugAnswer Handled();

template <class T>
struct DebugRequestResult : DebugRequestResponse {
    explicit DebugRequestResult(T result) : Result(std::move(result)) {}

    static DebugAnswer Of(T result) { return std::make_shared<DebugRequestResult>(std::move(result)); }
    static const DebugAnswer& Empty() {
        static const DebugAnswer empty = Of(T{});
        return empty;
    }
    /// The result in an answer; the default when there is none.
    static T In(const DebugAnswer& answer) {
        const auto* typed = dynamic_cast<const DebugRequestResult*>(answer.get());
        return typed ? typed->Result : T{};
    }

    T Result;
};

/// A question or command of a developer tool. It travels down the agent tree until somebody answers.
struct DebugRequest {
    virtual ~DebugRequest() = default;
    virtual DebugAnswer GetDefaultResponse() const;

    template <class T>
    const T* As() const {
        return dynamic_cast<const T*>(this);
    }
};

template <class T>
struct DebugRequestGeneric : DebugRequest {
    DebugAnswer GetDefaultResponse() const override { return DebugRequestResult<T>::Empty(); }

    Action<T> OnRequest;
};

class IDebugRequestHandler {
public:
    virtual ~IDebugRequestHandler() = default;
    virtual DebugAnswer HandleDebugRequest(const DebugRequest& request) = 0;
};

/// Addresses controls by class, and optionally by their parent's. A class is given by its short or full name, which
/// also matches the classes derived from it; a template's name matches all its instances.
struct DebugRequestControl : DebugRequest {
    using ClassName = std::string;
    explicit DebugRequestControl(ClassName type, std::optional<ClassName> parentType = {})
        : Type(std::move(type)), ParentType(std::move(parentType)) {}

    ClassName Type;
    std::optional<ClassName> ParentType;
};

struct DebugRequestControlSetState : DebugRequestControl {
    DebugRequestControlSetState(ClassName type, std::optional<ClassName> parentType, bool enable, bool immediate)
        : DebugRequestControl(std::move(type), std::move(parentType)), Enable(enable), Immediate(immediate) {}

    bool Enable;
    bool Immediate;
};

/// Answered with a `bool`: whether the view is showing.
struct DebugRequestControlStatus : DebugRequestControl {
    using DebugRequestControl::DebugRequestControl;
};

/// Answered with a `Handle<IControl>`.
struct DebugRequestControlActiveInstance : DebugRequestControl {
    using DebugRequestControl::DebugRequestControl;
};

/// Answered with a `Handle<IPresentation>`.
struct DebugRequestPresentationActiveInstance : DebugRequestControl {
    using DebugRequestControl::DebugRequestControl;
};

struct DebugRequestControlSendEventArgument : DebugRequestControl {
    DebugRequestControlSendEventArgument(ClassName type, std::optional<ClassName> parentType,
                                         std::shared_ptr<QudaPlatform::EventArgument> event)
        : DebugRequestControl(std::move(type), std::move(parentType)), EventArgument(std::move(event)) {}

    std::shared_ptr<QudaPlatform::EventArgument> EventArgument;
};

struct DebugRequestGoToStep : DebugRequest {
    explicit DebugRequestGoToStep(std::string stepName) : StepName(std::move(stepName)) {}

    std::string StepName;
};

struct DebugRequestClickNextStepButton : DebugRequest {};

} // namespace QudaPlatform
