/*
 * Tests the sample products as a client meets them: a local service is started, each product's
 * recipe is fetched, and whatever the recipe points to is downloaded, decoded and checked. One
 * class holds a downloaded sub-model with its instructions, enrichment and manifest, and fetches
 * asset bundles as the bricks call for them. A parameterised test runs the validators, the bundle
 * checks and the story check over each sub-model of the listed products. The remaining tests look
 * at particular products for their shapes, and at the settings for matching design ids.
 */
#include <set>

#include "engine/bundles/BundleContents.h"
#include "engine/net/Http.h"
#include "engine/storage/Settings.h"
#include "engine/text/Strings.h"
#include "instructions/BuildingExperienceFactory.h"
#include "instructions/model/BuildingExperience.h"
#include "samples/model/Builder.h"
#include "support/samples/SampleService.h"
#include "timeline-data/core/CoreBiStep.h"
#include "timeline-data/core/CoreDeepTimelineBuilder.h"
#include "timeline-data/core/CoreSubBuildInfo.h"
#include "timeline-data/core/CoreTimelineDataBuilder.h"
#include "timeline-data/flow/BiFlowHelper.h"
#include "timeline-data/side-data/EnrichmentDataModel.h"
#include "timeline-data/side-data/MiscData.h"
#include "timeline-data/validation/SubModelValidation.h"
#include "timeline-data/validation/ZemoraValidator.h"

using namespace Engine;
using namespace QudaPlatform;
using namespace Testing;
using testing::IsEmpty;

namespace {

using Experience = std::shared_ptr<MekLib::BuildingExperience>;

// A status other than 200 is recorded as a failure, but the body is still returned, so the
// caller's parsing goes on with whatever came.
std::string Fetch(const std::string& url) {
    // A sample is made as it is asked for: the castle, under the sanitizers on a busy machine, can take longer to come
    // than the client lets a slow answer take.
    const HttpResponse response = SendBlocking({.Url = url, .SlowAnswerTimeout = Seconds(0)});
    EXPECT_EQ(response.StatusCode, 200) << url;
    return std::string(AsText(response.Body));
}

Experience Read(const std::string& number) {
    return MekLib::BuildingExperienceFactory::Create(SampleInstructions(number));
}

// Without a graph, the paths are the sub-builds of the root's first step, which therefore has to
// exist. With a graph, the root itself is the single path, and an instruction whose root has no
// more than one step is left out altogether.
InstructionPaths PathsOf(const Experience& experience) {
    InstructionPaths paths;
    for (MekLib::BuildingInstruction* instruction : experience->BuildingInstructions) {
        MekLib::SubBuild* root = instruction->RootSubBuild;
        if (!experience->Graph) paths[instruction] = root->Steps.at(0)->SubBuilds;
        if (experience->Graph && root->Steps.size() > 1) paths[instruction] = {root};
    }
    return paths;
}

/// One sub-model as a client gets it from the service.
class Download {
public:
    // The instructions are fetched and read first, as the members are initialised in the order of
    // their declaration. The id is put in upper case once here, and the later requests all use
    // that form.
    Download(const SampleService& service, const std::string& product, const JsonValue& entry)
        : Instructions(MekLib::BuildingExperienceFactory::Create(Fetch(entry["Url"].AsString()))),
          _api(service.Url("/api/v1")),
          _product(product),
          _id(Strings::ToUpper(entry["Id"].AsString())),
          _revision(entry["Revision"].AsString()) {
        const std::string query =
            fmt::format("?ProductNumber={}&BuildingInstructionId={}&Revision={}", product, _id, _revision);
        // An address given in the recipe wins; without one, the service's usual enrichment address
        // is asked with the same query.
        Enrichment = EnrichmentDataModel::FromJson(Fetch(
            entry["EnrichmentUrl"].TryAs<std::string>().value_or(_api + "/buildinginstructions/enrichment" + query)));
        // This request takes the same values, but the id goes by another parameter name, so that
        // name is swapped in the query.
        Misc = MiscDataSubmodel::FromJson(
            Fetch(_api + "/Misc" + Strings::Replace(query, "BuildingInstructionId", "ModelId")), [] { return ""; });
        _manifest = JsonValue::Parse(Fetch(_api + "/assetbundles/specificmanifest" + query));
    }

