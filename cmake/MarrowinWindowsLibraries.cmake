# Libraries of the Windows cross build. The cross toolchain searches only
# the mingw root, so the header-only libraries of the build machine are put
# on the path through a folder that holds nothing but their own include
# folders (never all of /usr/include, whose C library headers would clash).

set(_mw_host_headers ${CMAKE_BINARY_DIR}/host_headers)
file(MAKE_DIRECTORY ${_mw_host_headers})

# Answers find_package(<name>) for a library whose targets are made here, so
# that the app's CMake files stay the same for both builds.
function(_mw_provide_package name version)
  string(TOLOWER ${name} lower)
  file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/${lower}-config.cmake
       "# ${name}: targets made by MarrowinWindowsLibraries.cmake\n")
  file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/${lower}-config-version.cmake
       "set(PACKAGE_VERSION ${version})\nset(PACKAGE_VERSION_COMPATIBLE TRUE)\n")
endfunction()

if(NOT TARGET nlohmann_json::nlohmann_json)
  file(CREATE_LINK /usr/include/nlohmann ${_mw_host_headers}/nlohmann SYMBOLIC)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
  target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${_mw_host_headers})
  _mw_provide_package(nlohmann_json 3.11.2)
endif()

# fmt has no mingw package; its header-only mode needs no compiled library.
if(NOT TARGET fmt::fmt)
  file(CREATE_LINK /usr/include/fmt ${_mw_host_headers}/fmt SYMBOLIC)
  add_library(fmt::fmt INTERFACE IMPORTED GLOBAL)
  target_include_directories(fmt::fmt INTERFACE ${_mw_host_headers})
  target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)
  _mw_provide_package(fmt 9.1.0)
endif()

# libgcrypt-mingw-w64-dev: static archives in the mingw root, linked with
# libgpg-error and the socket library it calls.
if(NOT TARGET mw::gcrypt)
  find_library(MW_GCRYPT_LIBRARY NAMES libgcrypt.a gcrypt REQUIRED)
  find_library(MW_GPG_ERROR_LIBRARY NAMES libgpg-error.a gpg-error REQUIRED)
  add_library(mw::gcrypt INTERFACE IMPORTED GLOBAL)
  target_link_libraries(mw::gcrypt INTERFACE ${MW_GCRYPT_LIBRARY} ${MW_GPG_ERROR_LIBRARY} ws2_32)
endif()

# zlib: libz-mingw-w64-dev, linked in (one DLL fewer to ship).
if(NOT TARGET ZLIB::ZLIB)
  set(ZLIB_USE_STATIC_LIBS ON)
  find_package(ZLIB REQUIRED)
endif()

# cpp-httplib for the fake control server of the tests. Debian's package
# holds the header of its split build and a Linux library only: the Windows
# job fetches the same version's Debian source, split the same way
# (tools/windows-httplib.sh), and its implementation is compiled here.
set(MW_WINDOWS_HTTPLIB_DIR ${CMAKE_BINARY_DIR}/cpp-httplib
    CACHE PATH "cpp-httplib split from Debian's source package (tools/windows-httplib.sh)")
if(NOT TARGET PkgConfig::CPP_HTTPLIB AND EXISTS ${MW_WINDOWS_HTTPLIB_DIR}/httplib.cc)
  add_library(mw_cpp_httplib STATIC ${MW_WINDOWS_HTTPLIB_DIR}/httplib.cc)
  # Third-party code: its warnings are not this project's to fix.
  target_include_directories(mw_cpp_httplib SYSTEM PUBLIC ${MW_WINDOWS_HTTPLIB_DIR})
  target_compile_options(mw_cpp_httplib PRIVATE -w)
  set_target_properties(mw_cpp_httplib PROPERTIES UNITY_BUILD OFF)
  target_link_libraries(mw_cpp_httplib PUBLIC ws2_32)
  add_library(PkgConfig::CPP_HTTPLIB ALIAS mw_cpp_httplib)
endif()

# QCoro has no mingw package: its headers are the build machine's (they are
# the same for every target), and the few pieces it compiles are built here
# (windows_qcoro/). find_package(QCoro6) is answered by an empty package
# file, so the app's CMake files stay as they are.
if(NOT TARGET QCoro6::Core AND EXISTS /usr/include/qcoro6)
  file(CREATE_LINK /usr/include/qcoro6 ${_mw_host_headers}/qcoro6 SYMBOLIC)
  add_library(mw_qcoro_headers INTERFACE)
  target_include_directories(mw_qcoro_headers INTERFACE
    ${_mw_host_headers}/qcoro6 ${_mw_host_headers}/qcoro6/qcoro ${_mw_host_headers}/qcoro6/QCoro)
  # The export macros would put ELF visibility attributes on PE symbols.
  target_compile_definitions(mw_qcoro_headers INTERFACE QCOROCORE_STATIC_DEFINE
                                                        QCORONETWORK_STATIC_DEFINE)
  set(MW_WINDOWS_QCORO ON)
  _mw_provide_package(QCoro6 0.8.0)
endif()
