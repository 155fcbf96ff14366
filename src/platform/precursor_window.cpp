// SPDX-License-Identifier: MIT
#include "platform/precursor_window.h"

#include <QLabel>
#include <QPushButton>

#include "core/machine.h"
#include "platform/art.h"

namespace vz {

// Lays out a picture, a notice and a button at fixed places in the client area, as children the
// window deletes.
PrecursorWindow::PrecursorWindow(Machine& m, QtHost& host, ArtLibrary& art, QWidget* parent)
    : ProgramWindow(m, host, parent, kTitle, kClient) {
  auto* picture = new QLabel(this);
  picture->setGeometry(8, 8, 420, 260);
  picture->setPixmap(art.element("precursor", "precursor", devicePixelRatioF()));
  auto* caption =
      new QLabel("Notice: This is only a static image, the game is not simulated.", this);
  caption->setGeometry(8, 274, 420, 18);
  auto* close = new QPushButton("Close", this);
  // Right edge 347 + 81 = 428 matches the picture's 8 + 420, leaving 8 of the 436 wide client
  // area.
  close->setGeometry(347, 298, 81, 25);
  close->setDefault(true);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace vz
