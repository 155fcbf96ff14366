// SPDX-License-Identifier: MIT
#pragma once
// Text laid out for the fonts of one machine must fit fixed widths on desktops
// whose faces run wider.

#include <QFont>
#include <QStringList>

namespace vz {

// The font narrowed, then made smaller a quarter point at a time down to 6 points,
// until every line fits `width` pixels; unchanged when it fits.
QFont fitted(QFont font, const QStringList& lines, int width);

}  // namespace vz
