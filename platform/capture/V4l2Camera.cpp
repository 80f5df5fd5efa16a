/*
 * Finds and opens Video4Linux cameras. devicesIn lists a folder's entries named videoN in order of
 * N. It keeps the character devices that open and report streaming video capture, and makes the
 * first of them the back camera. openStream reopens the path, checks it again and gives the
 * descriptor to a V4l2Stream.
 */
#include "platform/capture/V4l2Camera.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <system_error>
#include <utility>
#include <vector>

#include <linux/videodev2.h>

#include "platform/capture/CaptureError.h"
#include "platform/capture/V4l2Device.h"
#include "platform/capture/V4l2Stream.h"

namespace platform {

namespace {

// The number N of an entry named "videoN", or -1.
int videoNumber(const std::string& name) {
  constexpr std::string_view kPrefix = "video";
  if (name.size() <= kPrefix.size() || name.compare(0, kPrefix.size(), kPrefix) != 0) return -1;
  int number = -1;
  const char* first = name.data() + kPrefix.size();
  const char* last = name.data() + name.size();
  // Digits only, to the end: "video10" gives 10, while "video" and "video1a" give -1.
  const auto [end, error] = std::from_chars(first, last, number);
  return error == std::errc{} && end == last ? number : -1;
}

// The card name when `fd` can capture video by streaming, else nothing.
std::optional<std::string> captureCardName(int fd) {
  v4l2_capability capability{};
  if (v4l2Ioctl(fd, VIDIOC_QUERYCAP, &capability) == -1) return std::nullopt;
  const std::uint32_t caps =
      (capability.capabilities & V4L2_CAP_DEVICE_CAPS) ? capability.device_caps : capability.capabilities;
  if (!(caps & V4L2_CAP_VIDEO_CAPTURE) || !(caps & V4L2_CAP_STREAMING)) return std::nullopt;
  const auto* card = reinterpret_cast<const char*>(capability.card);
  // The card field need not end in a NUL within its array, so strnlen bounds it.
  return std::string(card, strnlen(card, sizeof capability.card));
}

int openDevice(const std::filesystem::path& path) {
  // O_NONBLOCK keeps the open and later dequeues from waiting; O_CLOEXEC keeps the descriptor out
  // of started programs.
  return ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
}

}  // namespace

CaptureDevice::DeviceList V4l2Camera::devicesIn(const std::filesystem::path& folder) {
  std::vector<std::pair<int, std::filesystem::path>> candidates;
  std::error_code error;
  // An unreadable or missing folder ends the walk quietly, giving the entries found so far.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const int number = videoNumber(it->path().filename().string());
    if (number >= 0) candidates.emplace_back(number, it->path());
  }
  // Sorted by number, so video2 comes before video10.
  std::sort(candidates.begin(), candidates.end());

  DeviceList devices;
  for (const auto& [number, path] : candidates) {
    // Only character devices are opened: a plain file or a fifo named like
    // a camera must not be read or block the walk.
    if (!std::filesystem::is_character_file(path, error)) continue;
    // Devices that cannot be opened or that do not capture are left out of the list.
    const int fd = openDevice(path);
    if (fd == -1) continue;
    const auto name = captureCardName(fd);
    ::close(fd);
    if (!name) continue;
    const auto position = devices.empty() ? CaptureDevicePosition::back : CaptureDevicePosition::unspecified;
    devices.push_back(std::make_shared<V4l2Camera>(path, *name, position));
  }
  return devices;
}

bool V4l2Camera::isConnected() const {
  std::error_code error;
  // Only whether the path exists; a failing check counts as not connected.
  return std::filesystem::exists(path_, error);
}

Result<std::shared_ptr<FrameStream>> V4l2Camera::openStream() {
  const int fd = openDevice(path_);
  // errno still holds the failure of open here.
  if (fd == -1) return CaptureError::fromErrno(CaptureError::Code::openFailed, "cannot open " + path_.string(), errno);
  if (!captureCardName(fd)) {
    ::close(fd);
    return CaptureError::make(CaptureError::Code::notACamera, path_.string() + " is not a video capture device");
  }
  // The V4l2Stream takes over the descriptor.
  return std::shared_ptr<FrameStream>(std::make_shared<V4l2Stream>(fd));
}

}  // namespace platform
