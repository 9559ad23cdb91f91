#pragma once

#include <curl/curl.h>

#include <string>
#include <variant>

namespace marrowind {

// The libcurl entry points the HTTP client uses, resolved from the shared
// library at run time. Loading libcurl and its TLS stack costs several MiB of
// resident memory, so an idle daemon that never talks to a server does not
// pay for it.
struct CurlLibrary {
  decltype(&::curl_global_init) global_init = nullptr;
  decltype(&::curl_easy_init) easy_init = nullptr;
  decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&::curl_easy_reset) easy_reset = nullptr;
  decltype(&::curl_easy_setopt) easy_setopt = nullptr;
  decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&::curl_easy_strerror) easy_strerror = nullptr;
  decltype(&::curl_multi_init) multi_init = nullptr;
  decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
  decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&::curl_multi_perform) multi_perform = nullptr;
  decltype(&::curl_multi_info_read) multi_info_read = nullptr;
  decltype(&::curl_multi_timeout) multi_timeout = nullptr;
  decltype(&::curl_multi_poll) multi_poll = nullptr;
  decltype(&::curl_multi_wakeup) multi_wakeup = nullptr;
  decltype(&::curl_slist_append) slist_append = nullptr;
  decltype(&::curl_slist_free_all) slist_free_all = nullptr;
};

inline constexpr const char* kCurlLibraryFile = "libcurl.so.4";

// Opens `file` and resolves every entry point, or gives a text saying what is
// missing. The library stays loaded for the life of the process.
std::variant<CurlLibrary, std::string> load_curl_library(const char* file);

// The process-wide libcurl, loaded and globally initialised on first call;
// null with `error` set when that failed (the outcome is kept).
const CurlLibrary* shared_curl_library(std::string& error);

}  // namespace marrowind
