// SPDX-License-Identifier: MIT
#include "platform/late_libs.h"

#include <dlfcn.h>

#include <optional>

namespace vz {

namespace {

constexpr char kSdl[] = "libSDL2-2.0.so.0";

#define VZ_LATE_BIND(name) all = bind(library, lib.name, #name) && all;

// Looks each function up by its name; false when one is missing.
template <typename F>
bool bind(void* library, F& function, const char* name) {
  function = reinterpret_cast<F>(dlsym(library, name));
  return function != nullptr;
}

bool bind_all(void* library, SdlLib& lib) {
  bool all = true;
  VZ_SDL_FUNCTIONS(VZ_LATE_BIND)
  return all;
}

bool bind_all(void* library, PulseLib& lib) {
  bool all = true;
  VZ_PULSE_FUNCTIONS(VZ_LATE_BIND)
  return all;
}

#undef VZ_LATE_BIND

// Kept loaded for the rest of the run, as a linked library would be.
template <typename Lib>
std::optional<Lib> open_library(const char* file) {
  void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  Lib lib;
  if (!library || !bind_all(library, lib)) return std::nullopt;
  return lib;
}

}  // namespace

const SdlLib* sdl_lib() {
  static const std::optional<SdlLib> loaded = open_library<SdlLib>(kSdl);
  return loaded ? &*loaded : nullptr;
}

bool sdl_loaded() {
  void* library = dlopen(kSdl, RTLD_NOW | RTLD_NOLOAD);
  if (library) dlclose(library);
  return library != nullptr;
}

const PulseLib* pulse_lib() {
  static const std::optional<PulseLib> loaded = open_library<PulseLib>("libpulse.so.0");
  return loaded ? &*loaded : nullptr;
}

}  // namespace vz
