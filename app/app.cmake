# The desktop app `marrowin` (included from app/CMakeLists.txt once main.cpp
# exists): the start-up pieces as a library the tests link, and the program.
find_package(Qt6 6.4 REQUIRED COMPONENTS Gui Qml Quick QuickTemplates2 Svg)
find_package(QCoro6 REQUIRED COMPONENTS Core)

add_library(mw_app_start STATIC
  start/screenshot_probe.h start/screenshot_probe.cpp)
target_link_libraries(mw_app_start PUBLIC mw_app_controller mw_ui Qt6::Quick)

if(NOT MW_TESTS_ONLY)
  qt_add_executable(marrowin main.cpp)
  target_link_libraries(marrowin PRIVATE mw_app_start mw_feature_shell_module mw_desktop_hosts)

  # The app looks for the daemon beside itself (installing and removing the
  # service, the This PC card): in the build tree, as in an installed copy.
  if(TARGET marrowind AND NOT CMAKE_CROSSCOMPILING)
    add_dependencies(marrowin marrowind)
    add_custom_command(TARGET marrowin POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E create_symlink $<TARGET_FILE:marrowind>
              $<TARGET_FILE_DIR:marrowin>/$<TARGET_FILE_NAME:marrowind>
      VERBATIM)
  endif()
endif()
