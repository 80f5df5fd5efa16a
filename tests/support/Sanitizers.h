#pragma once

// Which sanitizers this build runs under. Clang answers through
// __has_feature and g++ through its __SANITIZE_*__ macros; each knows only
// its own way, so both are asked.
//
// PF_TEST_ADDRESS_SANITIZER and PF_TEST_THREAD_SANITIZER are 1 or 0, for
// code that must be left out of the build (#if); elsewhere use the flags.

#if defined(__SANITIZE_ADDRESS__)
#define PF_TEST_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PF_TEST_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef PF_TEST_ADDRESS_SANITIZER
#define PF_TEST_ADDRESS_SANITIZER 0
#endif

#if defined(__SANITIZE_THREAD__)
#define PF_TEST_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define PF_TEST_THREAD_SANITIZER 1
#endif
#endif
#ifndef PF_TEST_THREAD_SANITIZER
#define PF_TEST_THREAD_SANITIZER 0
#endif

#if defined(__has_feature)
#if __has_feature(memory_sanitizer)
#define PF_TEST_MEMORY_SANITIZER 1
#endif
#endif
#ifndef PF_TEST_MEMORY_SANITIZER
#define PF_TEST_MEMORY_SANITIZER 0
#endif

namespace testing_support {

inline constexpr bool kAddressSanitizer = PF_TEST_ADDRESS_SANITIZER == 1;
inline constexpr bool kThreadSanitizer = PF_TEST_THREAD_SANITIZER == 1;
inline constexpr bool kMemorySanitizer = PF_TEST_MEMORY_SANITIZER == 1;
// Any sanitizer at all: each keeps memory of its own beside the program's.
inline constexpr bool kAnySanitizer = kAddressSanitizer || kThreadSanitizer || kMemorySanitizer;

}  // namespace testing_support
