// SPDX-License-Identifier: MIT
#include "platform/input_window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <algorithm>

#include "core/machine.h"
#include "dialogs/menu.h"
#include "input/input_dialog.h"

namespace vz {

namespace {

// A joystick seen from the front: the base, the stick on its left, the two fire
// buttons on its right. The input buttons sit on the parts they stand for.
class JoystickPicture : public QWidget {
 public:
  // The pictures painted below and the places in kInputs share these coordinates. Inputs 3 and 4
  // are centred on the stick at x = 46 + 24 / 2 = 58, and inputs 5 and 6 lie 34 pixels to either
  // side of it, at 24 and 92. Moving a painted part means moving its rectangle as well.
  static constexpr QSize kSize{176, 142};
  // Where the input buttons go, by input: 1 button 1, 2 button 2, 3 up, 4 down,
  // 5 left, 6 right.
  static constexpr QRect kInputs[7] = {{},
                                       {97, 116, 24, 18},
                                       {133, 116, 24, 18},
                                       {46, 2, 24, 18},
                                       {46, 118, 24, 18},
                                       {12, 34, 24, 18},
                                       {80, 34, 24, 18}};

  explicit JoystickPicture(QWidget* parent) : QWidget(parent) { setFixedSize(kSize); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor outline(40, 40, 40);
    // Base.
    QLinearGradient base(0, 70, 0, 132);
    base.setColorAt(0, QColor(96, 96, 104));
    base.setColorAt(1, QColor(48, 48, 54));
    p.setPen(QPen(outline, 1.5));
    p.setBrush(base);
    p.drawRoundedRect(QRectF(4, 72, 166, 62), 14, 14);
    // Stick: collar, shaft and ball.
    p.setBrush(QColor(30, 30, 30));
    // Painted from back to front: the shaft covers the middle of the collar, and the ball covers
    // the top of the shaft.
    p.drawEllipse(QPointF(58, 94), 16, 7);
    p.setBrush(QColor(150, 150, 156));
    p.drawRect(QRectF(54, 44, 8, 50));
    // The gradient's centre lies 6 pixels left of and above the ball's own centre, which puts the
    // highlight at the upper left.
    QRadialGradient ball(52, 36, 16);
    ball.setColorAt(0, QColor(255, 120, 110));
    ball.setColorAt(1, QColor(170, 20, 16));
    p.setBrush(ball);
    p.drawEllipse(QPointF(58, 42), 14, 14);
    // Fire buttons.
    for (const double x : {109.0, 145.0}) {
      // The centres 109 and 145 are those of input buttons 1 and 2: 97 + 12 and 133 + 12.
      QRadialGradient fire(x - 3, 92, 12);
      fire.setColorAt(0, QColor(255, 200, 80));
      fire.setColorAt(1, QColor(200, 110, 0));
      p.setBrush(fire);
      p.drawEllipse(QPointF(x, 96), 12, 10);
    }
  }
};

QLabel* notice(QWidget* parent, const QString& text, QRect place) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(place);
  l->setWordWrap(true);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Grey, halfway between the text and the face: readable, yet plainly a remark.
  const QPalette pal = l->palette();
  const QColor ink = pal.color(QPalette::WindowText), face = pal.color(QPalette::Window);
  // The mean is taken for each colour channel: black text (0) on a face of 240 gives 120. It
  // follows the palette, so it also works for light text on a dark face.
  set_text_colour(l, QColor((ink.red() + face.red()) / 2, (ink.green() + face.green()) / 2,
                            (ink.blue() + face.blue()) / 2));
  return l;
}

QPushButton* button(QWidget* parent, const QString& text, QRect place) {
  auto* b = new QPushButton(text, parent);
  b->setGeometry(place);
  b->setAutoDefault(false);
  return b;
}

}  // namespace

InputWindow::InputWindow(Machine& m, QtHost& host, QWidget* parent)
    : ProgramWindow(m, host, parent, "Velmora-Zolt Simulator (Input)", kClient) {
  setFont(sans(8.25));
  // Must come before the widgets are built: build_joystick_panel() looks at the dialog state and
  // the joystick map to decide on the focus.
  input_dialog_load(m_);
  place_from_parent(menu_line(m_, "mnu_gameview").value().enabled ? QPoint(37, -13)
                                                                  : QPoint(33, 33));

  label3_ = notice(this, "No joystick support in this version (W2000)", {36, 52, 289, 21});
  label3_->setObjectName("Label3");
  label4_ = notice(this,
                   "You may download and install the standard W9X version which supports  "
                   "joystick control.",
                   {36, 76, 321, 29});
  label4_->setObjectName("Label4");

  auto* keyboard = new QFrame(this);
  keyboard->setFrameStyle(QFrame::Box | QFrame::Sunken);
  keyboard->setGeometry(4, 208, 221, 41);
  check1_ = new QCheckBox("Allow keyboard cursors control", keyboard);
  // As wide as its text needs, within the frame.
  check1_->setGeometry(20, 16, std::clamp(check1_->sizeHint().width(), 173, 197), 17);
  // `clicked` is emitted for the user's clicks but not by setChecked(), so sync() can set the box
  // without calling this handler.
  connect(check1_, &QCheckBox::clicked, this,
          [this](bool ticked) { act([this, ticked] { input_check1_click(m_, ticked); }); });

  on_click(button(this, "Tips.", {240, 220, 41, 25}), [this] { input_tips_click(m_); });
  QPushButton* ok = button(this, "Ok", {292, 220, 81, 25});
  // The other push buttons have auto-default off, so giving one of them the focus does not take
  // the default role from Ok.
  ok->setDefault(true);
  on_click(ok, [this] { input_ok_click(m_); });

  // Built last, so the panel lies above the two notices, whose places it overlaps.
  build_joystick_panel();
}

