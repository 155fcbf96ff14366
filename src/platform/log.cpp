// SPDX-License-Identifier: MIT
#include "platform/log.h"

namespace vz {

// Warnings are off until switched on.
Q_LOGGING_CATEGORY(lc_audio, "vz.audio", QtCriticalMsg)
Q_LOGGING_CATEGORY(lc_settings, "vz.settings", QtCriticalMsg)
Q_LOGGING_CATEGORY(lc_art, "vz.art", QtCriticalMsg)
Q_LOGGING_CATEGORY(lc_input, "vz.input", QtCriticalMsg)

}  // namespace vz
