#include "core/machine.h"
#include "engine/engine.h"

namespace vz {

void mueve_cami(Machine& m) {
  const PictureBanks& b = m.display.banks;
  for (int k = 1; k <= 3; ++k) m.scene.cami[k].pic = b.i_cami[k][0];
  const int p = m.engine.cami_pos;
  if (p >= 1 && p <= 3) m.scene.cami[p].pic = b.i_cami[p][1];
}

bool cami_at(const Machine& m, int k) {
  return m.scene.cami[k].pic == m.display.banks.i_cami[k][1];
}

}  // namespace vz
