// SPDX-License-Identifier: MIT
#pragma once
// What the program's own modal windows share: a fixed dialog border without a
// close box, a way out only through their own buttons, and a view kept up to
// date with the machine while they are open.

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QPixmap>
#include <functional>

class QAbstractButton;
class QLabel;

namespace vz {

struct Machine;
class ArtLibrary;
class QtHost;

class ProgramWindow : public QDialog {
 public:
  ProgramWindow(Machine& m, QtHost& host, QWidget* parent, const QString& caption, QSize client);

  // Shows the window modally; returns when its own button has closed it.
  void run();

 protected:
  // Brings the controls up to date with the machine's state.
  virtual void sync() = 0;
  // Runs a handler of the machine when the button is clicked, then brings every
  // window up to date.
  void on_click(QAbstractButton* b, std::function<void()> handler);
  // Runs machine code from an event of the window.
  void act(const std::function<void()>& handler);
  // Places the window's outer top-left corner relative to the main window's.
  void place_from_parent(QPoint offset);

  // Closes the window once the machine has let it go.
  void finish_if(bool closed);
  // Esc, and the window manager's close, do nothing: the window's own button is
  // the way out.
  void reject() override {}

  Machine& m_;
  QtHost& host_;
};

// Puts a window that is not shown yet in the middle of its screen's available
// area, frame and all (where the program places its windows).
void centre_on_screen(QWidget* window);

// The sans-serif face at a size in points.
QFont sans(double points, bool italic = false, bool bold = false);
// A picture of the artwork drawn at a given size in window pixels.
QPixmap element_at(ArtLibrary& art, const QString& file, const QString& id, QSize size, qreal dpr);
// Setters that leave a widget alone when nothing changed.
void set_text(QLabel* l, const QString& text);
void set_text_colour(QWidget* w, const QColor& colour);
void set_bold(QWidget* w, bool bold);

}  // namespace vz
