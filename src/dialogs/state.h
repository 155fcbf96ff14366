#pragma once

namespace vz {

struct DialogsState {
  int help_page = 0;
  int help_painted = 0;
  int about_step = 0;
  int about_icon_dir = 0;
};

}  // namespace vz
