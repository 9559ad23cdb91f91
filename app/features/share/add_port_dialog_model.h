#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

#include "core/models/port_rule.h"
#include "core/state/keyed_list_model.h"

// The rule a port dialog closes with, as it crosses its route:
// {proto: "tcp"|"udp", from, to, label (absent for none)}.
QVariantMap portRuleToVariant(const PortRule& rule);
std::optional<PortRule> portRuleFromVariant(const QVariant& value);

// The view-model of AddPortDialog: the typed port text, the protocol and the
// label; `submit` checks the port and gives the rule to close with.
class AddPortDialogModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString portText READ portText WRITE setPortText NOTIFY changed FINAL)
  Q_PROPERTY(QString labelText READ labelText WRITE setLabelText NOTIFY changed FINAL)
  // 0 TCP, 1 UDP.
  Q_PROPERTY(int proto READ proto WRITE setProto NOTIFY changed FINAL)
  // The protocol's segments, keyed "tcp" and "udp": value (as `proto`) and
  // label.
  Q_PROPERTY(KeyedListModel* protoSegments READ protoSegments CONSTANT FINAL)
  // Shown under the port field after a failed save; empty otherwise.
  Q_PROPERTY(QString portError READ portError NOTIFY changed FINAL)

 public:
  static constexpr int kMaxPortChars = 11;
  static constexpr int kMaxLabelChars = 24;

  explicit AddPortDialogModel(QObject* parent = nullptr);

  const QString& portText() const { return portText_; }
  void setPortText(const QString& text);
  const QString& labelText() const { return labelText_; }
  void setLabelText(const QString& text);
  int proto() const { return proto_ == PortProto::udp ? 1 : 0; }
  void setProto(int proto);
  const QString& portError() const { return portError_; }
  KeyedListModel* protoSegments() const { return protoSegments_; }

  // The rule as a route result, or null (and the error shown) when the
  // port does not parse.
  Q_INVOKABLE QVariant submit();

 Q_SIGNALS:
  void changed();

 private:
  QString portText_;
  QString labelText_;
  PortProto proto_ = PortProto::tcp;
  QString portError_;
  KeyedListModel* protoSegments_;
};
