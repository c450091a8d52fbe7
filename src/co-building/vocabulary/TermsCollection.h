/*
 * Holds one table of name and key pairs and turns it into code by passing it the name of another
 * macro, which the table applies to each row. This header expands it into one string constant per
 * row, and the source file expands it again into the list that GetAllTerms returns. Both therefore
 * follow from the same rows and can't drift apart. The table itself stays defined after this
 * header, outside any namespace, while the small macro handed to it is removed straight after use.
 * Screens can name a term as a constant, and a misspelt name then fails to compile instead of
 * showing up as a missing text.
 */
#pragma once

#include <string>
#include <vector>

/// The localisation keys of the co-building screens and popups, by the name that the code uses. Some keys serve
/// under two names, and some names differ from their keys: use the name.
#define QUDA_VARNEL_TERMS(TERM)                                                                                        \
    TERM(HandoverNext, "Handover/Next")                                                                                \
    TERM(HandoverDone, "Handover/Done")                                                                                \
    TERM(OnboardingHostOrJoinTitle, "Onboarding/HostOrJoinTitleV2")                                                    \
    TERM(OnboardingContinueDetails, "Onboarding/ContinueDetailsV2")                                                    \
    TERM(OnboardingLobbyHostSubTitleWait, "Onboarding/LobbyHostSubTitleWait")                                          \
    TERM(OnboardingLobbyHostSubTitle, "Onboarding/LobbyHostSubTitle")                                                  \
    TERM(OnboardingLobbyClientSubTitle, "Onboarding/LobbyClientSubTitle")                                              \
    TERM(SembraUserIndicator, "Sembra/UserIndicator")                                                                  \
    TERM(SembraBuildAction, "Sembra/BuildAction")                                                                      \
    TERM(SembraWaitAction, "Sembra/WaitAction")                                                                        \
    TERM(BuildSelectorTitle, "Onboarding/BuildSelectorTitleV2")                                                        \
    TERM(BuildSelectorSelectButton, "Onboarding/BuildSelectorBuildThisV2")                                             \
    TERM(BuildSelectorNotAvailableButton, "Onboarding/BuildSelectorNotAvailableV2")                                    \
    TERM(PartyCodeInputTitle, "Onboarding/PinScreenTitleV2")                                                           \
    TERM(PartyCodeInputBody, "Onboarding/PinScreenBodyV2")                                                             \
    TERM(PartyCodeInputFailed, "Onboarding/PinScreenFailedV2")                                                         \
    TERM(PartyCodeInputSearching, "Onboarding/PinScreenSearchingV2")                                                   \
    TERM(OnboardingOnboardingScreenGotItButtonV2, "Onboarding/OnboardingScreenGotItV2")                                \
    TERM(OnboardingOnboardingScreenTitleV2, "Onboarding/OnboardingScreenTitleV2")                                      \
    TERM(OnboardingOnboardingScreenBodyText1V2, "Onboarding/OnboardingScreenBodyText1V2")                              \
    TERM(OnboardingOnboardingScreenBodyText2V2, "Onboarding/OnboardingScreenBodyText2V2")                              \
    TERM(OnboardingOnboardingScreenBodyText3V2, "Onboarding/OnboardingScreenBodyText3V2")                              \
    TERM(OnboardingPinCodeViewerSubTitle, "Onboarding/PinCodeViewerSubTitle")                                          \
    TERM(OnboardingPinCodeViewerFullSubTitle, "Onboarding/PinCodeViewerFullSubTitle")                                  \
    TERM(OnboardingPinCodeViewerFullV2, "Onboarding/PinCodeViewerSessionFullV2")                                       \
    TERM(OnboardingPinCodeViewerTitleV2, "Onboarding/PinCodeViewerTitleV2")                                            \
    TERM(OnboardingLobbyStartButtonV2, "Onboarding/LobbyStartButtonV2")                                                \
    TERM(OnboardingLobbyStartButtonWaitingV2, "Onboarding/LobbyStartButtonWaitingV2")                                  \
    TERM(OnboardingLobbyWaitToStartButton, "Onboarding/LobbyWaitToStartButton")                                        \
    TERM(OnboardingLobbyRecommendedBuildersTag, "Lobby/RecommendedBuildersTag")                                        \
    TERM(PhotoMomentCardButtonText, "PhotoMoment/CardButton")                                                          \
    TERM(PhotoMomentPhotoSavedText, "PhotoMoment/PhotoSaved")                                                          \
    TERM(PhotoMomentPhotoSaveFailedText, "PhotoMoment/PhotoSaveFailed")                                                \
    TERM(PhotoMomentSaveButtonText, "PhotoMoment/SaveButton")                                                          \
    TERM(PhotoMomentSkipButtonText, "PhotoMoment/SkipButton")                                                          \
    TERM(PhotoMomentRevealPhoneTitleText, "PhotoMoment/RevealPhoneTitleText")                                          \
    TERM(PhotoMomentRevealPhoneDescriptionText, "PhotoMoment/RevealPhoneDescriptionText")                              \
    TERM(PhotoMomentRevealTabletTitleText, "PhotoMoment/RevealTabletTitleText")                                        \
    TERM(PhotoMomentRevealTabletDescriptionText, "PhotoMoment/RevealTabletDescriptionText")                            \
    TERM(OnboardingContinueButton, "Onboarding/ContinueButton")                                                        \
    TERM(OnboardingResetButton, "Onboarding/ResetButton")                                                              \
    TERM(OnboardingHostButton, "Onboarding/HostButtonV2")                                                              \
    TERM(OnboardingJoinButton, "Onboarding/JoinButtonV2")                                                              \
    TERM(OnboardingAvatarEditorReadyButton, "Onboarding/OnboardingAvatarEditorReadyButton")                            \
    TERM(OnboardingAvatarEditorTitle, "Onboarding/OnboardingAvatarEditorTitle")                                        \
    TERM(ObboardingReadyToParty, "Onboarding/ReadyToParty")                                                            \
    TERM(OnboardingYoureIn, "Onboarding/YoureIn")                                                                      \
    TERM(PopupLobbyStartPopupHeader, "Onboarding/LobbyStartTitle")                                                     \
    TERM(PopupLobbyStartPopupBody, "Onboarding/LobbyStartText")                                                        \
    TERM(PopupLobbyStartPopupButton, "Onboarding/LobbyStartPopUpButton")                                               \
    TERM(PopupDeviceDoesNotSupportSkuHeader, "Onboarding/MaxBuildersTitle")                                            \
    TERM(PopupDeviceDoesNotSupportSkuBody1, "Error/MissingSKU/Title")                                                  \
    TERM(PopupDeviceDoesNotSupportSkuBody2, "Error/TryAnotherDevice")                                                  \
    TERM(PopupCloseNoMoreStepsHeader, "Sembra/CloseNoMoreStepsTitle")                                                  \
    TERM(PopupCloseNoMoreStepsBody, "Popup/CloseNoMoreStepsBody")                                                      \
    TERM(PopupCloseNoMoreStepsButton, "Sembra/BuildAction")                                                            \
    TERM(PopupStartNoMoreStepsHeader, "Popup/StartNoMoreStepsHeader")                                                  \
    TERM(PopupStartNoMoreStepsBody, "Popup/StartNoMoreStepsBody")                                                      \
    TERM(PopupStartNoMoreStepsButton, "Sembra/StartNoMoreStepsButton")                                                 \
    TERM(PopupNeedUpgradePopupBody, "Popup/NeedUpgradePopupBody")                                                      \
    TERM(PopupNeedUpgradePopupButton, "Popup/NeedUpgradePopupButton")                                                  \
    TERM(PopupNeedUpgradePopupHeader, "Popup/NeedUpgradePopupHeader")                                                  \
    TERM(PopupMaxBuildersPopupBody, "Popup/MaxBuildersPopupBody")                                                      \
    TERM(PopupMaxBuildersPopupHeader, "Popup/MaxBuildersPopupHeader")                                                  \
    TERM(PopupMaxBuildersPopupButton, "Onboarding/MaxBuildersButton")                                                  \
    TERM(PopupReconnectPopupBody, "Popup/ReconnectPopupBody")                                                          \
    TERM(PopupReconnectPopupHeader, "Popup/ReconnectPopupHeader")                                                      \
    TERM(PopupReconnectPopupButton, "Popup/ReconnectPopupButton")                                                      \
    TERM(PopupConnectionErrorPopupBody, "Popup/ConnectionErrorPopupBody")                                              \
    TERM(PopupConnectionErrorPopupHeader, "Popup/ConnectionErrorPopupHeader")                                          \
    TERM(PopupConnectionErrorPopupButton, "Popup/ConnectionErrorPopupButton")                                          \
    TERM(PopupErrorSembraPopupBody, "Popup/ErrorSembraPopupBody")                                                      \
    TERM(PopupErrorSembraPopupHeader, "Popup/ErrorSembraPopupHeader")                                                  \
    TERM(PopupErrorSembraPopupButton, "Popup/ErrorSembraPopupButton")                                                  \
    TERM(PopupNewHostPopupBody, "Popup/NewHostPopupBody")                                                              \
    TERM(PopupNewHostPopupHeader, "Popup/NewHostPopupHeader")                                                          \
    TERM(PopupNewHostPopupButton, "Popup/NewHostPopupButton")                                                          \
    TERM(PopupResetSessionPopupBody, "Popup/ResetSessionPopupBodyV2")                                                  \
    TERM(PopupResetSessionPopupHeader, "Popup/ResetSessionPopupHeaderV2")                                              \
    TERM(PopupResetSessionPopupSecondaryButton, "Popup/ResetSessionPopupSecondaryButton")                              \
    TERM(PopupResetSessionPopupPrimaryButton, "Popup/ResetSessionPopupPrimaryButton")                                  \
    TERM(PopupQuitSembraPopupBody, "Popup/QuitSembraPopupBody")                                                        \
    TERM(PopupQuitSembraPopupHeader, "Popup/QuitSembraPopupHeader")                                                    \
    TERM(PopupQuitSembraPopupPrimaryButton, "Sembra/QuitContinue")                                                     \
    TERM(PopupQuitSembraPopupSecondaryButton, "Sembra/QuitExit")                                                       \
    TERM(PopupIdleSembraPopupBody, "Popup/IdleSembraPopupBody")                                                        \
    TERM(PopupIdleSembraPopupHeader, "Popup/IdleSembraPopupHeader")                                                    \
    TERM(PopupIdleSembraPopupButton, "Sembra/IdleContinue")                                                            \
    TERM(PopupRecommendedBuildersPopupBody, "Popup/RecommendedBuildersPopupBody")                                      \
    TERM(PopupRecommendedBuildersPopupTitle, "Popup/RecommendedBuildersPopupTitle")                                    \
    TERM(PopupRecommendedBuildersPopupButton, "Popup/RecommendedBuildersPopupButton")                                  \
    TERM(ElementsListPopUpText, "ElementsList/PopUpText")                                                              \
    TERM(ElementsListPopUpTitle, "ElementsList/PopUpTitle")                                                            \
    TERM(ElementsListPopUpButton, "ElementsList/PopUpButton")                                                          \
    TERM(ElementsListNotUsedInModel, "ElementsList/NotUsedInModel")                                                    \
    TERM(ElementsListCopied, "ElementsList/Copied")                                                                    \
    TERM(ElementsListSupportButton, "ElementsList/SupportButton")                                                      \
    TERM(ElementsListSupportButtonBrickView, "ElementsList/SupportButtonBrickView")

