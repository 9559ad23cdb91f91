/*
 * Works out the letter, colours and sizes of an avatar and the layout of an overlapping stack,
 * from the arguments alone.
 */
#include "ui/widgets/avatar_style.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <array>

namespace mw::ui::avatar {

QString letter(const QString& name) {
  const QString trimmed = name.trimmed();
  if (trimmed.isEmpty()) return QStringLiteral("?");
  // A grapheme may take several UTF-16 units, such as a letter with a combining accent, so cutting
  // after one QChar could split it.
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, trimmed);
  const qsizetype end = finder.toNextBoundary();
  const QString first = trimmed.left(end > 0 ? end : trimmed.size());
  return first.toUpper();
}

Colours colours(int avatarNumber) {
  static constexpr std::array<Colours, 8> kPairs{{
      {0xFF0E4F5C, 0xFFCFFAFE},
      {0xFF3B2A63, 0xFFE9D5FF},
      {0xFF164E63, 0xFFCFFAFE},
      {0xFF713F12, 0xFFFEF3C7},
      {0xFF1E3A5F, 0xFFDBEAFE},
      {0xFF1F2A44, 0xFFB4BFD6},
      {0xFF1E3A2A, 0xFF86EFAC},
      {0xFF3A1A1F, 0xFFFCA5A5},
  }};
  // The remainder keeps the sign in C++: -3 % 8 is -3, adding 8 gives 5, and the second % 8 brings
  // 8 to 15 back into range.
  const int index = ((avatarNumber % 8) + 8) % 8;
  return kPairs[static_cast<std::size_t>(index)];
}

double fontSize(double size, std::optional<double> given) {
  if (given) return *given;
  if (size <= 28) return 12;
  if (size <= 44) return 15;
  return 17;
}

int shownCount(int users, int maxCount) {
  return std::max(0, std::min(users, maxCount));
}

double stackOffset(int index, double size) {
  // Neighbours overlap by 8, so at size 32 the avatars start at 0, 24 and 48.
  return (size - 8) * index;
}

double stackWidth(int users, double size, int maxCount) {
  const int n = shownCount(users, maxCount);
  // Three avatars of 32 span 48 + 32 = 80. Without the zero case an empty stack would come out 8
  // wide.
  return n == 0 ? 0 : stackOffset(n - 1, size) + size;
}

}  // namespace mw::ui::avatar
