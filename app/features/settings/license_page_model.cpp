/*
 * Builds the rows of the licences page, once at construction and again on each language change.
 * The registered entries come first and the toolkit's entry last, and the row builder relies on
 * that order to tell them apart.
 */
#include "license_page_model.h"

#include "l10n/app_language.h"
#include "l10n/gen/settings_texts.h"
#include "ui/format/ltr.h"

using mw::ui::LicenseEntry;
using mw::ui::ltr;

LicensePageModel::LicensePageModel(QObject* parent)
    : QObject(parent), entries_(new KeyedListModel({"name", "paragraphs", "leftToRight"}, this)) {
  connect(AppLanguage::instance(), &AppLanguage::changed, this, &LicensePageModel::refresh);
  refresh();
}

QString LicensePageModel::title() const {
  return SettingsTexts::of().settingsLicenses();
}

LicenseEntry LicensePageModel::toolkitEntry() {
  const SettingsTexts& t = SettingsTexts::of();
  return {{QStringLiteral("Qt")},
          {t.settingsLicenseQtName(), t.settingsLicenseQtUse(),
           t.settingsLicenseSourceAt() + ltr(QStringLiteral("https://download.qt.io/")),
           t.settingsLicenseTextAt() +
               ltr(QStringLiteral("https://www.gnu.org/licenses/lgpl-3.0.html"))}};
}

QList<LicenseEntry> LicensePageModel::allEntries() const {
  // Read on first use and kept, so a language change rebuilds only the toolkit's entry.
  if (!registered_) registered_ = mw::ui::licenseEntries();
  QList<LicenseEntry> all = *registered_;
  all.append(toolkitEntry());
  return all;
}

void LicensePageModel::refresh() {
  QList<KeyedListModel::Row> rows;
  const QList<LicenseEntry> all = allEntries();
  const bool appRtl = AppLanguage::instance()->rtl();
  for (qsizetype i = 0; i < all.size(); ++i) {
    // Recognised by position alone: an entry appended after it in allEntries would take its place
    // here.
    const bool toolkit = i == all.size() - 1;
    const QString name = all[i].packages.join(QStringLiteral(", "));
    // Only the toolkit's row in a right-to-left language gets false.
    rows.append(entries_->row(
        name,
        {{"name", name}, {"paragraphs", all[i].paragraphs}, {"leftToRight", !toolkit || !appRtl}}));
  }
  entries_->setRows(std::move(rows));
  Q_EMIT changed();
}
