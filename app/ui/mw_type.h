#pragma once

#include <QFont>
#include <QStringList>

// Text-style factory. Colours are applied by the views (palette `text` unless
// told otherwise); line heights are the constants below.
class MwType {
 public:
  // Families as the embedded font files name them.
  static inline const QString kDisplayFamily = QStringLiteral("Sora");
  static inline const QString kBodyFamily = QStringLiteral("IBM Plex Sans Arabic");
  static inline const QString kMonoFamily = QStringLiteral("JetBrains Mono");
  static constexpr double kDisplayLineHeight = 1.2;

  explicit MwType(bool rtl) : rtl_(rtl) {}

  QFont display(double size, int weight = 800) const;
  QFont body(double size, int weight = 400) const;
  QFont mono(double size, int weight = 400) const;

  static QStringList displayFamilies();
  static QStringList bodyFamilies();
  static QStringList monoFamilies();

 private:
  bool rtl_;
};
