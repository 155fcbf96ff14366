// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QTest>
#include <string>
#include <vector>

#include "core/machine.h"
#include "platform/art.h"
#include "platform/device_view.h"
#include "tests/support/virtual_host.h"

namespace vz {
namespace {

// The names stand in the order of DeviceButton's values, which index the array directly. A button
// added or moved there needs the same change here, or the log names the wrong one.
std::string name(DeviceButton b) {
  static const char* const names[] = {"game_a", "game_b", "time", "alarm",  "acl",
                                      "left",   "right",  "menu", "hotspot"};
  return names[static_cast<int>(b)];
}

// Mouse input on the device face, as QTest gives it, to the handlers it reaches.
class DeviceViewTest : public ::testing::Test {
 protected:
  // The handlers all append to one log, so a test sees the order of events across handlers as well
  // as which ones ran.
  DeviceViewTest() {
    m.display.chrome.box_visible = false;
    DeviceActions a;
    a.mouse_down = [this](DeviceButton b, int) { log.push_back("down " + name(b)); };
    a.mouse_up = [this](DeviceButton b, int) { log.push_back("up " + name(b)); };
    a.click = [this](DeviceButton b) { log.push_back("click " + name(b)); };
    a.menu_at = [this](int x, int y) {
      log.push_back("menu at " + std::to_string(x) + "," + std::to_string(y));
    };
    a.face_click = [this] { log.push_back("face click"); };
    a.face_double_click = [this] { log.push_back("face double click"); };
    a.info_click = [this] { log.push_back("info"); };
    view.set_actions(std::move(a));
  }
  // The middle of a rectangle of the device picture.
  static QPoint middle(const Rect& r) { return QPoint(r.x + r.w / 2, r.y + r.h / 2); }

  // Declaration order matters: the machine is built on the host, and the view on the machine and
  // the art, so each must exist before the next.
  test::VirtualHost host;
  Machine m{host};
  ArtLibrary art;
  DeviceView view{m, art, nullptr};
  std::vector<std::string> log;
};

TEST_F(DeviceViewTest, ClicksReachTheirHandlers) {
  using V = std::vector<std::string>;
  // Each case lists the whole log of one click. A device button gives down, up and click, and LEFT
  // does so even for the right mouse button; on the bare face the right button asks for the menu
  // at the pointer instead of giving a face click.
  const struct {
    const char* what;
    QPoint at;
    Qt::MouseButton button;
    V expected;
  } cases[] = {
      {"GAME A", middle(Scene::kBotFuncA), Qt::LeftButton,
       V{"down game_a", "up game_a", "click game_a"}},
      {"TIME", middle(Scene::kBotFuncT), Qt::LeftButton, V{"down time", "up time", "click time"}},
      {"ALARM", middle(Scene::kBotFino1), Qt::LeftButton,
       V{"down alarm", "up alarm", "click alarm"}},
      {"ACL", middle(Scene::kBotFino2), Qt::LeftButton, V{"down acl", "up acl", "click acl"}},
      {"LEFT, with the right button", middle(Scene::kBotLeft), Qt::RightButton,
       V{"down left", "up left", "click left"}},
      {"RIGHT", middle(Scene::kBotRight), Qt::LeftButton,
       V{"down right", "up right", "click right"}},
      {"the logo", middle(Scene::kBotMenu), Qt::LeftButton,
       V{"down menu", "up menu", "click menu"}},
      {"the hotspot", middle(Scene::kImage1), Qt::LeftButton,
       V{"down hotspot", "up hotspot", "click hotspot"}},
      {"the face", QPoint(200, 30), Qt::LeftButton, V{"face click"}},
      {"the face, right button", QPoint(200, 30), Qt::RightButton, V{"menu at 200,30"}},
  };
  view.show();
  for (const auto& c : cases) {
    log.clear();
    QTest::mouseClick(&view, c.button, Qt::NoModifier, c.at);
    EXPECT_EQ(log, c.expected) << c.what;
  }
  log.clear();
  // Only the last entry is checked, since the simulated double click also sends ordinary presses
  // and releases, which may log entries of their own.
  QTest::mouseDClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(200, 30));
  EXPECT_EQ(log.back(), "face double click");

  // Let go elsewhere: released, not clicked.
  log.clear();
  // The release lands on the face, yet the button that took the press gets the "up", and the face
  // logs no click.
  QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, middle(Scene::kBotFino2));
  QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, QPoint(200, 30));
  EXPECT_EQ(log, (V{"down acl", "up acl"}));
}

// The score screen covers what lies under it and takes clicks on its info line.
TEST_F(DeviceViewTest, ScoreScreenTakesItsInfoLine) {
  m.scene.scores.visible = true;
  view.show();
  const Rect s = ScoreScreen::kRect;
  // The points are offsets from the score screen's corner: (55, 121) and (8, 117) hit the info
  // line, (55, 100) lies above it and (150, 120) to its right. Both misses expect an empty log
  // rather than a face click, so the screen must keep clicks from the face below. The last case
  // shows that ACL still answers while the screen is up.
  const struct {
    QPoint at;
    std::vector<std::string> expected;
  } cases[] = {
      {QPoint(s.x + 6 + 49, s.y + 115 + 6), {"info"}},
      {QPoint(s.x + 6 + 2, s.y + 115 + 2), {"info"}},
      {QPoint(s.x + 6 + 49, s.y + 100), {}},
      {QPoint(s.x + 150, s.y + 120), {}},
      {middle(Scene::kBotFino2), {"down acl", "up acl", "click acl"}},
  };
  for (const auto& c : cases) {
    log.clear();
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, c.at);
    EXPECT_EQ(log, c.expected) << c.at.x() << "," << c.at.y();
  }
}

}  // namespace
}  // namespace vz
