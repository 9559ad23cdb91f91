/*
 * Loads the HTTP library by file name and checks that the result holds either a usable function
 * table or a text saying why loading failed, for a file that is absent and for a library without
 * curl's functions.
 */
#include "posix/curl_library.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace marrowind;

TEST(CurlLibrary, LoadsTheSystemLibraryAndSaysWhyOthersFail) {
  auto good = load_curl_library(kCurlLibraryFile);
  ASSERT_TRUE(std::holds_alternative<CurlLibrary>(good)) << std::get<std::string>(good);
  EXPECT_NE(std::strstr(std::get<CurlLibrary>(good).easy_strerror(CURLE_OK), "No error"), nullptr);

  struct Case {
    const char* file;
    const char* text;
  };
  const Case cases[] = {
      {"libmarrowin-absent.so.4",
       "cannot load the HTTP library (libmarrowin-absent.so.4: cannot open shared object file"},
      // A real library that is not libcurl.
      {"libgcrypt.so.20",
       "the HTTP library libgcrypt.so.20 is too old (it lacks curl_global_init)"},
  };
  for (const auto& c : cases) {
    auto got = load_curl_library(c.file);
    ASSERT_TRUE(std::holds_alternative<std::string>(got)) << c.file;
    // Only the start is compared, since the first expected text stops inside the system loader's
    // own message.
    EXPECT_EQ(std::get<std::string>(got).rfind(c.text, 0), 0u) << std::get<std::string>(got);
  }
}
