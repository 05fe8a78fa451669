#!/usr/bin/env bash
# --verify-update on a 200 MB signed package (a few hundred incompressible files), side by side with the
# same work done by standard tools in one shell: the package's digest, unpacking it, a digest per file.
# Needs a default build (cmake --build --preset default) and hyperfine. Prints hyperfine's comparison
# and the ratio launcher / standard tools; writes its files under bench/out/.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
runs=${RUNS:-10}
launcher="$build/Kelvane Launcher.app/Contents/Linux/Launcher"
release="$build/tools/kelvane-release"
if [[ ! -x $launcher || ! -x $release ]]; then
  echo "build first: cmake --preset default && cmake --build --preset default" >&2
  exit 1
fi

out=$(pwd)/bench/out/verify_update
rm -rf "$out"
mkdir -p "$out/tmp"
bundle="$out/Kelvane Launcher.app"
cp -a "$build/Kelvane Launcher.app" "$bundle"
data="$bundle/Contents/Resources/bench"
mkdir -p "$data"
head -c $((200 * 1024 * 1024)) /dev/urandom | split -b 512K -a 3 - "$data/data-"
echo "bundle: $(find "$bundle" -type f | wc -l) files, $(du -sm "$bundle" | cut -f1) MB" >&2

"$release" seal "$bundle"
"$release" package "$bundle" "$out/Launcher.zip"
key=$("$release" keygen "$out/secret.key")
"$release" sign "$out/Launcher.zip" "$out/secret.key"
version=$(sed -n '/<key>KelvaneVersion<\/key>/{n;s/.*<string>\(.*\)<\/string>.*/\1/p}' "$bundle/Contents/Info.plist")
echo "package: $(du -m "$out/Launcher.zip" | cut -f1) MB, version $version" >&2

# Each run starts from nothing unpacked; the launcher leaves its work folder, so it goes before the next.
TMPDIR="$out/tmp" "$launcher" --verify-update "$out/Launcher.zip" "$out/Launcher.zip.sig" "$key" "$version"
hyperfine --warmup 1 --runs "$runs" --export-json "$out/result.json" \
  --prepare "rm -rf '$out/T' '$out/tmp' && mkdir '$out/tmp'" \
  -n "Launcher --verify-update" \
  "TMPDIR='$out/tmp' '$launcher' --verify-update '$out/Launcher.zip' '$out/Launcher.zip.sig' '$key' '$version'" \
  -n "sha512sum && unzip && sha256sum" \
  "sha512sum '$out/Launcher.zip' && unzip -q '$out/Launcher.zip' -d '$out/T' && find '$out/T' -type f -exec sha256sum {} +"
python3 - "$out/result.json" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
launcher, tools = results[0]["mean"], results[1]["mean"]
print(f"ratio launcher / standard tools: {launcher / tools:.2f} ({launcher:.3f} s / {tools:.3f} s)")
PY
rm -rf "$out/T" "$out/tmp"
