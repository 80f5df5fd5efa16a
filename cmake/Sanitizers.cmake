# The fuzzing build (clang only): libFuzzer's coverage for every target, and
# fuzz/ adds the fuzz targets. It is a sanitizer build too, so one build serves
# both the sanitizer test run and the fuzz targets.
if(PF_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "PF_FUZZ needs clang (libFuzzer)")
  endif()
  set(PF_SANITIZE ON)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# AddressSanitizer + UndefinedBehaviorSanitizer for every target of the build.
if(PF_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# ThreadSanitizer, for the suites whose code crosses threads.
if(PF_TSAN)
  if(PF_SANITIZE)
    message(FATAL_ERROR "PF_TSAN cannot be combined with PF_SANITIZE or PF_FUZZ")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
