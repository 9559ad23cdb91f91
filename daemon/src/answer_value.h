#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace marrowind {

// One JSON value of a control-server answer, read strictly but shallowly:
// objects keep their members only at the two outer levels, where the answer
// records live, and arrays keep only their length. So a huge "peers" array or
// a deeply nested unknown key costs no memory beyond the body itself.
struct AnswerValue {
  enum class Type { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };

  Type type = Type::Null;
  bool boolean = false;
  std::int64_t integer = 0;
  std::uint64_t unsigned_integer = 0;
  std::string text;                            // a string's value, or a float's text as written
  std::size_t elements = 0;                    // arrays
  std::map<std::string, AnswerValue> members;  // kept objects
  std::string duplicate_key;                   // first key given twice, if any
  std::size_t duplicate_at = 0;
  std::size_t end = 0;  // byte offset just past the value, for error positions

  const AnswerValue* find(const std::string& key) const {
    auto it = members.find(key);
    return it == members.end() ? nullptr : &it->second;
  }
};

struct ParsedAnswer {
  std::optional<AnswerValue> value;
  std::string error;  // the reader's description, with line and column
};

// One JSON value with only white space around it; UTF-8 strings, no byte
// order mark.
ParsedAnswer parse_answer(std::string_view body);

// "line L column C" for a byte offset into body.
std::string answer_position(std::string_view body, std::size_t offset);

// How an unexpected value is named in an error description. String contents
// are never repeated: the body may hold anything.
std::string describe_answer_value(const AnswerValue& value);

}  // namespace marrowind
