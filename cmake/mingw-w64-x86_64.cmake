set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Static runtime so the executables run under Wine without copying DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# GNU ld takes one to two minutes per program here; lld's MinGW driver links
# the same objects in seconds. This gcc calls the ld it was built with, so a
# collect2 of our own (found first through -B) hands the link to lld.
find_program(MW_LLD ld.lld)
if(MW_LLD)
  string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -B${CMAKE_CURRENT_LIST_DIR}/mingw-lld/")
  set(CMAKE_SHARED_LINKER_FLAGS_INIT "-B${CMAKE_CURRENT_LIST_DIR}/mingw-lld/")
  set(CMAKE_MODULE_LINKER_FLAGS_INIT "-B${CMAKE_CURRENT_LIST_DIR}/mingw-lld/")
endif()
# binutils' ar and ranlib each take about a minute to index the symbols of
# one large mingw object (tens of thousands of sections); llvm's index the
# same archive in under a second, in the format GNU ld reads.
find_program(MW_LLVM_AR llvm-ar)
find_program(MW_LLVM_RANLIB llvm-ranlib)
if(MW_LLVM_AR AND MW_LLVM_RANLIB)
  set(CMAKE_AR ${MW_LLVM_AR})
  set(CMAKE_RANLIB ${MW_LLVM_RANLIB})
endif()
# A unity batch of coroutine and JSON code holds more than the 32,767
# sections a plain COFF object can; the big-object format lifts the limit.
set(CMAKE_C_FLAGS_INIT "-Wa,-mbig-obj")
set(CMAKE_CXX_FLAGS_INIT "-Wa,-mbig-obj")
