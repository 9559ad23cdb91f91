/*
 * Bridges QML's variant names to the typed drawing functions in mw::ui::logo and wraps the SVG
 * text they return as data URLs. QML first resolves a name with variant(), which alone knows the
 * size, and passes the result to the other calls.
 */
#include "ui/widgets/logo_art.h"

#include "ui/widgets/logo_svg.h"

namespace logo = mw::ui::logo;

namespace {

std::optional<PruvelLogoVariant> parse(const QString& name) {
  if (name == QLatin1String("small")) return PruvelLogoVariant::small;
  if (name == QLatin1String("full")) return PruvelLogoVariant::full;
  if (name == QLatin1String("hero")) return PruvelLogoVariant::hero;
  if (name == QLatin1String("mono")) return PruvelLogoVariant::mono;
  return std::nullopt;
}

// An empty or unknown name becomes full here, whatever the size. At size 16, variant() turns ""
// into "small", which does not pulse, whereas pulses(true, "") answers true.
PruvelLogoVariant parseOrFull(const QString& name) {
  return parse(name).value_or(PruvelLogoVariant::full);
}

}  // namespace

QUrl LogoArt::svgUrl(const QString& svg) {
  // Base64 keeps the markup's "#" and quotes out of the URL, where a bare "#" would start the
  // fragment.
  return QUrl(QStringLiteral("data:image/svg+xml;base64,") +
              QString::fromLatin1(svg.toUtf8().toBase64()));
}

QString LogoArt::variant(double size, const QString& given) const {
  switch (logo::effectiveVariant(size, parse(given))) {
    case PruvelLogoVariant::small:
      return QStringLiteral("small");
    case PruvelLogoVariant::full:
      return QStringLiteral("full");
    case PruvelLogoVariant::hero:
      return QStringLiteral("hero");
    case PruvelLogoVariant::mono:
      break;
  }
  return QStringLiteral("mono");
}

bool LogoArt::pulses(bool animate, const QString& variant) const {
  return logo::pulses(animate, parseOrFull(variant));
}

QUrl LogoArt::base(const QString& variant, const QColor& textColor) const {
  return svgUrl(logo::baseSvg(parseOrFull(variant), textColor));
}

QUrl LogoArt::pulse(const QString& variant, const QColor& textColor) const {
  return svgUrl(logo::pulseSvg(parseOrFull(variant), textColor));
}

QUrl LogoArt::topNode(const QString& variant, const QColor& textColor) const {
  const QString svg = logo::topNodeSvg(parseOrFull(variant), textColor);
  // An empty SVG becomes an empty URL rather than a data URL without a picture.
  return svg.isEmpty() ? QUrl() : svgUrl(svg);
}

int LogoArt::pulseMs() const {
  return logo::kPulseMs;
}
double LogoArt::pulseLow() const {
  return logo::kPulseLow;
}
double LogoArt::pulseHigh() const {
  return logo::kPulseHigh;
}
double LogoArt::pulseStill() const {
  return logo::kPulseStill;
}
QUrl LogoArt::googleMark() const {
  return svgUrl(logo::googleMarkSvg());
}
