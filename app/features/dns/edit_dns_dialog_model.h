#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include "features/common/busy_state.h"
#include "features/common/store_page_model.h"

// The "Edit DNS" dialog: the nameservers and search domains as typed,
// starting from the store's settings. Save sends the typed lists (Mesh DNS
// and split DNS unchanged); a success asks the view to close
// (`closeRequested`), a failure keeps the dialog and its texts and shows
// the server's sentence in `errorText`.
class EditDnsDialogModel : public StorePageModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString nameservers READ nameservers WRITE setNameservers NOTIFY changed FINAL)
  Q_PROPERTY(QString searchDomains READ searchDomains WRITE setSearchDomains NOTIFY changed FINAL)
  Q_PROPERTY(int maximumLength READ maximumLength CONSTANT FINAL)
  Q_PROPERTY(bool busy READ busy NOTIFY changed FINAL)
  Q_PROPERTY(QString errorText READ errorText NOTIFY changed FINAL)

 public:
  static constexpr int kFieldMaxLength = 400;

  using StorePageModel::StorePageModel;

  const QString& nameservers() const { return nameservers_; }
  void setNameservers(const QString& text);
  const QString& searchDomains() const { return searchDomains_; }
  void setSearchDomains(const QString& text);
  int maximumLength() const { return kFieldMaxLength; }
  bool busy() const { return busy_.busy(); }
  const QString& errorText() const { return errorText_; }

  Q_INVOKABLE void save();
  QCoro::Task<> saveTask();

 Q_SIGNALS:
  // The settings were saved: the dialog closes with true.
  void closeRequested(const QVariant& result);

 private:
  // The texts start from the first settings the store has, and are the
  // user's from then on: a refresh does not overwrite what was typed.
  void rebuild() override;

  bool started_ = false;
  QString nameservers_;
  QString searchDomains_;
  BusyState busy_{[this] { Q_EMIT changed(); }};
  QString errorText_;
};
