// SPDX-License-Identifier: MIT
#pragma once
// Where the real host says what went wrong. The user sees nothing of it, as
// before; a developer switches it on with QT_LOGGING_RULES="vz.*.warning=true".

#include <QLoggingCategory>

namespace vz {

Q_DECLARE_LOGGING_CATEGORY(lc_audio)     // "vz.audio": the audio device, sound files
Q_DECLARE_LOGGING_CATEGORY(lc_settings)  // "vz.settings": writes of the settings file
Q_DECLARE_LOGGING_CATEGORY(lc_art)       // "vz.art": pictures missing from the artwork
Q_DECLARE_LOGGING_CATEGORY(lc_input)     // "vz.input": the joystick

}  // namespace vz
