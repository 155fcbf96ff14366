// SPDX-License-Identifier: MIT
#include <cstdlib>
#include <string>

#include "core/machine.h"
#include "records/stamp.h"
#include "shell/shell.h"

namespace vz {

namespace {

// The stamp must be replaced whenever the text changes, or credit ends the program. KVO Simulators
// has 14 characters, is padded to 16 and sums to 181 and 1411, hence 1811411.
struct CreditText {
  Credit id;
  std::string text;
  const char* stamp;  // the text's stamp, fixed when the text was written
};

// clang-format off
const CreditText kCredits[] = {
    {Credit::maker, "KVO Simulators", "1811411"},
    {Credit::place, "Lisbon 2024-2026", "1041094"},
    {Credit::legal, "Velmora-Zolt Simulator is freeware: you may copy and give it away freely.", "11636932"},
    {Credit::tagline, "A pocket classic, rebuilt segment by segment", "5684173"},
    {Credit::author, "Simulation, artwork and sounds by the KVO Simulators team", "8805488"},
    {Credit::thanks, "Thanks to every collector who keeps these little machines alive.", "9706130"},
    {Credit::contact, "kvo.simulators@example.org", "2612739"},
    {Credit::address_1, "https://example.org/velmora-zolt", "4153144"},
    {Credit::address_2, "https://example.org/kvo-simulators", "4233436"},
};
// clang-format on

const CreditText& find(Credit which) {
  for (const CreditText& c : kCredits) {
    if (c.id == which) return c;
  }
  // An id without a row falls back to the first entry, so the returned reference always points
  // into the static table.
  return kCredits[0];
}

}  // namespace

const std::string& credit_text(Credit which) {
  return find(which).text;
}

// Recomputes the stamp on every call rather than once at start-up. The returned reference is to
// static text, so callers may keep it.
const std::string& credit(Machine& m, Credit which) {
  const CreditText& c = find(which);
  if (stamp_of(c.text) != c.stamp) {
    msgbox(m, "The credits of this program have been altered.", MsgIcon::error);
    m.host.quit(EXIT_FAILURE);
  }
  return c.text;
}

}  // namespace vz
