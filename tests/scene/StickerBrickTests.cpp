/*
 * Builds bricks that carry a sticker from a small sticker sheet served by the fixture, and checks
 * what happens when the sheet lacks one piece. Each row describes a brick, loads a draft for it
 * and hands both to the factory. The brick must come out every time, short of just the missing
 * piece, with one warning that names it.
 */
#include <gmock/gmock.h>

#include "content/drafts/BrickDraft.h"
#include "content/entities/RequestOperatorAsync.h"
#include "content/materials/MaterialExtensions.h"
#include "engine/graphics/renderers/Renderer.h"
#include "support/content/BundleService.h"
#include "support/content/VerboseLog.h"
#include "support/scene/BrickShop.h"

namespace {

using namespace QudaPlatform;
using namespace Testing;

constexpr int DIE_CUT = 900;

/// A sheet holding the die cut 900, the shape of one stuck sticker and its picture.
struct StickerBricks : testing::Test, BundleService {
    // Holds one entry for each of the three lookups, so a row makes one of them fail by asking for
    // a name that is not here.
    StickerBricks() {
        ServeBundle("/stickersheets/7",
                    {{PartModel(std::to_string(DIE_CUT)), PartModel("stuck")}, {PartPicture("7_3_face")}});
    }

    // The design number selects the die cut, the persistent id the stuck shape and the decoration
    // name the picture.
    MekLib::Brick* Describe(int design, const std::string& brickId, const std::string& picture) {
        MekLib::Brick* brick = _shop.Describe(Plastic::WHITE, {1, 0, 0}, design);
        brick->PersistentId = _shop.Model().NewText(brickId);
        brick->Parts[0]->PartType = MekLib::Part::Type::Sticker;
        brick->Parts[0]->SetSticker({.Decoration = {.Name = picture}});
        return brick;
    }

    // Waits for loading to end, so the caller can check the draft at once.
    Ref<StickerDraft> Cut(MekLib::Brick* brick) {
        const auto draft = Make<StickerDraft>(Provider, BundleDescription{"7", "A"}, brick, nullptr);
        Await(RequestOperatorAsync::LoadEntity(draft));
        return draft;
    }

    VerboseLog Log;
    BrickShop _shop;
};

TEST_F(StickerBricks, APieceMissingFromTheSheetIsLeftOutOfTheBrickAlone) {
    // A null Message means that no warning may be logged.
    struct Case {
        const char* Missing;
        int Design;
        const char* BrickId;
        const char* Picture;
        const char* Message;
    };
    for (const Case& row : {
             Case{"nothing", DIE_CUT, "stuck", "7_3_face", nullptr},
             Case{"die cut", 901, "stuck", "7_3_face", "Diecut '901' of sticker ID '3' missing in sticker sheet '7'"},
             Case{"shape", DIE_CUT, "loose", "7_3_face",
                  "Deformed sticker 'loose' of sticker ID '3' missing in sticker sheet '7'"},
             Case{"picture", DIE_CUT, "stuck", "7_3_back",
                  "Sticker Deco '7_3_back' of sticker ID '3' missing in sticker sheet '7'"},
         }) {
        SCOPED_TRACE(row.Missing);
        // The rows share one log; without clearing it, a warning from an earlier row would break
        // the exact match below.
        Log.Entries.clear();
        MekLib::Brick* description = Describe(row.Design, row.BrickId, row.Picture);
        const Ref<StickerDraft> draft = Cut(description);
        // A missing piece must not keep the draft from completing.
        ASSERT_TRUE(draft->IsComplete());

        const SceneBrick* brick = SceneBrickFactory::CreateBrick(draft, description, nullptr, "Sticker");
        ASSERT_TRUE(brick);
        ASSERT_EQ(brick->Parts.size(), 1u);
        EXPECT_EQ(brick->GetTransform()->Position(), Vector3(1, 0, 0)) << "it stands where the sticker goes";
        const std::string missing = row.Missing;
        // Comparing two booleans checks both directions: the die cut is absent in its own row and
        // present in the others.
        EXPECT_EQ(!brick->DieCut, missing == "die cut");
        // The shape carries the shell and its print; without it there is nothing to draw.
        EXPECT_EQ(brick->Renderers.empty(), missing == "shape");
        if (!brick->Renderers.empty()) {
            const Material* shell = brick->Parts[0]
                                        ->CurrentGeometry->GetTransform()
                                        ->Find("Shell")
                                        ->GetComponent<Renderer>()
                                        ->SharedMaterial();
            ASSERT_TRUE(shell);
            // The shell keeps a material without the picture; only its main texture is null.
            EXPECT_EQ(!GetMainTexture(*shell), missing == "picture");
        }
        if (row.Message)
            EXPECT_THAT(Log.Warnings(), testing::ElementsAre(testing::HasSubstr(row.Message)));
        else
            EXPECT_THAT(Log.Warnings(), testing::IsEmpty());
    }
}

} // namespace
