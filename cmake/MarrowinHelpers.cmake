# Shared CMake helpers: warnings, tests, optional folders.

add_compile_options(-Wall -Wextra -Wpedantic)
if(MW_WERROR)
  add_compile_options(-Werror)
endif()
# The test and sanitizer builds paste sources together in batches (unity
# builds): compile time here goes almost all into the same large headers.
# GCC then sees each pasted source as a header and warns about classes in its
# anonymous namespace, which means nothing for a pasted source. The fuzz and
# Windows builds compile file by file and so still check each file's includes.
if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
endif()

# Adds a folder only once it exists, so areas can land one at a time.
function(mw_add_subdirectory_if_present dir)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endfunction()

# GoogleTest: the system package on Linux; on the Windows cross build the
# sources Debian ships in /usr/src/googletest.
macro(mw_find_gtest)
  if(WIN32)
    if(NOT TARGET gmock_main)
      set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
      set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
      add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
      # googletest 1.12 defines these aliases itself.
      foreach(lib gtest gmock gmock_main)
        if(NOT TARGET GTest::${lib})
          add_library(GTest::${lib} ALIAS ${lib})
        endif()
      endforeach()
    endif()
  else()
    find_package(GTest REQUIRED)
  endif()
  include(GoogleTest)
endmacro()

# Environment every test runs in: a pinned time zone (with daylight saving,
# so time conversions are exercised) and an offscreen Qt.
set(MW_TEST_ENVIRONMENT
    "TZ=Europe/Berlin"
    "QT_QPA_PLATFORM=offscreen"
    "QT_QUICK_BACKEND=software"
    "QT_ENABLE_HIGHDPI_SCALING=0"
    "LANG=C.UTF-8")

# mw_add_gtest(<name> SOURCES ... LIBS ... [ENVIRONMENT ...] [LABELS ...])
function(mw_add_gtest name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;ENVIRONMENT;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock_main)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  if(CMAKE_CROSSCOMPILING)
    # Cross-built tests run under Wine from the Windows job, not from ctest.
    return()
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "${MW_TEST_ENVIRONMENT};${T_ENVIRONMENT}"
               TIMEOUT ${T_TIMEOUT}
               LABELS "${T_LABELS}")
endfunction()

# mw_add_fuzzer(<name> SOURCES ... LIBS ...): a libFuzzer target (fuzz preset).
function(mw_add_fuzzer name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  add_dependencies(mw_fuzz_all ${name})
endfunction()
