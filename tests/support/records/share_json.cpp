/*
 * Writes a share's fields into the shared JSON object by chained setters. The owner, recipient,
 * device and other nested parts can be passed as builders, which convert to JSON at the call;
 * changing such a builder afterwards does not change the share. Nothing checks that the parts fit
 * the kind.
 */
#include "records/share_json.h"

ShareJson& ShareJson::id(ojson v) {
  return set("id", std::move(v));
}
ShareJson& ShareJson::bundleId(ojson v) {
  return set("bundle_id", std::move(v));
}
ShareJson& ShareJson::kind(ojson v) {
  return set("kind", std::move(v));
}
ShareJson& ShareJson::owner(ojson v) {
  return set("owner", std::move(v));
}
ShareJson& ShareJson::recipient(ojson v) {
  return set("recipient", std::move(v));
}
ShareJson& ShareJson::device(ojson v) {
  return set("device", std::move(v));
}
ShareJson& ShareJson::ports(ojson v) {
  return set("ports", std::move(v));
}
ShareJson& ShareJson::lan(ojson v) {
  return set("lan", std::move(v));
}
ShareJson& ShareJson::exit(ojson v) {
  return set("exit", std::move(v));
}
ShareJson& ShareJson::status(ojson v) {
  return set("status", std::move(v));
}
ShareJson& ShareJson::expiresAt(ojson v) {
  return set("expires_at", std::move(v));
}
ShareJson& ShareJson::createdAt(ojson v) {
  return set("created_at", std::move(v));
}
