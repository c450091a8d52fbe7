/*
 * Passes showing and hiding on to the view; the animated calls hand it the callback, while the
 * immediate ones call back themselves.
 */
#pragma once

#include "framework/agents/Control.h"

namespace QudaPlatform {

/// A control whose showing and hiding are simply its view's.
template <class TPresentation, class TAbstraction>
class ShowHideControl : public Control<TPresentation, TAbstraction>, public virtual IShowHideControl {
public:
    using Control<TPresentation, TAbstraction>::Control;

    void Show(Action<> onComplete) override { this->Presentation->Show(std::move(onComplete)); }
    void Hide(Action<> onComplete) override { this->Presentation->Hide(std::move(onComplete)); }

    // The view's ShowImmediate takes no callback, so completion is reported here, before this
    // returns and after the view has changed.
    void ShowImmediate(Action<> onComplete) override {
        this->Presentation->ShowImmediate();
        onComplete();
    }

    void HideImmediate(Action<> onComplete) override {
        this->Presentation->HideImmediate();
        onComplete();
    }
};

} // namespace QudaPlatform
