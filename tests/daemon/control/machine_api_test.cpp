/*
 * Feeds literal JSON text to the record readers and compares what comes back, then checks the
 * exact text a registration body is written as. Each reader hands back an optional value together
 * with an error string, so a case looks either at the fields or at the start of the error.
 * Everything runs in memory on local data, and the tests can run in any order.
 */
#include "machine_api.h"

#include <gtest/gtest.h>

using namespace marrowind;

TEST(MachineApiRecords, NetmapReading) {
  struct Case {
    // A view carries its own length, so a body may hold a NUL byte: the row ending in `\0{` passes
    // 15, which is 13 bytes of object, the NUL and one brace.
    std::string_view body;
    bool ok;
    // Must fit a signed 64-bit integer: -5 and 9223372036854775807 are read, while one more than
    // the latter is refused, as is 3.0.
    std::int64_t version = 0;
    // Only the number of elements is kept, whatever their types: `[1,"x",{"a":[]},null]` gives 4.
    // A missing list gives 0, but null is refused.
    std::size_t peers = 0;
    // Whether an own entry was read: `{}` counts as one, null or a missing member does not.
    bool self = false;
    const char* error = "";  // start of the description when refused
  };
  const Case cases[] = {
      {R"({"version":3})", true, 3, 0, false},
      {R"({"version":-5,"self":null,"peers":[1,"x",{"a":[]},null]})", true, -5, 4, false},
      {R"({"peers":[],"version":9223372036854775807,"extra":{"deep":[[{}]]}})", true,
       9223372036854775807, 0, false},
      {" \n{\"version\":1,\"self\":{}}\t", true, 1, 0, true},
      {R"({"version":3.0})", false, 0, 0, false,
       "invalid type: floating point `3.0`, expected i64"},
      {R"({"version":9223372036854775808})", false, 0, 0, false,
       "invalid value: integer `9223372036854775808`, expected i64"},
      {R"({"version":"1"})", false, 0, 0, false, "invalid type: string, expected i64"},
      {R"({"version":1,"peers":null})", false, 0, 0, false,
       "invalid type: null, expected a sequence"},
      {R"({"version":1,"peers":{}})", false, 0, 0, false, "invalid type: map, expected a sequence"},
      {R"({"self":{}})", false, 0, 0, false, "missing field `version`"},
      {R"({"version":1,"version":1})", false, 0, 0, false, "duplicate field `version`"},
      {R"({"version":1,"self":{"name":"a","name":"b"}})", false, 0, 0, false,
       "duplicate field `name`"},
      {R"({"version":1,"self":{"name":null}})", false, 0, 0, false,
       "invalid type: null, expected a string"},
      {R"({"version":1,"self":{"approved":"yes"}})", false, 0, 0, false,
       "invalid type: string, expected a boolean"},
      {R"({"version":1,"self":[]})", false, 0, 0, false,
       "invalid type: sequence, expected struct NetSelfLite"},
      {R"([1])", false, 0, 0, false, "invalid type: sequence, expected struct NetMapLite"},
      {R"(null)", false, 0, 0, false, "invalid type: null, expected struct NetMapLite"},
      {R"({"version":1} {})", false, 0, 0, false, "parse error"},
      {"\xEF\xBB\xBF{\"version\":1}", false, 0, 0, false, "expected a JSON value"},
      // What follows a NUL byte would go unread.
      {std::string_view("{\"version\":1}\0{", 15), false, 0, 0, false, "unexpected NUL byte"},
      {"{\"version\":1,\"self\":{\"name\":\"\xff\"}}", false, 0, 0, false, "parse error"},
  };
  for (const auto& c : cases) {
    auto got = read_netmap(c.body);
    // Has to be an ASSERT: the branches below dereference the value or read the error according to
    // `c.ok`. A mismatch ends the test, so later rows do not run.
    ASSERT_EQ(got.value.has_value(), c.ok) << c.body << " -> " << got.error;
    if (c.ok) {
      EXPECT_EQ(got.value->version, c.version) << c.body;
      EXPECT_EQ(got.value->peers, c.peers) << c.body;
      EXPECT_EQ(got.value->self.has_value(), c.self) << c.body;
    } else {
      // Searching backwards from position 0 can match only at the start, so 0 means the error
      // begins with the given text. The rest is left open because a position follows it.
      EXPECT_EQ(got.error.rfind(c.error, 0), 0u) << c.body << " -> " << got.error;
      EXPECT_NE(got.error.find("line "), std::string::npos) << got.error;
    }
  }
}

