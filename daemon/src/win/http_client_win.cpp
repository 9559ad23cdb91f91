// Placeholder of the WinHTTP client until it is written.

#include "http_client.h"

namespace marrowind {

HttpClientOrFailure make_platform_http_client(const HttpClientSettings&) {
  return HttpFailure{"the HTTP client is not available in this build"};
}

}  // namespace marrowind
