// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QLoggingCategory>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/sound_player.h"
#include "posix/clock.h"
#include "tests/support/env_var.h"
#include "tests/support/temp_dir.h"

namespace vz {
namespace {

std::vector<std::string>* g_lines = nullptr;

void record(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (g_lines && type == QtWarningMsg && std::strcmp(context.category, "vz.audio") == 0) {
    g_lines->push_back(text.toStdString());
  }
}

// A sound server that takes the connection and then says nothing, as a stopped or
// wedged one does: a socket that listens and never accepts.
class SilentServer {
 public:
  explicit SilentServer(const std::string& path) : fd_(socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    bound_ = fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
             listen(fd_, 8) == 0;
  }
  ~SilentServer() {
    if (fd_ >= 0) close(fd_);
  }
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;
  bool listening() const { return bound_; }

 private:
  int fd_;
  bool bound_ = false;
};

// The server is there but does not answer when the program starts. Each play still
// returns at once, silent, the log says so once, and the player is let go while its
// attempt to connect still waits (libpulse gives up only after more than a minute).
TEST(SoundPlayer, AServerThatDoesNotAnswerHoldsUpNoPlay) {
  test::TempDir dir;
  const SilentServer server(dir.str() + "/native");
  ASSERT_TRUE(server.listening());
  const test::EnvVar pulse("PULSE_SERVER", ("unix:" + dir.str() + "/native").c_str());
  const test::EnvVar driver("SDL_AUDIODRIVER", nullptr);  // the sound server, as on a desktop
  std::vector<std::string> lines;
  g_lines = &lines;
  const QtMessageHandler previous = qInstallMessageHandler(record);
  QLoggingCategory::setFilterRules("vz.audio.warning=true");
  {
    SoundPlayer player;
    player.begin_opening();  // as at start-up
    const std::string file = (std::filesystem::path(VZ_BUILD_DIR) / "LK-Vt4.Dat").string();
    for (const SoundMode mode : {SoundMode::async, SoundMode::async_no_stop, SoundMode::async}) {
      const double before = monotonic_now_ms();
      player.play(file, mode);
      // Far below the time libpulse waits for an answer: nothing waited for it.
      EXPECT_LT(monotonic_now_ms() - before, 5000);
    }
  }
  QLoggingCategory::setFilterRules("");
  qInstallMessageHandler(previous);
  g_lines = nullptr;
  EXPECT_EQ(lines, std::vector<std::string>{"no audio device: sound server: no answer"});
}

}  // namespace
}  // namespace vz
