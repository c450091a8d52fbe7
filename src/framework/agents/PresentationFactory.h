#pragma once

#include "engine/scene/ObjectTemplate.h"
#include "framework/agents/Presentation.h"

namespace QudaPlatform {

class OrientationManager;

/// Instantiates agents' views from their templates, and joins them to the experience's managers.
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

/// The canvas that a template is drawn for: the scaled one, or the one where a unit is a point of the device.
enum class TemplateSet { Default, NaturalScale };

namespace Views {
std::string TemplatePath(Type view, TemplateSet set);
/// Makes the object a canvas that fills its parent and takes input.
void PrepareRoot(SceneObject& root);
} // namespace Views

/// Registers the template of a view, beside its presentation. The root already fills its parent and carries a canvas,
/// a ray caster and the presentation; `build` adds the rest and wires it to the presentation's fields.
///
///     const ViewTemplate<BagHintPresentation> TEMPLATE(&BagHintPresentation::Build);
template <class TPresentation>
class ViewTemplate : public RegisteredTemplate {
public:
    /// `build` is a member function of the presentation, or a function that takes it.
    template <class Build>
    explicit ViewTemplate(Build build, TemplateSet set = TemplateSet::Default)
        : RegisteredTemplate(
              Views::TemplatePath(TypeOf<TPresentation>(), set),
              [build](SceneObject& root) {
                  Views::PrepareRoot(root);
                  std::invoke(build, *root.AddComponent<TPresentation>());
              },
              TypeOf<TPresentation>()) {}

    /// For a view without children.
    explicit ViewTemplate(TemplateSet set = TemplateSet::Default) : ViewTemplate([](TPresentation&) {}, set) {}
};

} // namespace QudaPlatform
