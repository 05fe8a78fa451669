#!/usr/bin/env bash
# Installs the Debian package for real with apt-get, starts what it installed, purges it and finds nothing
# of it left, all inside a root that is thrown away afterwards: the machine's own root seen through an
# overlay whose every write lands in memory, in a mount namespace of this script's own, entered by
# chroot. The machine's root is never written. Without root rights, or where the system refuses the
# namespace or the overlay, the check is skipped (exit 77) and says why.
#
#   installed_package_check.sh <package.deb>
set -euo pipefail

deb=$(realpath "$1")
skip() {
  echo "SKIPPED: $* (the package is installed only inside a throw-away root this check makes itself)"
  exit 77
}

if [[ ${KELVANE_THROWAWAY_ROOT:-} != inside ]]; then
  [[ $(id -u) -eq 0 ]] || skip "not running as root"
  unshare --mount --propagation private true 2>/dev/null || skip "no mount namespace may be made here"
  KELVANE_THROWAWAY_ROOT=inside exec unshare --mount --propagation private "$0" "$deb"
fi

# From here on every mount belongs to this namespace and ends with it, whatever way the script ends.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kelvane-throwaway-XXXXXX")
trap 'cd /; umount -R "$scratch" 2>/dev/null; rmdir "$scratch" 2>/dev/null || true' EXIT
mount -t tmpfs tmpfs "$scratch"
mkdir "$scratch/upper" "$scratch/work" "$scratch/root"
mount -t overlay overlay -o "lowerdir=/,upperdir=$scratch/upper,workdir=$scratch/work" "$scratch/root" 2>/dev/null ||
  skip "the system refuses an overlay over its root"
root=$scratch/root
[[ $(findmnt -n -o FSTYPE "$root") == overlay ]] || { echo "FAIL: $root is not the overlay"; exit 1; }
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
# Fresh, so no socket of the machine's own services is reachable from inside.
mount -t tmpfs tmpfs "$root/run"
mount -t tmpfs tmpfs "$root/tmp"
cp "$deb" "$root/tmp/"
inside() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }

fail() {
  echo "FAIL: $*"
  exit 1
}

# A machine that builds the package has everything it depends on, so apt has nothing to download.
inside apt-get install -y -q "/tmp/$(basename "$deb")" >"$scratch/install.log" 2>&1 ||
  { cat "$scratch/install.log"; fail "apt-get could not install the package"; }
[[ $(inside dpkg-query -W -f='${Status}' kelvane-launcher) == "install ok installed" ]] ||
  fail "dpkg does not count the package as installed"

title=$(inside /usr/bin/kelvane-launcher --game-title)
[[ $title == "Tamsin Vale" ]] || fail "kelvane-launcher --game-title said '$title'"

# The window comes up when the installed bundle finds every library and QML module it loads: it then
# listens for later starts, and its socket appears in the runtime folder.
mkdir -m 0700 "$root/tmp/home" "$root/tmp/runtime"
chroot "$root" env -i PATH=/usr/bin:/bin HOME=/tmp/home XDG_RUNTIME_DIR=/tmp/runtime QT_QPA_PLATFORM=offscreen \
  KELVANE_RELEASES_URL=http://127.0.0.1:9/feed /usr/bin/kelvane-launcher >"$scratch/window.log" 2>&1 &
window=$!
for ((waited = 0; waited < 600; waited++)); do
  compgen -G "$root/tmp/runtime/kelvane-launcher-*" >/dev/null && break
  kill -0 "$window" 2>/dev/null || { cat "$scratch/window.log"; fail "the installed launcher's window did not come up"; }
  sleep 0.1
done
compgen -G "$root/tmp/runtime/kelvane-launcher-*" >/dev/null ||
  { kill "$window"; cat "$scratch/window.log"; fail "the installed launcher's window did not come up in a minute"; }
kill "$window"
wait "$window" 2>/dev/null || true

inside apt-get purge -y -q kelvane-launcher >"$scratch/purge.log" 2>&1 ||
  { cat "$scratch/purge.log"; fail "apt-get could not purge the package"; }
inside dpkg-query -W kelvane-launcher >/dev/null 2>&1 && fail "dpkg still knows the package after the purge"
# What the install wrote and the purge did not take away is what the overlay still holds: no file of the
# package, and no file naming it, apart from the logs and caches that record what apt did.
left=$(cd "$scratch/upper" &&
  { find . -iname '*kelvane*' -print; grep -rlI --exclude-dir={log,cache} -e kelvane -e 'Kelvane Launcher' \
    usr etc var 2>/dev/null || true; } | grep -v -e '^\./tmp/' -e '-old$' || true)
[[ -z $left ]] || fail "the purge left behind: $left"
echo "installed, started (--game-title and the window) and purged without a trace: $(basename "$deb")"
