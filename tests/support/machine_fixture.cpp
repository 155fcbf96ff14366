// SPDX-License-Identifier: MIT
#include "tests/support/machine_fixture.h"

#include <filesystem>
#include <optional>
#include <stdexcept>

#include "dialogs/menu.h"
#include "display/display.h"
#include "engine/engine.h"
#include "input/input.h"
#include "shell/shell.h"

namespace vz::test {

// Sets up a machine on a virtual-time host and turns a test's input into events on that host's
// timeline. The constructor prepares the program directory, clock and stored settings that
// start-up will find, so it comes before boot, which runs the form's load and the optional click.
// The input helpers schedule their calls for a given instant, while the display helpers read the
// scene as it stands when called. The sound files are real copies from the build directory; the
// other program files hold just "x".
void fill_program_dir(const TempDir& dir) {
  namespace fs = std::filesystem;
  for (const char* f :
       {"LK-Val4.Dat", "LK-Vt4.Dat", "LK-Vb4.Dat", "LK-Vbf4.Dat", "LK-Vbl4.Dat", "LK-Vbp4.Dat"}) {
    fs::copy_file(fs::path(VZ_BUILD_DIR) / f, dir.path() / f);
  }
  for (const char* f : {"LK-Zolt", "Readme.txt", "WhatsNew.txt"}) dir.write(f, "x");
}

MenuLine menu_item(const Machine& m, const char* name) {
  const std::optional<MenuLine> line = menu_line(m, name);
  // A misspelt name fails with that name in the message, where dereferencing the empty optional
  // would be undefined.
  if (!line) throw std::invalid_argument(std::string("the menu has no item ") + name);
  return *line;
}

MachineTest::MachineTest() {
  fill_program_dir(dir);
  host.set_program_dir(dir.str());
  host.set_local_time(10, 0, 0);
  host.store().set("General", "Viewed", "210");  // the first-run notice was seen
}

void MachineTest::boot(bool click_start) {
  host.start([this, click_start] {
    form_load(m);
    if (click_start) box_Click(m);
  });
  host.run_for(10);  // start-up takes a few milliseconds of waits
}

// The lambda copies the arguments because it can run after this call has returned.
void MachineTest::press(double t, DeviceButton b, int shift) {
  host.at(t, [this, b, shift] { device_mouse_down(m, b, shift); });
}

void MachineTest::release(double t, DeviceButton b, int shift) {
  host.at(t, [this, b, shift] { device_mouse_up(m, b, shift); });
}

void MachineTest::tap(double t, DeviceButton b, double hold_ms) {
  press(t, b);
  release(t + hold_ms, b);
}

// Unlike tap, this also calls device_click, and all three calls share one scheduled callback.
void MachineTest::click(double t, DeviceButton b) {
  host.at(t, [this, b] {
    device_mouse_down(m, b, 0);
    device_mouse_up(m, b, 0);
    device_click(m, b);
  });
}

void MachineTest::key_down(double t, int code) {
  host.at(t, [this, code] { form_KeyDown(m, code, 0); });
}

void MachineTest::key_up(double t, int code) {
  host.at(t, [this, code] { form_KeyUp(m, code, 0); });
}

// Sends no form_KeyPress; a test that needs the character schedules type as well.
void MachineTest::key(double t, int code, double hold_ms) {
  key_down(t, code);
  key_up(t + hold_ms, code);
}

void MachineTest::type(double t, char32_t ch) {
  host.at(t, [this, ch] { form_KeyPress(m, ch); });
}

// Positions count from 1 and come out in ascending order.
std::vector<int> MachineTest::lit_tipos() const {
  std::vector<int> lit;
  for (int k = 1; k <= 21; ++k) {
    if (m.scene.tipo[k].visible) lit.push_back(k);
  }
  return lit;
}

bool MachineTest::stretcher_at(int k) const {
  return cami_at(m, k);
}

// A hidden digit gives '-' even if its picture is the blank one, index 11. Hidden, blank and 7
// read "- 7"; only indexes 0 to 9 give a numeral.
std::string MachineTest::digits() const {
  std::string out;
  for (int k = 1; k <= 3; ++k) {
    const Sprite& d = m.scene.digit[k];
    out += !d.visible ? '-' : d.pic.index == 11 ? ' ' : static_cast<char>('0' + d.pic.index);
  }
  return out;
}

}  // namespace vz::test
