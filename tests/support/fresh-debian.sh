#!/usr/bin/env bash
# Makes a fresh minimal Debian 12 in a folder, with debootstrap (variant minbase) from the
# mirror this machine's own apt uses, through the proxy it uses, so that nothing else of this
# machine's set-up comes along:
#   fresh-debian.sh FOLDER [LOG]
# Needs root.
set -euo pipefail
export PATH="$PATH:/usr/local/sbin:/usr/sbin:/sbin" # debootstrap and chroot, for root without them
target=$1
log=${2:-/dev/stderr}

# The sources may name Debian 12 by its code name or by a suite (stable, oldstable, ...): the
# release file apt fetched says which code name the suite stands for.
mirror=$(apt-get indextargets --format '$(CODENAME)|$(RELEASE)|$(REPO_URI)' 'Identifier: Packages' |
         awk -F'|' '$1 == "bookworm" || ($1 == "" && $2 == "bookworm") { print $3; exit }')
[ -n "$mirror" ] || {
    echo "this machine's apt sources name no mirror with Debian 12 (bookworm); after apt-get update, a" \
         "source for a suite counts once its release file says bookworm" >&2
    exit 1
}
echo "making a minimal Debian 12 from $mirror" >&2

# debootstrap fetches with wget, which takes the proxy from the environment; apt's own setting
# wins, as it does for apt here.
proxy=""
eval "$(apt-config shell proxy Acquire::http::Proxy)"
proxy=${proxy:-${http_proxy:-}}
[ -z "$proxy" ] || export http_proxy=$proxy

# debootstrap splits its target's path at spaces: a path with one is reached through a link.
bootstrap_target=$target
if [[ $target == *[[:space:]]* ]]; then
    mkdir -p "$target"
    link_dir=$(mktemp -d)
    trap 'rm -rf "$link_dir"' EXIT
    bootstrap_target=$link_dir/target
    ln -s "$(realpath "$target")" "$bootstrap_target"
fi
debootstrap --variant=minbase bookworm "$bootstrap_target" "$mirror" >"$log" 2>&1 ||
    { [ "$log" = /dev/stderr ] || tail -20 "$log" >&2; exit 1; }
# The fresh machine's apt goes out the same way, whoever runs it there.
apt_proxy=$(apt-config dump Acquire::http::Proxy Acquire::https::Proxy)
[ -n "$apt_proxy" ] || [ -z "$proxy" ] || apt_proxy="Acquire::http::Proxy \"$proxy\";"
[ -z "$apt_proxy" ] || echo "$apt_proxy" >"$target/etc/apt/apt.conf.d/01proxy"
