/*
 * Tells texts by class name, subclasses included, and builds an item's fault-line name on that
 * test; a text ignores its label.
 */
#include "item_report.h"

#include <QQuickItem>

namespace screencheck {

bool isText(const QQuickItem* item) {
  return item->inherits("QQuickText") || item->inherits("QQuickTextInput") ||
         item->inherits("QQuickTextEdit");
}

QString reportName(const QQuickItem* item, QString words, const QString& label) {
  QString name;
  if (isText(item)) {
    // Sixty characters become 47 plus the ellipsis, 48 in all.
    if (words.size() > 48) words = words.left(47) + QChar(0x2026);
    name = QStringLiteral("text \"%1\"").arg(words);
  } else {
    // Keeps what precedes the first underscore: MwAvatar_QMLTYPE_12 gives MwAvatar.
    name = QString::fromLatin1(item->metaObject()->className()).section(QLatin1Char('_'), 0, 0);
    if (!label.isEmpty()) name += QStringLiteral(" \"%1\"").arg(label);
  }
  if (!item->objectName().isEmpty()) name += QStringLiteral(" (%1)").arg(item->objectName());
  return name;
}

}  // namespace screencheck
