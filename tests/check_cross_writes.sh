#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Writes from one folder of the logic into the state another folder owns (m.engine.*
# written from clock/, for instance), compared with an allow-list: a new write across
# folders fails until it is listed, and a listed write that is gone fails until its
# line is removed.
#   tests/check_cross_writes.sh SRC_DIR ALLOW_FILE    check
#   tests/check_cross_writes.sh SRC_DIR                list every cross write, one per site
# A write is an assignment (=, +=, ..., ++, --) or a mutating call (show, hide, clear,
# fill, assign, push_back) on m.<member> or on a reference bound to one. Each member
# belongs to the folder of its name; the scene (every subsystem lights its segments),
# the host and wait_start_ms belong to everybody.
set -euo pipefail
src=$1
allow=${2:-}
dirs=(core shell display engine clock records input sound dialogs)

sites=$(cd "$src" && find "${dirs[@]}" -name '*.cpp' -o -name '*.h' | sort | xargs awk '
BEGIN {
  n = split("shell display engine clock records input sound dialogs", s, " ")
  for (i = 1; i <= n; ++i) member[s[i]] = s[i]
  member["scene"] = ""; member["host"] = ""; member["wait_start_ms"] = ""
  # References of these types are bound to the owner'"'"'s state.
  split("EngineState:engine TipoStates:engine ClockState:clock RecordsState:records " \
        "ScoreTable:records SlotFields:records InputState:input InputDialog:input " \
        "SoundState:sound DialogsState:dialogs HelpViewer:dialogs AboutBox:dialogs " \
        "ShellState:shell DisplayState:display Chrome:display PictureBanks:display", t, " ")
  for (i in t) { split(t[i], kv, ":"); typeowner[kv[1]] = kv[2] }
  split("show hide clear fill assign push_back", mu, " ")
  for (i in mu) mutator[mu[i]] = 1
  ident = "[A-Za-z_][A-Za-z_0-9]*"
  path = ident "(\\." ident "|\\[[^]]*\\])*"
}
function forget(   k) { for (k in aowner) { delete aowner[k]; delete abase[k] } }
# Owner and owner-relative field of a path, or "" when it is nobody'"'"'s state.
function resolve(p,   parts, n, root, rest, i) {
  gsub(/\[[^]]*\]/, "", p)
  n = split(p, parts, ".")
  if (parts[1] == "m" && n >= 2 && (parts[2] in member)) {
    if (member[parts[2]] == "") return ""
    root = member[parts[2]]; i = 3; rest = ""
  } else if (parts[1] in aowner) {
    root = aowner[parts[1]]; rest = abase[parts[1]]; i = 2
  } else return ""
  for (; i <= n; ++i) rest = rest (rest == "" ? "" : ".") parts[i]
  return root "|" rest
}
FNR == 1 { forget(); split(FILENAME, f, "/"); folder = f[1] }
/^}/ { forget(); next }
{
  line = $0
  gsub(/"([^"\\]|\\.)*"/, "\"\"", line)
  sub(/\/\/.*/, "", line)
  # Writes on this line, before the references it declares.
  rest = line; before = ""
  while (match(rest, path)) {
    p = substr(rest, RSTART, RLENGTH)
    pre = before substr(rest, 1, RSTART - 1)
    after = substr(rest, RSTART + RLENGTH)
    before = pre p; rest = after
    if (pre ~ /([A-Za-z_0-9.]|->)$/) continue
    write = 0
    if (after ~ /^ *([-+*\/|&]?=[^=]|\+\+|--)/ || pre ~ /(\+\+|--) *$/) write = 1
    n = split(p, parts, ".")
    if (n >= 2 && (parts[n] in mutator) && after ~ /^\(/) {
      write = 1; p = substr(p, 1, length(p) - length(parts[n]) - 1)
    }
    if (!write) continue
    r = resolve(p)
    if (r == "") continue
    split(r, ro, "|")
    if (ro[1] != folder) print FILENAME " " ro[1] (ro[2] == "" ? "" : "." ro[2])
  }
  # References declared on this line: NAME bound to an owner by its type or by
  # what it is bound to.
  rest = line
  while (match(rest, "(const )?[A-Za-z_][A-Za-z_0-9:]*(<[^;()]*>)?& *" ident)) {
    d = substr(rest, RSTART, RLENGTH); rest = substr(rest, RSTART + RLENGTH)
    if (d ~ /^const /) continue
    name = d; sub(/.*& */, "", name)
    type = d; sub(/&.*/, "", type); sub(/<.*/, "", type); sub(/.*::/, "", type)
    if (type in typeowner) {
      aowner[name] = typeowner[type]; abase[name] = ""
    }
    if (match(rest, "^ *= *" path)) {
      b = substr(rest, RSTART, RLENGTH); sub(/^ *= */, "", b)
      r = resolve(b)
      if (r != "") { split(r, ro, "|"); aowner[name] = ro[1]; abase[name] = ro[2] }
    }
  }
}')

if [ -z "$allow" ]; then
  [ -n "$sites" ] && echo "$sites"
  echo "$(grep -c . <<<"$sites" || true) writes across folders"
  exit 0
fi

found=$(sort -u <<<"$sites")
listed=$(grep -v '^\s*\(#\|$\)' "$allow" | sed 's/\s\+/ /g; s/ $//' | sort -u)
new=$(comm -23 <(echo "$found") <(echo "$listed"))
gone=$(comm -13 <(echo "$found") <(echo "$listed"))
status=0
if [ -n "$new" ]; then
  echo "writes into another folder's state that $allow does not list:"
  echo "$new"
  status=1
fi
if [ -n "$gone" ]; then
  echo "listed in $allow but no longer written (remove the line):"
  echo "$gone"
  status=1
fi
[ $status = 0 ] && echo "$(grep -c . <<<"$sites") writes across folders, all listed"
exit $status