namespace QudaPlatform::CoBuilding::TermsCollection {

// Turns one row into one constant: the row for PartyCodeInputTitle becomes a constexpr pointer of
// that name to "Onboarding/PinScreenTitleV2". The semicolon belongs in this macro because the
// table puts nothing between its rows; the list in the source file needs a comma in the same
// place. With inline, the files that include this header share one constant instead of each
// holding its own. The key has to be a string literal for the row to compile. The constants are
// plain character pointers, so == between two of them compares addresses and not text; convert one
// to std::string to compare keys.
#define QUDA_VARNEL_TERM_CONSTANT(name, key) inline constexpr const char* name = key;
// No semicolon follows, since each row brings its own. A name used twice in the table is a
// redefinition and stops the build here, but a repeated key compiles quietly: SembraBuildAction
// and PopupCloseNoMoreStepsButton both hold "Sembra/BuildAction", so a new text under that key
// changes both places, while a new key in one row leaves the other as it was. Each row except the
// last must end in a backslash, or the table stops there. A line comment inside the table would
// swallow the rows after it, because lines are joined before comments are removed. Row order makes
// no difference to the constants, only to GetAllTerms.
QUDA_VARNEL_TERMS(QUDA_VARNEL_TERM_CONSTANT)
#undef QUDA_VARNEL_TERM_CONSTANT

/// Every key above, in the order of the table, twice where two names share one.
std::vector<std::string> GetAllTerms();

} // namespace QudaPlatform::CoBuilding::TermsCollection
