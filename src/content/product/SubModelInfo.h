#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/product/SkuRecipe.h"
#include "engine/core/Callback.h"
#include "engine/core/Object.h"
#include "instructions/ZemoraVersion.h"
#include "instructions/model/BuildingExperience.h"
#include "services/settings/AnimationsLoadingOverride.h"
#include "timeline-data/ModelTypes.h"
#include "timeline-data/side-data/RigidSystems.h"

namespace QudaPlatform {

class JsonAsset;
class TextureAsset;
class XmlAsset;
struct EnrichmentDataModel;
struct MiscDataSubmodel;

using MekLib::ZemoraVersion;

inline namespace ZemoraVersionExtensions {
/// The numbers are compared separately, so 5.6 and later are not old.
inline bool IsOldVersion(ZemoraVersion version) { return version.Major < 6 && version.Minor < 6; }
inline bool HasPreferredFitting(ZemoraVersion version) { return version > ZemoraVersion{6, 0}; }
} // namespace ZemoraVersionExtensions

/// One buildable model of a product. Its files are parsed when they are first asked for; a side file that is missing
/// or broken gives null.
class SubModelInfo final : public Object, public virtual IDisposable {
public:
    /// Is shown the id, the revision and the text of every instructions file just before that is parsed.
    static inline Action<const std::string&, const std::string&, const std::string&> InstructionsObserver;

    std::vector<BIPath> RecipePaths;
    /// Points into the model, and is emptied with it.
    InstructionPaths PathsForBIs;
    std::string ZemoraUrl;
    std::string CoverUrl;
    /// The end-on-a-high video.
    std::string AssemblyPathVideoUrl;
    std::string AssemblyPathVideoCoverUrl;
    Ref<JsonAsset> ManifestAsset;
    /// The id of the instructions, in upper case.
    std::string VxId;
    bool HasFullPortfolioEnrichment = false;
    std::string FullPortfolioEnrichmentUrl;
    std::string StyledThemeUrl;
    std::string LastModifiedDate;
    std::string Revision;
    bool HasEnrichmentRevisionMismatch = false;
    std::string Maturity;
    std::string Name;
    int Index = 0;
    /// Used up by the first parse, whatever comes of that.
    Ref<XmlAsset> ZemoraAsset;
    Ref<TextureAsset> AssemblyPathVideoCoverAsset;
    Ref<TextureAsset> SoahVideoCoverAsset;
    Ref<JsonAsset> MiscDataAsset;
    Ref<JsonAsset> StyledThemeAsset;
    Ref<JsonAsset> EnrichmentAsset;
    std::string TargetPlatform;
    ImageMode ModelImageMode = ImageMode::Static;
    ImageMode CYPImageMode = ImageMode::Static;
    QudaPlatform::AnimationsLoadingOverride AnimationsLoadingOverride = QudaPlatform::AnimationsLoadingOverride::NONE;
    QudaPlatform::RigidSystems RigidSystems;

    /// Throws a `VersionException` or a `FormatException` for a bad file; null without a file.
    std::shared_ptr<MekLib::BuildingExperience> BuildingExperience();
    MekLib::ZemoraVersion ZemoraVersion();
    MekLib::BuildingInstruction* FirstBuildingInstruction();
    MekLib::BuildingInstruction* BuildingInstruction() { return FirstBuildingInstruction(); }
    /// Has the instructions' asset read on a worker as it comes, since a large document takes long; what the reading
    /// throws is told and thrown where the instructions are read, as if they were read there.
    static void ReadInstructionsOnWorker(XmlAsset& asset);
    std::shared_ptr<MiscDataSubmodel> MiscData();
    /// Has the misc data's asset read on the worker that checks it, since a large document takes long.
    static void ReadMiscDataOnWorker(JsonAsset& asset);
    /// Takes the place of what the file held, as an authoring tool makes a record for a sub-model without one.
    void SetMiscData(std::shared_ptr<MiscDataSubmodel> miscData) { _miscData = std::move(miscData); }
    std::shared_ptr<EnrichmentDataModel> EnrichmentData();
    /// Has the enrichment's asset read on the worker that checks it, since a large document takes long.
    static void ReadEnrichmentOnWorker(JsonAsset& asset);
    void SetEnrichmentData(std::shared_ptr<EnrichmentDataModel> enrichment) { _enrichment = std::move(enrichment); }
    void DeserializeAllData();

    /// These six look only at an enrichment that has been parsed.
    bool IsEoahEnabled() const;
    bool IsSoahEnabled() const;
    std::string SoahVideoUrl() const;
    std::string SoahVideoCoverUrl() const;
    void HandleFullPortfolioEnrichments();
    void ChangeURLSToStreamingAssets();

    /// These two look only at misc data that has been parsed. Clearing also brings back the ignored steps.
    void ClearBrickAnimationData();
    bool HasBricksAnimationsData() const;

    const std::string& GetUniqueIdentifier() const { return VxId; }
    bool HasBIGraph();
    /// Null without a graph.
    MekLib::BINode* GetEOAHBINode();
    std::pair<MekLib::Step*, MekLib::EndOnHighView*> GetEOAHViewAndStepInfo();
    /// Null when the recipe has no path of exactly that name.
    const BIPath* GetRecipePath(std::string_view pathName) const;
    const BIPath* GetRecipePath(const MekLib::SubBuild* path) const;

    /// Whoever holds the model, the misc data or the enrichment can go on using it.
    void Dispose() override;

private:
    void DeserializeBuildingExperience();
    void DeserializeMiscData();
    void DeserializeEnrichmentData();

    std::shared_ptr<MiscDataSubmodel> _miscData;
    std::shared_ptr<EnrichmentDataModel> _enrichment;
    std::shared_ptr<MekLib::BuildingExperience> _buildingExperience;
    MekLib::ZemoraVersion _version;
};

/// Fills a sub-model's `PathsForBIs`.
namespace PathParser {
void PopulatePaths(SubModelInfo& subModel);
/// Every instruction of the graph is a path, except those that only present a finished model.
void ParseBasedOnGraph(SubModelInfo& subModel);
/// The paths are the sub-builds that are mounted in the very first step.
void ParseByNestedSubBuilds(SubModelInfo& subModel);
} // namespace PathParser

} // namespace QudaPlatform
