#!/usr/bin/env bash
# The web build's own setup: the Debian packages of scripts/deps-web.txt, then Bullet compiled
# to WebAssembly from Debian's source package into build-web-deps/ (kept across builds; a
# second run finds it and returns at once). The machine's apt sources are left as they are:
# the source entry lives in a private list given to apt for this one download.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
deps="$root/build-web-deps"
prefix="$deps/bullet"
"$root/scripts/setup.sh" "$root/scripts/deps-web.txt"

if [ -f "$prefix/.built" ]; then
  exit 0
fi
mkdir -p "$deps/apt/lists/partial" "$deps/apt/cache/archives/partial" "$deps/src"
# The binary sources of this machine, repeated as source entries, in a list of our own.
sources="$deps/apt/sources.list"
: > "$sources"
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  case "$f" in
  *.sources)
    awk '/^Types:/ { $0 = "Types: deb-src" } { print }' "$f" > "$deps/apt/$(basename "$f")" ;;
  *)
    grep -E '^deb ' "$f" | sed 's/^deb /deb-src /' >> "$sources" || true ;;
  esac
done
apt_opts=(-o Dir::Etc::SourceList="$sources" -o Dir::Etc::SourceParts="$deps/apt"
          -o Dir::State::Lists="$deps/apt/lists" -o Dir::Cache="$deps/apt/cache"
          -o Debug::NoLocking=1 -o APT::Sandbox::User=root)
echo "== web: Bullet's source from Debian's source package"
apt-get "${apt_opts[@]}" update -qq
(cd "$deps/src" && apt-get "${apt_opts[@]}" source --download-only -qq bullet)
rm -rf "$deps/src/bullet" && mkdir -p "$deps/src/bullet"
tar -xf "$(ls "$deps"/src/bullet_*.orig.tar.* | head -n 1)" -C "$deps/src/bullet" --strip-components=1

echo "== web: Bullet compiled to WebAssembly"
NODE_PATH=/usr/share/nodejs emcmake cmake -S "$deps/src/bullet" -B "$deps/bullet-build" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF \
  -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
  -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
  -DCMAKE_CXX_FLAGS="-O2 -w" -DCMAKE_C_FLAGS="-O2 -w" >/dev/null
cmake --build "$deps/bullet-build" -j"$(nproc)" --target BulletDynamics BulletCollision LinearMath >/dev/null
mkdir -p "$prefix/lib" "$prefix/include"
cp "$deps"/bullet-build/src/BulletDynamics/libBulletDynamics.a "$deps"/bullet-build/src/BulletCollision/libBulletCollision.a \
   "$deps"/bullet-build/src/LinearMath/libLinearMath.a "$prefix/lib/"
(cd "$deps/src/bullet/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/" \;)
touch "$prefix/.built"
echo "== web: Bullet ready in $prefix"
