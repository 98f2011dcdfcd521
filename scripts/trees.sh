# Configures the sanitizer trees as CI builds them; sourced by scripts/test and
# scripts/stress, so that either script finds a tree the other configured
# unchanged and builds nothing again. Run from the project's top folder.

# Light optimisation, line tables only (enough for the sanitizers' stack
# traces, and much smaller objects to compile and link). A warning fails the
# build.
san_flags=(-DCMAKE_CXX_FLAGS="-O1" -DCMAKE_C_FLAGS="-O1"
  -DCMAKE_CXX_FLAGS_DEBUG="-gline-tables-only" -DCMAKE_C_FLAGS_DEBUG="-gline-tables-only"
  -DVIREO_WERROR=ON)

# The artwork generator is built without sanitizers in every tree, so a tree
# may run one another tree has built instead of building it again: each
# function takes the path of such a generator as its optional argument
# (scripts/test passes the one the warnings check has just built). A tree
# configured with another tree's generator builds its own again once that
# generator is gone.
# The generator a tree was configured to run, or nothing when it builds its own.
_borrowed_artgen() {
  sed -n 's/^VIREO_ARTGEN:FILEPATH=//p' "$1/CMakeCache.txt" 2>/dev/null
}

_artgen_gone() {
  local path
  path=$(_borrowed_artgen "$1")
  [ -n "$path" ] && [ ! -x "$path" ]
}

# Builds the generator a tree runs when that generator is another tree's: building the tree
# alone rebuilds its pictures only when that file changes, so a generator left behind its
# sources would draw stale pictures for the tests to check.
refresh_artgen() {
  local path tree
  path=$(_borrowed_artgen "$1")
  [ -n "$path" ] || return 0
  tree=${path%/resources/generator/vireo-artgen}
  if [ "$tree" = "$path" ] || [ ! -f "$tree/build.ninja" ]; then
    return 0
  fi
  cmake --build "$tree" --target vireo-artgen >/dev/null
}

# build/asan: AddressSanitizer + UndefinedBehaviorSanitizer, with the fuzz targets.
configure_asan() {
  local artgen=()
  if [ -n "${1:-}" ]; then
    artgen=(-DVIREO_ARTGEN="$1")
  elif _artgen_gone build/asan; then
    artgen=(-DVIREO_ARTGEN=)
  fi
  CC=clang CXX=clang++ cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug "${san_flags[@]}" \
    -DVIREO_SANITIZE=address,undefined -DVIREO_FUZZ=ON "${artgen[@]}" \
    -DVIREO_FUZZ_SECONDS="${VIREO_FUZZ_SECONDS:-10}" >/dev/null
}

# build/tsan: ThreadSanitizer, without the gallery. Without an argument it runs
# the artwork generator of build/asan when there is one; build/asan parses that
# generator's sources with clang, so this tree does not again.
configure_tsan() {
  local artgen=()
  if [ -n "${1:-}" ]; then
    artgen=(-DVIREO_ARTGEN="$1")
  elif [ -x build/asan/resources/generator/vireo-artgen ]; then
    artgen=(-DVIREO_ARTGEN="$PWD/build/asan/resources/generator/vireo-artgen")
  elif _artgen_gone build/tsan; then
    artgen=(-DVIREO_ARTGEN=)
  fi
  CC=clang CXX=clang++ cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug "${san_flags[@]}" \
    -DVIREO_SANITIZE=thread -DVIREO_GALLERY=OFF -DVIREO_ARTGEN_PARSE=OFF "${artgen[@]}" >/dev/null
}
