#include "core/data/json_in_parts.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "core/data/json_text.h"
#include "core/models/in_parts.h"

using json = nlohmann::json;

namespace {

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A cursor over JSON text that knows strings and nesting, not values: it
// finds where the top-level members and one array's elements begin and
// end. It need not judge the text: every piece it cuts is parsed, and
// pieces that all parse put together are the text itself.
struct Scan {
  std::string_view text;
  std::size_t at = 0;

  bool more() const { return at < text.size(); }
  char here() const { return text[at]; }
  void skipSpace() {
    while (more() && isSpace(here())) ++at;
  }
  // At a '"': past the closing quote.
  bool skipString() {
    at = jsonStringEnd(text, at);
    return at != std::string_view::npos;
  }
  // Past one value. For an array, `commas` gets the places of the commas
  // between its elements.
  bool skipValue(std::vector<std::size_t>* commas) {
    if (!more()) return false;
    if (here() == '"') return skipString();
    if (here() != '{' && here() != '[') {
      while (more() && !isSpace(here()) && here() != ',' && here() != '}' && here() != ']') ++at;
      return true;
    }
    int depth = 0;
    while (more()) {
      const char c = here();
      if (c == '"') {
        if (!skipString()) return false;
        continue;
      }
      ++at;
      if (c == '{' || c == '[') {
        ++depth;
      } else if (c == '}' || c == ']') {
        if (--depth == 0) return true;
      } else if (c == ',' && depth == 1 && commas) {
        commas->push_back(at - 1);
      }
    }
    return false;
  }
};

struct Member {
  std::string_view key;  // as written, quotes and escapes included
  std::size_t begin = 0;
  std::size_t end = 0;
};

// The top-level members of an object, the largest of those whose values
// are arrays, and the commas between that array's elements; false when the
// text is no object or none of its members is an array.
bool membersOf(std::string_view text, std::vector<Member>& members, std::size_t& largest,
               std::vector<std::size_t>& commas) {
  Scan scan{text};
  if (text.substr(0, 3) == "\xEF\xBB\xBF") scan.at = 3;
  scan.skipSpace();
  if (!scan.more() || scan.here() != '{') return false;
  ++scan.at;
  std::size_t largestSpan = 0;
  std::vector<std::size_t> seen;
  while (true) {
    scan.skipSpace();
    if (!scan.more() || scan.here() != '"') return false;
    const std::size_t keyBegin = scan.at;
    if (!scan.skipString()) return false;
    const std::string_view key = text.substr(keyBegin, scan.at - keyBegin);
    scan.skipSpace();
    if (!scan.more() || scan.here() != ':') return false;
    ++scan.at;
    scan.skipSpace();
    const std::size_t begin = scan.at;
    const bool array = scan.more() && scan.here() == '[';
    seen.clear();
    if (!scan.skipValue(array ? &seen : nullptr)) return false;
    members.push_back({key, begin, scan.at});
    if (array && text[scan.at - 1] == ']' && scan.at - begin > largestSpan) {
      largest = members.size() - 1;
      largestSpan = scan.at - begin;
      commas.swap(seen);
    }
    scan.skipSpace();
    if (!scan.more()) return false;
    if (scan.here() == '}') break;
    if (scan.here() != ',') return false;
    ++scan.at;
  }
  ++scan.at;
  scan.skipSpace();
  return !scan.more() && largestSpan > 0;
}

}  // namespace

std::optional<json> parseInParts(std::string_view text, const ParseJsonPiece& parse,
                                 std::size_t bytesPerPart) {
  if (text.size() < 4 * bytesPerPart) return std::nullopt;
  std::vector<Member> members;
  std::vector<std::size_t> commas;
  std::size_t largest = 0;
  if (!membersOf(text, members, largest, commas)) return std::nullopt;
  const Member& list = members[largest];
  const std::size_t span = list.end - list.begin;
  const auto parts = static_cast<std::size_t>(
      std::min<std::size_t>(static_cast<std::size_t>(QThread::idealThreadCount()),
                            span / bytesPerPart));
  if (parts < 2 || commas.empty()) return std::nullopt;

  // The key once more, later, would be the one the whole parse keeps.
  const json key = json::parse(list.key, nullptr, false);
  if (!key.is_string()) return std::nullopt;
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (i != largest && json::parse(members[i].key, nullptr, false) == key) return std::nullopt;
  }

  // Each part ends at the first comma past its share of the array.
  std::vector<std::size_t> cuts{list.begin};
  for (std::size_t k = 1; k < parts; ++k) {
    const std::size_t target = list.begin + span * k / parts;
    const auto comma = std::lower_bound(commas.begin(), commas.end(), target);
    if (comma != commas.end() && *comma > cuts.back()) cuts.push_back(*comma);
  }
  cuts.push_back(list.end - 1);

  // The pieces: the elements between two cuts as an array of their own,
  // and last the object with that array left empty.
  const std::size_t pieces = cuts.size();
  std::vector<json> parsed(pieces);
  std::atomic<bool> failed{false};
  runInParts(static_cast<qsizetype>(pieces), [&](qsizetype i) {
    const auto n = static_cast<std::size_t>(i);
    std::string piece;
    if (n + 1 < pieces) {
      const std::string_view elements = text.substr(cuts[n] + 1, cuts[n + 1] - cuts[n] - 1);
      piece.reserve(elements.size() + 2);
      piece += '[';
      piece += elements;
      piece += ']';
    } else {
      piece.reserve(text.size() - span + 2);
      piece += text.substr(0, list.begin);
      piece += "[]";
      piece += text.substr(list.end);
    }
    parsed[n] = parse(piece);
    // An empty run of elements stood between two commas, or before one.
    if (parsed[n].is_discarded() || (n + 1 < pieces && parsed[n].empty())) failed = true;
  });
  if (failed) return std::nullopt;

  json whole = std::move(parsed.back());
  const auto into = whole.find(key.get_ref<const std::string&>());
  if (!whole.is_object() || into == whole.end() || !into->is_array() || !into->empty())
    return std::nullopt;
  auto& elements = into->get_ref<json::array_t&>();
  std::size_t count = 0;
  for (std::size_t n = 0; n + 1 < pieces; ++n) count += parsed[n].size();
  elements.reserve(count);
  for (std::size_t n = 0; n + 1 < pieces; ++n) {
    for (json& element : parsed[n].get_ref<json::array_t&>()) elements.push_back(std::move(element));
  }
  return whole;
}
