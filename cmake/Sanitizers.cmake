# AddressSanitizer + UndefinedBehaviorSanitizer for every target of the build.
if(PF_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# ThreadSanitizer, for the suites whose code crosses threads.
if(PF_TSAN)
  if(PF_SANITIZE)
    message(FATAL_ERROR "PF_TSAN and PF_SANITIZE cannot be combined")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# The fuzzing build: every target gets coverage for libFuzzer plus
# AddressSanitizer and UndefinedBehaviorSanitizer; fuzz/ adds the targets.
if(PF_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "PF_FUZZ needs clang (libFuzzer)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
