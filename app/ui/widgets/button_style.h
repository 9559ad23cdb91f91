#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QString>

class MwPalette;

// What a button looks like (`ButtonKind.Outline` in QML).
namespace ButtonKind {
Q_NAMESPACE
QML_ELEMENT
enum class Value { Primary, Gaming, Outline, OutlineViolet, OutlineCyan, Danger, Ghost };
Q_ENUM_NS(Value)
}  // namespace ButtonKind

using MwButtonKind = ButtonKind::Value;

namespace mw::ui {

struct ButtonColors {
  QColor background;  // transparent for the outlined and ghost kinds
  QColor foreground;
  QColor border;  // invalid when the kind has none
};

ButtonColors buttonColors(MwButtonKind kind, const MwPalette& pal);
// The box fill for the present interaction states.
QColor buttonFill(MwButtonKind kind, const MwPalette& pal, int states);
// Defaults that depend on the height (explicit values win).
double buttonRadius(double height);
double buttonSidePadding(double height);
double buttonIconSize(double fontSize);
double buttonOpacity(bool enabled, bool loading);

// An icon button's count badge: empty for no badge, "99+" from 100 on.
QString badgeText(int count);
// Offsets of the badge from the box's top and end edges.
double badgeTop(double boxSize, double iconSize);
double badgeEnd(double boxSize, double iconSize);

}  // namespace mw::ui