    // Numbered bags must hold something, while the loose bricks may be none. Bundles are fetched
    // on the way, which is why this cannot be const.
    void ExpectEveryPartIsServed() {
        for (const MekLib::Bag& bag : Instructions->Bags.Numbered) {
            EXPECT_THAT(bag.Bricks, testing::Not(IsEmpty()));
            for (const MekLib::Brick* brick : bag.Bricks) ExpectServed(*brick);
        }
        for (const MekLib::Brick* brick : Instructions->Bags.Loose.Bricks) ExpectServed(*brick);
    }

    Experience Instructions;
    std::shared_ptr<EnrichmentDataModel> Enrichment;
    std::shared_ptr<MiscDataSubmodel> Misc;

private:
    // Fetches a bundle once and keeps it under its address. The references it returns stay good
    // while further bundles are added, because a map does not move its elements; the decoration
    // check relies on this, as it still uses a brick's model after fetching another bundle.
    const BundleContents& Bundle(const std::string& list, const std::string& id, const std::string& revision) {
        // The list's name is in lower case in the address, but is looked up in the manifest as it
        // was given.
        const std::string url =
            fmt::format("{}/{}/{}?Revision={}&Platform=android", _api, Strings::ToLower(list), id, revision);
        if (const BundleContents* known = Find(_bundles, url)) return *known;
        const auto isListed = [&](const JsonValue& entry) {
            return entry["Id"] == id && entry["Revision"] == revision;
        };
        // Checked on the first fetch only. A bundle that the manifest does not list is a failure,
        // yet it is still fetched, so that its contents are checked too.
        EXPECT_TRUE(std::ranges::any_of(_manifest[list].Items(), isListed)) << url;
        return _bundles[url] = BundleContents::Decode(AsBytes(Fetch(url)));
    }

    // Returns null when nothing has the name, so the result can go straight into an expectation.
    // The pointer is good for as long as the vector is left unchanged.
    template <class T>
    static const T* Named(const std::vector<T>& things, const std::string& name) {
        const auto found = std::ranges::find(things, name, &T::Name);
        return found == things.end() ? nullptr : &*found;
    }

    void ExpectServed(const MekLib::Brick& brick) {
        for (const MekLib::Part* part : brick.Parts) {
            // A sticker comes from a sheet and not from a brick bundle, so the check is handed
            // over here and the walk through the brick's parts ends.
            if (part->PartType == MekLib::Part::Type::Sticker) return ExpectStickerIsServed(brick, *part);
            const std::string id = std::to_string(part->Shape().Id);
            // The bundle is named after the shape, and so is the object in it.
            const BundleNode& model = Require(Named(Bundle("Bricks", id, *part->Shape().Revision).Objects, id));
            EXPECT_FALSE(Require(Named(model.Children, "Shell")).Mesh->Uvs.empty()) << id;
            for (const auto& decoration : part->Decorations) {
                const auto& brief = brick.DecorationBrief;
                // The texture is looked up in the bundle of the brick's decoration brief, not in
                // that of its shape.
                EXPECT_TRUE(
                    Named(Bundle("Decorations", std::to_string(brief.Id), *brief.Revision).Textures, decoration.Name));
                // Paint has no surface of its own among the model's children, so its texture is
                // all there is to check.
                if (decoration.SurfaceName == "Paint") continue;
                EXPECT_TRUE(
                    Named(Require(Named(model.Children, "DecorationSurfaces")).Children, decoration.SurfaceName));
            }
        }
    }

