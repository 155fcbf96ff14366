// SPDX-License-Identifier: MIT
#include "platform/joystick_reader.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "tests/core/engine_fixture.h"

namespace vz {
namespace {

constexpr const char* kCentred = "X3Y3B0";

// A virtual device a test moves by hand: two axes, fifteen buttons (a game
// controller's d-pad is on 11..14) and a hat. SDL's joystick subsystem must be up.
class VirtualDevice {
 public:
  explicit VirtualDevice(SDL_JoystickType type) {
    const int index = SDL_JoystickAttachVirtual(type, 2, 15, 1);
    EXPECT_GE(index, 0) << SDL_GetError();
    handle_ = SDL_JoystickOpen(index);
    EXPECT_NE(handle_, nullptr) << SDL_GetError();
  }
  ~VirtualDevice() { detach(); }
  VirtualDevice(const VirtualDevice&) = delete;
  VirtualDevice& operator=(const VirtualDevice&) = delete;

  void axis(int a, Sint16 v) { SDL_JoystickSetVirtualAxis(handle_, a, v); }
  void button(int b, bool down) { SDL_JoystickSetVirtualButton(handle_, b, down ? 1 : 0); }
  void hat(Uint8 v) { SDL_JoystickSetVirtualHat(handle_, 0, v); }

  // Pulls the device out.
  void detach() {
    if (!handle_) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(handle_);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
    SDL_JoystickClose(handle_);
    handle_ = nullptr;
  }

 private:
  SDL_Joystick* handle_ = nullptr;
};

TEST(JoystickReaderTest, StartsAndReadsCentredWithoutADevice) {
  JoystickReader reader;
  EXPECT_TRUE(reader.available());
  EXPECT_EQ(reader.status(), kCentred);
  EXPECT_EQ(reader.status(), kCentred);
}

struct InputCase {
  const char* name;
  SDL_JoystickType type;
  std::function<void(VirtualDevice&)> act;
  const char* status;
  friend void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }
};

class JoystickInputTest : public ::testing::TestWithParam<InputCase> {
 protected:
  JoystickReader reader;  // first: it starts SDL's joystick subsystem
};

TEST_P(JoystickInputTest, ReportsTheInput) {
  VirtualDevice device(GetParam().type);
  EXPECT_EQ(reader.status(), kCentred);
  EXPECT_TRUE(reader.at_rest());
  GetParam().act(device);
  const std::string status = reader.status();
  EXPECT_EQ(status, GetParam().status);
  // Only a reading the poll acts on counts as in use (the poll is then asked often).
  const bool acts =
      status[1] < '2' || status[1] > '4' || status[3] < '2' || status[3] > '4' || status[5] != '0';
  EXPECT_EQ(reader.at_rest(), !acts);
}

constexpr SDL_JoystickType kPlain = SDL_JOYSTICK_TYPE_ARCADE_STICK;
constexpr SDL_JoystickType kPad = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
constexpr int kDpadUp = 11, kDpadRight = 14;

INSTANTIATE_TEST_SUITE_P(
    Inputs, JoystickInputTest,
    ::testing::Values(
        InputCase{"StickLeft", kPlain, [](VirtualDevice& d) { d.axis(0, -32768); }, "X0Y3B0"},
        InputCase{"StickPastHalfLeft", kPlain, [](VirtualDevice& d) { d.axis(0, -20000); },
                  "X1Y3B0"},
        InputCase{"SmallPushStaysInTheDeadZone", kPlain, [](VirtualDevice& d) { d.axis(0, 12000); },
                  "X4Y3B0"},
        InputCase{"StickRight", kPlain, [](VirtualDevice& d) { d.axis(0, 32767); }, "X6Y3B0"},
        InputCase{"StickUp", kPlain, [](VirtualDevice& d) { d.axis(1, -32768); }, "X3Y0B0"},
        InputCase{"StickDown", kPlain, [](VirtualDevice& d) { d.axis(1, 30000); }, "X3Y6B0"},
        InputCase{"FirstButton", kPlain, [](VirtualDevice& d) { d.button(0, true); }, "X3Y3B1"},
        InputCase{"SecondButton", kPlain, [](VirtualDevice& d) { d.button(1, true); }, "X3Y3B2"},
        InputCase{"OtherButtonsAreNone", kPlain, [](VirtualDevice& d) { d.button(2, true); },
                  "X3Y3B0"},
        InputCase{"HatUpLeft", kPlain, [](VirtualDevice& d) { d.hat(SDL_HAT_LEFTUP); }, "X0Y0B0"},
        InputCase{"HatDown", kPlain, [](VirtualDevice& d) { d.hat(SDL_HAT_DOWN); }, "X3Y6B0"},
        InputCase{"PadStickLeft", kPad, [](VirtualDevice& d) { d.axis(0, -32768); }, "X0Y3B0"},
        InputCase{"PadDpadUp", kPad, [](VirtualDevice& d) { d.button(kDpadUp, true); }, "X3Y0B0"},
        InputCase{"PadDpadWinsOverTheStick", kPad,
                  [](VirtualDevice& d) {
                    d.axis(0, -32768);
                    d.button(kDpadRight, true);
                  },
                  "X6Y3B0"},
        InputCase{"PadA", kPad, [](VirtualDevice& d) { d.button(0, true); }, "X3Y3B1"},
        InputCase{"PadB", kPad, [](VirtualDevice& d) { d.button(1, true); }, "X3Y3B2"}),
    [](const auto& info) { return std::string(info.param.name); });

class JoystickPlugTest : public ::testing::Test {
 protected:
  // Polls as the program does, once a millisecond, until the status differs from
  // the centred one or a second has passed.
  std::string first_input() {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    std::string s = reader.status();
    while (s == kCentred && std::chrono::steady_clock::now() < limit) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      s = reader.status();
    }
    return s;
  }

