# Configures the sanitizer trees as CI builds them; sourced by scripts/test and
# scripts/stress, so that either script finds a tree the other configured
# unchanged and builds nothing again. Run from the project's top folder.

# Light optimisation, line tables only (enough for the sanitizers' stack
# traces, and much smaller objects to compile and link). A warning fails the
# build.
san_flags=(-DCMAKE_CXX_FLAGS="-O1" -DCMAKE_C_FLAGS="-O1"
  -DCMAKE_CXX_FLAGS_DEBUG="-gline-tables-only" -DCMAKE_C_FLAGS_DEBUG="-gline-tables-only"
  -DVIREO_WERROR=ON)

# build/asan: AddressSanitizer + UndefinedBehaviorSanitizer, with the fuzz targets.
configure_asan() {
  CC=clang CXX=clang++ cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug "${san_flags[@]}" \
    -DVIREO_SANITIZE=address,undefined -DVIREO_FUZZ=ON \
    -DVIREO_FUZZ_SECONDS="${VIREO_FUZZ_SECONDS:-15}" >/dev/null
}

# build/tsan: ThreadSanitizer, without the gallery. The artwork generator is
# built without sanitizers: the tree runs the one of build/asan when there is one.
configure_tsan() {
  local artgen=()
  [ -x build/asan/resources/generator/vireo-artgen ] &&
    artgen=(-DVIREO_ARTGEN="$PWD/build/asan/resources/generator/vireo-artgen")
  CC=clang CXX=clang++ cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug "${san_flags[@]}" \
    -DVIREO_SANITIZE=thread -DVIREO_GALLERY=OFF "${artgen[@]}" >/dev/null
}
