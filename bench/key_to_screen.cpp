// SPDX-License-Identifier: MIT
#include "key_to_screen.h"

#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "posix/clock.h"

namespace vz::bench {

namespace {

constexpr double kGiveUpMs = 500;  // a press the game ignored (a sound holds it) moves nothing

// The edges are half-open: a damaged area at x 10 with width 5 ends before 15, so a place starting
// at 15 is not touched.
bool overlap(const xcb_rectangle_t& a, const PixelRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.width && a.y < b.y + b.h && b.y < a.y + a.height;
}

}  // namespace

// An early return leaves failure_ set and the thread unstarted, so stop() then has nothing to
// join.
KeyToScreen::KeyToScreen(xcb_window_t window, const std::array<PixelRect, 4>& places)
    : window_(window), places_(places) {
  conn_ = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(conn_)) {
    failure_ = "no X connection";
    return;
  }
  const xcb_query_extension_reply_t* damage = xcb_get_extension_data(conn_, &xcb_damage_id);
  const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(conn_, &xcb_test_id);
  if (!damage || !damage->present || !xtest || !xtest->present) {
    failure_ = "the X server lacks DAMAGE or XTEST";
    return;
  }
  damage_event_ = damage->first_event;
  // DAMAGE refuses a client's other requests until a version has been negotiated; the reply itself
  // is not needed.
  std::free(xcb_damage_query_version_reply(conn_, xcb_damage_query_version(conn_, 1, 1), nullptr));
  // The key events reach this connection too, with the server's time stamp.
  const std::uint32_t mask = XCB_EVENT_MASK_KEY_PRESS;
  xcb_change_window_attributes(conn_, window_, XCB_CW_EVENT_MASK, &mask);
  xcb_damage_create(conn_, xcb_generate_id(conn_), window_, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
  xcb_flush(conn_);
  if (pipe(stop_pipe_) != 0) {
    failure_ = "no pipe";
    return;
  }
  // Started last, because run() uses the connection, the event base and the pipe from its first
  // moment.
  thread_ = std::thread([this] { run(); });
}

KeyToScreen::~KeyToScreen() {
  stop();
  for (int fd : stop_pipe_) {
    if (fd >= 0) close(fd);
  }
  if (conn_) xcb_disconnect(conn_);
}

void KeyToScreen::stop() {
  if (!thread_.joinable()) return;
  const char c = 's';
  if (write(stop_pipe_[1], &c, 1) != 1) return;
  thread_.join();
}

void KeyToScreen::run() {
  pollfd fds[2] = {{xcb_get_file_descriptor(conn_), POLLIN, 0}, {stop_pipe_[0], POLLIN, 0}};
  for (;;) {
    // The queue is emptied before poll() sleeps, since xcb may already have taken events off the
    // socket while dark_pixels() waited for a reply.
    while (xcb_generic_event_t* ev = xcb_poll_for_event(conn_)) {
      on_event(ev);
      std::free(ev);
    }
    if (xcb_connection_has_error(conn_) || poll(fds, 2, -1) < 0 || fds[1].revents) break;
  }
  // RUSAGE_THREAD counts the calling thread, so the reading has to be taken here, at the thread's
  // end.
  rusage u{};
  getrusage(RUSAGE_THREAD, &u);
  thread_cpu_ms_ = (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
                   (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

void KeyToScreen::on_event(xcb_generic_event_t* ev) {
  const int type = ev->response_type & 0x7f;
  std::unique_lock lock(mutex_);
  // Done first, so that a late event is not credited to a press already past its limit.
  give_up_stale();
  if (!pending_) return;
  if (type == XCB_KEY_PRESS) {
    // The first key event's time is kept, so a repeat does not shorten the latency.
    if (!pending_->key_at) pending_->key_at = reinterpret_cast<xcb_key_press_event_t*>(ev)->time;
    return;
  }
  if (type != damage_event_ + XCB_DAMAGE_NOTIFY || !pending_->key_at) return;
  const auto* d = reinterpret_cast<xcb_damage_notify_event_t*>(ev);
  const Pending p = *pending_;
  const PixelRect& place = places_[p.place];
  // The signed difference survives the wrap of the 32-bit server clock: a key at 4294967291 and
  // damage at 5 give 10. Damage older than the key comes out negative and is dropped.
  if (static_cast<std::int32_t>(d->timestamp - *p.key_at) < 0 || !overlap(d->area, place)) return;
  // Fetching pixels is a round trip to the server; press() and waiting() should not be held up by
  // it.
  lock.unlock();
  // Damage says when the server drew there; the pixels say whether it drew the stretcher.
  if (dark_pixels(place) <= shown_above_) return;
  lock.lock();
  // While unlocked, the press may have been given up or replaced by another; its sending time
  // tells them apart.
  if (!pending_ || pending_->sent_ms != p.sent_ms) return;
  latencies_.push_back(static_cast<double>(d->timestamp - *p.key_at));
  pending_.reset();
}

void KeyToScreen::give_up_stale() {
  if (pending_ && monotonic_now_ms() - pending_->sent_ms > kGiveUpMs) {
    ++given_up_;
    pending_.reset();
  }
}

int KeyToScreen::dark_pixels(const PixelRect& r) {
  const std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> image(
      xcb_get_image_reply(
          conn_,
          xcb_get_image(conn_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, static_cast<std::int16_t>(r.x),
                        static_cast<std::int16_t>(r.y), static_cast<std::uint16_t>(r.w),
                        static_cast<std::uint16_t>(r.h), ~0u),
          nullptr),
      &std::free);
  if (!image || r.h <= 0) return 0;
  const std::uint8_t* data = xcb_get_image_data(image.get());
  const int stride = xcb_get_image_data_length(image.get()) / r.h;
  int dark = 0;
  for (int y = 0; y < r.h; ++y) {
    for (int x = 0; x < r.w; ++x) {
      int grey = 0;
      if (image->depth == 16) {
        std::uint16_t p;
        std::memcpy(&p, data + y * stride + x * 2, 2);
        // The 5, 6 and 5 bits are each stretched to 0..255 before averaging; full red alone gives
        // 255 / 3 = 85, which still counts as dark.
        grey = ((p >> 11 & 31) * 255 / 31 + (p >> 5 & 63) * 255 / 63 + (p & 31) * 255 / 31) / 3;
      } else {
        const std::uint8_t* p = data + y * stride + x * 4;
        grey = (p[0] + p[1] + p[2]) / 3;
      }
      if (grey < 90) ++dark;  // LCD ink
    }
  }
  return dark;
}

void KeyToScreen::calibrate(int at) {
  xcb_set_input_focus(conn_, XCB_INPUT_FOCUS_POINTER_ROOT, window_, XCB_CURRENT_TIME);
  xcb_flush(conn_);
  int empty = 0;
  for (int k = 1; k <= 3; ++k) {
    if (k != at) empty = std::max(empty, dark_pixels(places_[k]));
  }
  // Halfway between the darkest empty place and the occupied one: empties of 40 and 60 with 200
  // occupied give 130.
  shown_above_ = (empty + dark_pixels(places_[at])) / 2;
}

void KeyToScreen::press(xcb_keycode_t keycode, int place) {
  {
    // Recorded before the key is sent, or run() could meet the key event with nothing pending and
    // discard it. A press still pending is replaced without being counted as given up.
    const std::lock_guard lock(mutex_);
    pending_ = Pending{place, monotonic_now_ms(), std::nullopt};
  }
  for (const std::uint8_t type : {XCB_KEY_PRESS, XCB_KEY_RELEASE}) {
    xcb_test_fake_input(conn_, type, keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  }
  xcb_flush(conn_);
}

bool KeyToScreen::waiting() {
  const std::lock_guard lock(mutex_);
  // Checked here too, so a caller that polls gets free of a press after which no event arrives.
  give_up_stale();
  return pending_.has_value();
}

std::vector<double> KeyToScreen::latencies_ms() {
  const std::lock_guard lock(mutex_);
  return latencies_;
}

int KeyToScreen::given_up() {
  const std::lock_guard lock(mutex_);
  return given_up_;
}

}  // namespace vz::bench