  JoystickReader reader;
};

TEST_F(JoystickPlugTest, DevicePluggedInLaterIsUsed) {
  EXPECT_EQ(reader.status(), kCentred);
  VirtualDevice device(kPlain);
  device.axis(0, -32768);
  EXPECT_EQ(first_input(), "X0Y3B0");
}

TEST_F(JoystickPlugTest, PullingTheDeviceOutCentres) {
  for (SDL_JoystickType type : {kPlain, kPad}) {
    VirtualDevice device(type);
    device.axis(0, 32767);
    device.button(0, true);
    EXPECT_EQ(first_input(), "X6Y3B1");
    device.detach();
    EXPECT_EQ(reader.status(), kCentred);
    EXPECT_EQ(reader.status(), kCentred);
  }
}

TEST_F(JoystickPlugTest, NextDeviceIsUsedAfterThePulledOne) {
  auto first = std::make_unique<VirtualDevice>(kPlain);
  VirtualDevice second(kPlain);
  second.axis(1, -32768);
  first->axis(0, -32768);
  EXPECT_EQ(first_input(), "X0Y3B0");
  first.reset();
  EXPECT_EQ(reader.status(), kCentred);
  EXPECT_EQ(first_input(), "X3Y0B0");
}

// The program's poll fed by the reader: the stick held left holds LEFT down.
class JoystickPollTest : public test::GameTest {
 protected:
  static constexpr double kStep = 50;

  void SetUp() override {
    start_game(1);
    host.run_until(test::kRelease + 400);           // past the start pause
    m.input.joy_map = {0, 2, 2, 0, 1, 1, 0, 0, 0};  // the dialog's default map
    m.input.use_joystick = 1;
    at(host.now(), [this] { host.enable_timer(TimerId::t_joy, true); });
    stick(0);
  }

  // Moves the stick, lets the poll read it for a while.
  void stick(Sint16 x) {
    device.axis(0, x);
    host.joystick = reader.status();
    host.run_for(kStep);
  }

  JoystickReader reader;
  VirtualDevice device{kPlain};
};

TEST_F(JoystickPollTest, StickLeftHoldsLeftAndCentringLetsGoOnce) {
  key(host.now(), 80, 10);  // P twice: from the first place to the right end
  key(host.now() + 20, 80, 10);
  host.run_for(kStep);
  ASSERT_EQ(m.engine.cami_pos, 3);

  stick(-32768);
  EXPECT_EQ(m.engine.left_down, 1);
  EXPECT_EQ(m.engine.cami_pos, 2);  // one place, however long it is held
  stick(0);
  EXPECT_EQ(m.engine.left_down, 0);
  EXPECT_EQ(m.scene.bot_left.pic, m.display.banks.i_botrojo[1]);  // the button is up again

  stick(-32768);  // a new push is a new press
  EXPECT_EQ(m.engine.cami_pos, 1);
  stick(0);
  // RIGHT pressed while the stick rests: a stray LEFT release would push the
  // stretcher on towards the held button.
  press(host.now(), DeviceButton::right, 1);
  host.run_for(kStep);
  EXPECT_EQ(m.engine.right_down, 1);
  EXPECT_EQ(m.engine.cami_pos, 2);
  EXPECT_EQ(m.engine.game_mode, 1);
}

}  // namespace
}  // namespace vz
