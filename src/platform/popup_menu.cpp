// SPDX-License-Identifier: MIT
#include "platform/popup_menu.h"

#include <QMenu>

namespace vz {

// Walks the lines once, adding each to the menu or, at a depth above 0, to the latest submenu.
// Separators and submenu titles stay out of the returned hash.
QHash<QAction*, int> build_popup_menu(QMenu& menu, const std::vector<MenuLine>& lines) {
  QMenu* sub = nullptr;
  QHash<QAction*, int> items;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    const MenuLine& line = lines[i];
    QMenu* into = line.depth > 0 && sub ? sub : &menu;
    if (line.name.empty()) {
      into->addSeparator();
      continue;
    }
    QString caption = QString::fromStdString(line.caption);
    if (!line.shortcut.empty()) caption += '\t' + QString::fromStdString(line.shortcut);
    if (line.depth == 0 && &line != &lines.back() && (&line + 1)->depth > 0) {
      sub = menu.addMenu(caption);
      sub->setEnabled(line.enabled);
      continue;
    }
    QAction* a = into->addAction(caption);
    a->setEnabled(line.enabled);
    a->setCheckable(line.checkable);
    a->setChecked(line.checked);
    items.insert(a, i);
  }
  return items;
}

}  // namespace vz
