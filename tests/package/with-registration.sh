#!/usr/bin/env bash
# Runs a Windows program with Ambrel.ocx registered, and unregisters it afterwards
# whatever the program's result (the prefix's registry ends as it began). The program
# reports success with exit code 42 (AMBREL_SUCCESS_STATUS for another): Wine's cscript
# also ends with 0 when a script stops on an error, which must not pass for success.
#   with-registration.sh WINE-RUN PREFIX MODULE REGSVR32 PROGRAM [ARGS...]
set -uo pipefail
run=$1 prefix=$2 module=$3 regsvr32=$4
shift 4
"$run" --prefix "$prefix" "$regsvr32" /s "$module" || { echo "regsvr32 failed" >&2; exit 1; }
"$run" --prefix "$prefix" "$@"
status=$?
if [ $status -eq "${AMBREL_SUCCESS_STATUS:-42}" ]; then status=0; else echo "the program ended with $status" >&2; status=1; fi
"$run" --prefix "$prefix" "$regsvr32" /s /u "$module" || status=1
exit $status
