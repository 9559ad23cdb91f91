# The benchmarks drive the fake control server of the tests, which the
# release preset does not build on its own.
if(NOT TARGET mw_fake_control_server)
  find_package(PkgConfig REQUIRED)
  find_package(Threads REQUIRED)
  pkg_check_modules(CPP_HTTPLIB IMPORTED_TARGET GLOBAL cpp-httplib)
  if(CPP_HTTPLIB_FOUND)
    add_subdirectory(${PROJECT_SOURCE_DIR}/tests/support/fake_control_server
                     ${CMAKE_BINARY_DIR}/bench_fake_control_server)
  endif()
endif()
