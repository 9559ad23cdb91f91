#pragma once

#include <QString>

class QQuickItem;

// What the layout and accessibility checks share about the items they
// report: which items are texts, and how a fault line names an item.
namespace screencheck {

bool isText(const QQuickItem* item);

// A text by its words (cut to a line's worth), anything else by its QML
// type and, where given, its label; then its objectName.
QString reportName(const QQuickItem* item, QString words, const QString& label = {});

}  // namespace screencheck
