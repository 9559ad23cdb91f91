#pragma once

#include <QRgb>
#include <QString>

#include <optional>

// Decisions behind the letter avatar and the avatar stack.
namespace mw::ui::avatar {

struct Colours {
  QRgb background;
  QRgb letter;
};

// The trimmed name's first grapheme cluster in upper case; "?" when blank.
QString letter(const QString& name);

// The colour pair of an avatar number, taken as a floor modulo 8 so a
// negative number from the server still picks a pair.
Colours colours(int avatarNumber);

double fontSize(double size, std::optional<double> given = std::nullopt);

int shownCount(int users, int maxCount);

// Width of a stack of `users` avatars of `size` showing at most `maxCount`.
double stackWidth(int users, double size, int maxCount);

// Start-edge offset of avatar i of a stack.
double stackOffset(int index, double size);

}  // namespace mw::ui::avatar
