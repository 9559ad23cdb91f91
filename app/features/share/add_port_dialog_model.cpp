/*
 * Turns what is typed into the port dialog into one port rule and carries that rule over a route
 * as a plain variant map. The setters store their input and signal only real changes. submit()
 * then parses the stored fields and packs the result, and the opener of the dialog unpacks it with
 * the reverse function, which checks it again since a variant carries no type guarantees.
 */
#include "add_port_dialog_model.h"

#include "l10n/gen/share_texts.h"
#include "parse_port.h"

QVariantMap portRuleToVariant(const PortRule& rule) {
  QVariantMap map{{QStringLiteral("proto"),
                   rule.proto() == PortProto::udp ? QStringLiteral("udp") : QStringLiteral("tcp")},
                  {QStringLiteral("from"), rule.from()},
                  {QStringLiteral("to"), rule.to()}};
  // The key is left out for a missing label, so the reader's contains() test tells no label from
  // an empty one.
  if (rule.label()) map.insert(QStringLiteral("label"), *rule.label());
  return map;
}

std::optional<PortRule> portRuleFromVariant(const QVariant& value) {
  const QVariantMap map = value.toMap();
  const QString proto = map.value(QStringLiteral("proto")).toString();
  if (proto != QLatin1String("tcp") && proto != QLatin1String("udp")) return std::nullopt;
  bool fromOk = false, toOk = false;
  const qint64 from = map.value(QStringLiteral("from")).toLongLong(&fromOk);
  const qint64 to = map.value(QStringLiteral("to")).toLongLong(&toOk);
  // Bounding from below and to above covers both ends: 80 to 80 passes, 90 to 80 and 0 to 80 do
  // not.
  if (!fromOk || !toOk || from < 1 || from > to || to > 65535) return std::nullopt;
  std::optional<QString> label;
  if (map.contains(QStringLiteral("label"))) label = map.value(QStringLiteral("label")).toString();
  return PortRule(proto == QLatin1String("udp") ? PortProto::udp : PortProto::tcp, from, to, label);
}

void AddPortDialogModel::setPortText(const QString& text) {
  // Cutting before comparing means that characters past the limit neither change the field nor
  // signal.
  const QString cut = text.left(kMaxPortChars);
  if (portText_ == cut) return;
  portText_ = cut;
  Q_EMIT changed();
}

void AddPortDialogModel::setLabelText(const QString& text) {
  const QString cut = text.left(kMaxLabelChars);
  if (labelText_ == cut) return;
  labelText_ = cut;
  Q_EMIT changed();
}

AddPortDialogModel::AddPortDialogModel(QObject* parent)
    : QObject(parent), protoSegments_(new KeyedListModel({"value", "label"}, this)) {
  // The protocols' names read the same in every language.
  protoSegments_->setRows(
      {protoSegments_->row(QStringLiteral("tcp"), {{"value", 0}, {"label", QStringLiteral("TCP")}}),
       protoSegments_->row(QStringLiteral("udp"),
                           {{"value", 1}, {"label", QStringLiteral("UDP")}})});
}

void AddPortDialogModel::setProto(int proto) {
  const PortProto value = proto == 1 ? PortProto::udp : PortProto::tcp;
  if (proto_ == value) return;
  proto_ = value;
  Q_EMIT changed();
}

QVariant AddPortDialogModel::submit() {
  const auto rule = parsePort(portText_, proto_, labelText_);
  portError_ = rule ? QString() : ShareTexts::of().sharePortError();
  // Signalled on success too, since a good parse clears the error of an earlier try.
  Q_EMIT changed();
  if (!rule) return QVariant();
  return portRuleToVariant(*rule);
}
