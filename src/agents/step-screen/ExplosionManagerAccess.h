/*
 * Forwards the calls of the explosions interface, arguments unchanged, to the manager that is set
 * at that moment.
 */
#pragma once

#include "timeline/explosions/IExplosionsManager.h"

namespace QudaPlatform {

/// Stands for the explosions of whichever timeline is open, so that its holders need not hear of a new one.
class ExplosionManagerAccess final : public Object, public virtual IExplosionsManager {
public:
    // Must be set before the first call, as no method tests it. Setting another manager redirects
    // later calls only: explosions applied through the old one are neither reverted nor carried
    // over.
    Ref<IExplosionsManager> ExplosionsManager;

    bool HasExplode(const MekLib::Explode* explode) const override { return ExplosionsManager->HasExplode(explode); }
    void SetExplosions(const ViewInfo* view) override { ExplosionsManager->SetExplosions(view); }
    void ApplyExplosions(ExplosionMask mask) override { ExplosionsManager->ApplyExplosions(mask); }
    void RevertExplosions(ExplosionMask mask, bool isPrimary) override {
        ExplosionsManager->RevertExplosions(mask, isPrimary);
    }
    void SetArrowsVisibility(bool areVisible) override { ExplosionsManager->SetArrowsVisibility(areVisible); }
    // The renderers come from the manager held now, so fetch them again once it has been replaced
    // instead of keeping the pointers.
    std::vector<BaseConfigureRenderer*> GetLines(const MekLib::Explode* explode) const override {
        return ExplosionsManager->GetLines(explode);
    }
    // Cleans up the held manager but does not let go of it; calls after this still go there.
    void Cleanup() override { ExplosionsManager->Cleanup(); }

    void RefreshExplosions(ExplosionMask mask) override { ExplosionsManager->RefreshExplosions(mask); }
    void UndoExplosions(ExplosionMask mask) override { ExplosionsManager->UndoExplosions(mask); }
    void SetTemporaryExplosions(const ViewInfo* view, ExplosionMask mask) override {
        ExplosionsManager->SetTemporaryExplosions(view, mask);
    }
    void SetTemporaryExplosions(const ExplodeList& explosions, ExplosionMask mask) override {
        ExplosionsManager->SetTemporaryExplosions(explosions, mask);
    }
    void RevertTemporaryExplosions() override { ExplosionsManager->RevertTemporaryExplosions(); }
    void RefreshArrows() override { ExplosionsManager->RefreshArrows(); }
};

} // namespace QudaPlatform
