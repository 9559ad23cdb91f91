# The feedback helpers await actions and confirmations as coroutines.
find_package(QCoro6 REQUIRED COMPONENTS Core)
target_link_libraries(mw_ui PUBLIC QCoro6::Core)
