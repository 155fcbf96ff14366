#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when a file of the program's logic (or of the plain helpers the test host
# shares) includes a Qt or SDL header.
set -u
src=$1
dirs=(core shell display engine clock records input sound dialogs posix)
hits=$(cd "$src" && grep -rnE '^\s*#\s*include\s*[<"](Q[A-Za-z0-9_]*|qt[^">]*|Qt[^">]*|SDL[^">]*|KF[^">]*)(/[^">]*)?[">]' "${dirs[@]}" 2>/dev/null)
if [ -n "$hits" ]; then
  echo "toolkit headers included by the logic:"
  echo "$hits"
  exit 1
fi
echo "the logic includes no toolkit header"
