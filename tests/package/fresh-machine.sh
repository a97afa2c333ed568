#!/usr/bin/env bash
# Installs the package with apt on a fresh minimal Debian 12, made with debootstrap
# (variant minbase) from the mirror this machine's own apt uses, and starts it there on an
# X server and a print system of its own (started-program.sh):
#   fresh-machine.sh DEB CACHE_DIR
# The bare system and the packages apt fetched are kept in CACHE_DIR, so that later runs
# only unpack, install and start. Needs root, or sudo without a password; exits 77
# (skipped) without either.
set -euo pipefail
here=$(dirname "$(realpath "$0")")
if [ "$(id -u)" -ne 0 ]; then
    sudo -n true 2>/dev/null || { echo "skipped: debootstrap and chroot need root or password-less sudo"; exit 77; }
    exec sudo -n "$0" "$@"
fi
deb=$(realpath "$1")
cache=$(realpath -m "$2")

# A run that was killed may have left its machine's /proc mounted.
for stale in "$cache"/machine.*/proc; do
    ! mountpoint -q "$stale" || umount "$stale"
done

base="$cache/bookworm-minbase.tar"
if [ ! -f "$base" ]; then
    rm -rf --one-file-system "$cache"
    mkdir -p "$cache/archives"
    "$here/../support/fresh-debian.sh" "$cache/bootstrap" "$cache/debootstrap.log"
    tar -C "$cache/bootstrap" -cf "$base.part" . && mv "$base.part" "$base"
    rm -rf "$cache/bootstrap"
fi

machine=$(mktemp -d "$cache/machine.XXXXXX")
cleanup() {
    ! mountpoint -q "$machine/proc" || umount "$machine/proc"
    rm -rf --one-file-system "$machine"
}
trap cleanup EXIT
tar -C "$machine" -xf "$base"
mount -t proc proc "$machine/proc"
cp /etc/resolv.conf "$machine/etc/resolv.conf"
find "$cache/archives" -name '*.deb' -exec cp -t "$machine/var/cache/apt/archives" {} +
cp "$deb" "$machine/tmp/"

echo "installing $(basename "$deb") with apt, without recommended packages"
# The fresh machine knows no other language, and apt's summary below is parsed.
chroot "$machine" env LC_ALL=C apt-get update -q >"$cache/apt.log" 2>&1 || { cat "$cache/apt.log"; exit 1; }
chroot "$machine" env LC_ALL=C DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends "/tmp/$(basename "$deb")" >>"$cache/apt.log" 2>&1 ||
    { cat "$cache/apt.log"; exit 1; }
grep -E '^(Need to get|[0-9]+ upgraded)' "$cache/apt.log" || true
find "$machine/var/cache/apt/archives" -name '*.deb' -exec cp -n -t "$cache/archives" {} +

"$here/../support/with-cups.sh" "$here/../support/with-x.sh" --wm openbox "$here/started-program.sh" "$machine"
