/*
 * Checks that setting the product options is announced every time, and that the list of text keys
 * is complete and has English and German texts. The term tests take their keys from
 * TermsCollection::GetAllTerms, so a key added there is checked in both languages without a new
 * test; only the expected count has to be changed.
 */
#include "co-building/loading/SkuOptionsService.h"
#include "co-building/vocabulary/TermsCollection.h"
#include "engine/storage/StringTables.h"
#include "services/localization/LocalizationService.h"

#include <regex>

#include <gmock/gmock.h>

namespace QudaPlatform::CoBuilding {
namespace {

using testing::Each;
using testing::HasSubstr;
using testing::Not;

TEST(SkuOptionsService, EverySetIsHeardWithThePreviousAndTheNewValueEvenWhenNothingChanged) {
    const auto service = Make<SkuOptionsService>("900101", "", "");
    EXPECT_EQ(service->GetSkuData(), SkuData("900101", "", ""));

    std::vector<std::pair<SkuData, SkuData>> heard;
    // The pairs hold copies, so what was heard first stays as it was when the options are set
    // again.
    service->OnSkuDataChanged +=
        [&](const SkuData& previous, const SkuData& next) { heard.emplace_back(previous, next); };
    service->SetSkuData("900101", "900101-2", "B");
    // The same values once more: this set is heard too, with the previous value equal to the next.
    service->SetSkuData("900101", "900101-2", "B");

    const SkuData chosen("900101", "900101-2", "B");
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], std::pair(SkuData("900101", "", ""), chosen));
    EXPECT_EQ(heard[1], std::pair(chosen, chosen));
    EXPECT_EQ(chosen.Revision, "B");
    EXPECT_EQ(chosen.SubModelVxId, "900101-2");
}

TEST(TermsCollection, ListsEveryKeyInOrderWithTheSharedOneTwice) {
    const std::vector<std::string> terms = TermsCollection::GetAllTerms();
    // Counts entries, not different keys: the shared key below takes two of the 98.
    ASSERT_EQ(terms.size(), 98u);
    EXPECT_EQ(terms.front(), "Handover/Next");
    EXPECT_EQ(terms.back(), "ElementsList/SupportButtonBrickView");
    EXPECT_EQ(std::ranges::count(terms, "Sembra/BuildAction"), 2);
    EXPECT_STREQ(TermsCollection::PopupDeviceDoesNotSupportSkuHeader, "Onboarding/MaxBuildersTitle");
    EXPECT_STREQ(TermsCollection::ObboardingReadyToParty, "Onboarding/ReadyToParty");
}

TEST(TermsCollection, EveryKeyHasAnEnglishText) {
    const auto localization = Make<VexelLocalizationService>();
    localization->AddSource("Varnel");
    localization->SetCurrentLocale("en-us");
    std::vector<std::string> texts;
    // A key without a text does not fail here; it gives a text with the words sought below, and
    // collecting all texts first lets the matcher judge them together.
    for (const std::string& key : TermsCollection::GetAllTerms()) texts.push_back(localization->GetString(key, true));
    EXPECT_THAT(texts, Each(Not(HasSubstr("No translation found for"))));
    // The quit popup's primary button is the one that leaves.
    EXPECT_EQ(localization->GetString(TermsCollection::PopupQuitSembraPopupPrimaryButton, true), "Leave");
}

TEST(TermsCollection, EveryKeyHasAGermanTextThatKeepsTheEnglishPlaceholders) {
    StringTables& tables = StringTables::Shipped();
    // An opening brace, anything but a closing one, then the closing one: it finds "{0}" as well
    // as "{name}".
    const std::regex placeholder(R"(\{[^}]*\})");
    for (const std::string& key : TermsCollection::GetAllTerms()) {
        SCOPED_TRACE(key);
        const std::optional<std::string> english = tables.Find("Varnel", "en", key);
        const std::optional<std::string> german = tables.Find("Varnel", "de", key);
        ASSERT_TRUE(german && !german->empty());
        // Each English placeholder has to occur somewhere in the German text. The order is free,
        // as the grammar may need it: "{0} of {1}" is satisfied by a text that names {1} first.
        for (auto found = std::sregex_iterator(english->begin(), english->end(), placeholder);
             found != std::sregex_iterator(); ++found)
            EXPECT_THAT(*german, HasSubstr(found->str()));
    }
    // The tables were asked for "de" directly; this goes through the service with the full locale
    // "de-de", which has to lead to the same German texts.
    const auto localization = Make<VexelLocalizationService>();
    localization->AddSource("Varnel");
    localization->SetCurrentLocale("de-de");
    EXPECT_EQ(localization->GetString("ModelMenu/VideoTitle", true), "So habt ihr es gebaut");
}

} // namespace
} // namespace QudaPlatform::CoBuilding