    void ExpectStickerIsServed(const MekLib::Brick& brick, const MekLib::Part& part) {
        // The sheet's bundle name joins product, sub-model and sheet, and its revision joins two:
        // product 1, sub-model AB and sheet 3 with revisions 2 and 5 give "1_AB_3" and "2_5".
        const auto& sheetId = part.Sticker().StickerSheet;
        const BundleContents& sheet = Bundle("StickerSheets", fmt::format("{}_{}_{}", _product, _id, sheetId.Id),
                                             _revision + "_" + *sheetId.Revision);
        // The sheet must hold two objects for the sticker, one named by its design and one by the
        // brick's persistent id, which therefore has to be set.
        EXPECT_TRUE(Named(sheet.Objects, std::to_string(part.Design.Id)));
        EXPECT_TRUE(Named(sheet.Objects, *brick.PersistentId));
        EXPECT_TRUE(Named(sheet.Textures, part.Sticker().Decoration.Name));
        EXPECT_TRUE(part.Sticker().PartStuckTo);
    }

    std::string _api;
    std::string _product;
    std::string _id;
    std::string _revision;
    JsonValue _manifest;
    // Decoded bundles by address, so parts that share a shape or a sheet cost one download.
    std::map<std::string, BundleContents> _bundles;
};

/// A story decides what is played, so one that missed a step would leave a model that cannot be finished.
void ExpectStoriesKeepEveryStep(const Download& download) {
    for (const auto& [instruction, paths] : PathsOf(download.Instructions)) {
        const CoreTimelineDataBuilder data({.SubBuilds = paths, .BuildingExperience = download.Instructions});
        for (CoreSubBuildInfo* path : data.CoreTimelineData->RootSubBuilds) {
            // The plain timeline is built without enrichment and serves as the measure; the other
            // one is told with the stories.
            const CoreDeepTimelineBuilder plain(nullptr, path, data.CoreTimelineData.get(), nullptr, true);
            const CoreDeepTimelineBuilder told(nullptr, path, data.CoreTimelineData.get(), download.Enrichment.get(),
                                               false);
            // Stories may add entries that are not building steps, so only the steps are counted
            // in the told timeline. The two counts must agree; the order is not compared.
            const auto isStep = [](CoreTimelineStep* step) { return dynamic_cast<CoreBiStep*>(step) != nullptr; };
            EXPECT_EQ(Filter(told.Timeline->Timeline, isStep).size(), plain.Timeline->Timeline.size());
        }
    }
}

// The parameter is a product number. The fixture holds nothing, so each product gets a service of
// its own within the test.
class SoundProduct : public testing::TestWithParam<std::string> {};

} // namespace

TEST_P(SoundProduct, IsServedWholeAndPassesTheValidators) {
    const std::string number = GetParam();
    SampleService service;
    const JsonValue recipe =
        JsonValue::Parse(Fetch(service.Url("/api/v1/buildinginstructions?ProductNumber=" + number)));
    // A plain search of the file's text for the number; it decides whether the card stack's rules
    // are applied below.
    const bool opensInCardStack = Strings::Contains(Fetch(service.Url("/files/Text/hoym_compatibility.json")), number);
    const std::vector<JsonValue>& entries = recipe["BuildingInstructions"].Items();
    ASSERT_THAT(entries, testing::Not(IsEmpty()));

    for (const JsonValue& entry : entries) {
        Download download(service, number, entry);
        const Experience& experience = download.Instructions;
        // A wrong placement and its second look move bricks without arrows, or no picture would show it.
        const bool isCarousel = number == Sku::FUNFAIR && &entry == &entries[0];
        // Builds a list of 2, 1 or 0 copies of the same message. The first sub-model is told by
        // its address, which works because the loop variable is a reference into the list.
        const std::vector<std::string> warnings(number == Sku::WORKSHOP ? 2
                                                : isCarousel            ? 1
                                                                        : 0,
                                                "Explosions without arrows found in a step.");
        // The whole list is compared, so a missing warning fails just as an extra one does.
        EXPECT_EQ(Map(ZemoraValidator::Validate(experience.get()), [](const auto& message) { return message->Text; }),
                  warnings);
        EXPECT_THAT(SubModelValidation::IsValidForHoYM(number, experience).Messages, IsEmpty());
        if (opensInCardStack) {
            // True for an instruction without a graph in a product that has several.
            const bool isOneOfSeveralPlain = entries.size() > 1 && !experience->Graph;
            EXPECT_THAT(SubModelValidation::IsValidForCYP(number, experience, PathsOf(experience), ImageMode::Dynamic,
                                                          isOneOfSeveralPlain)
                            .Messages,
                        IsEmpty());
        }
        if (experience->Graph)
            EXPECT_THAT(BiFlowHelper(experience).AdditionalValidityList(),
                        testing::ElementsAre(AdditionalValidity::valid));
        download.ExpectEveryPartIsServed();
        ExpectStoriesKeepEveryStep(download);
    }
}

