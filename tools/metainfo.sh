#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Writes the AppStream metadata: the template with its @RELEASES@ line replaced by
# the releases listed in WhatsNew.txt ("Version X.Y.Z (YYYY-MM-DD)", an underline,
# then "- " items, each possibly continued on indented lines).
# Usage: tools/metainfo.sh TEMPLATE WHATSNEW OUTPUT
set -euo pipefail
template=$1 whatsnew=$2 out=$3

releases=$(awk '
  function esc(s) { gsub(/&/, "\\&amp;", s); gsub(/</, "\\&lt;", s); gsub(/>/, "\\&gt;", s); return s }
  function end_item() { if (item != "") { printf "          <li>%s</li>\n", esc(item); item = "" } }
  function end_release() {
    end_item()
    if (open) print "        </ul>\n      </description>\n    </release>"
    open = 0
  }
  /^Version [0-9.]+ \([0-9-]+\)/ {
    end_release()
    version = $2; date = $3; gsub(/[()]/, "", date)
    printf "    <release version=\"%s\" date=\"%s\">\n      <description>\n        <ul>\n", version, date
    open = 1; next
  }
  open && /^- / { end_item(); item = substr($0, 3); next }
  open && /^  +[^ ]/ && item != "" { line = $0; sub(/^ +/, "", line); item = item " " line; next }
  END { end_release() }
' "$whatsnew")
if [ -z "$releases" ]; then
  echo "metainfo.sh: no release found in $whatsnew" >&2
  exit 1
fi
RELEASES=$releases awk '/@RELEASES@/ { print ENVIRON["RELEASES"]; next } { print }' "$template" >"$out.tmp"
mv "$out.tmp" "$out"
