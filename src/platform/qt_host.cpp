// SPDX-License-Identifier: MIT
#include "platform/qt_host.h"

#include <unistd.h>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QHash>
#include <QInputDialog>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QTime>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/machine.h"
#include "platform/joystick_reader.h"
#include "platform/log.h"
#include "platform/popup_menu.h"
#include "platform/sound_player.h"
#include "posix/clock.h"
#include "posix/files.h"

namespace vz {

namespace {

// Texts join lines with LF CR or CR LF pairs; a Qt label wants plain line feeds.
QString display_text(const std::string& text) {
  QString s = QString::fromStdString(text);
  s.replace("\r\n", "\n");
  s.replace("\n\r", "\n");
  s.replace('\r', '\n');
  return s;
}

}  // namespace

QtHost::QtHost(QStringList arguments)
    : arguments_(std::move(arguments)),
      rng_(static_cast<std::uint32_t>(QTime::currentTime().msecsSinceStartOfDay())),
      store_(IniStore::default_path()),
      player_(std::make_unique<SoundPlayer>()) {
  // Another copy of the program holding the settings file keeps the window alive.
  store_.set_pause([this](double ms) { wait_with_events(ms); });
  // Between sounds the audio device is closed, so an idle clock wakes nobody up.
  audio_idle_ = new QTimer(qApp);
  audio_idle_->setSingleShot(true);
  audio_idle_->setInterval(3000);
  QObject::connect(audio_idle_, &QTimer::timeout, [this] { player_->close_if_idle(); });
  // Audio starts once the window is up, not in the way of its first frame.
  audio_start_ = new QTimer(qApp);
  audio_start_->setSingleShot(true);
  QObject::connect(audio_start_, &QTimer::timeout, [this] {
    player_->begin_opening();
    audio_idle_->start();
  });
  audio_start_->start(500);
  for (int i = 0; i < static_cast<int>(TimerId::count); ++i) {
    Timer& t = timers_[i];
    t.qt = new QTimer(qApp);
    t.qt->setTimerType(Qt::PreciseTimer);
    QObject::connect(t.qt, &QTimer::timeout, [this, i] {
      Timer& tm = timers_[i];
      if (!tm.handler) return;
      if (tm.running) {  // never re-entered: it comes once the handler has returned
        tm.pending = true;
        return;
      }
      tm.running = true;
      do {
        tm.pending = false;
        // Qt passes over a timer whose slot is still running when the handler lets
        // events run: it sets the next tick further on without delivering the one
        // due. The tick is then delivered here. A tick that fell due without events
        // running is still due (0 remaining) and Qt delivers it from the event loop,
        // so a handler slower than its interval cannot keep events out.
        const double next_due = monotonic_now_ms() + std::max(0, tm.qt->remainingTime());
        tm.handler();
        if (tm.qt->isActive() && monotonic_now_ms() >= next_due && tm.qt->remainingTime() > 0) {
          tm.pending = true;
        }
      } while (tm.pending);
      tm.running = false;
      // A poll of a joystick that stays at rest changes nothing on the screen.
      if (static_cast<TimerId>(i) == TimerId::t_joy && pace_joystick_poll()) return;
      sync_view();
    });
  }
}

// The joystick is asked every millisecond while it is in use. At rest (centred, no
// button) a poll changes nothing, so it is asked less often: a new press is still
// seen within two frames of the screen, for a thirty-second of the wake-ups (each
// costs the same whatever it finds).
bool QtHost::pace_joystick_poll() {
  constexpr int kRestingPollMs = 32;
  Timer& t = timer(TimerId::t_joy);
  const bool resting = joystick_ && joystick_->at_rest();
  const int want = resting ? std::max(t.interval, kRestingPollMs) : t.interval;
  const bool stayed = resting && t.qt->interval() == want;  // the poll before was at rest too
  if (t.qt->interval() != want) t.qt->setInterval(want);
  return stayed;
}

QtHost::~QtHost() {
  // The timers' handlers point back here: none may fire after the host has gone.
  delete audio_idle_;
  delete audio_start_;
  for (Timer& t : timers_) delete t.qt;
}

std::string LoggedStore::get(const std::string& section, const std::string& key) {
  std::string value = store_.get(section, key);
  report_unreadable();
  return value;
}

bool LoggedStore::save_all(std::span<const SettingWrite> writes) {
  const bool saved = store_.save_all(writes);
  if (!saved && !report_unreadable()) {
    qCWarning(lc_settings) << "cannot write" << store_.path().c_str() << ":"
                           << std::strerror(errno);
  }
  return saved;
}

bool LoggedStore::report_unreadable() {
  if (store_.read_error() == 0) return false;
  if (!unreadable_reported_) {
    unreadable_reported_ = true;
    qCWarning(lc_settings) << "cannot read" << store_.path().c_str() << ":"
                           << std::strerror(store_.read_error())
                           << "- the settings are neither read nor written until the next start";
  }
  return true;
}

double QtHost::monotonic_ms() {
  return monotonic_now_ms();
}

double QtHost::seconds_since_midnight() {
  return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

LocalTime QtHost::local_time() {
  const QTime t = QTime::currentTime();
  return LocalTime{t.hour(), t.minute(), t.second()};
}

std::string QtHost::ampm_designator() {
  const QLocale loc = QLocale::system();
  return (QTime::currentTime().hour() < 12 ? loc.amText() : loc.pmText()).toStdString();
}

void QtHost::do_events() {
  sync_view();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtHost::wait_for_event() {
  sync_view();
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void QtHost::wait_with_events(double ms) {
  const double start = monotonic_now_ms();
  const double deadline = start + ms;
  sync_view();
  QEventLoop loop;
  QTimer timer;
  timer.setTimerType(Qt::PreciseTimer);
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  // The event loop's timers fire up to a millisecond late (they round up to whole
  // milliseconds): it gets all but the last millisecond, and a short sleep hits
  // the deadline.
  for (double left = deadline - monotonic_now_ms(); left >= 2;
       left = deadline - monotonic_now_ms()) {
    timer.start(static_cast<int>(left) - 1);
    loop.exec();
    sync_view();
  }
  sleep_until_ms(deadline);
  if (observe_wait_) observe_wait_(ms, monotonic_now_ms() - start);
}

void QtHost::wait_quiet(double ms) {
  sleep_until_ms(monotonic_now_ms() + ms);
}

void QtHost::sync_view() {
  if (sync_) sync_();
  // A window's sync may close it and so remove it from the list.
  const std::vector<OpenWindow> open = windows_;
  for (const OpenWindow& w : open) w.sync();
}

int QtHost::add_window(QWidget* w, std::function<void()> sync) {
  windows_.push_back(OpenWindow{++next_window_key_, w, std::move(sync)});
  return next_window_key_;
}

void QtHost::remove_window(int key) {
  std::erase_if(windows_, [key](const OpenWindow& w) { return w.key == key; });
}

void QtHost::repaint_now() {
  sync_view();
  if (window_) window_->repaint();
  for (const OpenWindow& w : windows_) {
    if (w.widget) w.widget->repaint();
  }
}

void QtHost::bind_timer(TimerId id, std::function<void()> handler) {
  timer(id).handler = std::move(handler);
}

void QtHost::set_timer_interval(TimerId id, int ms) {
  timer(id).interval = ms;
  QTimer* t = timer(id).qt;
  const bool active = t->isActive();
  t->setInterval(ms);
  if (active) t->start();
}

void QtHost::enable_timer(TimerId id, bool on) {
  QTimer* t = timer(id).qt;
  if (on && !t->isActive()) t->start();
  if (!on) {
    t->stop();
    timer(id).pending = false;  // a stopped timer's due tick goes with it
  }
}

bool QtHost::timer_enabled(TimerId id) {
  return timer(id).qt->isActive();
}

double QtHost::random() {
  return std::uniform_real_distribution<double>(0.0, 1.0)(rng_);
}

void QtHost::reseed_from_time() {
  rng_.seed(static_cast<std::uint32_t>(seconds_since_midnight() * 1000));
}

void QtHost::play_sound(const std::string& path, SoundMode mode) {
  const auto slash = path.rfind('/');
  const auto found = find_file(path.substr(0, slash + 1), path.substr(slash + 1));
  if (!found) return;
  player_->play(*found, mode);
  audio_idle_->start();
}

// A dialog centres on its parent; before the main window shows (the start-up
// checks), it centres on the screen instead.
QWidget* QtHost::dialog_parent() const {
  return window_ && window_->isVisible() ? window_.data() : nullptr;
}

MsgResult QtHost::message_box(const MessageBox& box) {
  QMessageBox mb(dialog_parent());
  mb.setWindowTitle(QString::fromStdString(box.caption.empty() ? kTitle : box.caption));
  mb.setText(display_text(box.text));
  switch (box.icon) {
    case MsgIcon::none:
      break;
    case MsgIcon::error:
      mb.setIcon(QMessageBox::Critical);
      break;
    case MsgIcon::question:
      mb.setIcon(QMessageBox::Question);
      break;
    case MsgIcon::exclamation:
      mb.setIcon(QMessageBox::Warning);
      break;
    case MsgIcon::information:
      mb.setIcon(QMessageBox::Information);
      break;
  }
  if (box.buttons == MsgButtons::yes_no) {
    mb.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    mb.setDefaultButton(box.default_button == MsgResult::no ? QMessageBox::No : QMessageBox::Yes);
    mb.setEscapeButton(QMessageBox::No);
  } else {
    mb.setStandardButtons(QMessageBox::Ok);
  }
  sync_view();
  const int r = mb.exec();
  if (box.buttons == MsgButtons::ok) return MsgResult::ok;
  return r == QMessageBox::Yes ? MsgResult::yes : MsgResult::no;
}

std::string QtHost::input_box(const std::string& prompt, const std::string& title,
                              const std::string& preset) {
  sync_view();
  bool ok = false;
  const QString text = QInputDialog::getText(
      dialog_parent(), QString::fromStdString(title.empty() ? kTitle : title), display_text(prompt),
      QLineEdit::Normal, QString::fromStdString(preset), &ok);
  return ok ? text.toStdString() : std::string();
}

void QtHost::show_dialog(Dialog dialog) {
  sync_view();
  if (run_dialog_) run_dialog_(dialog);
  sync_view();
}

int QtHost::popup_menu(const std::vector<MenuLine>& lines, int x, int y) {
  sync_view();
  QMenu menu(window_);
  const QHash<QAction*, int> items = build_popup_menu(menu, lines);
  const QPoint at = window_ ? window_->mapToGlobal(QPoint(x, y)) : QPoint(x, y);
  QAction* chosen = menu.exec(at);
  return chosen ? items.value(chosen, -1) : -1;
}

void QtHost::open_document(const std::string& path_or_url) {
  const QString s = QString::fromStdString(path_or_url);
  const QUrl url = s.startsWith('/') ? QUrl::fromLocalFile(s) : QUrl(s);
  QDesktopServices::openUrl(url);  // handed to the desktop's opener, never to a shell
}

JoystickReader& QtHost::reader() {
  if (!joystick_) joystick_ = std::make_unique<JoystickReader>();
  return *joystick_;
}

bool QtHost::joystick_reader() {
  return reader().available();
}

std::string QtHost::joystick_status() {
  return reader().status();
}

std::string QtHost::program_dir() {
  // Installed, the program's data is in the system's data directory; anywhere else
  // (a build tree, a program directory of the user's own) it lies beside the program.
  const QString dir = QCoreApplication::applicationDirPath();
  if (QDir(dir) == QDir(QStringLiteral(VZ_INSTALLED_PROGRAM_DIR))) return VZ_INSTALLED_DATA_DIR "/";
  return dir.toStdString() + "/";
}

std::string QtHost::program_file() {
  return QCoreApplication::applicationFilePath().toStdString();
}

std::string QtHost::command_line() {
  return arguments_.mid(1).join(' ').toStdString();
}

ScreenInfo QtHost::screen() {
  ScreenInfo info;
  const QScreen* s = QGuiApplication::primaryScreen();
  if (!s) return info;
  const double dpr = s->devicePixelRatio();
  info.width_px = static_cast<int>(std::lround(s->geometry().width() * dpr));
  info.height_px = static_cast<int>(std::lround(s->geometry().height() * dpr));
  info.depth_bits = s->depth();
  info.scale = dpr;
  // Qt scales the whole window by the desktop's setting and keeps fonts at 96
  // logical dpi; with that scaling switched off the fonts alone grow.
  info.font_dpi = s->logicalDotsPerInchY();
  return info;
}

WindowSize QtHost::main_window_size() {
  // Before the window is first shown no frame has been added: its client size.
  if (!window_) return {};
  const QSize outer = window_->frameGeometry().size();
  return WindowSize{outer.width(), outer.height()};
}

std::optional<std::string> QtHost::find_file(const std::string& dir, const std::string& name) {
  return find_file_nocase(dir, name);
}

bool QtHost::read_file(const std::string& path) {
  return read_whole_file(path);
}

void QtHost::quit(int status) {
  // Every setting is written when it changes: nothing is left to save.
  std::fflush(nullptr);
  ::_exit(status);
}

}  // namespace vz
