# The feedback helpers await actions and confirmations as coroutines.
find_package(QCoro6 REQUIRED COMPONENTS Core)
target_link_libraries(mw_ui PUBLIC QCoro6::Core)
# The type registrations include each QML type's header by its bare name.
target_include_directories(mw_ui PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/widgets)
