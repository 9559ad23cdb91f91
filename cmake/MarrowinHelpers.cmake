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
# The sanitizers' options travel with the tests, so a plain `ctest` in the
# build folder runs them as `./dev test` does: stop on the first error, and no
# leak report (Qt's and fontconfig's allocations for the process's lifetime
# would fail every test that draws text).
string(REGEX MATCHALL "-fsanitize=[^ ]+" mw_sanitize_flags "${CMAKE_CXX_FLAGS}")
if(mw_sanitize_flags MATCHES "address")
  list(APPEND MW_TEST_ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
endif()
if(mw_sanitize_flags MATCHES "undefined")
  list(APPEND MW_TEST_ENVIRONMENT "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endif()
if(mw_sanitize_flags MATCHES "thread")
  list(APPEND MW_TEST_ENVIRONMENT
       "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1:suppressions=${PROJECT_SOURCE_DIR}/tools/tsan-suppressions.txt")
endif()

# mw_add_gtest(<name> SOURCES ... LIBS ... [ENVIRONMENT ...] [LABELS ...])
# With MW_TEST_PROGRAMS set, a program not listed is built by no target
# and run by no test; the listed ones are what mw_test_programs builds.
function(mw_add_gtest name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;ENVIRONMENT;LABELS" ${ARGN})
  if(MW_TEST_PROGRAMS AND NOT name IN_LIST MW_TEST_PROGRAMS)
    add_executable(${name} EXCLUDE_FROM_ALL ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock_main)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock_main)
  if(MW_TEST_PROGRAMS)
    add_dependencies(mw_test_programs ${name})
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  if(CMAKE_CROSSCOMPILING)
    # Cross-built tests run under Wine from the Windows job, not from ctest.
    return()
  endif()
  if(MW_WHOLE_TEST_PROGRAMS)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
                         ENVIRONMENT "${MW_TEST_ENVIRONMENT};${T_ENVIRONMENT}"
                         TIMEOUT 900
                         LABELS "${T_LABELS}")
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

# mw_add_texts(<target> <table>...): the classes of the text tables
# app/l10n/texts/<table>.jsonl (<Table>Texts, generated into
# <build>/app/l10n/gen and included as "l10n/gen/<table>_texts.h"), built into
# <target>, the library of the code that shows them. In a QML module each
# class is also the views' singleton of its table. One table has one home, so
# a new text rebuilds only the code that can show it; a text two areas show
# lives in the table of the area below both (common_views).
function(mw_add_texts target)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(generator ${PROJECT_SOURCE_DIR}/app/l10n/generate_l10n.py)
  set(gen ${CMAKE_BINARY_DIR}/app/l10n/gen)
  foreach(table IN LISTS ARGN)
    # A path names a table outside texts/ (a test's own).
    if(IS_ABSOLUTE ${table})
      set(source ${table})
      get_filename_component(table ${table} NAME_WE)
    else()
      set(source ${PROJECT_SOURCE_DIR}/app/l10n/texts/${table}.jsonl)
    endif()
    if(NOT EXISTS ${source})
      message(FATAL_ERROR "mw_add_texts(${target}): no table ${source}")
    endif()
    set(outputs ${gen}/${table}_texts.h ${gen}/${table}_texts.cpp)
    add_custom_command(
      OUTPUT ${outputs}
      COMMAND Python3::Interpreter ${generator} --table ${source} --out ${gen}
      DEPENDS ${generator} ${source}
      COMMENT "Generating the texts of ${table}.jsonl"
      VERBATIM)
    target_sources(${target} PRIVATE ${outputs})
    # Compiled on its own: a changed table recompiles its class, not a batch.
    set_source_files_properties(${gen}/${table}_texts.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    set_property(GLOBAL APPEND PROPERTY MW_TEXT_TABLES ${table})
  endforeach()
  # Qt's type registration includes the generated headers by their bare names.
  target_include_directories(${target} PRIVATE ${gen})
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
endfunction()

# mw_qml_caches_alone(<target>): the C++ that qmlcachegen makes of the QML
# files of <target>'s module is compiled in batches of its own, four pages at a
# time, apart from the view-models' batches: a changed page then recompiles its
# own small batch, not the view-models and other pages it was pasted into, and
# a clean build still parses Qt's headers once per batch, not once per page.
function(mw_qml_caches_alone target)
  if(NOT CMAKE_UNITY_BUILD)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(batch_size ${target} UNITY_BUILD_BATCH_SIZE)
  if(NOT batch_size)
    set(batch_size 16)
  endif()
  set(pages 0)
  set(others 0)
  foreach(source IN LISTS sources)
    get_source_file_property(skipped ${source} SKIP_UNITY_BUILD_INCLUSION)
    if(skipped)
      continue()
    endif()
    if(source MATCHES "/\\.rcc/qmlcache/.*_(qml|js|mjs)\\.cpp$")
      math(EXPR batch "${pages} / 4")
      set_source_files_properties(${source} PROPERTIES UNITY_GROUP qml_${batch})
      math(EXPR pages "${pages} + 1")
    elseif(source MATCHES "\\.(cpp|cxx|cc)$")
      math(EXPR batch "${others} / ${batch_size}")
      set_source_files_properties(${source} PROPERTIES UNITY_GROUP cpp_${batch})
      math(EXPR others "${others} + 1")
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
endfunction()

# mw_add_qmllint_test(<target> <uri>): a test that runs qmllint over the QML
# files of the module <uri> (library <target>) and fails on any warning. It
# drives the <target>_qmllint target Qt makes, so the linter sees exactly the
# import paths and resources the build uses; the build tree is not safe for two
# builds at once, so the lint tests take turns.
function(mw_add_qmllint_test target uri)
  if(NOT MW_TESTS OR CMAKE_CROSSCOMPILING)
    return()
  endif()
  add_test(NAME qmllint.${uri}
           COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target ${target}_qmllint)
  set_tests_properties(qmllint.${uri} PROPERTIES RESOURCE_LOCK mw_build_tree LABELS qmllint
                                                 TIMEOUT 300)
endfunction()

# The app's libraries, in the order they build on each other; app/ and
# tests/app/ add the folders that exist, in this order.
set(MW_APP_AREAS
    core/models
    core/data
    core/auth
    core/local
    core/local/daemon
    core/local/games
    core/navigation
    core/state
    core/desktop
    l10n
    ui
    desktop
    features)
if(NOT MW_SCREENS)
  list(REMOVE_ITEM MW_APP_AREAS ui desktop features)
endif()
# The screen areas under app/features (and their tests under
# tests/app/features): common is used by every screen, an area may use the
# areas before it, and shell builds the rest.
set(MW_FEATURE_AREAS
    common
    example
    devices
    dns
    auth
    settings
    exit
    friends
    share
    shares
    gaming
    home
    shell)

# The headers every screen area's sources and compiled pages read, precompiled
# once per area under MW_PRECOMPILED_HEADERS. Only headers from outside the
# repository: a change of our own headers never rebuilds them.
set(MW_AREA_PRECOMPILED_HEADERS
    <QtCore/QAbstractListModel> <QtCore/QDateTime> <QtCore/QHash> <QtCore/QList>
    <QtCore/QLocale> <QtCore/QMetaEnum> <QtCore/QObject> <QtCore/QPointer>
    <QtCore/QRegularExpression> <QtCore/QSet> <QtCore/QString> <QtCore/QStringList>
    <QtCore/QTimer> <QtCore/QUrl> <QtCore/QVariant> <QtGui/QColor> <QtGui/QFont>
    <QtQml/qjsengine.h> <QtQml/qjsprimitivevalue.h> <QtQml/qjsvalue.h> <QtQml/qqml.h>
    <QtQml/qqmlcomponent.h> <QtQml/qqmlcontext.h> <QtQml/qqmlengine.h> <QtQml/qqmlprivate.h>
    <QtQml/qqmlregistration.h> <QtQuick/QQuickItem> <qcoro/qcorotask.h> <nlohmann/json.hpp>
    <algorithm> <chrono> <cmath> <functional> <limits> <memory> <optional> <type_traits>
    <utility> <vector>)

# Gives an area's library its precompiled headers. With the headers read
# once, each source and page compiles alone: a touched one compiles nothing
# else. ccache caches sources that read a precompiled header only when told
# the header's defines and times may be trusted; the header itself is
# rebuilt only with its inputs.
function(mw_precompile_area_headers lib)
  if(NOT MW_PRECOMPILED_HEADERS)
    return()
  endif()
  target_precompile_headers(${lib} PRIVATE ${MW_AREA_PRECOMPILED_HEADERS})
  set_target_properties(${lib} PROPERTIES UNITY_BUILD OFF)
  if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
    set_property(TARGET ${lib} PROPERTY CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${CMAKE_CXX_COMPILER_LAUNCHER})
  endif()
endfunction()

# mw_add_qml_area(<area> [SOURCES ...] [QML_FILES ...] [LIBS ...] [IMPORTS ...])
#
# One screen area under app/features/<area>/: the static library
# mw_feature_<area> holding the QML module Marrowin.Features.<Area> (its
# view-models registered with QML_ELEMENT, its pages compiled ahead of time),
# on top of Marrowin.Ui, Marrowin.Core and Marrowin.Navigation. Programs and tests link
# mw_feature_<area>_module, which brings the plugin, its static import and
# those of the modules below it. IMPORTS: further QML modules its pages import
# (other areas, by URI), linked with their libraries and plugins; LIBS:
# further libraries the area's C++ uses.
# Every source and QML file is listed in the area's CMakeLists.txt.
function(mw_add_qml_area area)
  cmake_parse_arguments(A "" "" "SOURCES;QML_FILES;LIBS;IMPORTS" ${ARGN})
  string(SUBSTRING "${area}" 0 1 first)
  string(TOUPPER "${first}" first)
  string(SUBSTRING "${area}" 1 -1 rest)
  set(Area "${first}${rest}")
  set(lib mw_feature_${area})
  set(plugin_class Marrowin_Features_${Area}Plugin)

  qt_add_library(${lib} STATIC)
  qt_add_qml_module(${lib}
    URI Marrowin.Features.${Area}
    VERSION 1.0
    RESOURCE_PREFIX /qt/qml
    OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/qml/Marrowin/Features/${Area}
    PLUGIN_TARGET ${lib}plugin
    CLASS_NAME ${plugin_class}
    QML_FILES ${A_QML_FILES}
    SOURCES ${A_SOURCES}
    DEPENDENCIES QtQuick Marrowin.Ui Marrowin.Core Marrowin.Navigation ${A_IMPORTS})
  mw_qml_caches_alone(${lib})
  mw_precompile_area_headers(${lib})
  target_include_directories(${lib} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  # An imported module is linked too: its library for the area's C++, its
  # plugin for the programs that load the area's pages.
  set(imported_libs "")
  set(imported_modules "")
  foreach(uri IN LISTS A_IMPORTS)
    get_property(imported GLOBAL PROPERTY MW_QML_URI_${uri})
    if(NOT imported)
      message(FATAL_ERROR "mw_add_qml_area(${area}): ${uri} is not a module defined before it")
    endif()
    list(APPEND imported_libs ${imported})
    list(APPEND imported_modules ${imported}_module)
  endforeach()
  target_link_libraries(${lib} PUBLIC mw_ui mw_core_qml mw_navigation_qml ${imported_libs} ${A_LIBS})

  set(import_source ${CMAKE_CURRENT_BINARY_DIR}/${lib}_import.cpp)
  file(CONFIGURE OUTPUT ${import_source} CONTENT
       "// Pulls the statically linked plugin of Marrowin.Features.${Area} in.\n#include <QtQml/qqmlextensionplugin.h>\n\nQ_IMPORT_QML_PLUGIN(${plugin_class})\n")
  add_library(${lib}_module INTERFACE)
  target_link_libraries(${lib}_module INTERFACE ${lib} ${lib}plugin mw_ui_module
                                                mw_core_qml_module mw_navigation_qml_module
                                                ${imported_modules})
  target_sources(${lib}_module INTERFACE ${import_source})
  set_property(GLOBAL APPEND PROPERTY MW_QML_AREAS ${area})
  set_property(GLOBAL PROPERTY MW_QML_URI_Marrowin.Features.${Area} ${lib})
  if(A_QML_FILES)
    mw_add_qmllint_test(${lib} Marrowin.Features.${Area})
  endif()
endfunction()
