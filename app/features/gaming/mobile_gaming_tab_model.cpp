/*
 * Keeps my rooms as a keyed list for the phone tab, on top of the lists the base class fills. Each
 * rebuild sets the room rows first and then hands over to the base, whose `changed()` announces
 * both together.
 */
#include "mobile_gaming_tab_model.h"

#include "features/common/run_detached.h"
#include "gaming_lists.h"
#include "l10n/app_language.h"
#include "l10n/gen/gaming_texts.h"
#include "room_rules.h"

using namespace mw::gaming;

MobileGamingTabModel::MobileGamingTabModel(QObject* parent)
    : GamingPageModel(parent),
      rooms_(new KeyedListModel({"name", "abbr", "live", "gameLine", "label", "members"}, this)) {
  // Read by the base's `rebuild()`, which passes it on as `withGame` for the friends' rooms.
  friendRoomGames_ = true;
}

void MobileGamingTabModel::rebuild() {
  QList<KeyedListModel::Row> rows;
  if (store()) {
    const AppLocalizations& t = AppLanguage::texts();
    for (const Room& r : store()->rooms().mine()) {
      QList<RoomUser> members;
      for (const RoomMember& m : r.members()) members << roomUser(m.user());
      rows << rooms_->row(
          r.id(),
          {{"name", r.name()},
           {"abbr", r.game().abbr()},
           {"live", liveText(t, r)},
           {"gameLine",
            r.game().name() + (r.lanEmulation() ? GamingTexts::of(t).gamingLanOn() : QString())},
           {"label", r.name() + QStringLiteral(", ") + r.game().name()},
           {"members", QVariant::fromValue(members)}});
    }
  }
  // Set without a store too, so that the tiles of an earlier store go away.
  rooms_->setRows(std::move(rows));
  // Has to come last: it emits `changed()`, and whoever reacts to it should find the room rows
  // already up to date.
  GamingPageModel::rebuild();
}

// Needs a loaded store: before that, no rooms means only that they are not known yet.
bool MobileGamingTabModel::showNoRoom() const {
  return store() && store()->loaded() && store()->rooms().mine().isEmpty();
}

void MobileGamingTabModel::refresh() {
  if (store()) mw::common::runDetached(store()->refresh(), "refresh");
}
