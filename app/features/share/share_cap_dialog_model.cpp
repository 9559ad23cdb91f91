/*
 * Keeps a keyed row list of cap choices in step with an on flag and an amount. A setter that
 * changes something, or a language switch, goes through refresh(), which replaces the rows before
 * it emits changed().
 */
#include "share_cap_dialog_model.h"

#include "l10n/app_language.h"
#include "l10n/gen/share_texts.h"
#include "ui/format/ltr.h"

QString capChoiceLabel(int gb) {
  const ShareTexts& t = ShareTexts::of();
  if (gb <= 0) return t.shareNoCap();
  return t.shareCapPerMonth(capAmount(gb));
}

QString capAmount(int gb) {
  return mw::ui::ltr(QString::number(gb) + QStringLiteral(" GB"));
}

ShareCapDialogModel::ShareCapDialogModel(QObject* parent)
    : QObject(parent), choices_(new KeyedListModel({"value", "label", "selected"}, this)) {
  connect(AppLanguage::instance(), &AppLanguage::changed, this, &ShareCapDialogModel::refresh);
  refresh();
}

void ShareCapDialogModel::setCapOn(bool on) {
  if (capOn_ == on) return;
  capOn_ = on;
  refresh();
}

void ShareCapDialogModel::setCapGb(int gb) {
  if (capGb_ == gb) return;
  capGb_ = gb;
  refresh();
}

void ShareCapDialogModel::refresh() {
  QList<KeyedListModel::Row> rows;
  for (int gb : {5, 10, 25, 50, 0}) {
    // Turning the cap off selects the 0 row but leaves capGb_ alone, so turning it on again brings
    // the earlier amount back.
    const bool selected = capOn_ ? gb == capGb_ : gb == 0;
    rows.append(
        choices_->row(QString::number(gb),
                      {{"value", gb}, {"label", capChoiceLabel(gb)}, {"selected", selected}}));
  }
  choices_->setRows(std::move(rows));
  Q_EMIT changed();
}