TEST(MachineApiRecords, NetSelfFieldsReadAsGiven) {
  // The unknown member `x` is ignored. An empty name is a value of its own, while members left out
  // read as nullopt.
  auto got = read_netmap(R"({"version":2,"self":{"name":"","mesh_ip":"100.64.0.2","x":1}})");
  ASSERT_TRUE(got.value) << got.error;
  ASSERT_TRUE(got.value->self);
  EXPECT_EQ(got.value->self->name, "");
  EXPECT_EQ(got.value->self->mesh_ip, "100.64.0.2");
  EXPECT_EQ(got.value->self->fqdn, std::nullopt);
  EXPECT_EQ(got.value->self->approved, std::nullopt);
}

TEST(MachineApiRecords, RegisterResponseReading) {
  // Unknown members are passed over at both levels, and here a null `mesh_ip` does not refuse the
  // record.
  auto ok = read_register_response(
      R"({"device":{"id":"d1","name":"pc","mesh_ip":null,"approved":true,"os":"x"},)"
      R"("device_token":"t","welcome":[1,2]})");
  ASSERT_TRUE(ok.value) << ok.error;
  EXPECT_EQ(ok.value->device.id, "d1");
  EXPECT_EQ(ok.value->device.approved, true);
  EXPECT_EQ(ok.value->device.fqdn, std::nullopt);
  EXPECT_EQ(ok.value->device_token, "t");

  const std::pair<const char*, const char*> refused[] = {
      {R"({"device":{"id":"d1","name":"pc"},"device_token":"t","device_token":"u"})",
       "duplicate field `device_token`"},
      {R"({"device_token":"t"})", "missing field `device`"},
      {R"({"device":{"id":"d1"},"device_token":"t"})", "missing field `name`"},
      {R"({"device":"d1","device_token":"t"})",
       "invalid type: string, expected struct RegisteredDevice"},
      {R"({"device":{"id":"d1","name":"pc"},"device_token":5})",
       "invalid type: integer `5`, expected a string"},
      {R"("ok")", "invalid type: string, expected struct RegisterResponse"},
  };
  // EXPECT lets the remaining rows run after a mismatch, which is fine since the value is never
  // dereferenced here.
  for (const auto& [body, error] : refused) {
    auto got = read_register_response(body);
    EXPECT_FALSE(got.value) << body;
    EXPECT_EQ(got.error.rfind(error, 0), 0u) << body << " -> " << got.error;
  }
}

TEST(MachineApiRecords, ErrorEnvelopeNeedsCodeAndMessage) {
  auto ok = read_error_envelope(R"({"error":{"code":"conflict","message":"taken","x":1}})");
  ASSERT_TRUE(ok.value) << ok.error;
  EXPECT_EQ(ok.value->error.code, "conflict");
  EXPECT_EQ(ok.value->error.message, "taken");
  // With `message` left out the whole envelope is refused, even though `code` was readable.
  EXPECT_FALSE(read_error_envelope(R"({"error":{"code":"c"}})").value);
  EXPECT_EQ(read_error_envelope(R"({"error":1})")
                .error.rfind("invalid type: integer `1`, expected struct ErrorFields", 0),
            0u);
  EXPECT_EQ(read_error_envelope("[]").error.rfind("invalid type: sequence, expected struct "
                                                  "ErrorEnvelope",
                                                  0),
            0u);
}

TEST(MachineApiRecords, RegisterBodyIsCompactAndEscaped) {
  RegisterBody b{"n", "windows", "10 \"x\"\n", "desktop", "k", "h\\", "a"};
  // The quotes and the newline in the version come out as `\"` and `\n`, and the single backslash
  // after `h` is doubled. The comparison is on whole text, so member order and the absence of
  // spaces count too.
  const std::string expected =
      R"({"name":"n","os":"windows","os_version":"10 \"x\"\n","kind":"desktop",)"
      R"("node_key":"k","hostname":"h\\","auth_key":"a"})";
  EXPECT_EQ(b.to_json(), expected);
}
