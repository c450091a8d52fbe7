/*
 * Loads a product in stages that build on each other. The recipe is requested first; ReadRecipe
 * turns its instructions into SubModels and requests their side files; PopulateDataEntities adds
 * the instructions file of each sub-model and lists everything for loading; OnComplete checks the
 * result and fills in the paths. SubModels carries the state from stage to stage. Errors in the
 * recipe or the instructions surface as FormatException, while HandleFailedLoad throws a loading
 * exception.
 */
#include "content/drafts/SkuDraft.h"

#include "content/assets/BundleManifest.h"
#include "content/loading/LoadHelpers.h"
#include "content/loading/PlatformLoadingException.h"
#include "content/product/SkuInfo.h"
#include "content/providers/QudaAssetProvider.h"
#include "engine/core/Limits.h"
#include "engine/json/Json.h"
#include "engine/math/Math.h"
#include "engine/text/Strings.h"
#include "framework/logging/QudaPlatformLogCategories.h"
#include "framework/logging/TavoLogger.h"

namespace QudaPlatform {

namespace {

// HandleFailedLoad takes this HTTP status on the recipe to mean that the product does not exist.
constexpr int NO_CONTENT = 204;
/// Products for builders below this age are for young builders.
constexpr int YOUNG_BUILDER_AGE = 5;
// Stands in for a date, revision or maturity that the recipe leaves empty.
constexpr const char* MISSING = "Missing!";

std::string OrElse(const std::string& text, const std::string& fallback) { return text.empty() ? fallback : text; }

} // namespace

SkuDraft::SkuDraft(Ref<QudaAssetProvider> provider, std::string id, std::string locale,
                   std::vector<TextPair> subModelFilter)
    : CompoundEntity(provider, false),
      SkuId(std::move(id)),
      SubModelFilter(std::move(subModelFilter)),
      _locale(std::move(locale)) {}

// The cast is unchecked. It holds because the constructor accepts only a QudaAssetProvider and
// hands that same object to the base class.
QudaAssetProvider& SkuDraft::Provider() const { return static_cast<QudaAssetProvider&>(*_assetProvider); }

// A raw value of 0.5 is passed on as it is, but 1.0 is reported as 0.9, so progress alone never
// shows that the draft is done.
float SkuDraft::Progress() const { return std::clamp(CompoundEntity::Progress(), 0.0f, MAXIMUM_DRAFT_PROGRESS); }

// Does not return: either way it throws. A missing recipe counts as a general failure, because
// there is no response code to tell more.
void SkuDraft::HandleFailedLoad() {
    const Asset* recipe = GetBaseEntities().empty() ? nullptr : GetBaseEntities().front().As<Asset>();
    if (recipe && recipe->ResponseCode == NO_CONTENT) {
        TavoLogger::LogError(QudaPlatformLogCategories::Loaders, "The SKU does not exist");
        throw PlatformLoadingException::SkuDoesNotExistException();
    }
    TavoLogger::LogError(QudaPlatformLogCategories::Loaders, "Something wrong happened with the Sku Draft!!!");
    throw PlatformLoadingException::SkuLoadFailedException();
}

// The list is emptied before its sub-models are disposed, so a second call finds nothing left to
// dispose.
void SkuDraft::Dispose() {
    for (const Ref<SubModelInfo>& subModel : std::exchange(SubModels, {})) subModel->Dispose();
}

void SkuDraft::PopulateBaseEntities() {
    const Ref<JsonAsset> recipe = SubModelFilter.empty() ? Provider().SkuRecipeAsset(SkuId)
                                                         : Provider().BatchSpecificBIRecipeAsset(SkuId, SubModelFilter);
    // A recipe may be large: it is read where it is checked, off the main thread.
    if (recipe)
        recipe->ReadOnWorker([](std::string_view text) { return Json::Deserialize<std::optional<SkuRecipe>>(text); });
    // The list holds one entry even when the provider returned no recipe. ReadRecipe relies on
    // this when it takes the front without checking for an empty list, and it reports the null
    // entry itself.
    _baseEntities = EntityList{recipe};
}

void SkuDraft::ReadRecipe() {
    const auto* document = GetBaseEntities().front().As<JsonAsset>();
    if (!document) throw FormatException(Format("Product {0} has no recipe.", SkuId));
    using Read = std::optional<SkuRecipe>;
    // The type must match the one that the worker's reader returns in PopulateBaseEntities. When
    // there is no such reading, the text is parsed here instead.
    std::shared_ptr<const Read> read = document->Reading<Read>();
    if (!read) read = std::make_shared<const Read>(Json::Deserialize<Read>(document->JsonText));
    // A recipe that reads as an empty optional is no error; the draft simply has no sub-models.
    if (!*read) return;
    const SkuRecipe& recipe = **read;
    if (!recipe.BuildingInstructions)
        throw FormatException(Format("The recipe of {0} has no 'BuildingInstructions'.", SkuId));

    // Paths are summed over all instructions, so two with 3 and 4 paths count as 7. The check
    // comes before any sub-model is made, so a recipe over the limit causes no requests for side
    // files.
    std::size_t paths = 0;
    for (const SkuRecipe::Instruction& instruction : *recipe.BuildingInstructions) paths += instruction.Paths.size();
    if (paths > Engine::Limits::MOST_RECIPE_PATHS)
        throw FormatException(Format("The recipe of {0} has {1} paths, more than the {2} that are read.", SkuId, paths,
                                     Engine::Limits::MOST_RECIPE_PATHS));

    // The age is rounded before it is compared: "4" is a young builder's product, while "4.6"
    // becomes 5 and is not. Without this entry Suitability stays 0 and IsYoungBuilder stays false,
    // so a 0 does not imply a young builder.
    if (recipe.Suitability) {
        Suitability = Math::RoundToInt(Numbers::Parse<float>(recipe.Suitability->From));
        IsYoungBuilder = Suitability < YOUNG_BUILDER_AGE;
    }
    for (const SkuRecipe::Instruction& instruction : *recipe.BuildingInstructions) {
        const Ref<SubModelInfo> subModel = ReadInstruction(instruction);
        // Taken before the sub-model is added, so the index equals its position in SubModels,
        // starting at 0.
        subModel->Index = Count(SubModels);
        RequestSideFiles(*subModel);
        SubModels.push_back(subModel);
    }
    if (recipe.HasDependencyGraph) DependencyGraphAsset = Provider().DependencyGraphAsset(recipe.DependencyGraphUrl);
    if (DependencyGraphAsset) DependencyGraphAsset->ReadOnWorker(&SkuInfo::ReadDependencyGraph);
}

// VxId and Revision must be set before the cover, because the fallback address is built from them.
// StylingUrl wins over the instruction's own theme, so it has to be set before the recipe is read.
Ref<SubModelInfo> SkuDraft::ReadInstruction(const SkuRecipe::Instruction& instruction) const {
    const auto subModel = Make<SubModelInfo>();
    subModel->Name = instruction.Name;
    subModel->VxId = Strings::ToUpper(instruction.Id);
    subModel->ZemoraUrl = instruction.Url;
    subModel->ModelImageMode = instruction.ModelImageMode;
    subModel->CYPImageMode = instruction.CYPImageMode;
    subModel->HasFullPortfolioEnrichment = Strings::EqualsIgnoreCase(instruction.HasEnrichment, "true");
    subModel->FullPortfolioEnrichmentUrl = instruction.EnrichmentUrl;
    subModel->HasEnrichmentRevisionMismatch = instruction.HasEnrichmentRevisionMismatch;
    subModel->StyledThemeUrl = OrElse(StylingUrl, instruction.StyledThemeUrl);
    subModel->LastModifiedDate = OrElse(instruction.LastModifiedDate, MISSING);
    subModel->Revision = OrElse(instruction.Revision, MISSING);
    subModel->Maturity = OrElse(instruction.Maturity, MISSING);
    subModel->TargetPlatform = OrElse(instruction.TargetPlatform, "Unknown");

    // The fallback applies only if the recipe has no picture and a base address for step images is
    // configured. Otherwise an empty address stays empty.
    const bool needsFallback = instruction.ImageUrl.empty() && !Provider().QudaEndpoints()->StepImagesBaseUrl().empty();
    subModel->CoverUrl =
        FullUrl(needsFallback ? Provider().GetCoverUrlFallback(SkuId, subModel->VxId, subModel->Revision)
                              : instruction.ImageUrl);
    for (const BIPath& path : instruction.Paths) subModel->RecipePaths.push_back({path.Name, FullUrl(path.ImageUrl)});
    return subModel;
}

// Sets the readers along with the requests, before PopulateDataEntities lists the files for
// loading. The manifest is requested only when resources come from the web. Full-portfolio and
// story enrichment share one field, so a sub-model has one or the other.
void SkuDraft::RequestSideFiles(SubModelInfo& subModel) const {
    const QudaAssetProvider& provider = Provider();
    if (provider.ResourcesMethod == LoadMethod::WEB) {
        subModel.ManifestAsset = provider.BundleManifestAsset(SkuId, subModel.VxId, subModel.Revision);
        if (subModel.ManifestAsset) subModel.ManifestAsset->ReadOnWorker(&BundleManifest::ReadSession);
    }
    subModel.MiscDataAsset = AsOptional(provider.MiscDataAsset(SkuId, subModel.VxId, subModel.Revision));
    if (subModel.MiscDataAsset) SubModelInfo::ReadMiscDataOnWorker(*subModel.MiscDataAsset);
    if (!subModel.StyledThemeUrl.empty())
        subModel.StyledThemeAsset = AsOptional(provider.StyledThemeAsset(subModel.StyledThemeUrl));
    subModel.EnrichmentAsset =
        subModel.HasFullPortfolioEnrichment
            ? provider.FullPortfolioEnrichmentAsset(subModel.FullPortfolioEnrichmentUrl, SkuId)
            : AsOptional(provider.StoryEnrichmentAsset(SkuId, subModel.VxId, subModel.Revision, _locale));
    if (subModel.EnrichmentAsset) SubModelInfo::ReadEnrichmentOnWorker(*subModel.EnrichmentAsset);
}

// An empty address is kept empty, so a missing picture does not turn into an address that looks
// valid.
std::string SkuDraft::FullUrl(const std::string& url) const {
    return url.empty() ? url : Provider().GetFullUrl(url, SkuId);
}

void SkuDraft::PopulateDataEntities() {
    const bool isStreaming = Provider().RecipesMethod == LoadMethod::STREAMING_ASSETS;
    EntityList files{DependencyGraphAsset};
    for (const Ref<SubModelInfo>& subModel : SubModels) {
        // With streaming assets the instructions file is looked up by the sub-model's name,
        // otherwise by its upper-cased id.
        subModel->ZemoraAsset =
            Provider().SubmodelAsset(isStreaming ? subModel->Name : subModel->VxId, subModel->ZemoraUrl, SkuId);
        if (subModel->ZemoraAsset) SubModelInfo::ReadInstructionsOnWorker(*subModel->ZemoraAsset);
        Append(files, EntityList{subModel->ZemoraAsset, subModel->MiscDataAsset, subModel->ManifestAsset,
                                 subModel->EnrichmentAsset, subModel->StyledThemeAsset});
    }
    // Sub-models can share files: with StylingUrl set, they all request the same theme.
    _dataEntities = Distinct(files);
}

void SkuDraft::OnComplete() {
    for (const Ref<SubModelInfo>& subModel : SubModels) {
        if (!subModel->BuildingExperience())
            throw FormatException(Format("'{0}' has no instructions.", subModel->Name));
        try {
            PathParser::PopulatePaths(*subModel);
        } catch (const NotSupportedException& error) {
            // The builder is shown a popup for a format failure, but not for this one.
            throw FormatException(error.Message(), std::current_exception());
        }
        // Sets both image modes, replacing those that ReadInstruction took from the recipe.
        if (subModel->HasBIGraph()) subModel->ModelImageMode = subModel->CYPImageMode = ImageMode::Dynamic;
    }
}

RevisionedSkuDraft::RevisionedSkuDraft(Ref<QudaAssetProvider> provider, std::string id, std::string subModelVxId,
                                       std::string revision, std::string locale)
    : SkuDraft(std::move(provider), std::move(id), std::move(locale), {}),
      _subModelVxId(std::move(subModelVxId)),
      _revision(std::move(revision)) {}

// Only the request differs from the base class. The filter is empty and plays no part here, and
// the inherited ReadRecipe handles the result, including a null asset.
void RevisionedSkuDraft::PopulateBaseEntities() {
    _baseEntities = EntityList{Provider().SpecificBIRecipeAsset(SkuId, _subModelVxId, _revision)};
}

} // namespace QudaPlatform
