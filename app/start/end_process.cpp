/*
 * On Windows, flushes stdio first because TerminateProcess skips that cleanup; elsewhere just
 * returns the code.
 */
#include "start/end_process.h"

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#endif

int endProcess(int code) {
#ifdef _WIN32
  std::fflush(nullptr);
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(code));
#endif
  return code;
}
