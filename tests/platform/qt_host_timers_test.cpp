#include <gtest/gtest.h>

#include <QEventLoop>
#include <QStringList>
#include <QTimer>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/qt_host.h"
#include "tests/support/temp_dir.h"

namespace vz {
namespace {

// Qt passes over a timer whose slot is still running. The host delivers one of
// the ticks that fell due meanwhile as soon as the handler returns, before any
// other event, unless the handler stopped the timer.
TEST(QtHostTimers, TickDueDuringItsHandlerComesOnceRightAfter) {
  test::TempDir config;
  ::setenv("XDG_CONFIG_HOME", config.str().c_str(), 1);
  const struct {
    const char* label;
    bool stop_inside;
    std::vector<std::string> log;
  } cases[] = {
      {"running on", false, {"tick", "long tick ends", "tick", "next event"}},
      {"stopped inside", true, {"tick", "long tick ends", "next event"}},
  };
  for (const auto& c : cases) {
    QtHost host(QStringList{"LK-Zolt"});
    std::vector<std::string> log;
    host.bind_timer(TimerId::tim_fuego, [&] {
      log.push_back("tick");
      if (log.size() > 1) return;
      host.wait_with_events(350);  // three ticks fall due
      QTimer::singleShot(0, [&] { log.push_back("next event"); });
      if (c.stop_inside) host.enable_timer(TimerId::tim_fuego, false);
      log.push_back("long tick ends");
    });
    host.set_timer_interval(TimerId::tim_fuego, 100);
    host.enable_timer(TimerId::tim_fuego, true);
    QEventLoop loop;
    QTimer::singleShot(600, &loop, &QEventLoop::quit);
    loop.exec();
    host.enable_timer(TimerId::tim_fuego, false);
    // Later ticks come in their own time, after the event.
    if (!c.stop_inside && log.size() > c.log.size()) log.resize(c.log.size());
    EXPECT_EQ(log, c.log) << c.label;
  }
}

}  // namespace
}  // namespace vz
