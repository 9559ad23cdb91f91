/*
 * Builds the phone tab's room tiles as plain variant maps, made anew from the store at each read
 * of the property. Nothing is kept here, so the tiles follow the store through the inherited
 * `changed()` signal.
 */
#include "mobile_gaming_model.h"

#include "features/common/common_views.h"
#include "gaming_lists.h"
#include "l10n/app_language.h"
#include "l10n/gen/gaming_texts.h"
#include "room_rules.h"

using namespace mw::gaming;

// Gives an empty list without a store. Each map nests its members' entries, and the LAN text is
// appended to the game's name only while the room has LAN emulation on.
QVariantList MobileGamingModel::rooms() const {
  QVariantList out;
  if (!store()) return out;
  const AppLocalizations& t = AppLanguage::texts();
  for (const Room& r : store()->rooms().mine()) {
    QVariantList members;
    for (const RoomMember& m : r.members()) members << userEntry(m.user());
    out << QVariantMap{
        {QStringLiteral("id"), r.id()},
        {QStringLiteral("name"), r.name()},
        {QStringLiteral("abbr"), r.game().abbr()},
        {QStringLiteral("live"), liveText(t, r)},
        {QStringLiteral("gameLine"),
         r.game().name() + (r.lanEmulation() ? GamingTexts::of(t).gamingLanOn() : QString())},
        {QStringLiteral("label"), r.name() + QStringLiteral(", ") + r.game().name()},
        {QStringLiteral("members"), members}};
  }
  return out;
}

// False until the store has loaded, so an empty list that is merely not read yet does not show the
// box.
bool MobileGamingModel::showNoRoom() const {
  return store() && store()->loaded() && store()->rooms().mine().isEmpty();
}

QVariantList MobileGamingModel::friendRooms() const {
  return store() ? friendRoomRows(AppLanguage::texts(), store()->rooms().friends(), true)
                 : QVariantList();
}

void MobileGamingModel::refresh() {
  if (store()) mw::common::runDetached(store()->refresh(), "refresh");
}
