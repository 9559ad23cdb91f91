#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QString>

#include "ui/mw_palette.h"

class QQmlEngine;
class QJSEngine;

// Measures, colours and texts of the title bar, for WindowTitleBar.qml.
// Colours are of the palette passed in (MwTheme.pal, so bindings follow
// the theme); labels follow the theme's language.
class TitleBarStyle : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QString minimizeLabel READ minimizeLabel NOTIFY changed)
  Q_PROPERTY(QString maximizeLabel READ maximizeLabel NOTIFY changed)
  Q_PROPERTY(QString restoreLabel READ restoreLabel NOTIFY changed)
  Q_PROPERTY(QString closeLabel READ closeLabel NOTIFY changed)
  Q_PROPERTY(int barHeight MEMBER kBarHeight CONSTANT)
  Q_PROPERTY(int buttonWidth MEMBER kButtonWidth CONSTANT)
  Q_PROPERTY(int glyphSize MEMBER kGlyphSize CONSTANT)
  Q_PROPERTY(int logoSize MEMBER kLogoSize CONSTANT)
  Q_PROPERTY(int startInset MEMBER kStartInset CONSTANT)
  Q_PROPERTY(int logoGap MEMBER kLogoGap CONSTANT)
  Q_PROPERTY(double nameSize MEMBER kNameSize CONSTANT)
  Q_PROPERTY(int nameWeight MEMBER kNameWeight CONSTANT)
  Q_PROPERTY(int fadeMs MEMBER kFadeMs CONSTANT)
  Q_PROPERTY(int edgeInset MEMBER kEdgeInset CONSTANT)
  Q_PROPERTY(int edgeHeight MEMBER kEdgeHeight CONSTANT)
  Q_PROPERTY(int cornerWidth MEMBER kCornerWidth CONSTANT)
  Q_PROPERTY(int cornerHeight MEMBER kCornerHeight CONSTANT)
  Q_PROPERTY(QString productName READ productName CONSTANT)

 public:
  static constexpr int kBarHeight = 36;
  static constexpr int kButtonWidth = 46;
  static constexpr int kGlyphSize = 10;
  static constexpr int kLogoSize = 16;
  static constexpr int kStartInset = 14;
  static constexpr int kLogoGap = 8;
  static constexpr double kNameSize = 12.5;
  static constexpr int kNameWeight = 600;
  static constexpr int kFadeMs = 90;
  // The resize zones along the top edge.
  static constexpr int kEdgeInset = 8;
  static constexpr int kEdgeHeight = 4;
  static constexpr int kCornerWidth = 8;
  static constexpr int kCornerHeight = 6;
  static constexpr double kInactiveLogoOpacity = 0.55;
  static constexpr QRgb kCloseRed = 0xFFC42B1C;

  static TitleBarStyle* instance();
  static TitleBarStyle* create(QQmlEngine*, QJSEngine*);

  QString minimizeLabel() const;
  QString maximizeLabel() const;
  QString restoreLabel() const;
  QString closeLabel() const;
  QString productName() const { return QStringLiteral("Marrowin"); }

  // A caption button's fill: red for a hovered or pressed close button
  // (85 % while pressed); else the text colour at 12 % pressed, 7 % hovered,
  // transparent at rest.
  Q_INVOKABLE QColor buttonFill(const MwPalette& pal, bool closeButton, bool hovered,
                                bool pressed) const;
  // White on the red close fill; else the text colour, muted while the
  // window is inactive.
  Q_INVOKABLE QColor glyphColor(const MwPalette& pal, bool closeButton, bool hovered, bool pressed,
                                bool windowActive) const;
  Q_INVOKABLE QColor nameColor(const MwPalette& pal, bool windowActive) const;
  Q_INVOKABLE double logoOpacity(bool windowActive) const;

 Q_SIGNALS:
  void changed();

 private:
  explicit TitleBarStyle(QObject* parent = nullptr);
};
