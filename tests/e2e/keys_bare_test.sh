#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The keyboard scenarios on a bare X server, without a window manager.
E2E_DESKTOPS=bare exec "$(dirname "$0")/desktop_keys_test.sh" "$@"
