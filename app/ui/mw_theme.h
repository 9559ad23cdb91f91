#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>

#include <functional>

#include "ui/mw_palette.h"
#include "ui/mw_tone.h"

class QQmlEngine;
class QJSEngine;

// The ambient theme every view reads: the palette of the user's choice, the
// text direction (the language's) and the text-style factories. One instance per process. The
// app sets the user's choices (`themeMode`, or the language and the theme at
// once through `follow`); the gallery and tests may set `dark` directly.
class MwTheme : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY changed)
  Q_PROPERTY(bool rtl READ rtl NOTIFY changed)
  Q_PROPERTY(QString themeMode READ themeMode WRITE setThemeMode NOTIFY changed)
  Q_PROPERTY(MwPalette pal READ pal NOTIFY changed)
  Q_PROPERTY(double displayLineHeight READ displayLineHeight CONSTANT)
  Q_PROPERTY(int tooltipDelay READ tooltipDelay CONSTANT)
  // Scroll bars of pages and dialogs.
  Q_PROPERTY(double scrollBarThickness READ scrollBarThickness CONSTANT)
  Q_PROPERTY(double scrollBarRadius READ scrollBarRadius CONSTANT)
  Q_PROPERTY(QColor scrollBarThumb READ scrollBarThumb NOTIFY changed)
  // Progress spinners: cyan on a hairline track.
  Q_PROPERTY(QColor progressColor READ progressColor CONSTANT)
  Q_PROPERTY(QColor progressTrack READ progressTrack NOTIFY changed)
  // Pop-up menus: a bordered surface with body text.
  Q_PROPERTY(QColor menuBackground READ menuBackground NOTIFY changed)
  Q_PROPERTY(QColor menuBorder READ menuBorder NOTIFY changed)
  Q_PROPERTY(double menuRadius READ menuRadius CONSTANT)
  Q_PROPERTY(double menuFontSize READ menuFontSize CONSTANT)

 public:
  static MwTheme* instance();
  static MwTheme* create(QQmlEngine*, QJSEngine*);

  bool dark() const { return dark_; }
  void setDark(bool dark);
  // The direction is the language's (AppLanguage): right to left is Arabic.
  bool rtl() const;
  // "light", "dark" or "system" (the platform's choice); empty while `dark`
  // is set by hand.
  QString themeMode() const { return themeMode_; }
  void setThemeMode(const QString& mode);

  struct Choices {
    QString localeCode;
    QString themeMode;
  };
  void applyChoices(const Choices& choices);
  // Applies `read()` now and again on every `changed()` of `source` (the app
  // controller) while it lives. The root view's one line:
  //   MwTheme::instance()->follow(&controller, [&] { return MwTheme::Choices{...}; });
  template <typename Source>
  void follow(Source* source, std::function<Choices()> read) {
    if (!source || !read) return;
    applyChoices(read());
    connect(source, &Source::changed, this, [this, read] { applyChoices(read()); });
  }

  // Whether the platform asks for dark surfaces; replaceable for tests.
  static void setSystemDarkProbe(std::function<bool()> probe);
  static bool systemDark();

  const MwPalette& pal() const { return dark_ ? MwPalette::dark() : MwPalette::light(); }
  double displayLineHeight() const;
  int tooltipDelay() const { return 500; }
  double scrollBarThickness() const { return 6; }
  double scrollBarRadius() const { return 3; }
  QColor scrollBarThumb() const { return pal().borderStrong; }
  QColor progressColor() const { return QColor::fromRgba(0xFF22D3EE); }
  QColor progressTrack() const { return pal().border; }
  QColor menuBackground() const { return pal().surface; }
  QColor menuBorder() const { return pal().border; }
  double menuRadius() const { return 12; }
  double menuFontSize() const { return 14; }

  // A line height as the kit states it: `factor` times the font size, in
  // pixels, for Text's fixed mode. (Qt's proportional mode would multiply the
  // font's own line height, which for these fonts is 1.26 to 1.5 times the
  // size.) Use with `lineHeightMode: Text.FixedHeight`.
  Q_INVOKABLE double lineHeight(double size, double factor) const { return size * factor; }

  // The display style in the language shown now. Not for QML: a binding
  // that calls it keeps the font of the language its item was made in.
  QFont display(double size, int weight = 800) const;
  // The display style for a direction, whose tracking differs: QML passes
  // `MwTheme.rtl`, so a binding that asks follows a change of language.
  Q_INVOKABLE QFont displayIn(bool rtl, double size, int weight = 800) const;
  Q_INVOKABLE QFont body(double size, int weight = 400) const;
  Q_INVOKABLE QFont mono(double size, int weight = 400) const;

  // Colours of a tone (`Tone.Green`, ...) in a palette. QML passes
  // `MwTheme.pal`, so a binding that asks follows a change of theme: a call
  // alone would not tell it.
  Q_INVOKABLE QColor toneFill(const MwPalette& pal, Tone::Value tone) const;
  Q_INVOKABLE QColor toneText(const MwPalette& pal, Tone::Value tone) const;
  Q_INVOKABLE QColor toneTint(const MwPalette& pal, Tone::Value tone) const;
  Q_INVOKABLE QColor tagTint(const MwPalette& pal, Tone::Value tone) const;
  Q_INVOKABLE QColor tagText(const MwPalette& pal, Tone::Value tone) const;
  Q_INVOKABLE QColor badgeTint(const MwPalette& pal, Tone::Value tone) const;
  Q_INVOKABLE QColor badgeText(const MwPalette& pal, Tone::Value tone) const;
  Q_INVOKABLE QColor cellTint(const MwPalette& pal, Tone::Value tone) const;
  Q_INVOKABLE QColor toneBorder(const MwPalette& pal, Tone::Value tone) const;

  // `color` at `alpha` (0..1), for the translucent fills views derive.
  Q_INVOKABLE QColor alpha(const QColor& color, double alpha) const;

 Q_SIGNALS:
  void changed();

 private:
  explicit MwTheme(QObject* parent = nullptr);
  bool eventFilter(QObject* watched, QEvent* e) override;
  void applyThemeMode();

  bool dark_ = true;
  QString themeMode_;
};
