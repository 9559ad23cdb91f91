#pragma once

#include <QColor>
#include <QString>

#include <optional>

// The product logo and the Google mark as SVG text.
enum class PruvelLogoVariant { small, full, hero, mono };

namespace mw::ui::logo {

// The variant drawn: the given one, else full above 20 px and small below.
PruvelLogoVariant effectiveVariant(double size, std::optional<PruvelLogoVariant> given);

bool pulses(bool animate, PruvelLogoVariant variant);

// The still parts of the logo: lines and nodes, the top node included only
// for `hero` (the other variants draw it above the pulse, see topNodeSvg).
QString baseSvg(PruvelLogoVariant variant, const QColor& textColor);
QString pulseSvg(PruvelLogoVariant variant, const QColor& textColor);
// Empty for `hero`, whose top node is part of the base.
QString topNodeSvg(PruvelLogoVariant variant, const QColor& textColor);

// The colour as "#" and six lower-case hexadecimal digits, without alpha.
QString svgColour(const QColor& color);

inline constexpr double kPulseStill = 0.35;
inline constexpr double kPulseLow = 0.25;
inline constexpr double kPulseHigh = 0.7;
inline constexpr int kPulseMs = 1200;

QString googleMarkSvg();

}  // namespace mw::ui::logo
