#include "platform/popup_menu.h"

#include <QMenu>

namespace vz {

QHash<QAction*, MenuItem> build_popup_menu(QMenu& menu, const std::vector<MenuLine>& lines) {
  QMenu* sub = nullptr;
  QHash<QAction*, MenuItem> items;
  for (const MenuLine& line : lines) {
    QMenu* into = line.depth > 0 && sub ? sub : &menu;
    if (line.item == MenuItem::none) {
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
    items.insert(a, line.item);
  }
  return items;
}

}  // namespace vz
