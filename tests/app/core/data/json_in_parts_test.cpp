#include "core/data/json_in_parts.h"

#include "core/data/json_text.h"

#include <QThread>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using nlohmann::json;

namespace {

// An answer of `count` device-like records. Their strings hold what the split must not cut at:
// commas, brackets, braces, escaped quotes and backslashes, and letters
// of several bytes.
std::string deviceList(int count, const std::string& before = "", const std::string& after = "") {
  std::string text = "{" + before + "\"devices\" : [\n";
  for (int i = 0; i < count; ++i) {
    if (i) text += ",\n";
    const std::string n = std::to_string(i);
    text += R"({"id":"d)" + n + R"(","name":"pc, [)" + n + R"(] {x} \"q\" \\ \u00e9 جهاز",)" +
            R"("online":)" + (i % 2 ? "true" : "false") + R"(,"rtt_ms":)" +
            (i % 3 ? n : "null") + R"(,"roles":{"routes":["10.0.)" + std::to_string(i % 250) +
            R"(.0/24"],"exit_node":false},"shared_with":[]})";
  }
  return text + "\n]" + after + "}";
}

// Parts far smaller than an app's, so a short list makes several.
constexpr std::size_t kPart = 4096;

json parse(std::string_view text) {
  return json::parse(text, nullptr, false);
}

bool manyThreads() {
  return QThread::idealThreadCount() >= 2;
}

}  // namespace

TEST(JsonInParts, GivesWhatTheWholeParseGives) {
  if (!manyThreads()) GTEST_SKIP() << "one thread: nothing is parsed in parts";
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"the list alone", deviceList(300)},
      {"members around it", deviceList(300, R"("me":{"id":"u1","tags":[1,2,3]}, )",
                                       R"(, "next": "a,]", "count": 300)")},
      {"a byte order mark and blanks", "\xEF\xBB\xBF  \n" + deviceList(300) + " \n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<json> parts = parseInParts(c.text, parse, kPart);
    ASSERT_TRUE(parts.has_value());
    EXPECT_EQ(*parts, json::parse(c.text));
    EXPECT_EQ(parts->at("devices").size(), 300u);
  }
}

TEST(JsonInParts, EachPieceGoesThroughTheCallersParse) {
  if (!manyThreads()) GTEST_SKIP() << "one thread: nothing is parsed in parts";
  // A number past a double's range in the middle of the list and beside it:
  // the library refuses any text that holds one, so each piece is tamed.
  std::string text = deviceList(300, R"("big": 1e400, )");
  const std::size_t middle = text.find(R"("rtt_ms":151)");
  ASSERT_NE(middle, std::string::npos);
  text.replace(middle, 12, R"("rtt_ms":-2E+999)");
  const auto tameAndParse = [](std::string_view piece) {
    const std::optional<std::string> tamed = nullHugeNumbers(piece);
    return json::parse(tamed ? std::string_view(*tamed) : piece, nullptr, false);
  };
  const std::optional<json> parts = parseInParts(text, tameAndParse, kPart);
  ASSERT_TRUE(parts.has_value());
  EXPECT_EQ(*parts, tameAndParse(text));
  EXPECT_TRUE(parts->at("big").is_null());
  EXPECT_TRUE(parts->at("devices").at(151).at("rtt_ms").is_null());
}

TEST(JsonInParts, LeavesToTheWholeParseWhatItCannotSplitOrWhatDoesNotParse) {
  const std::string list = deviceList(300);
  // Each case is the list with one thing changed; the list itself is split.
  if (manyThreads()) {
    ASSERT_TRUE(parseInParts(list, parse, kPart).has_value());
  }
  const std::size_t open = list.find('[');
  const std::size_t close = list.rfind(']');
  const auto at = [&](double share) {
    // The comma after the element that begins near `share` of the list.
    return list.find(",\n", open + static_cast<std::size_t>(share * double(close - open)));
  };
  std::vector<std::pair<std::string, std::string>> cases = {
      {"small", deviceList(10)},
      {"an array at the top", "[" + list + "," + list + "]"},
      {"no array member", R"({"text":")" + std::string(64 * 1024, 'x') + R"("})"},
      {"the key again later, which the whole parse keeps",
       list.substr(0, list.size() - 1) + R"(, "devices": 5})"},
      {"an empty element first", list.substr(0, open + 1) + " ," + list.substr(open + 1)},
      // Blanks as long as a part: the first part holds nothing but them.
      {"an empty first part",
       list.substr(0, open + 1) + std::string((close - open) / 2, ' ') + "," + list.substr(open + 1)},
      {"a trailing comma", list.substr(0, close) + ",]}"},
      {"a brace closes the list", list.substr(0, close) + "}}"},
      {"unclosed", list.substr(0, close)},
      {"text after the object", list + " x"},
  };
  // A stray comma anywhere in the list, cuts included.
  for (int k = 1; k < 16; ++k) {
    std::string broken = list;
    broken.insert(at(k / 16.0), ",");
    cases.emplace_back("a doubled comma at " + std::to_string(k) + "/16", broken);
  }
  for (const auto& [what, text] : cases) {
    SCOPED_TRACE(what);
    EXPECT_FALSE(parseInParts(text, parse, kPart).has_value());
  }
}
