/*
 * Opens libcurl at run time and fills a table of function pointers from it. load_curl_library does
 * this for a given file and reports failure as text; shared_curl_library runs it once for the
 * process, adds the global initialisation and hands out the one shared table.
 */
#include "curl_library.h"

#include <dlfcn.h>

#include <mutex>

namespace marrowind {
namespace {

// F is deduced from the slot, so the untyped symbol address is cast to the exact signature curl's
// header declares.
template <typename F>
bool resolve(void* lib, const char* name, F& slot, std::string& missing) {
  slot = reinterpret_cast<F>(::dlsym(lib, name));
  // Only the first absent name is kept: a library lacking both curl_multi_poll and
  // curl_multi_wakeup is reported as lacking curl_multi_poll.
  if (slot == nullptr && missing.empty()) missing = name;
  return slot != nullptr;
}

}  // namespace

std::variant<CurlLibrary, std::string> load_curl_library(const char* file) {
  ::dlerror();
  // RTLD_NOW makes unresolved symbols fail here, where the error can be reported, and not at a
  // later call; RTLD_LOCAL keeps curl's symbols from resolving references in libraries loaded
  // afterwards.
  void* lib = ::dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (lib == nullptr) {
    const char* why = ::dlerror();
    return std::string("cannot load the HTTP library (") + (why != nullptr ? why : file) + ")";
  }
  CurlLibrary api;
  std::string missing;
  resolve(lib, "curl_global_init", api.global_init, missing);
  resolve(lib, "curl_easy_init", api.easy_init, missing);
  resolve(lib, "curl_easy_cleanup", api.easy_cleanup, missing);
  resolve(lib, "curl_easy_reset", api.easy_reset, missing);
  resolve(lib, "curl_easy_setopt", api.easy_setopt, missing);
  resolve(lib, "curl_easy_getinfo", api.easy_getinfo, missing);
  resolve(lib, "curl_easy_strerror", api.easy_strerror, missing);
  resolve(lib, "curl_multi_init", api.multi_init, missing);
  resolve(lib, "curl_multi_cleanup", api.multi_cleanup, missing);
  resolve(lib, "curl_multi_add_handle", api.multi_add_handle, missing);
  resolve(lib, "curl_multi_remove_handle", api.multi_remove_handle, missing);
  resolve(lib, "curl_multi_perform", api.multi_perform, missing);
  resolve(lib, "curl_multi_info_read", api.multi_info_read, missing);
  resolve(lib, "curl_multi_timeout", api.multi_timeout, missing);
  resolve(lib, "curl_multi_poll", api.multi_poll, missing);
  resolve(lib, "curl_multi_wakeup", api.multi_wakeup, missing);
  resolve(lib, "curl_slist_append", api.slist_append, missing);
  resolve(lib, "curl_slist_free_all", api.slist_free_all, missing);
  if (!missing.empty()) {
    ::dlclose(lib);
    return std::string("the HTTP library ") + file + " is too old (it lacks " + missing + ")";
  }
  return api;
}

const CurlLibrary* shared_curl_library(std::string& error) {
  static std::once_flag once;
  static CurlLibrary api;
  static std::string failure;
  // Concurrent first callers wait here until the one load is finished, so the statics can be read
  // below without a lock.
  std::call_once(once, [] {
    auto loaded = load_curl_library(kCurlLibraryFile);
    if (auto* text = std::get_if<std::string>(&loaded)) {
      failure = std::move(*text);
      return;
    }
    api = std::get<CurlLibrary>(loaded);
    if (api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      failure = "the HTTP library cannot be initialised";
    }
  });
  // A non-empty text is the only failure mark; it also covers a library that loaded but did not
  // initialise, when api is already filled.
  if (!failure.empty()) {
    error = failure;
    return nullptr;
  }
  return &api;
}

}  // namespace marrowind