void InputWindow::build_joystick_panel() {
  panel_ = new QGroupBox(this);
  panel_->setGeometry(4, 4, 373, 201);
  panel_->setObjectName("joystick_panel");
  auto* caption = new QLabel(
      "To redefine, select any joystick button and then assign it a game function:", panel_);
  caption->setWordWrap(true);
  caption->setGeometry(10, 6, 353, 30);

  auto* stick = new JoystickPicture(panel_);
  stick->move(10, 44);
  // Inputs count from 1, and entry 0 of kInputs and inputs_ stays unused. The buttons are children
  // of the picture, so their places move with it.
  for (int i = 1; i <= 6; ++i) {
    QPushButton* b = button(stick, "-", JoystickPicture::kInputs[i]);
    // Qt flips a checkable button by itself on a click; sync() then sets the mark from
    // selected_input, so the state decides which button stays pressed.
    b->setCheckable(true);
    b->setObjectName(QString("input_%1").arg(i));
    // `i` is captured by value, as the loop variable is gone when the click comes.
    on_click(b, [this, i] { input_button_click(m_, i); });
    inputs_[i] = b;
  }

  // Radio buttons with the same parent exclude each other, so sync() needs to check just one of
  // the two.
  enable_ = new QRadioButton("Enable joystick", panel_);
  enable_->setGeometry(200, 42, 160, 20);
  disable_ = new QRadioButton("Disable joystick", panel_);
  disable_->setGeometry(200, 62, 160, 20);
  on_click(enable_, [this] { input_option_click(m_, true); });
  on_click(disable_, [this] { input_option_click(m_, false); });

  auto* list_caption = new QLabel("Game functions:", panel_);
  list_caption->setGeometry(200, 88, 160, 16);
  functions_ = new QListWidget(panel_);
  functions_->setGeometry(200, 104, 160, 56);
  functions_->setObjectName("List1");
  // The order of kGameFunctions fixes the row numbers, and these are the function numbers passed
  // to input_list_click() and compared with list_index.
  for (const char* f : kGameFunctions) functions_->addItem(f);
  connect(functions_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    // The row is read before act() runs, so the handler gets a plain number and does not depend on
    // the item.
    const int function = functions_->row(item);
    act([this, function] { input_list_click(m_, function); });
  });

  on_click(button(panel_, "Clear", {200, 166, 76, 25}), [this] { input_clear_click(m_); });
  on_click(button(panel_, "Defaults", {284, 166, 76, 25}), [this] { input_defaults(m_); });

  // Defaults have just been set: the list takes the keys, as it does in a new dialog.
  if (m_.input.dialog.joystick_panel_visible && m_.input.joy_map[0] == 0) {
    functions_->setFocus();
  }
}

// Copies the dialog state into the widgets. It must not set off the handlers, or showing the state
// would change it.
void InputWindow::sync() {
  const InputDialog& d = m_.input.dialog;
  label3_->setVisible(d.notice_visible);
  label4_->setVisible(d.notice_visible);
  panel_->setVisible(d.joystick_panel_visible);
  check1_->setChecked(d.check1);
  for (int i = 1; i <= 6; ++i) {
    // An input whose caption is the zero character shows a dash, the same text the button was
    // built with.
    const QString caption(QChar(d.input_captions[i] ? d.input_captions[i] : '-'));
    if (inputs_[i]->text() != caption) inputs_[i]->setText(caption);
    // At most one button matches; a selected_input outside 1 to 6 leaves them all released.
    inputs_[i]->setChecked(d.selected_input == i);
  }
  (d.enable_joystick ? enable_ : disable_)->setChecked(true);
  if (functions_->currentRow() != d.list_index) {
    // Keeps the list from emitting its signals while the row follows the state. A list_index of -1
    // leaves no row current.
    const QSignalBlocker quiet(functions_);
    functions_->setCurrentRow(d.list_index);
  }
  // Comes last, so the widgets already show the final state when the window is told to finish.
  finish_if(d.closed);
}

}  // namespace vz
