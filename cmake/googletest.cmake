# GoogleTest for the test suites. Include it from the root CMakeLists.txt when tests are on;
# afterwards GTest::gtest, GTest::gtest_main, GTest::gmock and GTest::gmock_main exist in
# both builds, and GoogleTest's gtest_discover_tests() is available.
#   native build: Debian's installed libgtest-dev / libgmock-dev (find_package)
#   cross build:  built from Debian's googletest sources with the cross compiler
#                 (STARFIELD_GOOGLETEST_SOURCE_DIR, default /usr/src/googletest)
include_guard(GLOBAL)

if(NOT CMAKE_CROSSCOMPILING)
  find_package(GTest REQUIRED)
  if(NOT TARGET GTest::gmock)
    message(FATAL_ERROR "GoogleTest was found without GoogleMock (install libgmock-dev)")
  endif()
else()
  set(STARFIELD_GOOGLETEST_SOURCE_DIR /usr/src/googletest
      CACHE PATH "GoogleTest sources built for the cross build (Debian's googletest package)")
  if(NOT EXISTS "${STARFIELD_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt")
    message(FATAL_ERROR
      "No GoogleTest sources in ${STARFIELD_GOOGLETEST_SOURCE_DIR} (install Debian's googletest)")
  endif()
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory("${STARFIELD_GOOGLETEST_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/_deps/googletest"
                   EXCLUDE_FROM_ALL SYSTEM)
  foreach(_lib IN ITEMS gtest gtest_main gmock gmock_main)
    if(NOT TARGET GTest::${_lib})
      add_library(GTest::${_lib} ALIAS ${_lib})
    endif()
  endforeach()
endif()

include(GoogleTest)
