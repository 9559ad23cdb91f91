#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

// What an interactive row is to assistive technology (`RowRole.Checkable` in
// QML): a button, one choice of a selection, a check box or a switch. The
// row's `value` is whether it is selected, checked or on.
namespace RowRole {
Q_NAMESPACE
QML_ELEMENT
enum class Value { Button, Selectable, Checkable, Toggle };
Q_ENUM_NS(Value)
}  // namespace RowRole
