/*
 * Loads brick, decoration, sticker and video bundles from a test server and checks what the assets
 * take out of them, when the bundle cache replaces a request, and how unusable data fails. The
 * fixture's Load waits until an asset has settled, so that a test can then compare its status, the
 * request counts and the log. Whether a cached bundle is used depends on the manifest, so tests
 * that count requests either fill it first or leave it empty on purpose.
 */
#include <gmock/gmock.h>

#include "cache/DataDiskCache.h"
#include "content/assets/AssetCache.h"
#include "content/assets/AssetSizeMonitor.h"
#include "content/assets/BrickGeometryAsset.h"
#include "content/assets/BundleManifest.h"
#include "content/assets/DecorationAsset.h"
#include "content/assets/StickerSheetAsset.h"
#include "content/assets/VideoAsset.h"
#include "content/drafts/BrickDraft.h"
#include "content/entities/RequestOperatorAsync.h"
#include "engine/bundles/BundleCache.h"
#include "engine/core/Limits.h"
#include "engine/core/ScopeExit.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/renderers/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/storage/Settings.h"
#include "engine/text/Strings.h"
#include "support/content/BundleService.h"
#include "support/content/ContentErrors.h"
#include "support/content/VerboseLog.h"
#include "support/engine/Frames.h"

namespace QudaPlatform {

namespace {

using namespace Testing;
using testing::ElementsAre;

struct BundleTest : testing::Test, BundleService {
    BundleTest() {
        ServeBundle("/bricks/301", {{PartModel("301")},
                                    {PartPicture("shell")},
                                    {{"301", "<primitive/>"}, {"partinfo.json", R"({"IsFoil": "True"})"}}});
        ServeBundle("/bricks/302", {{PartModel("302")}});
    }

    template <class T = BrickGeometryAsset>
    Ref<T> Load(const std::string& id, const std::string& revision = "A") {
        // Settled lets a failed load return like a successful one; the caller reads the outcome
        // from the asset's status.
        const Ref<T> asset = Provider->BundleAsset<T>({id, revision}, true);
        Await(RequestOperatorAsync::LoadEntity(asset).Settled());
        return asset;
    }

    // Adds one brick with revision A to the manifest, behind an entry that has an ID and nothing
    // else, which the reader has to pass over. Listing an ID again with another checksum makes its
    // cached bundle out of date, so the next load that may use the server fetches it anew.
    void ListInManifest(const std::string& id, const std::string& checksum) {
        const std::string text = R"({"Bricks": [{"Id": "9"}, {"Id": ")" + id +
                                 R"(", "Revision": "A", "Platform": {"Checksum": ")" + checksum + R"("}}]})";
        Provider->Manifest->LoadSessionAdditive(*Make<JsonAsset>(AssetArgs(), text, true));
    }

    VerboseLog Log;
};

TEST_F(BundleTest, ABrickBundleGivesItsModelMapsAndFacts) {
    const auto brick = Load("301");
    ASSERT_TRUE(brick->IsComplete());
    EXPECT_EQ(Server.Requests().at(0).Target, "/api/v1/bricks/301?Revision=A&Platform=android");
    EXPECT_EQ(Server.Requests().at(0).Headers.Find("Accept"), "application/octet-stream");
    // IsFoil comes from the string "True" in partinfo.json and the normal map from the picture
    // named shell. No picture was served for the alpha map, so it stays null, and the bundle
    // itself is let go once its content is taken out.
    EXPECT_TRUE(brick->IsFoil() && brick->ShellNormalMap && !brick->AlphaMap && !brick->Bundle);
    EXPECT_EQ(brick->MetaXml(), "<primitive/>");

    const auto heightOf = [&](const char* path) {
        return brick->FbxGeometry->GetTransform()->Find(path)->GetComponent<MeshFilter>()->SharedMesh->Vertices()[0].y;
    };
    EXPECT_FLOAT_EQ(heightOf("Shell"), 0);
    EXPECT_FLOAT_EQ(heightOf("DecorationSurfaces/Top"), 0.01f);
    EXPECT_EQ(AssetSizeMonitor::Sizes().TotalVertexCount, 6u);
    EXPECT_EQ(AssetSizeMonitor::Sizes().TotalTextureMemoryBytes, 256u);

    // A Handle does not keep the model alive, so it turns null when UnloadResources destroys the
    // model.
    const Handle<SceneObject> model = brick->FbxGeometry;
    brick->UnloadResources();
    EXPECT_TRUE(brick->IsInit() && !model);
}

