// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QStringList>
#include <cstdlib>

#include "core/machine.h"
#include "platform/qt_host.h"
#include "platform/sound_player.h"
#include "sound/sound.h"
#include "tests/support/temp_dir.h"

namespace vz {
namespace {

// Each sound routine finds its data file in the real host, whatever the case of
// the name it plays.
TEST(SoundFiles, EveryRoutineOpensItsDataFile) {
  test::TempDir config;
  ::setenv("XDG_CONFIG_HOME", config.str().c_str(), 1);
  QtHost host(QStringList{"LK-Zolt"});
  Machine m(host);
  m.shell.app_path = std::string(VZ_BUILD_DIR) + "/";
  m.sound.sound_on = 1;
  const struct {
    void (*routine)(Machine&);
    const char* file;
  } cases[] = {
      {snd_tick, "LK-Vt4.Dat"},      {snd_point, "LK-Vb4.Dat"},  {snd_miss, "LK-Vbp4.Dat"},
      {snd_gameover, "LK-Vbf4.Dat"}, {snd_blink, "LK-Vbl4.Dat"}, {snd_alarm, "LK-Val4.Dat"},
  };
  for (const auto& c : cases) {
    m.sound.last_point_snd_ms = -1000;
    c.routine(m);
    EXPECT_EQ(host.sound_player().last_file(), m.shell.app_path + c.file);
  }
}

}  // namespace
}  // namespace vz
