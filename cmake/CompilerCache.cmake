# A compiler cache (ccache, which scripts/setup installs) serves a build what
# an earlier build of the same sources compiled, in this folder or in another
# clone: paths on the command line are made relative to the build folder
# (CCACHE_BASEDIR), and the unity batches name their files relative to an
# include directory, so a file compiles to the same result in any clone. Used
# when ccache is there and no other launcher was chosen; -DQUARN_CCACHE=OFF
# (or CCACHE_DISABLE=1 in the environment) builds without it.
option(QUARN_CCACHE "compile through ccache when it is installed" ON)
find_program(QUARN_CCACHE_PROGRAM ccache)
if(QUARN_CCACHE AND QUARN_CCACHE_PROGRAM AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
                                  ${QUARN_CCACHE_PROGRAM})
endif()
