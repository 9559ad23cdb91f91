/*
 * Checks how enumFrom turns a JSON value into an enumerator and how enumName and enumText turn one
 * into text. Whatever enumFrom does not recognise, be it a text, a number, null or a list, gives
 * the fallback passed as its second argument.
 */
#include "core/models/wire_enum.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/models/lan_device.h"
#include "core/models/port_rule.h"
#include "core/models/share.h"

using nlohmann::json;

TEST(WireEnum, ReadsNameOrSnakeCaseWithDashesAndNothingElse) {
  struct Case {
    json value;
    LanDeviceKind expected;
  } cases[] = {
      {json("smart_home"), LanDeviceKind::smartHome},
      {json("smart-home"), LanDeviceKind::smartHome},
      {json("smartHome"), LanDeviceKind::smartHome},
      {json("printer"), LanDeviceKind::printer},
      {json("SmartHome"), LanDeviceKind::other},
      {json("SMART_HOME"), LanDeviceKind::other},
      {json("Printer"), LanDeviceKind::other},
      {json("smart_"), LanDeviceKind::other},
      {json("smart_homes"), LanDeviceKind::other},
      {json("smarthome"), LanDeviceKind::other},
      {json("smart__home"), LanDeviceKind::other},
      {json(""), LanDeviceKind::other},
      {json(7), LanDeviceKind::other},
      {json(nullptr), LanDeviceKind::other},
      {json::array({"nas"}), LanDeviceKind::other},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.dump());
    // No row spells "other" itself, so that result can only come from the fallback.
    EXPECT_EQ(enumFrom(c.value, LanDeviceKind::other), c.expected);
  }
  // On a miss the caller's fallback comes back; on a match, as in the next line, it has no
  // influence.
  EXPECT_EQ(enumFrom(json("nope"), ShareKind::subnet), ShareKind::subnet);
  EXPECT_EQ(enumFrom(json("exit-node"), ShareKind::device), ShareKind::exitNode);
}

TEST(WireEnum, WritesDeclaredNamesAndDiagnosticText) {
  EXPECT_EQ(enumName(PortProto::udp), QStringLiteral("udp"));
  EXPECT_EQ(enumText(PortProto::tcp), QStringLiteral("PortProto.tcp"));
  EXPECT_EQ(enumText(LanDeviceKind::smartHome), QStringLiteral("LanDeviceKind.smartHome"));
}
