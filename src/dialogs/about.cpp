// SPDX-License-Identifier: MIT
#include "dialogs/about.h"

#include "core/machine.h"
#include "shell/shell.h"

namespace vz {

namespace {

// Runs the about box by changing state in m.dialogs, while the host supplies timers, waits and
// repaints. about_load resets the box and starts two timers, one cycling the labels and one moving
// the icon; about_ok_click stops both and marks the box closed. A click on the logo slides the
// panel in a loop of its own, between kRest and 146.
constexpr double kRest = -4;

void pause(Machine& m, double ms) {
  m.wait_start_ms = m.host.monotonic_ms();
  m.host.wait_quiet(ms);
}

}  // namespace

std::string version_text() {
  return "Version: " + std::to_string(VZ_VERSION_MAJOR) + "." + std::to_string(VZ_VERSION_MINOR) +
         "." + std::to_string(VZ_VERSION_PATCH);
}

void about_load(Machine& m) {
  AboutBox& a = m.dialogs.about;
  a = AboutBox{};
  // The step and the icon's direction live outside AboutBox, so the reset above does not reach
  // them.
  m.dialogs.about_step = 0;
  m.dialogs.about_icon_dir = 0;
  a.version_label = version_text();
  for (Credit c : {Credit::maker, Credit::place, Credit::tagline, Credit::author, Credit::thanks,
                   Credit::contact, Credit::address_1, Credit::address_2}) {
    credit(m, c);
  }
  a.status_label = credit_text(Credit::place);
  Host& h = m.host;
  // Each timer is bound before it is enabled, so its first tick has a handler. The handlers hold m
  // by reference, so the machine must outlive them.
  h.bind_timer(TimerId::about_status, [&m] { about_status_tick(m); });
  h.set_timer_interval(TimerId::about_status, 3000);
  h.enable_timer(TimerId::about_status, true);
  h.bind_timer(TimerId::about_icon, [&m] { about_icon_tick(m); });
  h.set_timer_interval(TimerId::about_icon, 100);
  h.enable_timer(TimerId::about_icon, true);
}

// Goes through four steps. Step 0 shows the contact in red over an empty status line, 1 and 2 show
// the two halves of the hint, and 3 brings back the version and place. The normal view lasts 3000
// ms, the others 1500 ms each.
void about_status_tick(Machine& m) {
  AboutBox& a = m.dialogs.about;
  int& step = m.dialogs.about_step;
  // Set before the switch so that step 3 can override it with the longer interval.
  m.host.set_timer_interval(TimerId::about_status, 1500);
  a.version_label = credit_text(Credit::contact);
  a.version_colour = TextColour::red;
  a.status_label.clear();
  switch (step) {
    case 1:
      a.status_colour = TextColour::yellow;
      a.status_label = "For more information";
      break;
    case 2:
      a.status_label = "click over the KVO logo";
      break;
    case 3:
      a.version_colour = a.status_colour = TextColour::normal;
      a.status_label = credit_text(Credit::place);
      a.version_label = version_text();
      // The increment after the switch turns this into 0, which starts the cycle again.
      step = -1;
      m.host.set_timer_interval(TimerId::about_status, 3000);
      break;
    default:
      break;
  }
  ++step;
}

void about_icon_tick(Machine& m) {
  double& left = m.dialogs.about.icon_left;
  int& dir = m.dialogs.about_icon_dir;
  if (dir == 1) {
    left -= 10.0 / 3;
    if (left <= 16.0 / 3) dir = 0;
  }
  // Not an else: a tick that reaches the left limit also takes the first step back. Moving left
  // from 8, the icon goes to 4.67, turns, and ends the tick at 8 again.
  if (dir == 0) {
    left += 10.0 / 3;
    if (left >= 40.0 / 3) dir = 1;
  }
}

void about_ok_click(Machine& m) {
  m.host.enable_timer(TimerId::about_status, false);
  m.host.enable_timer(TimerId::about_icon, false);
  m.dialogs.about_step = 0;
  m.dialogs.about.closed = true;
}

void about_link_choice(Machine& m, int which) {
  m.dialogs.about.link = which;
}

const std::string& about_link_address(Machine& m) {
  // Any choice other than 2 gives the first address.
  return credit_text(m.dialogs.about.link == 2 ? Credit::address_2 : Credit::address_1);
}

void about_link_click(Machine& m) {
  m.host.open_document(about_link_address(m));
}

void about_logo_press(Machine& m) {
  m.dialogs.about.logo_pressed = true;
}
void about_logo_release(Machine& m) {
  m.dialogs.about.logo_pressed = false;
}

void about_logo_click(Machine& m) {
  AboutBox& a = m.dialogs.about;
  // The panel's position decides the direction, so no separate flag is kept.
  if (a.panel_top > kRest) {
    a.credits_visible = false;
    do {
      a.panel_top -= 40.0 / 3;
      m.host.repaint_now();
      pause(m, 10);
    } while (a.panel_top >= 20);
    // Must be exactly kRest, or the next click would take the upward branch again.
    a.panel_top = kRest;
  } else {
    do {
      a.panel_top += 20.0 / 3;
      m.host.repaint_now();
      pause(m, 4);
    } while (a.panel_top <= 140);
    a.panel_top = 146;
    a.credits_visible = true;
  }
  // Shows the end position, which was set after the loop's last repaint.
  m.host.repaint_now();
}

void about_hover(Machine& m, bool over_link) {
  m.dialogs.about.link_colour = over_link ? TextColour::light_cyan : TextColour::light_blue;
}

}  // namespace vz
