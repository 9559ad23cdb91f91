/*
 * Builds the logo as up to three stacked SVG pictures: the still base, the pulse disc and the top
 * node. They share one 64-unit view box, so drawn at the same place and size they line up, with
 * the pulse and top node both centred on the triangle's apex at (32, 12). Splitting them lets the
 * pulse change without the rest being redrawn. styleOf decides radii and colours for all three,
 * which keeps the layers of one variant consistent.
 */
#include "ui/widgets/logo_svg.h"

namespace mw::ui::logo {
namespace {

constexpr const char* kCyan = "#22d3ee";
constexpr const char* kViolet = "#a855f7";

struct Style {
  QString line;  // stroke of the lines
  double lineWidth;
  double nodeRadius;  // 0: outer and centre nodes not drawn
  QString bottomLeft, bottomRight, centre;
  double topRadius;
  QString top;
  double pulseRadius;
  QString pulse;
};

Style styleOf(PruvelLogoVariant v, const QColor& text) {
  // Refers to the gradient "g", which baseSvg alone defines. The pulse and top node are separate
  // documents without it, so their fills have to be plain colours.
  const QString grad = QStringLiteral("url(#g)");
  const QString cyan = QString::fromLatin1(kCyan);
  const QString violet = QString::fromLatin1(kViolet);
  const QString t = svgColour(text);
  switch (v) {
    case PruvelLogoVariant::small:
      return {grad, 4, 5.5, grad, violet, grad, 6.5, cyan, 11, cyan};
    case PruvelLogoVariant::full:
      return {grad, 5, 6, cyan, violet, QStringLiteral("#7C8CF5"), 7.5, cyan, 11.5, cyan};
    case PruvelLogoVariant::hero:
      // The zero node radius makes baseSvg skip the three lower nodes, so their empty colours
      // never reach the markup.
      return {grad, 7, 0, {}, {}, {}, 9, cyan, 11, cyan};
    case PruvelLogoVariant::mono:
      break;
  }
  return {t, 5, 6.5, t, t, t, 8, t, 11, t};
}

QString svgOpen() {
  return QStringLiteral(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 64 64\" width=\"64\" "
      "height=\"64\">");
}

QString circle(double cx, double cy, double r, const QString& fill) {
  return QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"%4\"/>")
      .arg(cx)
      .arg(cy)
      .arg(r)
      .arg(fill);
}

}  // namespace

PruvelLogoVariant effectiveVariant(double size, std::optional<PruvelLogoVariant> given) {
  if (given) return *given;
  // The limit itself counts as small: 20 gives small, 20.5 gives full.
  return size > 20 ? PruvelLogoVariant::full : PruvelLogoVariant::small;
}

bool pulses(bool animate, PruvelLogoVariant variant) {
  return animate && variant != PruvelLogoVariant::small;
}

QString svgColour(const QColor& color) {
  // Padding each channel to two digits keeps the length at six: (10, 0, 255) gives "#0a00ff",
  // where unpadded it would shrink to "#a0ff".
  return QStringLiteral("#%1%2%3")
      .arg(color.red(), 2, 16, QLatin1Char('0'))
      .arg(color.green(), 2, 16, QLatin1Char('0'))
      .arg(color.blue(), 2, 16, QLatin1Char('0'));
}

QString baseSvg(PruvelLogoVariant variant, const QColor& textColor) {
  const Style s = styleOf(variant, textColor);
  QString svg = svgOpen();
  // In user space the gradient spans the whole drawing instead of restarting in each shape. A node
  // filled with it takes the colour of its position: the centre at (32, 36) lies about 54 percent
  // of the way from cyan to violet.
  svg += QStringLiteral(
             "<defs><linearGradient id=\"g\" gradientUnits=\"userSpaceOnUse\" x1=\"8\" y1=\"8\" "
             "x2=\"56\" y2=\"56\"><stop offset=\"0\" stop-color=\"%1\"/><stop offset=\"1\" "
             "stop-color=\"%2\"/></linearGradient></defs>")
             .arg(QString::fromLatin1(kCyan), QString::fromLatin1(kViolet));
  svg += QStringLiteral(
             "<path d=\"M32 12 L12 50 L52 50 Z M12 50 L32 36 M52 50 L32 36 M32 12 L32 36\" "
             "fill=\"none\" stroke=\"%1\" stroke-width=\"%2\" stroke-linecap=\"round\" "
             "stroke-linejoin=\"round\"/>")
             .arg(s.line)
             .arg(s.lineWidth);
  // Nodes come after the lines because SVG paints in document order, so they cover the line ends.
  if (s.nodeRadius > 0) {
    svg += circle(12, 50, s.nodeRadius, s.bottomLeft);
    svg += circle(52, 50, s.nodeRadius, s.bottomRight);
    svg += circle(32, 36, s.nodeRadius, s.centre);
  }
  if (variant == PruvelLogoVariant::hero) svg += circle(32, 12, s.topRadius, s.top);
  return svg + QStringLiteral("</svg>");
}

QString pulseSvg(PruvelLogoVariant variant, const QColor& textColor) {
  const Style s = styleOf(variant, textColor);
  return svgOpen() + circle(32, 12, s.pulseRadius, s.pulse) + QStringLiteral("</svg>");
}

QString topNodeSvg(PruvelLogoVariant variant, const QColor& textColor) {
  if (variant == PruvelLogoVariant::hero) return {};
  const Style s = styleOf(variant, textColor);
  return svgOpen() + circle(32, 12, s.topRadius, s.top) + QStringLiteral("</svg>");
}

QString googleMarkSvg() {
  // The literals join into one string, and some breaks fall between two path numbers; the space
  // before such a closing quote keeps, for example, "0" and "24" from merging.
  return QStringLiteral(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 48 48\" width=\"48\" "
      "height=\"48\">"
      "<path fill=\"#EA4335\" d=\"M24 9.5c3.54 0 6.71 1.22 9.21 3.6l6.85-6.85C35.9 2.38 30.47 0 "
      "24 0 14.62 0 6.51 5.38 2.56 13.22l7.98 6.19C12.43 13.72 17.74 9.5 24 9.5z\"/>"
      "<path fill=\"#4285F4\" d=\"M46.98 24.55c0-1.57-.15-3.09-.38-4.55H24v9.02h12.94c-.58 "
      "2.96-2.26 5.48-4.78 7.18l7.73 6c4.51-4.18 7.09-10.36 7.09-17.65z\"/>"
      "<path fill=\"#FBBC05\" d=\"M10.53 28.59c-.48-1.45-.76-2.99-.76-4.59s.27-3.14.76-4.59l-7.98"
      "-6.19C.92 16.46 0 20.12 0 24c0 3.88.92 7.54 2.56 10.78l7.97-6.19z\"/>"
      "<path fill=\"#34A853\" d=\"M24 48c6.48 0 11.93-2.13 15.89-5.81l-7.73-6c-2.15 1.45-4.92 "
      "2.3-8.16 2.3-6.26 0-11.57-4.22-13.47-9.91l-7.98 6.19C6.51 42.62 14.62 48 24 48z\"/>"
      "</svg>");
}

}  // namespace mw::ui::logo
