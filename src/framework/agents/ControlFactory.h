#pragma once

#include <optional>
#include <type_traits>
#include <vector>

#include "framework/agents/IControl.h"

namespace Engine {
class RectTransform;
}

namespace QudaPlatform {

/// Asks for a new agent. It climbs the tree like any event, and the experience hands it to its agent factory.
struct CreateControlEventArgument : EventArgument {
    /// What the view is instantiated under; null makes it a root of the scene.
    RectTransform* PresentationRoot = nullptr;
    std::optional<QudaPlatform::SortOrderArgument> SortOrderArgument;
    IMediator* Parent = nullptr;
    Action<IControl&> OnComplete;
};

/// The request for one kind of agent, by its control interface and, if it takes any, its options.
template <class TControl, class TOptions = void>
struct CreateControlRequest;

template <class TControl>
struct CreateControlRequest<TControl, void> : CreateControlEventArgument {};

template <class TControl, class TOptions>
struct CreateControlRequest : CreateControlRequest<TControl> {
    explicit CreateControlRequest(TOptions options) : Options(std::move(options)) {}

    TOptions Options;
};

/// Tells an agent's options from the arguments that may stand in their place.
template <class T>
concept AgentOptions = !std::is_convertible_v<T, std::optional<SortOrderArgument>>;

/// The children of one control, or of the experience, in creation order; and the sender of its creation requests.
class ControlFactory final : public Object, public virtual IDisposable {
public:
    /// Requests go to `parent`, so an owner does not see its own. The experience is its own parent.
    ControlFactory(IMediator* owner, IMediator* parent);

    /// The child exists and is registered when this returns. Null only when no root answered the request.
    template <class TControl>
    Ref<TControl> Create(std::optional<SortOrderArgument> sortOrder, RectTransform* presentationRoot) {
        CreateControlRequest<TControl> request;
        return dynamic_cast<TControl*>(Send(request, std::move(sortOrder), presentationRoot));
    }

    template <class TControl, AgentOptions TOptions>
    Ref<TControl> Create(TOptions options, std::optional<SortOrderArgument> sortOrder,
                         RectTransform* presentationRoot) {
        CreateControlRequest<TControl, TOptions> request(std::move(options));
        return dynamic_cast<TControl*>(Send(request, std::move(sortOrder), presentationRoot));
    }

    /// Forgets a child without disposing it.
    bool RemoveChild(const IControl* child);
    std::vector<Ref<IControl>> GetChildren() const { return _immediateChildren; }
    /// The first answer of a child, in creation order.
    DebugAnswer HandleRequestForChildren(const DebugRequest& request) const;

    void DisposeChildren();
    void Dispose() override;

private:
    IControl* Send(CreateControlEventArgument& request, std::optional<SortOrderArgument> sortOrder,
                   RectTransform* presentationRoot);

    std::vector<Ref<IControl>> _immediateChildren;
    Handle<IMediator> _owner;
    Handle<IMediator> _parent;
};

} // namespace QudaPlatform
