// SPDX-License-Identifier: MIT
#include <array>

#include "core/machine.h"
#include "core/settings.h"
#include "display/display.h"

namespace vz {

namespace {

// The level picture banks: each holds one block of pictures per level.
enum class Bank {
  bi_marco,
  bi_atras,
  bi_botrojo,
  bi_botfunc,
  bi_botfino,
  bi_cami1,
  bi_cami2,
  bi_cami3,
  bi_digi,
  bi_ampm,
  bi_points,
  bi_miss,
  bi_angel,
  bi_fuego,
  bi_bombe,
  bi_tipo,
  bi_muerto,
  bi_tipbal,
  bi_sgame,
  bi_ank,
};

// Where a bank's elements come from. A bank is two equal blocks, one per level, laid end to end,
// so its valid indices run from first_index to first_index + 2 * per_level - 1. The levels come in
// a different order in some banks, which is why first_level is stored.
struct BankLayout {
  Bank bank;
  Art art;
  int first_index;  // index of the bank's first element
  int per_level;    // pictures per level block
  int first_level;  // level of the first block; the other level's block follows
  int art_first;    // picture index of a block's first element
};

// clang-format off
constexpr BankLayout kBanks[] = {
    {Bank::bi_marco,   Art::front,   0, 1,  0, 0},
    {Bank::bi_atras,   Art::back,    0, 1,  0, 0},
    {Bank::bi_botrojo, Art::botrojo, 2, 2,  1, 0},
    {Bank::bi_botfunc, Art::botfunc, 2, 2,  1, 0},
    {Bank::bi_botfino, Art::botfino, 2, 2,  1, 0},
    {Bank::bi_cami1,   Art::cami1,   0, 2,  1, 0},
    {Bank::bi_cami2,   Art::cami2,   0, 2,  1, 0},
    {Bank::bi_cami3,   Art::cami3,   0, 2,  1, 0},
    {Bank::bi_digi,    Art::digi,    0, 12, 1, 0},
    {Bank::bi_ampm,    Art::ampm,    0, 2,  1, 0},
    {Bank::bi_points,  Art::points,  0, 1,  0, 0},
    {Bank::bi_miss,    Art::miss,    0, 1,  1, 0},
    {Bank::bi_angel,   Art::angel,   0, 1,  1, 0},
    {Bank::bi_fuego,   Art::fuego,   0, 9,  1, 0},
    {Bank::bi_bombe,   Art::bombe,   0, 5,  1, 0},
    {Bank::bi_tipo,    Art::tipo,    1, 21, 0, 1},
    {Bank::bi_muerto,  Art::muerto,  0, 6,  1, 1},
    {Bank::bi_tipbal,  Art::tip_bal, 0, 2,  1, 1},
    {Bank::bi_sgame,   Art::sgame,   1, 2,  1, 1},
    {Bank::bi_ank,     Art::ank,     0, 1,  1, 0},
};
// clang-format on

Pic bank_picture(Bank bank, int index) {
  for (const BankLayout& l : kBanks) {
    if (l.bank != bank) continue;
    // With bi_tipo, index 22 gives offset 21, block 1 and so level 1, and picture 1 + 21 % 21 = 1.
    // With bi_digi, index 22 gives block 1, level 0 and picture 10. The index isn't checked
    // against the bank's end.
    const int offset = index - l.first_index;
    const int block = offset / l.per_level;
    const int level = block == 0 ? l.first_level : 1 - l.first_level;
    return Pic{l.art, static_cast<std::uint8_t>(l.art_first + offset % l.per_level),
               static_cast<std::uint8_t>(level)};
  }
  return Pic{};
}

}  // namespace

// Walks both blocks of each bank and keeps the pictures of the wanted level, in kBanks order: 77
// for level 0 or 1, and none for another value.
std::vector<Pic> bank_pictures(int level) {
  std::vector<Pic> out;
  for (const BankLayout& l : kBanks) {
    for (int i = 0; i < 2 * l.per_level; ++i) {
      const Pic pic = bank_picture(l.bank, l.first_index + i);
      if (pic.level == level) out.push_back(pic);
    }
  }
  return out;
}

namespace {

// What each level copies where: targets first..last take consecutive bank elements
// from the level's first index (or all the same element when step is 0).
enum class Target {
  i_botrojo,
  i_botfunc,
  i_botfino,
  i_cami1,
  i_cami2,
  i_cami3,
  i_digi,
  digit0,
  i_ampm,
  points,
  miss,
  angel,
  i_fuego,
  i_bombe,
  tipo,
  muerto,
  tip_bal,
  sgame,
  ank,
  marco,
  atras,
};

// One copy rule. first and last count in the target's own numbering, while the two level indices
// count in the bank's and must agree with its row in kBanks. angel has step 0, so its three
// sprites share one picture.
struct Mapping {
  Target target;
  int first, last;
  Bank bank;
  int level1_index, level0_index;
  int step;
};

// clang-format off
constexpr Mapping kMappings[] = {
    {Target::i_botrojo, 0, 1,  Bank::bi_botrojo, 2,  4,  1},
    {Target::i_botfunc, 0, 1,  Bank::bi_botfunc, 2,  4,  1},
    {Target::i_botfino, 0, 1,  Bank::bi_botfino, 2,  4,  1},
    {Target::i_cami1,   0, 1,  Bank::bi_cami1,   0,  2,  1},
    {Target::i_cami2,   0, 1,  Bank::bi_cami2,   0,  2,  1},
    {Target::i_cami3,   0, 1,  Bank::bi_cami3,   0,  2,  1},
    {Target::i_digi,    0, 11, Bank::bi_digi,    0,  12, 1},
    {Target::digit0,    0, 0,  Bank::bi_digi,    10, 22, 1},
    {Target::i_ampm,    0, 1,  Bank::bi_ampm,    0,  2,  1},
    {Target::points,    0, 0,  Bank::bi_points,  1,  0,  1},
    {Target::miss,      0, 0,  Bank::bi_miss,    0,  1,  1},
    {Target::angel,     1, 3,  Bank::bi_angel,   0,  1,  0},
    {Target::i_fuego,   0, 8,  Bank::bi_fuego,   0,  9,  1},
    {Target::i_bombe,   0, 4,  Bank::bi_bombe,   0,  5,  1},
    {Target::tipo,      1, 21, Bank::bi_tipo,    22, 1,  1},
    {Target::muerto,    1, 6,  Bank::bi_muerto,  0,  6,  1},
    {Target::tip_bal,   1, 2,  Bank::bi_tipbal,  0,  2,  1},
    {Target::sgame,     1, 2,  Bank::bi_sgame,   1,  3,  1},
    {Target::ank,       0, 0,  Bank::bi_ank,     0,  1,  1},
    {Target::marco,     0, 0,  Bank::bi_marco,   1,  0,  1},
    {Target::atras,     0, 0,  Bank::bi_atras,   1,  0,  1},
};
// clang-format on

Pic& target_picture(Machine& m, Target t, int i) {
  PictureBanks& b = m.display.banks;
  Scene& s = m.scene;
  switch (t) {
    case Target::i_botrojo:
      return b.i_botrojo[i];
    case Target::i_botfunc:
      return b.i_botfunc[i];
    case Target::i_botfino:
      return b.i_botfino[i];
    case Target::i_cami1:
      return b.i_cami[1][i];
    case Target::i_cami2:
      return b.i_cami[2][i];
    case Target::i_cami3:
      return b.i_cami[3][i];
    case Target::i_digi:
      return b.i_digi[i];
    case Target::digit0:
      // The leading digit takes element 10 or 22, the narrow 1 of either level; show_time then
      // only shows or hides it.
      return s.digit[0].pic;
    case Target::i_ampm:
      return b.i_ampm[i];
    case Target::points:
      return s.points.pic;
    case Target::miss:
      return s.miss.pic;
    case Target::angel:
      return s.angel[i].pic;
    case Target::i_fuego:
      return b.i_fuego[i];
    case Target::i_bombe:
      return b.i_bombe[i];
    case Target::tipo:
      return s.tipo[i].pic;
    case Target::muerto:
      return s.muerto[i].pic;
    case Target::tip_bal:
      return s.tip_bal[i].pic;
    case Target::sgame:
      return s.sgame[i].pic;
    case Target::ank:
      return s.ank.pic;
    case Target::marco:
      return m.display.marco_pic;
    case Target::atras:
      return m.display.atras_pic;
  }
  return s.ank.pic;
}

void pause_1ms(Machine& m) {
  m.wait_start_ms = m.host.monotonic_ms();
  m.host.wait_quiet(1);
}

}  // namespace

// Fills the working banks and also the sprites that have one fixed picture per level. Any level
// other than 1 counts as 0. For tipo at level 1, targets 1 to 21 take bank elements 22 to 42. The
// sprites of the stretchers, buttons, smoke, rescuer and digits 1 to 3 aren't targets and keep
// their old pictures until they are set again.
void apply_level_pictures(Machine& m, int level) {
  for (const Mapping& map : kMappings) {
    const int from = level == 1 ? map.level1_index : map.level0_index;
    for (int i = map.first; i <= map.last; ++i) {
      target_picture(m, map.target, i) = bank_picture(map.bank, from + (i - map.first) * map.step);
    }
  }
}

// Redraws the face at the level already in m.display.brightness: stretchers, front and back are
// hidden, the pictures replaced, the display redrawn for the current mode, and the front and
// stretchers shown again.
void change_bright(Machine& m) {
  Scene& s = m.scene;
  Chrome& c = m.display.chrome;
  const PictureBanks& b = m.display.banks;
  for (int k = 1; k <= 3; ++k) s.cami[k].hide();
  c.marco_visible = false;
  c.atras_visible = false;
  m.host.do_events();

  // b refers to the working banks, so the reads of it below need this call first to get the new
  // level.
  apply_level_pictures(m, m.display.brightness);
  // Buttons come back released, which is picture 1 for botrojo but 0 for the other two.
  s.bot_right.pic = s.bot_left.pic = b.i_botrojo[1];
  s.bot_func_t.pic = s.bot_func_b.pic = s.bot_func_a.pic = b.i_botfunc[0];
  s.bot_fino_1.pic = s.bot_fino_2.pic = b.i_botfino[0];

  m.host.do_events();
  s.s_fuego.pic = b.i_fuego[2];
  if (m.clock.time_mode == 1 && m.host.timer_enabled(TimerId::tim_fuego)) {
    // The kept texts are passed back in, so the same time is drawn again with pictures of the new
    // level.
    show_time(m, m.display.disp_digits, m.display.disp_ampm);
    ver_bombero(m);
  } else if (m.clock.acl_state == 1 || m.clock.alarm_set_mode == 1) {
    s.s_fuego.pic = b.i_fuego[0];
    show_time(m, m.display.disp_digits, m.display.disp_ampm);
    s.bombero.pic = m.clock.alarm_on == 1 ? b.i_bombe[0] : b.i_bombe[4];
    // ACL comes last because it overrides both the smoke and the rescuer figure picked for the
    // alarm.
    if (m.clock.acl_state == 1) {
      s.bombero.pic = b.i_bombe[2];
      s.s_fuego.pic = b.i_fuego[8];
    }
  } else {
    show_score(m, m.display.disp_digits);
    ver_bombero(m);
  }

  m.host.do_events();
  pause_1ms(m);
  for (int k = 1; k <= 3; ++k) s.cami[k].show();
  // The front is shown whatever was up before, so a switch made from the back side ends on the
  // front.
  c.atras_visible = false;
  c.marco_visible = true;
  pause_1ms(m);
  // The stretcher sprites still hold the old level's pictures here; either call replaces them from
  // the new banks.
  if (m.clock.acl_state == 1 || m.clock.alarm_set_mode == 1) {
    light_all_stretchers(m);
  } else {
    mueve_cami(m);
  }
  save_key(m.host.settings(), keys::brightness, m.display.brightness);
}

void sol_Click(Machine& m) {
  DisplayState& d = m.display;
  d.brightness = d.brightness == 1 ? 0 : 1;
  d.sol_picture = d.brightness;
  change_bright(m);
}

}  // namespace vz
