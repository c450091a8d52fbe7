/*
 * Keeps one process-wide save callback, which each new Registration replaces and Save calls with
 * the request.
 */
#include "single-user/experience/MiscDataSaving.h"

#include "content/loading/GlobalDataLoader.h"
#include "content/loading/SkuAssetAccessor.h"
#include "timeline/TimelineContext.h"

namespace QudaPlatform {
namespace {

MiscDataSaving::Saver& RegisteredSaver() {
    // Built on first use, so a static Registration in another source file can already fill it
    // during start-up.
    static MiscDataSaving::Saver saver;
    return saver;
}

} // namespace

MiscDataSaving::Registration::Registration(Saver saver) { RegisteredSaver() = std::move(saver); }

void MiscDataSaving::Save(MiscDataSaveRequest request) {
    if (RegisteredSaver()) RegisteredSaver()(std::move(request));
}

} // namespace QudaPlatform
