/*
 * Stores the exit fields as given, so a null cap stays in the output as null.
 */
#include "records/share_exit_json.h"

ShareExitJson& ShareExitJson::dataCapBytes(ojson v) {
  return set("data_cap_bytes", std::move(v));
}
ShareExitJson& ShareExitJson::usedBytes(ojson v) {
  return set("used_bytes", std::move(v));
}
ShareExitJson& ShareExitJson::internetOnly(ojson v) {
  return set("internet_only", std::move(v));
}
