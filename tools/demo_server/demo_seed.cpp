/*
 * Fills an empty demo server with its starting world by writing straight into the server's private
 * containers. Small local helpers build each record, append it and hand back an id or a reference,
 * and later steps refer to earlier ones by those ids, so the order matters: users first, then
 * their devices, then the shares, rooms and notifications that name both. Times are offsets from
 * one moment taken at the start. A nonzero device count swaps the hand-picked devices for a
 * generated fleet and stops once the friends' devices are in, before any share, room, suggestion
 * or notification.
 */
#include "demo_seed.h"

#include <algorithm>
#include <array>

namespace mwdemo {
namespace {

using namespace std::chrono_literals;
using Server = DemoControlServer;

// Decimal gigabytes, so a cap of 5 * kGB is 5,000,000,000 bytes, not 5 GiB.
constexpr long long kGB = 1000LL * 1000 * 1000;

// Both ends of the range are included: 25565 to 25565 is one port, 2456 to 2458 is three. A null
// label becomes JSON null, since a null pointer must not be turned into a string.
ojson port(const char* proto, int from, int to, const char* label) {
  return {{"proto", proto}, {"from", from}, {"to", to}, {"label", label ? ojson(label) : ojson()}};
}

// Callers with one port range, or none, spell out ojson::array so that the value stays a list
// whatever its length.
ojson game(const char* id, const char* name, const char* shortName, const char* abbr, ojson ports,
           bool lan, const char* topology, const char* bg, const char* fg) {
  return {{"id", id},
          {"name", name},
          {"short_name", shortName},
          {"abbr", abbr},
          {"ports", std::move(ports)},
          {"lan_broadcast", lan},
          {"topology", topology},
          {"color", {{"bg", bg}, {"fg", fg}}}};
}

// The strings are borrowed, not owned. They need to live only until addDevice returns, because it
// copies them into the device record.
struct DeviceSeed {
  const char* name;
  const char* os;
  const char* osVersion;
  const char* kind;
  bool online;
  const char* connection;  // direct or relay while online
  int rttMs;
  std::chrono::hours lastSeen;  // before now, while offline
};

}  // namespace

// Starts from a record that already has every key, so callers override only what differs. The
// domain suffix is the same whoever owns the device.
DeviceJson DemoSeeder::deviceObject(const std::string& id, const std::string& name,
                                    const std::string& os, const std::string& kind,
                                    const std::string& meshIp) {
  return DeviceJson::withEveryKey()
      .id(id)
      .name(name)
      .fqdn(name + ".demo.pruvel")
      .os(os)
      .kind(kind)
      .meshIp(meshIp);
}

// The empty lists are written as ojson::array() because an empty pair of braces would not give an
// empty JSON array.
ojson DemoSeeder::defaultDns() {
  return {{"magic_dns", true},
          {"nameservers", ojson::array()},
          {"search_domains", ojson::array()},
          {"split", ojson::array()}};
}

void DemoSeeder::seed(Server& s) {
  // Read once and used for every offset, so related records agree exactly: a share's creation time
  // equals its bundle's, for example.
  const auto now = Clock::now();
  // Appends a user and returns its id, "u-" plus the username, for use as a key in the records
  // below. The order of the calls fixes the positions in users_, which the DNS settings rely on.
  auto addUser = [&](const char* username, const char* displayName, int avatar, bool online,
                     std::chrono::hours lastSeen, std::vector<std::string> games) {
    Server::User u;
    u.id = std::string("u-") + username;
    u.username = username;
    u.displayName = displayName;
    u.email = std::string(username) + "@demo.test";
    u.password = s.options_.password;
    u.avatar = avatar;
    u.online = online;
    u.lastSeen = now - lastSeen;
    u.locale = "en";
    u.games = std::move(games);
    u.dns = defaultDns();
    s.users_.push_back(std::move(u));
    // Built again from the username because u has been moved from by now.
    return std::string("u-") + username;
  };
  const auto demo = addUser(Server::kDemoUser, "Demo User", 2, true, 0h,
                            {"minecraft", "valheim", "cs2", "factorio"});
  const auto mira = addUser("mira", "Mira Haddad", 5, true, 0h, {"minecraft", "valheim"});
  const auto tarek = addUser("tarek", "Tarek Nassar", 3, true, 0h, {"valheim", "cs2"});
  const auto lena = addUser("lena", "Lena Vogel", 1, false, 5h, {"factorio"});
  const auto sami = addUser("sami", "Sami Aziz", 6, false, 26 * 24h, {"cs2"});
  const auto yusuf = addUser("yusuf", "Yusuf Karim", 4, true, 0h, {"minecraft"});
  const auto noor = addUser("noor", "Noor Saleh", 7, false, 2h, {});
  // minmax puts the lower id first, the order friendships_ expects of its pairs. A pair inserted
  // the other way round would be a different entry.
  for (const auto& f : {mira, tarek, lena, sami}) s.friendships_.insert(std::minmax(demo, f));
  s.friendships_.insert(std::minmax(mira, tarek));
  // One request comes in and one goes out. Neither yusuf nor noor is in friendships_, which fits
  // requests that are still pending.
  s.requests_.push_back({"fr1", yusuf, demo, "pending", now - 3h});
  s.requests_.push_back({"fr2", demo, noor, "pending", now - 26h});

  // Index 0 is the demo account, the first user added. In "split" the outer braces make the list,
  // the next pair makes its one object, and the inner ones are that object's keys.
  s.users_[0].dns = {{"magic_dns", true},
                     {"nameservers", {"1.1.1.1", "9.9.9.9"}},
                     {"search_domains", {"home.arpa"}},
                     {"split", {{{"domain", "corp.example"}, {"nameservers", {"10.20.0.53"}}}}}};
  // Index 1 is mira, the second user added. These settings must be in place before the suggestion
  // further down copies them.
  s.users_[1].dns = {{"magic_dns", true},
                     {"nameservers", {"1.1.1.1", "8.8.8.8"}},
                     {"search_domains", {"home.arpa", "mira.lan"}},
                     {"split", ojson::array()}};

  // Each map key repeats the id inside its profile, and the users' game lists and the rooms refer
  // to games by it. aoe2 is the one entry with no ports and a mesh topology.
  s.games_ = {
      {"minecraft", game("minecraft", "Minecraft: Java Edition", "Minecraft", "MC",
                         ojson::array({port("tcp", 25565, 25565, "Game")}), false, "host",
                         "#1F3A1A", "#B7F5A0")},
      {"valheim",
       game("valheim", "Valheim", "Valheim", "VH", ojson::array({port("udp", 2456, 2458, "Game")}),
            false, "host", "#2A2238", "#E2C8FF")},
      {"cs2", game("cs2", "Counter-Strike 2", "CS2", "CS",
                   {port("udp", 27015, 27015, "Game"), port("tcp", 27015, 27015, "RCON")}, true,
                   "host", "#3A2A12", "#FFD9A0")},
      {"factorio", game("factorio", "Factorio", "Factorio", "FA",
                        ojson::array({port("udp", 34197, 34197, "Game")}), false, "host", "#3A1E12",
                        "#FFC4A0")},
      {"aoe2", game("aoe2", "Age of Empires II", "AoE II", "AE", ojson::array(), true, "mesh",
                    "#12283A", "#A0D8FF")},
  };

  // Runs on from the demo account's devices into the friends' ones, so ids stay unique across
  // owners. With the hand-picked dozen, mira-desktop becomes d13.
  int serial = 0;
  // The returned reference points into devices_ and may dangle after the next addDevice, because
  // push_back can move the vector's storage. Finish changing one device before adding another.
  auto addDevice = [&](const std::string& owner, const DeviceSeed& d) -> Server::Device& {
    ++serial;
    Server::Device dev;
    dev.ownerId = owner;
    dev.data = deviceObject(
        "d" + std::to_string(serial), d.name, d.os, d.kind,
        "100.101." + std::to_string(serial / 250) + "." + std::to_string(serial % 250 + 1));
    dev.data.osVersion(d.osVersion)
        .online(d.online)
        .lastSeenAt(isoTime(d.online ? now : now - d.lastSeen));
    // The connection and rttMs of an offline row are ignored, so the "direct" and 0 written there
    // are mere fillers. Traffic varies with the serial: device 1 gets 360 MB and 84 MB.
    if (d.online) {
      ConnectionJson connection(d.connection);
      connection.rttMs(d.rttMs);
      if (std::string(d.connection) == "relay")
        connection.relayRegion("fra").relayName("Frankfurt");
      dev.data.connection(connection)
          .trafficToday(180'000'000LL * (serial % 7 + 1), 42'000'000LL * (serial % 5 + 1));
    }
    dev.data.keyExpiresAt(isoTime(now + 120 * 24h));
    s.devices_.push_back(std::move(dev));
    return s.devices_.back();
  };

  // The demo account. The first device is this machine.
  const std::string host = s.options_.hostName;
  if (s.options_.devices == 0) {
    addDevice(demo, {host.c_str(), "linux", "Debian 12", "desktop", true, "direct", 0, 0h});
    auto& studio = addDevice(
        demo, {"studio-pc", "windows", "Windows 11 23H2", "desktop", true, "direct", 4, 0h});
    studio.data.exitNode().gameHost().exitNodeCapable().endpoint("203.0.113.24:41641");
    addDevice(demo,
              {"travel-laptop", "windows", "Windows 11 24H2", "laptop", true, "relay", 38, 0h});
    auto& nas = addDevice(
        demo, {"home-nas", "linux", "TrueNAS SCALE 24.04", "server", true, "direct", 2, 0h});
    nas.data.alwaysOn()
        .subnetRouter()
        .routes({"192.168.1.0/24"})
        .exitNodeCapable()
        .subnetRouterCapable();
    // The address is taken as JSON so that a caller can pass nullptr for a device listed without
    // one. The smart home flag follows from the kind, so only the thermostat has it.
    const auto lan = [](const char* ip, const char* name, const char* kind, ojson mac,
                        Clock::time_point seen) {
      return LanDeviceJson{}
          .ip(ip)
          .name(name)
          .kind(kind)
          .mac(std::move(mac))
          .smartHome(std::string(kind) == "smart_home")
          .lastSeenAt(isoTime(seen));
    };
    nas.lanDevices = {
        lan("192.168.1.20", "Office printer", "printer", "3c:2a:f4:11:20:9b", now),
        lan("192.168.1.30", "Front door camera", "camera", nullptr, now - 1h),
        lan("192.168.1.40", "Living room TV", "tv", "a4:77:33:0e:51:02", now),
        lan("192.168.1.50", "Thermostat", "smart_home", nullptr, now),
        lan("192.168.1.60", "Game console", "console", "7c:bb:8a:90:12:ef", now - 30h),
    };
    addDevice(demo, {"pixel-8", "android", "Android 15", "phone", true, "relay", 61, 0h});
    addDevice(demo, {"ipad-air", "ios", "iPadOS 18.1", "tablet", false, "direct", 0, 3h});
    addDevice(demo, {"living-room-tv", "android", "Android TV 12", "tv", false, "direct", 0, 50h});
    addDevice(demo, {"macbook-air", "macos", "macOS 15.1", "laptop", true, "direct", 7, 0h});
    auto& vps =
        addDevice(demo, {"vps-fra", "linux", "Ubuntu 24.04", "server", true, "direct", 19, 0h});
    vps.data.alwaysOn()
        .exitNode()
        .exitAllowLan(false)
        .exitNodeCapable()
        .endpoint("198.51.100.7:41641")
        .location("Frankfurt, DE");
    auto& pi = addDevice(
        demo, {"raspberry-pi", "linux", "Raspberry Pi OS 12", "other", true, "direct", 3, 0h});
    pi.data.approved(false);
    auto& old = addDevice(demo, {"old-desktop", "windows", "Windows 10 22H2", "desktop", false,
                                 "direct", 0, 9 * 24h});
    // Replaces the expiry 120 days ahead that addDevice gave, making this the one device whose key
    // has already run out.
    old.data.keyExpiresAt(isoTime(now - 2 * 24h));
    addDevice(demo, {"work-laptop", "windows", "Windows 11 23H2", "laptop", false, "direct", 0,
                     20 * 24h});
  } else {
    static const std::array<DeviceSeed, 6> kinds{{
        {"desktop", "windows", "Windows 11 23H2", "desktop", true, "direct", 6, 0h},
        {"laptop", "macos", "macOS 15.1", "laptop", true, "relay", 44, 0h},
        {"server", "linux", "Debian 12", "server", true, "direct", 3, 0h},
        {"phone", "android", "Android 15", "phone", false, "direct", 0, 8h},
        {"tablet", "ios", "iPadOS 18.1", "tablet", false, "direct", 0, 30h},
        {"tv", "android", "Android TV 12", "tv", true, "relay", 70, 0h},
    }};
    addDevice(demo, {host.c_str(), "linux", "Debian 12", "desktop", true, "direct", 0, 0h});
    // Starts at 1 because this machine already counts as one, so the account ends up with exactly
    // the number asked for. Seven devices give the host, laptop-1, server-2, phone-3, tablet-4,
    // tv-5 and desktop-6.
    for (std::size_t i = 1; i < s.options_.devices; ++i) {
      DeviceSeed d = kinds[i % kinds.size()];
      const std::string name = std::string(d.name) + "-" + std::to_string(i);
      // Points the copied row at a string local to this pass, which outlives the addDevice call
      // that copies it.
      d.name = name.c_str();
      addDevice(demo, d);
    }
  }
  // Searches devices_ at the time of each call, so it also finds the friends' devices added below.
  // The first match wins, and a name nobody has gives an empty id.
  auto idOf = [&](const std::string& name) {
    for (const auto& d : s.devices_)
      if (d.data.name() == name) return d.data.id();
    return std::string();
  };

  // Friends' devices.
  auto& miraPc = addDevice(
      mira, {"mira-desktop", "windows", "Windows 11 23H2", "desktop", true, "direct", 12, 0h});
  miraPc.data.exitNode().exitNodeCapable().location("Amman, JO");
  addDevice(mira, {"mira-phone", "ios", "iOS 18.1", "phone", true, "relay", 80, 0h});
  auto& tarekPc = addDevice(
      tarek, {"tarek-pc", "windows", "Windows 11 24H2", "desktop", true, "direct", 23, 0h});
  tarekPc.data.gameHost();
  // The five hours match lena's own last-seen time, as sami-deck's 26 days match sami's. The two
  // are set separately, so change them together.
  addDevice(lena, {"lena-laptop", "linux", "Fedora 41", "laptop", false, "direct", 0, 5h});
  addDevice(sami, {"sami-deck", "linux", "SteamOS 3.6", "other", false, "direct", 0, 26 * 24h});

  // The steps below look up hand-picked names such as studio-pc, which the generated fleet does
  // not add, so they would get empty device ids.
  if (s.options_.devices != 0) return;  // the benchmark's account needs nothing more

  // Shares, one bundle each, in every state.
  int shareSerial = 0;
  // The bundle status holds the recipient's answer and the share status what became of the share
  // since, so a revoked, expired or capped share sits in an accepted bundle. A negative expiry
  // lies in the past. The returned reference is good only until the next share is added.
  auto share = [&](const std::string& owner, const std::string& to, const std::string& device,
                   const char* kind, const char* status, const char* bundleStatus,
                   std::optional<std::chrono::hours> expires) -> Server::Share& {
    ++shareSerial;
    Server::Bundle b{"b" + std::to_string(shareSerial),         owner,       to, bundleStatus,
                     now - std::chrono::hours(shareSerial * 7), std::nullopt};
    if (expires) b.expires = now + *expires;
    s.bundles_.push_back(b);
    Server::Share sh;
    sh.id = "s" + std::to_string(shareSerial);
    sh.bundleId = b.id;
    sh.kind = kind;
    sh.ownerId = owner;
    sh.recipientId = to;
    sh.deviceId = device;
    sh.status = status;
    sh.created = b.created;
    sh.expires = b.expires;
    s.shares_.push_back(std::move(sh));
    return s.shares_.back();
  };
  share(demo, mira, idOf("studio-pc"), "device", "active", "accepted", std::nullopt).ports =
      ojson::array({port("tcp", 3389, 3389, "Remote desktop")});
  // The virtual address keeps the printer's last octet, 20, behind the prefix 10.77.1 that stands
  // in for 192.168.1.
  share(demo, tarek, idOf("home-nas"), "subnet", "pending", "pending", 48h).lan = {
      {"ip", "192.168.1.20"}, {"name", "Office printer"}, {"virtual_ip", "10.77.1.20"}};
  auto& lenaExit = share(demo, lena, idOf("vps-fra"), "exit_node", "active", "accepted", 24h);
  lenaExit.dataCap = 50 * kGB;
  lenaExit.usedBytes = 12'400'000'000LL;
  share(demo, sami, idOf("travel-laptop"), "device", "declined", "declined", std::nullopt);
  share(demo, mira, idOf("macbook-air"), "device", "revoked", "accepted", std::nullopt);
  share(demo, tarek, idOf("studio-pc"), "device", "expired", "accepted", -2h).ports =
      ojson::array({port("udp", 2456, 2458, "Valheim")});
  auto& capped = share(demo, lena, idOf("vps-fra"), "exit_node", "capped", "accepted", 72h);
  // Usage is set equal to the cap to agree with the "capped" status, which is given by hand and
  // not worked out here.
  capped.dataCap = 5 * kGB;
  capped.usedBytes = 5 * kGB;
  share(mira, demo, idOf("mira-desktop"), "exit_node", "active", "accepted", std::nullopt)
      .usedBytes = 830'000'000LL;
  // Tarek's waiting bundle holds two shares.
  share(tarek, demo, idOf("tarek-pc"), "device", "pending", "pending", 7 * 24h).ports =
      ojson::array({port("tcp", 25565, 25565, "Minecraft")});
  // The copy keeps bundle id b9, which is what puts both shares in one bundle. It takes serial 10
  // for itself, so the next call makes s11 and b11, and there is no b10.
  Server::Share second = s.shares_.back();
  second.id = "s" + std::to_string(++shareSerial);
  second.ports = ojson::array({port("udp", 2456, 2458, "Valheim")});
  s.shares_.push_back(second);
  share(lena, demo, idOf("lena-laptop"), "device", "active", "accepted", std::nullopt);

  // Rooms: the demo account's own and one it is invited to.
  Server::Room friday{"r1",   "Friday night", "minecraft", demo,  idOf("studio-pc"),
                      "open", std::nullopt,   nullptr,     false, now - 2h,
                      {}};
  // Members who are ready or joining name the device they play on, while an invited one has none
  // yet. The owner's device is also the room's host device.
  friday.members = {{demo, idOf("studio-pc"), "ready"},
                    {mira, idOf("mira-desktop"), "joining"},
                    {tarek, std::nullopt, "invited"}};
  s.rooms_.push_back(friday);
  Server::Room crew{"r2",   "Valheim crew", "valheim", tarek, idOf("tarek-pc"),
                    "open", std::nullopt,   nullptr,   true,  now - 40min,
                    {}};
  // Mira plays in the demo account's room; Tarek's has Lena, and the demo
  // account is only invited.
  crew.members = {{tarek, idOf("tarek-pc"), "ready"},
                  {lena, idOf("lena-laptop"), "ready"},
                  {demo, std::nullopt, "invited"}};
  s.rooms_.push_back(crew);

  // Takes a copy of mira's settings as they stand now, so later changes to her DNS leave the
  // suggestion as it was.
  s.suggestions_.push_back({"sg1", mira, demo, "pending", s.users_[1].dns, now - 5h});

  // Every notification goes to the demo account. Ids come from the list's length before the
  // append, so they run from n1 to n7.
  auto note = [&](const char* kind, const char* title, std::string body, ojson data, bool read,
                  std::chrono::minutes ago) {
    s.notifications_.push_back({"n" + std::to_string(s.notifications_.size() + 1), demo, kind,
                                title, std::move(body), std::move(data), read, now - ago});
  };
  note("friend_accepted", "Friend request accepted", "Lena Vogel accepted your friend request.",
       {{"from", s.summary(lena)}}, true, 9 * 24h);
  note("cap_reached", "Data cap reached", "Lena Vogel used the 5 GB of vps-fra you shared.",
       {{"from", s.summary(lena)}}, true, 3 * 24h);
  note("share_expired", "Share ended", "Your share of studio-pc with Tarek Nassar ended.",
       {{"from", s.summary(tarek)}}, true, 2h);
  note("dns_suggestion", "DNS suggestion", "Mira Haddad suggests their DNS settings.",
       {{"from", s.summary(mira)}}, false, 5h);
  note("friend_request", "Friend request", "Yusuf Karim wants to be your friend.",
       {{"from", s.summary(yusuf)}}, false, 3h);
  // b9 and the count of 2 are written by hand to match tarek's bundle. A share added before that
  // one would shift the number and break the link.
  note("share_bundle", "New share", "Tarek Nassar shared tarek-pc with you.",
       {{"from", s.summary(tarek)}, {"bundle_id", "b9"}, {"count", 2}}, false, 90min);
  // r2 and the 40 minutes repeat the id and creation time of tarek's room above.
  note("room_invite", "Room invitation", "Tarek Nassar invited you to Valheim crew.",
       {{"from", s.summary(tarek)}, {"room_id", "r2"}, {"room_name", "Valheim crew"}}, false,
       40min);
}

}  // namespace mwdemo
