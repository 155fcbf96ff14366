#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program starts under the start picture; a click on it reveals the device in
# clock mode with the time's digits lit.
source "$(dirname "$0")/lib.sh"
build=$1
e2e_start_x
e2e_start_app "$build"
read -r ox oy < <(e2e_device_origin)
for _ in {1..20}; do e2e_covered && break; sleep 0.1; done
covered=$(e2e_shot covered 0)
# The digits' place: the leading 1, three digits and the colon.
ink_covered=$(e2e_dark_pixels "$covered" $((ox + 212)) $((oy + 66)) 55 18)

e2e_click 200 100
# On a loaded machine the device may take a moment to show.
for _ in {1..10}; do
  started=$(e2e_shot started 0.5)
  change=$(e2e_difference "$covered" "$started" "$ox" "$oy" 445 261)
  [ "$change" -gt 25 ] && break
done
[ "$change" -gt 25 ] || e2e_fail "the click changed little ($change): no start picture before it?"
ink=$(e2e_dark_pixels "$started" $((ox + 212)) $((oy + 66)) 55 18)
[ "$ink" -gt 40 ] || e2e_fail "no digits lit on the clock ($ink dark pixels)"
# The LCD background of the low brightness level shows around them.
read -r r g b < <(e2e_pixel "$started" $((ox + 234)) $((oy + 87)))
for v in "$r:164" "$g:166" "$b:166"; do
  d=$((${v%%:*} - ${v##*:}))
  [ ${d#-} -le 8 ] || e2e_fail "LCD background is ($r $g $b)"
done
echo "PASS: start picture, then the clock ($ink dark pixels in the digits, $ink_covered before)"
