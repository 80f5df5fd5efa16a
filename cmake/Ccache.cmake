# Compiler cache. When ccache is installed, every compile goes through it,
# set up so that a checkout in another folder reuses the objects of this one:
# paths under the source folder are hashed relative to it and the working
# folder is not hashed. Absolute paths that reach the compiler any other way
# (compile definitions) make a file miss the cache, so they are kept to the
# few sources that need them.
option(PF_CCACHE "Compile through ccache when it is installed" ON)
if(PF_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(PF_CCACHE_PROGRAM ccache)
  if(PF_CCACHE_PROGRAM)
    set(launcher env "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}" CCACHE_NOHASHDIR=1 "${PF_CCACHE_PROGRAM}")
    set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
  endif()
endif()
