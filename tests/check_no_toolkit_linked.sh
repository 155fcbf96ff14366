#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when a program loads a Qt or SDL library: the logic tests run without them.
set -u
libs=$(ldd "$1" | grep -E 'libQt|libSDL')
if [ -n "$libs" ]; then
  echo "$1 loads the toolkit:"
  echo "$libs"
  exit 1
fi
echo "$1 loads no toolkit"
