#pragma once

#include "engine/scene/ObjectTemplate.h"
#include "framework/agents/Presentation.h"

namespace QudaPlatform {

class OrientationManager;

/// Instantiates agents' views from their templates, and joins them to the experience's managers.
/// Templates under "Presentations/NaturalScale" are drawn for the canvas on which a unit is a point of the device.
class PresentationFactory final : public Object {
public:
    static constexpr std::string_view DefaultPresentationDirectory = "Presentations";
    static constexpr std::string_view NaturalScalePresentationDirectory = "Presentations/NaturalScale";

    PresentationFactory(Transform* defaultParent, UISortingManager* uiSortingManager,
                        HighRefreshRateManager* highRefreshRateManager,
                        Handle<ILocalizationService> localizationService,
                        Handle<QudaPlatform::OrientationManager> orientationManager);

    const Handle<QudaPlatform::OrientationManager> OrientationManager;

    /// From the template of that class or, failing that, of one derived from it.
    template <class T>
    T* Create(Transform* parent, const std::optional<SortOrderArgument>& sortOrder, bool useNaturalScale = false) {
        return static_cast<T*>(Create(TypeOf<T>(), parent, sortOrder, useNaturalScale));
    }
    template <class T>
    T* Create(const std::optional<SortOrderArgument>& sortOrder, bool useNaturalScale = false) {
        return Create<T>(_defaultParent, sortOrder, useNaturalScale);
    }

private:
    Presentation* Create(Type type, Transform* parent, const std::optional<SortOrderArgument>& sortOrder,
                         bool useNaturalScale);

    Handle<UISortingManager> _uiSortingManager;
    Handle<HighRefreshRateManager> _highRefreshRateManager;
    Handle<ILocalizationService> _localizationService;
    Handle<Transform> _defaultParent;
    std::vector<const ObjectTemplate*> _presentations;
    std::vector<const ObjectTemplate*> _naturalScalePresentations;
};

} // namespace QudaPlatform
