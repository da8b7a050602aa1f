#!/usr/bin/env bash
# Builds the Debian package from this source tree and checks it with lintian.
#   scripts/build-deb.sh            -> build/deb/zrv_<version>_<arch>.deb
# The tree is copied to build/deb/ first, so the build leaves the checkout as it was and the
# package files land in build/deb/ (dpkg-buildpackage writes them beside the source folder).
set -euo pipefail
cd "$(dirname "$0")/.."

version=$(sed -n 's/^project(zrv VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
changelog=$(dpkg-parsechangelog -S Version)
if [[ "$version" != "$changelog" ]]; then
  echo "build-deb: debian/changelog says $changelog, CMakeLists.txt says $version;" \
       "add a changelog entry for $version (dch -v $version)" >&2
  exit 1
fi

out=build/deb
stage=$out/zrv-$version
rm -rf "$out"
mkdir -p "$stage"
tar --exclude=./build --exclude=./.git --exclude='./obj-*' -cf - . | tar -xf - -C "$stage"

# The project's compiler cache, also inside debhelper's private HOME.
if command -v ccache >/dev/null; then
  export CCACHE_DIR=${CCACHE_DIR:-$(ccache -k cache_dir 2>/dev/null || echo "$HOME/.cache/ccache")}
fi

echo "build-deb: building zrv $version (a release build; the first one takes several minutes)"
(cd "$stage" && dpkg-buildpackage -b -us -uc -j"$(nproc)")

deb=$(ls "$out"/zrv_"$version"_*.deb)
echo "build-deb: checking $deb with lintian"
lintian --fail-on error --info "$deb"
echo "build-deb: $deb"
