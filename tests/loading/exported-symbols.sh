#!/usr/bin/env bash
# The shared library exports what include/KvGe/ declares and nothing else: members, type information and virtual
# tables of the classes declared there with KVGE_API, and the operators on them. Prints every other defined
# dynamic symbol and fails if there is one.
set -euo pipefail
library=$1
headers=$2
classes=$(grep -ho 'KVGE_API [A-Za-z_][A-Za-z0-9_]*' "$headers"/*.h | awk '$2 != "__attribute__" { print $2 }' | sort -u |
  paste -sd'|')
[[ -n $classes ]] || { echo "no exported classes found in $headers"; exit 1; }
owned="^((typeinfo( name)? for |vtable for |VTT for |(non-)?virtual thunk to )?($classes)(::|$)|operator[^(]*\((($classes) const&(, )?)+\)$)"
strays=$(nm -DC --defined-only "$library" | cut -d' ' -f3- | grep -vE "$owned" || true)
if [[ -n $strays ]]; then
  echo "exported but not declared in $headers:" >&2
  echo "$strays" >&2
  exit 1
fi
echo "every exported symbol is declared in $headers"
