/*
 * Reads the "camera" entry of a scenario into a kind and an optional picture path, and installs
 * the matching device source into CaptureDevice. The usual order is load() or parse(), then
 * decodePicture() so that a bad picture fails early, then install(), which passes both the path
 * and the decoded frame to the synthetic camera.
 */
#include "platform/capture/CameraScenario.h"


#include <nlohmann/json.hpp>

#include "platform/capture/CaptureDevice.h"
#include "platform/capture/PictureFile.h"
#include "platform/core/BoundedFile.h"
#include "platform/capture/SyntheticCamera.h"
#include "platform/capture/V4l2Camera.h"
#include "platform/json/JsonSerialization.h"

namespace platform {

namespace {

// Every scenario error has this domain and code 1; only the description tells them apart.
Error scenarioError(const std::string& text) {
  return Error{CameraScenario::kErrorDomain, 1, {{Error::kDescriptionKey, text}}};
}

}  // namespace

Result<CameraScenario> CameraScenario::parse(std::string_view json, const std::filesystem::path& folder,
                                             Kind defaultKind) {
  const auto parsed = parseJson(json);
  if (!parsed || !parsed.value().is_object()) return scenarioError("the scenario is not a JSON object");
  const auto& document = parsed.value();
  CameraScenario scenario;
  scenario.kind = defaultKind;
  const auto entry = document.find("camera");
  // Without a "camera" entry the caller's default kind stays and there is no picture.
  if (entry == document.end()) return scenario;

  if (entry->is_string()) {
    const auto& name = entry->get_ref<const std::string&>();
    if (name == "synthetic") {
      scenario.kind = Kind::synthetic;
    } else if (name == "v4l2") {
      scenario.kind = Kind::v4l2;
    } else if (name == "none") {
      scenario.kind = Kind::none;
    } else {
      return scenarioError("\"camera\" is none of \"synthetic\", \"v4l2\", \"none\"");
    }
    return scenario;
  }
  // A value that is neither a string nor an object, such as a number, gets end() here and so falls
  // to the error below.
  const auto picture = entry->is_object() ? entry->find("picture") : entry->end();
  if (picture == entry->end() || !picture->is_string() || picture->get_ref<const std::string&>().empty())
    return scenarioError("\"camera\" needs a kind or an object with a \"picture\" path");
  scenario.kind = Kind::synthetic;
  // A relative path is joined onto the folder and an absolute one replaces it, as
  // std::filesystem's operator/ does: "a.jpg" with folder /s gives /s/a.jpg.
  scenario.picture = folder / picture->get<std::string>();
  return scenario;
}

Result<CameraScenario> CameraScenario::load(const std::filesystem::path& path, Kind defaultKind) {
  const auto text = readBoundedFile(path);
  // The error names the file by its filename only, not its folder.
  if (!text) return scenarioError("the scenario file " + path.filename().string() + " " + text.error().description());
  auto scenario = parse(text.value(), path.parent_path(), defaultKind);
  if (!scenario) return scenarioError(path.filename().string() + ": " + scenario.error().description());
  return scenario;
}

std::optional<Error> CameraScenario::decodePicture() {
  // With no picture, or one decoded already, this does nothing and reports no error.
  if (!picture || decodedPicture) return std::nullopt;
  auto decoded = loadCameraPicture(*picture);
  if (!decoded) return decoded.error();
  decodedPicture = std::move(decoded).value();
  return std::nullopt;
}

void CameraScenario::install() const {
  switch (kind) {
    case Kind::none:
      CaptureDevice::setDeviceSource(nullptr);
      return;
    case Kind::v4l2:
      // The v4l2 list is read again on every devices() call.
      CaptureDevice::setDeviceSource([] { return std::optional(V4l2Camera::devicesIn()); });
      return;
    case Kind::synthetic: {
      SyntheticCamera::Options options;
      options.picture = picture;
      options.decodedPicture = decodedPicture;
      // One camera is made here and shared by every list that the source returns.
      auto camera = SyntheticCamera::create(options);
      CaptureDevice::setDeviceSource([camera] { return std::optional(CaptureDevice::DeviceList{camera}); });
      return;
    }
  }
}

}  // namespace platform