// The number itself becomes the test's name, so each must be unique and made of letters, digits
// and underscores. Products that are meant to be rejected, such as the odd flow and the one that
// is too new, are left out here and have their checks below.
INSTANTIATE_TEST_SUITE_P(Samples, SoundProduct,
                         testing::Values(Sku::CAR, Sku::LIGHTHOUSE, Sku::WORKSHOP, Sku::ANIMALS, Sku::ANIMALS_IN_HUB,
                                         Sku::CASTLE, Sku::NEEDS_TOO_MUCH_MEMORY, Sku::OLD_FILE, Sku::LINEAR_FLOW,
                                         Sku::PARALLEL_FLOW, Sku::UPFRONT_CHOICE, Sku::MODULE_CHOICE, Sku::MIXED,
                                         Sku::ODDITIES, Sku::SINGLE_PATH_HUB, Sku::MODULAR, Sku::FUNFAIR),
                         [](const auto& info) { return info.param; });

TEST(SampleProducts, HaveTheShapesThatTheirNamesPromise) {
    EXPECT_TRUE(BiFlowHelper(Read(Sku::WORKSHOP)).ArchetypeAs<MixedProgressionWithSingleChoiceGroupArchetype>());
    EXPECT_TRUE(BiFlowHelper(Read(Sku::LINEAR_FLOW)).ArchetypeAs<LinearProgressionArchetype>());
    EXPECT_TRUE(BiFlowHelper(Read(Sku::PARALLEL_FLOW)).ArchetypeAs<NonLinearProgressionArchetype>());
    EXPECT_TRUE(BiFlowHelper(Read(Sku::UPFRONT_CHOICE)).ArchetypeAs<UpfrontChoiceArchetype>());
    EXPECT_FALSE(BiFlowHelper(Read(Sku::ODD_FLOW)).IsBaseGraphValid());
    // Reading must fail with the version error itself and not with some later parsing error.
    EXPECT_THROW(Read(Sku::TOO_NEW), MekLib::VersionException);

    const Samples::Product castle = Samples::CastleProduct();
    EXPECT_EQ(castle.SubModels.at(0).Plan->Bricks.size(), 5000u);
    // Allows for 1,240 to 1,360 steps, while the number of bricks has to be exact.
    EXPECT_NEAR(Count(castle.SubModels.at(0).Plan->Path("Castle").Steps), 1300, 60);
}

