// SPDX-License-Identifier: MIT
// Saves one key into the INI store at the given path: exit 0 when the store
// reports success, 3 when it reports failure.
#include "posix/ini_store.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  vz::IniStore store(argv[1]);
  return store.save("Setup", "Brightness", "1") ? 0 : 3;
}
