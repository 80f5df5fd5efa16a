/*
 * Builds the simulated device of one run. start loads the scenario's script and then its camera,
 * installs the camera, and only then makes the DeviceScenario, whose ScriptedDevice plays the
 * script's readings when asked to. A failure in either load returns the error before anything is
 * installed. The destructor cancels the playback and clears the capture device's source.
 */
#include "app/program/DeviceScenario.h"

#include <iostream>

#include "platform/capture/CameraScenario.h"
#include "platform/capture/CaptureDevice.h"
#include "platform/capture/V4l2Camera.h"

namespace app {

namespace {

using Kind = platform::CameraScenario::Kind;

// The file's own camera is loaded even when the command line replaces it, so a scenario whose
// camera part cannot be read fails the run whatever camera was asked for.
platform::Result<platform::CameraScenario> cameraFor(const std::filesystem::path& file, const CommandLine& commandLine,
                                                     std::shared_ptr<const platform::VideoFrame> checkedPicture) {
  auto fromFile = platform::CameraScenario::load(file, Kind::synthetic);
  if (!fromFile) return fromFile;
  platform::CameraScenario camera = fromFile.value();
  switch (commandLine.camera) {
    case CommandLine::Camera::scenario:
      break;
    case CommandLine::Camera::synthetic:
      camera = {Kind::synthetic, std::nullopt};
      break;
    case CommandLine::Camera::v4l2:
      camera = {Kind::v4l2, std::nullopt};
      break;
    case CommandLine::Camera::none:
      camera = {Kind::none, std::nullopt};
      break;
    case CommandLine::Camera::picture:
      camera = {Kind::synthetic, commandLine.picture, std::move(checkedPicture)};
      break;
  }
  // A desktop without a camera still shows the AR view over a picture.
  if (camera.kind == Kind::v4l2 && platform::V4l2Camera::devicesIn().empty()) {
    std::cerr << "placefinder: no V4L2 camera found; the synthetic camera stands in" << std::endl;
    camera = {Kind::synthetic, std::nullopt};
  }
  // Decoding comes after the override and the V4L2 fallback, so only the camera that is kept gets
  // decoded. A failure is reported under the scenario file's name, for example "walk.json: "
  // followed by the decoder's description.
  if (auto failure = camera.decodePicture()) {
    return platform::Error{platform::CameraScenario::kErrorDomain, failure->code,
                           {{platform::Error::kDescriptionKey, file.filename().string() + ": " + failure->description()}}};
  }
  return camera;
}

}  // namespace

platform::Result<std::unique_ptr<DeviceScenario>> DeviceScenario::start(const std::filesystem::path& file,
                                                                        const CommandLine& commandLine,
                                                                        std::shared_ptr<const platform::VideoFrame> checkedPicture,
                                                                        bool playReadings) {
  const auto script = platform::DeviceScript::load(file);
  if (!script) return script.error();
  const auto camera = cameraFor(file, commandLine, std::move(checkedPicture));
  if (!camera) return camera.error();
  // The camera is installed before the scenario object exists; the destructor is what undoes this.
  camera.value().install();
  std::unique_ptr<DeviceScenario> scenario(new DeviceScenario());
  // Readings begin the moment start succeeds; without playReadings the player stays idle, and only
  // the camera takes part.
  if (playReadings) scenario->player_.play(script.value());
  return scenario;
}

DeviceScenario::~DeviceScenario() {
  // Playback is cancelled before the capture source is cleared, so no reading still queued
  // outlives the device.
  player_.cancel();
  platform::CaptureDevice::setDeviceSource(nullptr);
}

}  // namespace app
