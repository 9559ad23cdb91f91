#pragma once

// Destination indexes in sidebar order (stand-in until the navigation
// contract's Dest is merged).
namespace shell_dest {
enum Index { kDevices, kFriends, kShares, kExitNodes, kGaming, kDns, kSettings };
}
