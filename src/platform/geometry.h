// SPDX-License-Identifier: MIT
#pragma once
// The logic's rectangles as Qt's.

#include <QRect>

#include "display/scene.h"

namespace vz {

inline QRect to_qrect(const Rect& r) {
  return QRect(r.x, r.y, r.w, r.h);
}

}  // namespace vz
