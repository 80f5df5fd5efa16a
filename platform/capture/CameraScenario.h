#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/capture/VideoFrame.h"
#include "platform/core/Result.h"

namespace platform {

// Which cameras a host offers, read from the "camera" entry of its scenario
// file:
//
//   "camera": "synthetic"                      the generated scene
//   "camera": { "picture": "street.jpg" }      a synthetic camera showing a PNG or JPEG file
//                                              (a relative path is taken from the scenario's folder)
//   "camera": "v4l2"                           the machine's cameras (/dev/video*)
//   "camera": "none"                           no device list at all
//
// Without the entry the host's default kind applies.
struct CameraScenario {
  static constexpr const char* kErrorDomain = "CameraScenario";

  enum class Kind { synthetic, v4l2, none };

  Kind kind = Kind::synthetic;
  std::optional<std::filesystem::path> picture;
  // `picture` decoded already: the camera shows it and never reads the file.
  std::shared_ptr<const VideoFrame> decodedPicture = nullptr;

  // `json` is the whole scenario text; `folder` the scenario file's folder.
  static Result<CameraScenario> parse(std::string_view json, const std::filesystem::path& folder, Kind defaultKind);

  // The same from the scenario file at `path`; an error names the file.
  static Result<CameraScenario> load(const std::filesystem::path& path, Kind defaultKind);

  // Decodes `picture`, unless that is done already, into `decodedPicture`
  // (loadCameraPicture), so a picture the camera could not show is refused
  // now, at the start, not with a black camera when the AR view opens. An
  // error names the picture and what is wrong with it.
  std::optional<Error> decodePicture();

  // Makes these cameras the list that CaptureDevice::devices() gives.
  void install() const;
};

}  // namespace platform
