// SPDX-License-Identifier: MIT
#include "platform/fit_text.h"

#include <QFontMetrics>
#include <algorithm>

namespace vz {

QFont fitted(QFont font, const QStringList& lines, int width) {
  constexpr double kSmallestPoints = 6;
  const auto widest = [&lines](const QFont& f) {
    const QFontMetrics fm(f);
    int w = 0;
    for (const QString& l : lines) w = std::max(w, fm.horizontalAdvance(l));
    return w;
  };
  if (widest(font) <= width) return font;
  font.setStretch(QFont::Condensed);
  // The size shrinks only if condensing was not enough. At 6 points the loop gives up, so a line
  // may still be wider than `width`.
  while (widest(font) > width && font.pointSizeF() > kSmallestPoints) {
    font.setPointSizeF(font.pointSizeF() - 0.25);
  }
  return font;
}

}  // namespace vz
