/*
 * Describes a failed control-server call and puts it into words for people and programs. The
 * factories fill a ClientError with one kind and the fields that kind uses; text() builds the
 * readable sentence from them, and client_error_code() reduces the same value to a short code.
 * map_client_error() joins both into the local API's error body after logging the failure. The
 * HTTP status phrases and the removal of timings work on their own, without a ClientError.
 */
#include "client_error.h"

#include <fmt/format.h>

#include <regex>
#include <utility>

#include "daemon_shared.h"
#include "logger.h"
#include "text_escape.h"

namespace marrowind {
namespace {

// Gives nullptr for a status not listed, such as 306 or 599, so a caller must check before using
// the result as text.
const char* reason_phrase(int status) {
  switch (status) {
    case 100:
      return "Continue";
    case 101:
      return "Switching Protocols";
    case 102:
      return "Processing";
    case 200:
      return "OK";
    case 201:
      return "Created";
    case 202:
      return "Accepted";
    case 203:
      return "Non-Authoritative Information";
    case 204:
      return "No Content";
    case 205:
      return "Reset Content";
    case 206:
      return "Partial Content";
    case 207:
      return "Multi-Status";
    case 208:
      return "Already Reported";
    case 226:
      return "IM Used";
    case 300:
      return "Multiple Choices";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 303:
      return "See Other";
    case 304:
      return "Not Modified";
    case 305:
      return "Use Proxy";
    case 307:
      return "Temporary Redirect";
    case 308:
      return "Permanent Redirect";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 402:
      return "Payment Required";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 406:
      return "Not Acceptable";
    case 407:
      return "Proxy Authentication Required";
    case 408:
      return "Request Timeout";
    case 409:
      return "Conflict";
    case 410:
      return "Gone";
    case 411:
      return "Length Required";
    case 412:
      return "Precondition Failed";
    case 413:
      return "Payload Too Large";
    case 414:
      return "URI Too Long";
    case 415:
      return "Unsupported Media Type";
    case 416:
      return "Range Not Satisfiable";
    case 417:
      return "Expectation Failed";
    case 418:
      return "I'm a teapot";
    case 421:
      return "Misdirected Request";
    case 422:
      return "Unprocessable Entity";
    case 423:
      return "Locked";
    case 424:
      return "Failed Dependency";
    case 426:
      return "Upgrade Required";
    case 428:
      return "Precondition Required";
    case 429:
      return "Too Many Requests";
    case 431:
      return "Request Header Fields Too Large";
    case 451:
      return "Unavailable For Legal Reasons";
    case 500:
      return "Internal Server Error";
    case 501:
      return "Not Implemented";
    case 502:
      return "Bad Gateway";
    case 503:
      return "Service Unavailable";
    case 504:
      return "Gateway Timeout";
    case 505:
      return "HTTP Version Not Supported";
    case 506:
      return "Variant Also Negotiates";
    case 507:
      return "Insufficient Storage";
    case 508:
      return "Loop Detected";
    case 510:
      return "Not Extended";
    case 511:
      return "Network Authentication Required";
    default:
      return nullptr;
  }
}

}  // namespace

ClientError ClientError::unauthorized(std::string message) {
  ClientError e;
  e.kind = Kind::Unauthorized;
  e.message = std::move(message);
  return e;
}

// Makes the only kind that fills code and status; the other factories leave them empty and 0, and
// text() does not read them there.
ClientError ClientError::server(std::string code, std::uint16_t status, std::string message) {
  ClientError e;
  e.kind = Kind::Server;
  e.code = std::move(code);
  e.status = status;
  e.message = std::move(message);
  return e;
}

ClientError ClientError::network(std::string text) {
  ClientError e;
  e.kind = Kind::Network;
  e.message = std::move(text);
  return e;
}

ClientError ClientError::bad_response(std::string text) {
  ClientError e;
  e.kind = Kind::BadResponse;
  e.message = std::move(text);
  return e;
}

// Code "conflict", status 409 and message "name in use" give "conflict (409): name in use".
std::string ClientError::text() const {
  switch (kind) {
    case Kind::Unauthorized:
      return "unauthorized: " + message;
    case Kind::Server:
      return code + " (" + std::to_string(status) + "): " + message;
    case Kind::Network:
      return "cannot reach the server: " + message;
    case Kind::BadResponse:
      return "unexpected answer from the server: " + message;
  }
  // Reached only when kind holds a value outside the enum; the switch has no default, so a
  // compiler can warn when a new kind lacks a case.
  return message;
}

std::string client_error_code(const ClientError& error) {
  switch (error.kind) {
    case ClientError::Kind::Unauthorized:
      return "unauthorized";
    case ClientError::Kind::Server:
      // Only these three server codes pass through unchanged. Any other, such as "http_502",
      // becomes "server_error", so the local API's set of codes stays fixed whatever the server
      // sends.
      if (error.code == "conflict" || error.code == "bad_request" || error.code == "forbidden") {
        return error.code;
      }
      return "server_error";
    case ClientError::Kind::Network:
      return "network";
    case ClientError::Kind::BadResponse:
      return "bad_response";
  }
  return "server_error";
}

ErrorBody map_client_error(DaemonShared& shared, ClientError error) {
  std::string text = error.text();
  // The log gets the text with its control characters escaped, as part of it may come from the
  // server; the reply below carries it unescaped.
  log_line(shared.logger, fmt::format("register failed: {}", escape_control(text)));
  return ErrorBody{client_error_code(error), std::move(text)};
}

std::string without_timings(std::string_view text) {
  // Compiled once, on the first call. The leading space goes too, so "timed out after 12 ms"
  // becomes "timed out"; the \b keeps "after 12 msgs" as it is.
  static const std::regex timing(R"( after [0-9]+ (ms|milliseconds)\b)");
  return std::regex_replace(std::string(text), timing, "");
}

std::string http_status_text(int status) {
  const char* phrase = reason_phrase(status);
  // Adding a null pointer to a std::string is undefined, hence the check.
  return std::to_string(status) + " " + (phrase != nullptr ? phrase : "<unknown status code>");
}

}  // namespace marrowind
