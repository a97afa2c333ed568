#!/usr/bin/env bash
# Makes a fresh minimal Debian 12 in a folder, with debootstrap (variant minbase) from the
# mirror this machine's own apt uses, so that nothing of this machine's set-up comes along:
#   fresh-debian.sh FOLDER [LOG]
# Needs root.
set -euo pipefail
target=$1
log=${2:-/dev/stderr}

mirror=$(apt-get indextargets --format '$(RELEASE) $(REPO_URI)' 'Identifier: Packages' |
         awk '$1 == "bookworm" { print $2; exit }')
[ -n "$mirror" ] || { echo "this machine's apt sources name no mirror with bookworm" >&2; exit 1; }
echo "making a minimal Debian 12 from $mirror" >&2
debootstrap --variant=minbase bookworm "$target" "$mirror" >"$log" 2>&1 ||
    { [ "$log" = /dev/stderr ] || tail -20 "$log" >&2; exit 1; }
