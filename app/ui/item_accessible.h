#pragma once

#include <QString>

class QAccessibleInterface;
class QObject;

namespace mw::ui {

// Qt Quick's own interface of an item that takes part in accessibility,
// handed out at the first class name Qt asks about. Qt walks an object's
// classes from the most derived one and, before it reaches the QQuickItem
// that Qt Quick's factory answers, reads the metadata of every plugin linked
// into the program for each class name it has not seen: a few milliseconds
// at start for the kit's many QML types. Null for anything else, which Qt
// then looks up as before.
QAccessibleInterface* itemAccessible(const QString& className, QObject* object);

// Puts itemAccessible in place; later calls do nothing.
void installItemAccessible();

}  // namespace mw::ui
