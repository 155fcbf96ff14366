#include <gtest/gtest.h>

#include "shell/shell.h"
#include "tests/support/machine_fixture.h"

namespace vz::test {
namespace {

using StartupTest = MachineTest;

TEST_F(StartupTest, EmptyStoreStartsWithTheDefaults) {
  host.store().values.clear();
  host.answer_message("Don't forget to configure the joystick");
  boot();
  host.run_until(10);
  EXPECT_EQ(m.records.ext_hiscores, 1);
  EXPECT_EQ(m.display.brightness, 0);
  EXPECT_EQ(m.clock.alarm_on, 0);
  EXPECT_EQ(m.input.key_left, 81);
  EXPECT_EQ(m.input.key_right, 80);
  EXPECT_EQ(host.store().get("Setup", "Brightness"), "0");
  EXPECT_EQ(host.store().get("General", "Viewed"), "210");
  EXPECT_EQ(m.shell.device_started, 1);
  EXPECT_FALSE(m.display.chrome.box_visible);
  EXPECT_FALSE(host.ended());
  // The scratch file is gone again.
  EXPECT_FALSE(host.find_file(dir.str() + "/", "null.tmp"));
}

}  // namespace
}  // namespace vz::test
