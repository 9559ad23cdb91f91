/*
 * Answers the title bar's questions about labels and colours from one process-wide object. The
 * theme's change signal is passed on as this object's own, which makes QML read the labels again.
 * The colour methods keep no state: they depend on the palette and flags passed in, so a binding
 * follows whatever it passes.
 */
#include "title_bar_style.h"

#include <QQmlEngine>

#include "l10n/gen/window_texts.h"
#include "ui/mw_theme.h"

TitleBarStyle::TitleBarStyle(QObject* parent) : QObject(parent) {
  connect(MwTheme::instance(), &MwTheme::changed, this, &TitleBarStyle::changed);
}

TitleBarStyle* TitleBarStyle::instance() {
  static auto* const style = new TitleBarStyle;
  return style;
}

TitleBarStyle* TitleBarStyle::create(QQmlEngine*, QJSEngine*) {
  // The static instance must outlive the QML engine, which would otherwise take ownership of the
  // singleton and delete it.
  QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
  return instance();
}

QString TitleBarStyle::minimizeLabel() const {
  return WindowTexts::of().windowMinimize();
}
QString TitleBarStyle::maximizeLabel() const {
  return WindowTexts::of().windowMaximize();
}
QString TitleBarStyle::restoreLabel() const {
  return WindowTexts::of().windowRestore();
}
QString TitleBarStyle::closeLabel() const {
  return WindowTexts::of().windowClose();
}

QColor TitleBarStyle::buttonFill(const MwPalette& pal, bool closeButton, bool hovered,
                                 bool pressed) const {
  if (closeButton && (hovered || pressed)) {
    QColor red = QColor::fromRgba(kCloseRed);
    if (pressed) red.setAlphaF(0.85f);
    return red;
  }
  QColor text = pal.text;
  // Pressed is tested before hovered, since a button under the pointer is usually both.
  if (pressed) {
    text.setAlphaF(0.12f);
  } else if (hovered) {
    text.setAlphaF(0.07f);
  } else {
    return Qt::transparent;
  }
  return text;
}

QColor TitleBarStyle::glyphColor(const MwPalette& pal, bool closeButton, bool hovered, bool pressed,
                                 bool windowActive) const {
  // This condition must match the one for the red fill in buttonFill(); if they differed, a white
  // glyph could land on a transparent button.
  if (closeButton && (hovered || pressed)) return Qt::white;
  return windowActive ? pal.text : pal.textMuted;
}

QColor TitleBarStyle::nameColor(const MwPalette& pal, bool windowActive) const {
  return windowActive ? pal.textSoft : pal.textMuted;
}

double TitleBarStyle::logoOpacity(bool windowActive) const {
  return windowActive ? 1.0 : kInactiveLogoOpacity;
}