TEST(SampleProducts, TheFunfairHasEveryShapeThatBuildingTogetherMeets) {
    const Samples::Product funfair = Samples::FunfairProduct();
    ASSERT_EQ(funfair.SubModels.size(), 3u);
    // Gathered in one walk through the carousel. Bricks and steps are kept by name, so assemblies
    // that share a name leave only the last one's counts.
    struct Found {
        std::map<std::string, int> Bricks;
        std::map<std::string, int> Steps;
        std::vector<std::string> Nested;
        std::vector<std::string> Copied;
        std::vector<std::set<int>> BagsOfSteps;
    } found;
    const Samples::Model& carousel = *funfair.SubModels[0].Plan;
    // A std::function, so that the lambda can call itself. The flag tells whether the assembly is
    // mounted in another: bags are noted for the main path only, and a mounted assembly counts as
    // nested only when its parent is mounted too.
    std::function<void(const Samples::Assembly&, bool)> walk = [&](const Samples::Assembly& assembly, bool isMounted) {
        for (const Samples::BuildStep& step : assembly.Steps) {
            std::set<int> bags;
            for (const int brick : step.Bricks) bags.insert(carousel.Bricks[brick].Bag);
            if (!isMounted) found.BagsOfSteps.push_back(bags);
            for (const Samples::Assembly& mounted : step.Mounted) {
                found.Bricks[mounted.Name] = Count(mounted.Bricks());
                found.Steps[mounted.Name] = Count(mounted.Steps);
                if (isMounted) found.Nested.push_back(mounted.Name);
                if (!mounted.Copies.empty()) found.Copied.push_back(mounted.Name);
                walk(mounted, true);
            }
        }
    };
    walk(carousel.Path("Carousel"), false);
    // A name that was never met reads as 0, so a missing assembly fails the expectation instead of
    // stopping the test.
    EXPECT_EQ(found.Bricks["Lantern"], 3);
    EXPECT_EQ(found.Bricks["Horse"], 5);
    EXPECT_GE(found.Bricks["Canopy"], 10);
    EXPECT_GT(found.Steps["Boardwalk"], 20);
    // The lists are compared whole, so exactly one nested and one copied assembly may turn up.
    EXPECT_EQ(found.Nested, std::vector<std::string>{"Finial"});
    EXPECT_EQ(found.Copied, std::vector<std::string>{"Horse"});
    // Stops here if there are too few steps, because the fourth is indexed below.
    ASSERT_GE(found.BagsOfSteps.size(), 4u);
    // The first and the fourth step each take bricks from two bags, so a change of bags falls
    // within a step.
    EXPECT_EQ(found.BagsOfSteps[0], (std::set<int>{1, 2}));
    EXPECT_EQ(found.BagsOfSteps[3], (std::set<int>{3, 4}));

    SampleService service;
    const JsonValue recipe =
        JsonValue::Parse(Fetch(service.Url("/api/v1/buildinginstructions?ProductNumber=" + Sku::FUNFAIR)));
    const std::vector<JsonValue>& entries = recipe["BuildingInstructions"].Items();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_THAT(entries[0]["ImageUrl"].AsString(), testing::Not(IsEmpty()));
    // The address must be there as an empty text, since it is read as a string.
    EXPECT_EQ(entries[1]["ImageUrl"].AsString(), "") << "the ticket booth has no cover";
    EXPECT_THAT(entries[0]["EnrichmentUrl"].AsString(), testing::Not(IsEmpty()));
    const JsonValue product = JsonValue::Parse(Fetch(service.Url("/Products/" + Sku::FUNFAIR)));
    EXPECT_THAT(product["BoxImageUrl"].AsString(), testing::Not(IsEmpty()));
}

TEST(SampleProducts, UseTheDesignIdsOfTheSettings) {
    // Wraps the id as a JSON value, so that it can be compared directly with the entries in the
    // settings.
    const auto idOf = [](const Samples::Element& element) { return JsonValue(element.Type->Id); };
    const JsonValue designs = Settings::Get("designs");
    EXPECT_EQ(designs["figure"]["hipBrick"], idOf(Samples::FigureLegs()));
    EXPECT_EQ(designs["figure"]["torsoBrick"], idOf(Samples::FigureTorso()));
    EXPECT_EQ(designs["figure"]["head"], idOf(Samples::FigureHead()));
    // Balls and click elements are lists in the settings, so the sample part has to be among them;
    // the figure's parts above are single ids and must be equal.
    EXPECT_TRUE(Contains(designs["balls"].Items(), idOf(Samples::Ball())));
    EXPECT_TRUE(Contains(designs["maleClickElements"].Items(), idOf(Samples::ClickPin())));
    EXPECT_TRUE(Contains(designs["femaleClickElements"].Items(), idOf(Samples::HoleBrick())));
}
