/*
 * Finds the template for a view class, instantiates it and connects the new view to the managers.
 * The constructor collects the templates of both folders once, and Create searches only the list
 * that useNaturalScale selects, with no fallback to the other.
 */
#include "framework/agents/PresentationFactory.h"

namespace QudaPlatform {
namespace {

// Two passes let an exact match win even when a derived class comes earlier in the list; among
// derived ones the first wins. The static_cast in the public Create relies on the result being of
// the requested class or derived from it.
const ObjectTemplate& TemplateOf(Type view, const std::vector<const ObjectTemplate*>& templates) {
    for (const ObjectTemplate* candidate : templates)
        if (candidate->RootType() == view) return *candidate;
    for (const ObjectTemplate* candidate : templates)
        if (candidate->RootType() && candidate->RootType()->Is(view)) return *candidate;
    throw InvalidOperationException("There is no template for " + view.FullName());
}

} // namespace

PresentationFactory::PresentationFactory(Transform* defaultParent, UISortingManager* uiSortingManager,
                                         HighRefreshRateManager* highRefreshRateManager,
                                         Handle<ILocalizationService> localizationService,
                                         Handle<QudaPlatform::OrientationManager> orientationManager)
    : OrientationManager(std::move(orientationManager)),
      _uiSortingManager(uiSortingManager),
      _highRefreshRateManager(highRefreshRateManager),
      _localizationService(std::move(localizationService)),
      _defaultParent(defaultParent),
      _presentations(ObjectTemplate::InFolder(DefaultPresentationDirectory)),
      _naturalScalePresentations(ObjectTemplate::InFolder(NaturalScalePresentationDirectory)) {}

Presentation* PresentationFactory::Create(Type type, Transform* parent,
                                          const std::optional<SortOrderArgument>& sortOrder, bool useNaturalScale) {
    auto* view = TemplateOf(type, useNaturalScale ? _naturalScalePresentations : _presentations)
                     .Instantiate<Presentation>(parent);
    _uiSortingManager->Process(view, sortOrder);
    view->SetSortingManager(_uiSortingManager);
    view->SetHighRefreshRateManager(_highRefreshRateManager);
    // Comes last because it runs the view's UpdateLocalizations, whose overrides then find the
    // sort order and both managers in place.
    view->SetLocalizationService(_localizationService);
    return view;
}

} // namespace QudaPlatform