TEST_F(BundleTest, ABundleLargerThanItsSettingFailsAndIsNotKept) {
    // The setting outlives the test; without this, later tests would run with the limits set
    // below.
    const ScopeExit restore([] { Settings::Set(Limits::LARGEST_BUNDLE_SETTING, 128); });
    Settings::Set(Limits::LARGEST_BUNDLE_SETTING, 1);
    Server.Serve("/api/v1/bricks/303", {std::string(Limits::MEBIBYTE + 1, 'b')});
    EXPECT_EQ(Load("303")->Status, EntityStatus::FailedData);
    EXPECT_EQ(Log.CountOf("could not be found on service"), 1);
    // An oversized answer is requested again until the retries are used up, yet the failure is
    // logged once.
    EXPECT_EQ(CountOf("/bricks/303"), Asset::RetryCount);

    // What the setting allows comes through as a bundle does, or fails as a damaged one.
    Settings::Set(Limits::LARGEST_BUNDLE_SETTING, "none");
    EXPECT_EQ(Limits::LargestBundle(), Limits::LARGEST_BUNDLE_DEFAULT);
    EXPECT_TRUE(Load("301")->IsComplete());
}

TEST_F(BundleTest, TheManifestDecidesWhatComesFromTheCache) {
    Load("301");
    Load("301");
    EXPECT_EQ(CountOf("/bricks/301"), 2) << "without a manifest every version is a new one";

    ListInManifest("301", "first");
    ListInManifest("302", "first");
    // The first round fetches both bricks, even 301, whose two loads above ran without a manifest;
    // the second round is served from the cache. The new checksum then renews 302 alone, so 301
    // ends at 2 + 1 = 3 requests and 302 at 1 + 1 = 2.
    for (const char* id : {"301", "302", "301", "302"}) EXPECT_TRUE(Load(id)->IsComplete());
    ListInManifest("302", "second");
    for (const char* id : {"301", "302"}) EXPECT_TRUE(Load(id)->IsComplete());
    EXPECT_EQ(CountOf("/bricks/301"), 3);
    EXPECT_EQ(CountOf("/bricks/302"), 2);

    Provider->Manifest->ClearManifestMap();
    ListInManifest("301", "first");
    // A brick that is absent from a filled manifest is reported but still taken from the cache:
    // the count of 302 stays at 2 down to the end of the test.
    EXPECT_TRUE(Load("302")->IsComplete());
    EXPECT_TRUE(Log.Has("Bundle with ID '302' does not exist in the manifest at all"));

    // The checksum changes once more, but under CacheOnly the copy stored for an older one is used
    // instead of a request.
    ListInManifest("302", "third");
    DataDiskCache::CachePreferences().DataAccessMethod = DataAccessMethod::CacheOnly;
    EXPECT_TRUE(Load("302")->IsComplete());
    EXPECT_EQ(CountOf("/bricks/302"), 2);
}

TEST_F(BundleTest, ABundleWithoutRevisionIsAlwaysFetchedAndAnEntryWithoutChecksumIsStillKept) {
    // An empty checksum and a null platform stand before a sound entry, so a reader that stopped
    // at either would lose 303.
    const std::string text =
        R"({"Bricks": [{"Id": "301", "Platform": {"Checksum": ""}}, {"Id": "302", "Platform": null},
        {"Id": "303", "Revision": "A", "Platform": {"Checksum": "kept"}}]})";
    Provider->Manifest->LoadSessionAdditive(*Make<JsonAsset>(AssetArgs(), text, true));
    EXPECT_EQ(Log.CountOf("Couldn't find checksum for brick '301' in manifest"), 1);

    for (int attempt = 0; attempt < 2; ++attempt) EXPECT_TRUE(Load("301", "")->IsComplete());
    EXPECT_EQ(CountOf("/bricks/301"), 2) << "a latest version is never taken from the cache";
    EXPECT_EQ(Server.Requests().at(0).Target, "/api/v1/bricks/301?Platform=android");
    EXPECT_FALSE(Log.Has("Bundle with ID")) << "the manifest is not asked";

    // The entries after a broken one were read too.
    const auto later = Make<BrickGeometryAsset>(AssetArgs{.ID = "303", .Revision = "A"});
    EXPECT_EQ(Provider->Manifest->GetCacheEntry(*later).Hash, BundleHash::Parse("kept"));
}

