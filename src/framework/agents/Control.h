#pragma once

#include "engine/async/Wait.h"
#include "framework/agents/ControlFactory.h"
#include "framework/agents/Presentation.h"

namespace QudaPlatform {

/// An agent's data and services. An agent that has none uses this class as it is.
class Abstraction : public Object, public virtual IDisposable {
public:
    void Dispose() override {}
};

using IAbstraction = Abstraction;

/// All of a control that does not depend on the classes of its view and data.
class ControlBase : public Object, public virtual IControl {
public:
    /// Who receives the events that this control does not consume; null once it is disposed.
    Handle<IMediator> Parent;

    /// Passes the event to the parent, if there is one.
    void Notify(EventArgument& event) override;

    /// Disposes the subtree, children first, then the view and the data. Callbacks bound to the control fall silent
    /// at the end of the frame.
    void Dispose() final;
    bool IsDisposed() const { return _isDisposed; }

    /// Has a child built under this control's view, or under `presentationRoot`. Without a sort order it goes on top.
    template <class TControl>
    Ref<TControl> CreateChild(std::optional<SortOrderArgument> sortOrder) {
        return CreateChild<TControl>(std::move(sortOrder), _view->GetRectTransform());
    }
    template <class TControl>
    Ref<TControl> CreateChild(std::optional<SortOrderArgument> sortOrder, RectTransform* presentationRoot) {
        return _controlFactory->Create<TControl>(std::move(sortOrder), presentationRoot);
    }
    template <class TControl, AgentOptions TOptions>
    Ref<TControl> CreateChild(TOptions options, std::optional<SortOrderArgument> sortOrder) {
        return CreateChild<TControl>(std::move(options), std::move(sortOrder), _view->GetRectTransform());
    }
    template <class TControl, AgentOptions TOptions>
    Ref<TControl> CreateChild(TOptions options, std::optional<SortOrderArgument> sortOrder,
                              RectTransform* presentationRoot) {
        return _controlFactory->Create<TControl>(std::move(options), std::move(sortOrder), presentationRoot);
    }

    /// Forgets a child without disposing it.
    bool RemoveChild(const IControl* control);
    std::vector<Ref<IControl>> GetChildren() const;

    IUIPresentationSortOrder* GetUIPresentationSortOrder() const final { return _view; }
    UISortingManager* GetSortingManager() const final;
    void SetSafeZoneSettings(SafeZoneSettings* safeZoneSettings) final;
    bool IsShowing() const override { return _view->IsShowing(); }
    bool IsHidden() const override { return _view->IsHidden(); }

    /// Asks this control, then its view, then its children; the first answer ends the walk.
    DebugAnswer HandleDebugRequest(const DebugRequest& request) final;

protected:
    ControlBase(QudaPlatform::Presentation* view, QudaPlatform::Abstraction* data, IMediator* parent);

    /// Children are created, and the view's events subscribed to, in an override of this.
    void Construct() override;
    /// The first step of disposal, while the children, the view and the parent are still there.
    virtual void OnDispose() {}

    /// Raises an event that this control's own `Notify` should not see.
    void RaiseToParent(EventArgument&& event) { ControlBase::Notify(event); }

    /// Removes and disposes the child in a field, if there is one, and empties the field.
    template <class Field>
    void DisposeChild(Field& child) {
        if (IControl* control = std::exchange(child, nullptr)) {
            RemoveChild(control);
            control->Dispose();
        }
    }

    virtual DebugAnswer OnHandleDebugRequest(const DebugRequest&) { return nullptr; }
    virtual DebugAnswer HandleDebugRequestControlSetState(const DebugRequestControlSetState& request);

private:
    void OnDestroy() final { Dispose(); }
    bool FilterControl(const DebugRequestControl& request) const;
    DebugAnswer AnswerAddressedRequest(const DebugRequestControl& request);

    Ref<QudaPlatform::Presentation> _view;
    Ref<QudaPlatform::Abstraction> _data;
    Ref<ControlFactory> _controlFactory;
    bool _isDisposed = false;
};

/// An agent's logic. Events climb from it to its parent; commands come down through the agent's own interface.
template <class TPresentation, class TAbstraction = Abstraction>
class Control : public ControlBase {
public:
    Control(TPresentation* presentation, TAbstraction* abstraction, IMediator* parent)
        : ControlBase(presentation, abstraction, parent), Presentation(presentation), Abstraction(abstraction) {}

    const Ref<TPresentation> Presentation;
    const Ref<TAbstraction> Abstraction;
};

} // namespace QudaPlatform
