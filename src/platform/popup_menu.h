// SPDX-License-Identifier: MIT
#pragma once
// The pop-up menu as the program describes it, built into a QMenu apart from
// showing it.

#include <QHash>
#include <vector>

#include "core/host.h"

class QAction;
class QMenu;

namespace vz {

// Fills `menu` with `lines`; returns the index of the line each action stands for.
QHash<QAction*, int> build_popup_menu(QMenu& menu, const std::vector<MenuLine>& lines);

}  // namespace vz