TEST_F(BundleTest, AnUnusableBundleFailsIsNotKeptAndTheNextLoadSucceeds) {
    // With an unchanging checksum in the manifest, a bad bundle left in the cache would be used by
    // the next load in place of the newly served file.
    ListInManifest("7", "sum");
    const auto fileOf = [](const BundleContents& contents) { return std::string(AsText(contents.Encode())); };
    const std::string sound = fileOf({{PartModel("7")}});
    // The files are damaged in different ways: half an archive, a bundle for brick 7 that holds
    // the model of 8, and one with the right model but a partinfo.json that ends after its opening
    // brace.
    const std::pair<std::string, std::string> cases[] = {
        {sound.substr(0, sound.size() / 2), "Can't unpack"},
        {fileOf({{PartModel("8")}}), "Brick with ID: '7' in revision: 'A' did not have any FBX content"},
        {fileOf({{PartModel("7")}, {}, {{"partinfo.json", "{"}}}), "is corrupted and could not be decompressed"},
    };
    for (const auto& [file, message] : cases) {
        Server.Serve("/api/v1/bricks/7", {file});
        EXPECT_EQ(Load("7")->Status, EntityStatus::FailedData);
        EXPECT_TRUE(Log.Has(message)) << message;
        EXPECT_EQ(BundleCache::CurrentForWriting()->SpaceOccupied(), 0u);
    }
    Server.Serve("/api/v1/bricks/7", {sound});
    EXPECT_TRUE(Load("7")->IsComplete());
}

TEST_F(BundleTest, AVideoComesOutOfItsBundleWhoseAddressIsItsId) {
    ServeBundle("/videos/castle", {{}, {}, {{std::string(VideoAsset::VIDEO_ASSET_NAME), "moving pictures"}}});
    ServeBundle("/videos/empty", {{}, {}, {{"other.mp4", "still"}}});
    const auto video = Load<VideoAsset>(Server.Url("/api/v1/videos/castle"), "");
    ASSERT_TRUE(video->IsComplete());
    EXPECT_EQ(AsText(video->Clip), "moving pictures");
    EXPECT_TRUE(Files::Exists(Folders::Persistent() / "tempvideoasset"));
    EXPECT_FALSE(video->Bundle);

    EXPECT_EQ(Load<VideoAsset>(Server.Url("/api/v1/videos/empty"), "")->Status, EntityStatus::FailedData);
    EXPECT_TRUE(Log.Has("is corrupted and could not be decompressed"));
}

// Both name the bundle's folder of the cache; a zero byte would end that name early.
TEST_F(BundleTest, AnIdOrRevisionThatCannotNameAFileIsNeverRequested) {
    EXPECT_TRUE(Load("../301")->IsFailedData());
    EXPECT_TRUE(Load<StickerSheetAsset>("301", "..\\A")->IsFailedData());
    // The length is given because a string built from the literal alone would end before the zero
    // byte and be a valid revision.
    EXPECT_TRUE(Load("301", std::string("A\0", 2))->IsFailedData());
    EXPECT_TRUE(Server.Requests().empty());
}

TEST_F(BundleTest, TheAssetCacheSharesAssetsAndIsEmptyBeforeItUnloadsThem) {
    // The result has one asset per description in the same order, equal descriptions sharing one,
    // so three descriptions lead to two requests.
    const auto assets =
        AssetCache::GetAddBundleAssets<BrickGeometryAsset>(*Provider, {{"301", "A"}, {"301", "A"}, {"301", "B"}});
    EXPECT_EQ(assets[0], assets[1]);
    Await(RequestOperatorAsync::LoadEntities({assets.begin(), assets.end()}));
    EXPECT_EQ(CountOf("/bricks/301"), 2);

    // Clearing empties the cache at once but unloads over time: when the call returns, the first
    // asset is unloaded and the last is still complete.
    const Task<> clearing = AssetCache::ClearCache(true);
    EXPECT_FALSE(AssetCache::GetBundleAsset<BrickGeometryAsset>("301_B"));
    EXPECT_TRUE(assets[0]->IsInit() && assets[2]->IsComplete());
    // An asset added while the clearing runs is not among those being unloaded and must still be
    // found afterwards.
    const auto newcomer = AssetCache::GetAddBundleAssets<BrickGeometryAsset>(*Provider, {{"302", "A"}});
    Await(clearing);
    EXPECT_TRUE(assets[2]->IsInit());
    EXPECT_EQ(AssetCache::GetBundleAsset<BrickGeometryAsset>("302_A"), newcomer[0]);
}

