# The desktop app `marrowin` (included from app/CMakeLists.txt once main.cpp
# exists): the start-up pieces as a library the tests link, and the program.
find_package(Qt6 6.4 REQUIRED COMPONENTS Gui Qml Quick QuickTemplates2 Svg)
find_package(QCoro6 REQUIRED COMPONENTS Core)

# The renderer choice asks the graphics device: the default Direct3D
# adapter (Win32 side), or a GL context's renderer where there is none.
if(WIN32)
  set(mw_graphics_adapter start/graphics_adapter_win.cpp)
else()
  set(mw_graphics_adapter start/graphics_adapter_posix.cpp)
endif()
add_library(mw_app_start STATIC
  start/end_process.h start/end_process.cpp
  start/graphics_adapter.h ${mw_graphics_adapter}
  start/renderer_choice.h start/renderer_choice.cpp
  start/screenshot_probe.h start/screenshot_probe.cpp
  start/window_fit.h start/window_fit.cpp)
target_link_libraries(mw_app_start PUBLIC mw_app_controller mw_ui Qt6::Quick)
if(WIN32)
  target_link_libraries(mw_app_start PRIVATE dxgi)
endif()
# windows.h stays out of the other sources' unity file (Qt's OpenGL header
# brings it in too).
set_source_files_properties(start/end_process.cpp start/graphics_adapter_win.cpp
                            start/renderer_choice.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)

qt_add_executable(marrowin main.cpp)
target_link_libraries(marrowin PRIVATE mw_app_start mw_feature_shell_module mw_desktop_hosts)

# The app looks for the daemon beside itself (installing and removing the
# service, the This PC card): in the build tree, as in an installed copy.
# The Windows build puts beside marrowin.exe what it runs with: the Qt and
# mingw runtime DLLs, the platform plugin, the QML modules it imports.
if(WIN32 AND CMAKE_CROSSCOMPILING)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  find_program(MW_QMLIMPORTSCANNER qmlimportscanner REQUIRED
               PATHS ${QT_HOST_PATH}/lib/qt6/libexec ${QT_HOST_PATH}/libexec NO_DEFAULT_PATH)
  # The mingw runtime DLLs: the compiler's (libstdc++, libgcc) and the
  # target root's (winpthread).
  set(mw_runtime_dirs "")
  foreach(dll libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE mw_dll OUTPUT_STRIP_TRAILING_WHITESPACE)
    get_filename_component(mw_dll_dir "${mw_dll}" DIRECTORY)
    list(APPEND mw_runtime_dirs ${mw_dll_dir})
  endforeach()
  add_custom_command(TARGET marrowin POST_BUILD
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/windows-deploy.py
            $<TARGET_FILE:marrowin> ${QT6_INSTALL_PREFIX} ${CMAKE_CURRENT_SOURCE_DIR}
            ${MW_QMLIMPORTSCANNER} ${CMAKE_OBJDUMP} ${mw_runtime_dirs}
    VERBATIM)
endif()
if(TARGET marrowind AND NOT CMAKE_CROSSCOMPILING)
  add_dependencies(marrowin marrowind)
  add_custom_command(TARGET marrowin POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E create_symlink $<TARGET_FILE:marrowind>
            $<TARGET_FILE_DIR:marrowin>/$<TARGET_FILE_NAME:marrowind>
    VERBATIM)
endif()
