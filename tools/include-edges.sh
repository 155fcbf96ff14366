#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Include edges between the subsystem folders of the logic (core, which holds the
# machine and the host interface that every folder uses, and the platform left
# out): one line "FROM -> TO" for each pair of folders where a file of FROM
# includes a header of TO, then the number of edges and of two-way pairs.
#   tools/include-edges.sh [SRC_DIR]
set -euo pipefail
src=${1:-$(dirname "$0")/../src}
edges=$(cd "$src" && grep -Ho '#include "[a-z_]*/' */*.cpp */*.h |
  sed -E 's#^([a-z_]+)/[^:]*:\#include "([a-z_]+)/#\1 \2#' |
  awk '$1 != $2 && $1 != "core" && $2 != "core" && $1 != "platform"' | sort -u)
awk '{print $1 " -> " $2}' <<<"$edges"
two_way=$(awk '{ if (($2 " " $1) in seen) n++; seen[$1 " " $2] = 1 } END {print n+0}' <<<"$edges")
echo "$(grep -c . <<<"$edges") edges, $two_way two-way pairs"