TEST_F(BundleTest, ABrickDraftHoldsVariantDesignAndDecorationOnceEach) {
    ServeBundle("/decorations/50", {{}, {PartPicture("11"), PartPicture("12")}});
    MekLib::Part bent;
    bent.Design = {301, "A"};
    // Copied before the variant is set, so plain has the design alone, while bent has both.
    MekLib::Part plain = bent;
    bent.Variant = {302, "A"};
    MekLib::Arena arena;
    MekLib::Brick brick;
    brick.Parts = arena.NewList({&bent, &plain});
    brick.DecorationBrief = {50, "A"};

    const auto draft = Make<BrickDraft>(Provider, &brick, nullptr);
    Await(RequestOperatorAsync::LoadEntity(draft));
    const auto idOf = [](const Ref<Entity>& entity) { return entity.As<Asset>()->Args.ID; };
    // Both parts name design 301, but it is listed once, after the variant and before the
    // decoration.
    EXPECT_THAT(Map(draft->GetDataEntities(), idOf), ElementsAre("302", "301", "50"));
    const auto* decorations = dynamic_cast<CompoundDecorationAsset*>(draft->GetBundleAssetWithID("50"));
    EXPECT_EQ(decorations->GetAtomicDecoration("12")->Name, "12");
}

TEST_F(BundleTest, AStickerIsCutFromItsSheetWhichKeepsThePieces) {
    // The table has a namespace, an unrelated element, two rows for the same sticker and spaces
    // around a number. The later row wins, so sticker 3 of sheet 7 is turned by -45, not by 90.
    const std::string rotations =
        R"(<r:rotations xmlns:r="r"><note/><a sheet="7" sticker="3">90</a><a sheet="7" sticker="3"> -45 </a></r:rotations>)";
    ServeBundle("/stickersheets/7",
                {{PartModel("900"), PartModel("uuid")}, {PartPicture("7_3_x")}, {{"rotations.xml", rotations}}});
    MekLib::Part part;
    part.PartType = MekLib::Part::Type::Sticker;
    part.Design.Id = 900;
    // The decoration's name carries the sticker number between its underscores: 7_3_x is sticker
    // 3.
    part.SetSticker({.Decoration = {.Name = "7_3_x"}, .BuildingInstructionId = "other"});
    MekLib::Arena arena;
    MekLib::Brick brick;
    brick.Parts = arena.NewList({&part});
    brick.PersistentId = "uuid";
    const auto draft = Make<StickerDraft>(Provider, BundleDescription{"7", "A"}, &brick, nullptr);

    Await(RequestOperatorAsync::LoadEntity(draft));
    float angle = 0;
    EXPECT_TRUE(draft->GetLocalRotation("7", draft->StickerNumber, angle));
    EXPECT_EQ(angle, -45);
    // Unloading the draft's pieces must not take the geometry and the picture away from the shared
    // sheet.
    for (const Ref<Entity>& piece : draft->GetDataEntities()) piece->UnloadResources();
    const auto* sheet = AssetCache::GetBundleAsset<StickerSheetAsset>("7_A");
    EXPECT_TRUE(sheet->GetStickerGeometry("uuid") && sheet->GetStickerDeco("7_3_x"));

    const auto checker = Make<ContentErrors>();
    StickerDraft::ContentChecker = checker;
    const std::string missing = "Deformed sticker 'unknown' of sticker ID '3' missing in sticker sheet '7'";
    // The draft reads the brick through a pointer, so the changed ID is seen by the next load,
    // which MarkUnloaded makes possible.
    brick.PersistentId = "unknown";
    draft->MarkUnloaded();
    Await(RequestOperatorAsync::LoadEntity(draft));
    EXPECT_TRUE(draft->IsComplete()) << "a missing piece leaves the rest of the sticker usable";
    const auto* deformed = draft->GetDataEntities().at(1).As<BrickGeometryAsset>();
    EXPECT_TRUE(deformed->MarkedInvalid && deformed->IsFailedData() && !deformed->FbxGeometry);
    EXPECT_TRUE(draft->GetDataEntities().at(0)->IsComplete() && draft->GetDataEntities().at(2)->IsComplete());
    EXPECT_TRUE(Log.Has(missing));
    EXPECT_THAT(checker->MessagesOf(ContentErrorType::Inconsistency), ElementsAre(missing));
}

TEST(StickerRotations, RefuseWhatIsNoTable) {
    // A foreign root, a row without its sticker and an angle that is not a number each throw,
    // whereas a foreign element beside the rows, like note in the test above, is passed over.
    for (const char* xml : {"<other/>", R"(<rotations><a sheet="1">9</a></rotations>)",
                            R"(<rotations><a sheet="1" sticker="1">x</a></rotations>)"})
        EXPECT_THROW(ReadStickerRotations(xml), FormatException) << xml;
}

} // namespace

} // namespace QudaPlatform
