// Arbitrary bytes through the JSON parser and every record reader: nothing
// may throw, crash or trip the sanitizers.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/models/app_notification.h"
#include "core/models/auth_key.h"
#include "core/models/auth_result.h"
#include "core/models/connection.h"
#include "core/models/create_shares.h"
#include "core/models/device.h"
#include "core/models/device_detail.h"
#include "core/models/device_patch.h"
#include "core/models/dns_config.h"
#include "core/models/dns_state.h"
#include "core/models/dns_suggestion.h"
#include "core/models/exit_nodes.h"
#include "core/models/friend.h"
#include "core/models/friend_request.h"
#include "core/models/game_profile.h"
#include "core/models/json_helpers.h"
#include "core/models/me_result.h"
#include "core/models/ping_matrix.h"
#include "core/models/room.h"
#include "core/models/server_info.h"
#include "core/models/share_bundle.h"
#include "core/models/user.h"

namespace {

using nlohmann::json;

// The results are thrown away; what counts is that reading and using each record survives input of
// any shape. Accessors are called as well, since a record can be built without trouble and still
// fail when used.
void readAll(const json& value) {
  // The record readers get this converted value, while the list and scalar readers at the end get
  // the raw one.
  const json& object = asJson(value);

  (void)MeResult::fromJson(object).user().name();
  (void)AuthResult::fromJson(object);
  (void)ServerInfo::fromJson(object).googleEnabled();
  (void)AuthKey::fromJson(object);
  (void)Connection::fromJson(object);
  (void)UserSummary::fromJson(object).name();
  (void)User::fromJson(object).summary();

  const auto rule = PortRule::fromJson(object);
  (void)rule.display();
  (void)rule.toJson().dump();

  // Named so that the record outlives the loop over its shares.
  const auto detail = DeviceDetail::fromJson(object);
  for (const auto& share : detail.shares()) {
    // The port list is optional and must be tested before it is dereferenced.
    if (share.ports()) {
      for (const auto& p : *share.ports()) (void)p.display();
    }
  }
  (void)Device::fromJson(object);
  (void)ShareBundle::fromJson(object);
  (void)Friend::fromJson(object);
  (void)FriendRequests::fromJson(object);

  const auto exits = ExitNodes::fromJson(object);
  // Looks up every id the input supplied, so duplicate and empty ids reach the search too.
  for (const auto& node : exits.all()) (void)exits.byDeviceId(node.device().id());

  const auto room = Room::fromJson(object);
  const auto& matrix = room.pingMatrix();
  // Visits every ordered pair, a user with itself included: three ids make nine lookups, also
  // where the input gave no cell.
  for (const auto& a : matrix.userIds()) {
    for (const auto& b : matrix.userIds()) (void)matrix.cell(a, b);
  }
  (void)Rooms::fromJson(object);
  (void)GameProfile::fromJson(object);
  (void)PingMatrix::fromJson(object);

  // Takes the settings through a changed copy and back to text, so writing is exercised along with
  // reading.
  const auto dns = DnsState::fromJson(object).config();
  (void)dns.copyWith(false).toJson().dump();
  (void)DnsSuggestion::fromJson(object);

  const auto notes = NotificationsResult::fromJson(object);
  // Reads the sender from a modified copy, which also tests that the copy is complete enough to
  // use.
  for (const auto& n : notes.notifications()) (void)n.withRead(true).from();
  (void)AppNotification::fromJson(object);

  // Arrays as the list endpoints send them.
  (void)asList(value, &Device::fromJson);
  (void)asList(value, &Share::fromJson);
  (void)asList(value, &Friend::fromJson);
  (void)asList(value, &GameProfile::fromJson);
  (void)asStringList(value);
  (void)asInt(value);
  (void)asDoubleOrNull(value);
  (void)asTime(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto* begin = reinterpret_cast<const char*>(data);
  // With exceptions off, malformed text gives a discarded value instead of a throw that would end
  // the run.
  const json value = json::parse(begin, begin + size, nullptr, /*allow_exceptions=*/false);
  // The parser refuses invalid UTF-8, which dump() would throw on, so the strings in an accepted
  // value are well formed. Rejected bytes skip this step but still reach the string readers below.
  if (!value.is_discarded()) readAll(value);

  // The same bytes as one string value, for the time and enum readers.
  const json text = std::string(begin, size);
  (void)asTime(text);
  (void)enumFrom(text, NotificationKind::other);
  (void)enumFrom(text, LanDeviceKind::other);
  // Zero lets the fuzzer keep the input in its corpus, whether or not it parsed.
  return 0;
}
