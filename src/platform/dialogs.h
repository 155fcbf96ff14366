// SPDX-License-Identifier: MIT
#pragma once
// The program's own modal windows: help and manual viewer, about box, input
// settings, and the picture of the earlier model.

#include <QWidget>

#include "core/host.h"

namespace vz {

struct Machine;
class ArtLibrary;
class QtHost;

// Shows the window modally over `parent` and returns when it has been closed.
void run_dialog(Machine& m, ArtLibrary& art, QtHost& host, QWidget* parent, Dialog dialog);

}  // namespace vz
