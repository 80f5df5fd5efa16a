#pragma once

#include <cerrno>

#include <sys/ioctl.h>

namespace platform {

// ioctl() on a V4L2 descriptor, repeated when a signal interrupts it.
template <typename Argument>
int v4l2Ioctl(int fd, unsigned long request, Argument* argument) {
  int result = 0;
  do {
    result = ::ioctl(fd, request, argument);
  } while (result == -1 && errno == EINTR);
  return result;
}

}  // namespace platform
