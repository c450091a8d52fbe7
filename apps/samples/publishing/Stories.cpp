#include "samples/publishing/Stories.h"

#include "engine/core/Collections.h"

namespace QudaPlatform::Samples {
namespace {

using IdKind = Model::IdKind;

JsonValue Text(std::string text) { return JsonValue::Object({{"Text", std::move(text)}}); }

/// Stories place cameras in the scene's frame, which is mirrored in x.
JsonValue InScene(Vector3 point) { return JsonValue::Object({{"X", -point.x}, {"Y", point.y}, {"Z", point.z}}); }

} // namespace

JsonValue Storyteller::Picture(const std::string& name, std::string_view path, std::vector<JsonValue> augmentations) {
    return JsonValue::Object({{"Type", "Image"},
                              {"TrackingName", name},
                              {"LinkType", "Before"},
                              {"Cover", _product.AddPostcard(name, _subModel, _subModel.Plan->Path(path).Bricks())},
                              {"Augmentations", JsonValue::Array(std::move(augmentations))}});
}

JsonValue Storyteller::Video(const std::string& name, std::string_view path, std::vector<JsonValue> augmentations,
                             Captions captions) {
    JsonValue item = Picture(name, path, std::move(augmentations));
    item.Set("Type", "Video");
    item.Set("Url", _product.AddFilm(name, _subModel, _subModel.Plan->Path(path).Bricks(), std::move(captions)));
    for (const char* control : {"VideoCanBePaused", "ShowMuteButton", "ShowSubtitleButton"}) item.Set(control, true);
    return item;
}

JsonValue Storyteller::Steps(std::string_view path, int from, std::optional<int> to) const {
    const Model& model = *_subModel.Plan;
    const Assembly& assembly = model.Path(path);
    const BuildStep& last = assembly.Steps.at(to.value_or(Count(assembly.Steps)) - 1);
    return JsonValue::Object({{"Type", "StepRange"},
                              {"StartStepUuid", model.Id(IdKind::Step, assembly.FirstStep(from).Number)},
                              {"EndStepUuid", model.Id(IdKind::Step, last.Number)}});
}

JsonValue Storyteller::BagOpening(int bag) {
    return JsonValue::Object({{"Type", "BagOpening"}, {"BagNumber", std::to_string(bag)}});
}

JsonValue Storyteller::Headline(std::string text, std::string subtitle) {
    return JsonValue::Object(
        {{"Type", "Headline"}, {"Text", Text(std::move(text))}, {"Subtitle", Text(std::move(subtitle))}});
}

JsonValue Storyteller::Buttons(std::string back, std::string forward) {
    return JsonValue::Object({{"Type", "NavigationButtons"},
                              {"BackButtonText", Text(std::move(back))},
                              {"ContinueButtonText", Text(std::move(forward))}});
}

JsonValue Storyteller::Popup(const std::string& name, std::string headline, std::string_view path) {
    const std::string url = _product.AddPostcard(name, _subModel, _subModel.Plan->Path(path).Bricks());
    const JsonValue picture = JsonValue::Object({{"Uid", name}, {"Title", headline}, {"Url", url}});
    JsonValue button = JsonValue::Object({{"BackgroundImageReference", picture}});
    if (!headline.empty()) button.Set("Headline", Text(std::move(headline)));
    return JsonValue::Object({{"Type", "Popups"}, {"CenterTriggerButton", button}});
}

JsonValue Storyteller::Story(std::string_view path, std::string headline, std::string subtitle,
                             std::vector<JsonValue> items) const {
    const Model& model = *_subModel.Plan;
    return JsonValue::Object({{"Name", path},
                              {"Uuid", model.Id(IdKind::Assembly, model.Path(path).Number)},
                              {"Headline", Text(std::move(headline))},
                              {"Subtitle", Text(std::move(subtitle))},
                              {"Story", JsonValue::Array(std::move(items))}});
}

JsonValue Storyteller::HighPoint(const std::string& name) {
    const BrickList bricks = _subModel.Plan->FinishedBricks();
    return JsonValue::Object({{"Enabled", true},
                              {"TrackingName", name},
                              {"VideoUrl", _product.AddFilm(name, _subModel, bricks)},
                              {"VideoCoverImage", _product.AddPostcard(name, _subModel, bricks)}});
}

JsonValue Storyteller::PathVideo(const std::string& name, std::string_view path) {
    const JsonValue video = Video(name, path);
    return JsonValue::Object({{"TrackingName", name}, {"Url", video["Url"]}, {"CoverImage", video["Cover"]}});
}

JsonValue Storyteller::CloseUp(std::string_view path, int step) const {
    constexpr float ROOM_AROUND = 3;
    constexpr float DISTANCE = 30;
    const Model& model = *_subModel.Plan;
    const std::vector<BuildStep>& steps = model.Path(path).Steps;
    const BuildStep& shown = steps.at(step);
    // The whole model as it stands then: a camera framed on the new bricks alone left the rest off the screen.
    BrickList standing;
    for (int index = 0; index <= step; ++index) Append(standing, steps[index].AllBricks());
    Bounds box = model.ExtentOf(standing);
    box.Expand(ROOM_AROUND);
    const Quaternion look = Quaternion::Euler(15, 180, 0);

    const std::string cameraId = model.NodeId(fmt::format("camera {}", shown.Number));
    const JsonValue camera = JsonValue::Object({
        {"CameraGuid", cameraId},
        {"Fitting", JsonValue::Object({{"Min", InScene(box.Min())}, {"Max", InScene(box.Max())}})},
        {"CameraPosition", InScene(box.Center - look * Vector3(0, 0, DISTANCE))},
        {"CameraRotation", JsonValue::Object({{"X", look.x}, {"Y", look.y}, {"Z", look.z}, {"W", look.w}})},
    });
    const JsonValue use = JsonValue::Object({{"StepGuid", model.Id(IdKind::Step, shown.Number)},
                                             {"CustomCameraGuid", cameraId},
                                             {"ExtraViews", JsonValue::Array()}});
    return JsonValue::Object({{"Steps", JsonValue::Array({use})}, {"CustomCameras", JsonValue::Array({camera})}});
}

} // namespace QudaPlatform::Samples
