#pragma once

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

#include "ui/fonts.h"

// The open-source licences page: the entries registered at start-up (the
// fonts), then the toolkit's own, one section per entry. The registry is
// read the first time the page asks for its entries, not when the app
// starts; the toolkit's texts follow the language.
class LicensePageModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString title READ title NOTIFY changed)
  // One map per entry: "name" (its packages, comma separated),
  // "paragraphs" (a list of texts, one per paragraph of the licence) and
  // "leftToRight" (the registered licences are English texts, laid out left
  // to right in either language; the toolkit's entry is in the app's).
  Q_PROPERTY(QVariantList entries READ entries NOTIFY changed)

 public:
  explicit LicensePageModel(QObject* parent = nullptr);

  QString title() const;
  QVariantList entries() const;
  // Every entry the page shows, in order.
  QList<mw::ui::LicenseEntry> allEntries() const;

 Q_SIGNALS:
  void changed();

 private:
  static mw::ui::LicenseEntry toolkitEntry();

  mutable std::optional<QList<mw::ui::LicenseEntry>> registered_;
};
