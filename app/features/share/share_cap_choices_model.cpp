/*
 * Derives the list of cap choices from an on flag and an amount. Nothing is cached: choices()
 * works out labels and selection at each read, and changed(), sent by the setters or a language
 * switch, tells QML to read again.
 */
#include "share_cap_choices_model.h"

#include "l10n/app_language.h"
#include "l10n/gen/share_texts.h"
#include "ui/format/ltr.h"

QString capChoiceLabel(int gb) {
  const ShareTexts& t = ShareTexts::of();
  if (gb <= 0) return t.shareNoCap();
  return mw::ui::ltr(QString::number(gb)) + QLatin1Char(' ') + t.shareGbMonth();
}

ShareCapChoicesModel::ShareCapChoicesModel(QObject* parent) : QObject(parent) {
  connect(AppLanguage::instance(), &AppLanguage::changed, this, &ShareCapChoicesModel::changed);
}

void ShareCapChoicesModel::setCapOn(bool on) {
  if (capOn_ == on) return;
  capOn_ = on;
  Q_EMIT changed();
}

void ShareCapChoicesModel::setCapGb(int gb) {
  if (capGb_ == gb) return;
  capGb_ = gb;
  Q_EMIT changed();
}

QVariantList ShareCapChoicesModel::choices() const {
  QVariantList out;
  for (int gb : {5, 10, 25, 50, 0}) {
    // With the cap off, the 0 row is selected whatever capGb_ holds.
    const bool selected = capOn_ ? gb == capGb_ : gb == 0;
    out.append(QVariantMap{{QStringLiteral("value"), gb},
                           {QStringLiteral("label"), capChoiceLabel(gb)},
                           {QStringLiteral("selected"), selected}});
  }
  return out;
}
