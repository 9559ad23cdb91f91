# Libraries of the Windows cross build. The cross toolchain searches only
# the mingw root, so the header-only libraries of the build machine are put
# on the path through a folder that holds nothing but their own include
# folders (never all of /usr/include, whose C library headers would clash).

set(_mw_host_headers ${CMAKE_BINARY_DIR}/host_headers)
file(MAKE_DIRECTORY ${_mw_host_headers})

if(NOT TARGET nlohmann_json::nlohmann_json)
  file(CREATE_LINK /usr/include/nlohmann ${_mw_host_headers}/nlohmann SYMBOLIC)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
  target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${_mw_host_headers})
endif()

# fmt has no mingw package; its header-only mode needs no compiled library.
if(NOT TARGET fmt::fmt)
  file(CREATE_LINK /usr/include/fmt ${_mw_host_headers}/fmt SYMBOLIC)
  add_library(fmt::fmt INTERFACE IMPORTED GLOBAL)
  target_include_directories(fmt::fmt INTERFACE ${_mw_host_headers})
  target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)
endif()

# libgcrypt-mingw-w64-dev: static archives in the mingw root, linked with
# libgpg-error and the socket library it calls.
if(NOT TARGET mw::gcrypt)
  find_library(MW_GCRYPT_LIBRARY NAMES libgcrypt.a gcrypt REQUIRED)
  find_library(MW_GPG_ERROR_LIBRARY NAMES libgpg-error.a gpg-error REQUIRED)
  add_library(mw::gcrypt INTERFACE IMPORTED GLOBAL)
  target_link_libraries(mw::gcrypt INTERFACE ${MW_GCRYPT_LIBRARY} ${MW_GPG_ERROR_LIBRARY} ws2_32)
endif()
