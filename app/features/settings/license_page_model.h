#pragma once

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

#include "core/state/keyed_list_model.h"
#include "ui/fonts.h"

// The open-source licences page: the entries registered at start-up (the
// fonts), then the toolkit's own, one section per entry. The registry is
// read when the page makes its model, not when the app starts; the
// toolkit's texts follow the language.
class LicensePageModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString title READ title NOTIFY changed FINAL)
  // Rows, keyed by the name: name (its packages, comma separated),
  // paragraphs (the licence's texts, one per paragraph) and leftToRight (the
  // registered licences are English texts, laid out left to right in either
  // language; the toolkit's entry is in the app's).
  Q_PROPERTY(KeyedListModel* entries READ entries CONSTANT FINAL)

 public:
  explicit LicensePageModel(QObject* parent = nullptr);

  QString title() const;
  KeyedListModel* entries() const { return entries_; }
  // Every entry the page shows, in order.
  QList<mw::ui::LicenseEntry> allEntries() const;

 Q_SIGNALS:
  void changed();

 private:
  static mw::ui::LicenseEntry toolkitEntry();
  void refresh();

  mutable std::optional<QList<mw::ui::LicenseEntry>> registered_;
  KeyedListModel* entries_;
};
