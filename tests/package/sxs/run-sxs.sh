#!/usr/bin/env bash
# Runs a host program registration-free: a fresh folder holds the program, Ambrel.ocx and
# its assembly manifest, and nothing else; the host's own manifest names the assembly.
#   run-sxs.sh WINE-RUN PREFIX DIR MODULE MANIFEST PROGRAM [ARGS...]
set -euo pipefail
run=$1 prefix=$2 dir=$3 module=$4 manifest=$5 program=$6
shift 6
rm -rf "$dir"
mkdir -p "$dir"
cp "$module" "$manifest" "$program" "$dir/"
exec "$run" --prefix "$prefix" "$dir/$(basename "$program")" "$@"
