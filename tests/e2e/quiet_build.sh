#!/usr/bin/env bash
# `make run` builds through tools/quiet-build.sh: on a small project of its own, a good build says
# no more than its progress (a line a quarter when not on a terminal), one with warnings adds a
# line that counts them, and a build that fails still shows the compiler's error in full, names
# the failed step and ends with its status.
set -u
script="$(cd "$(dirname "$0")/../.." && pwd)/tools/quiet-build.sh"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/src"
cat >"$tmp/src/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.16)
project(quiet CXX)
foreach(i RANGE 1 8)
  file(WRITE ${CMAKE_BINARY_DIR}/part${i}.cpp "int part${i}() { return ${i}; }\n")
  list(APPEND parts ${CMAKE_BINARY_DIR}/part${i}.cpp)
endforeach()
add_library(parts STATIC ${parts})
add_executable(good good.cpp)
target_link_libraries(good parts)
add_executable(bad bad.cpp)
add_executable(warns warns.cpp)
target_compile_options(warns PRIVATE -Wall)
CMAKE
echo 'int part1(); int main() { return part1() - 1; }' >"$tmp/src/good.cpp"
echo 'int main() { return undeclared_name; }' >"$tmp/src/bad.cpp"
echo 'int main() { int unused; return 0; }' >"$tmp/src/warns.cpp"
cmake -S "$tmp/src" -B "$tmp/build" >/dev/null || { echo "FAIL: the small project does not configure"; exit 1; }

bash "$script" "$tmp/build" -j 2 --target good >"$tmp/good.out" 2>&1
rc=$?
[ "$rc" -eq 0 ] || { echo "FAIL: the good build exited $rc: $(cat "$tmp/good.out")"; exit 1; }
if grep -qv '^building: [0-9]* %$' "$tmp/good.out" || [ "$(wc -l <"$tmp/good.out")" -gt 4 ]; then
    echo "FAIL: the good build said more than its progress:"
    cat "$tmp/good.out"
    exit 1
fi
echo "ok: a good build shows $(wc -l <"$tmp/good.out") line(s) of progress"

bash "$script" "$tmp/build" -j 2 --target warns >"$tmp/warns.out" 2>&1
[ "$(grep -v '^building: ' "$tmp/warns.out")" = "built, with 1 compiler warning(s): see $tmp/build/build-output.log" ] &&
    grep -q "unused" "$tmp/build/build-output.log" ||
    { echo "FAIL: a build with a warning said:"; cat "$tmp/warns.out"; exit 1; }
echo "ok: a build with a warning counts it in one line"

bash "$script" "$tmp/build" -j 2 --target bad >"$tmp/bad.out" 2>&1
rc=$?
[ "$rc" -ne 0 ] || { echo "FAIL: the failed build exited 0"; exit 1; }
for said in "bad.cpp:1:" "error:" "undeclared_name" "\*\*\*"; do
    grep -q "$said" "$tmp/bad.out" || { echo "FAIL: the failed build did not show '$said':"; cat "$tmp/bad.out"; exit 1; }
done
if grep -q "Entering directory\|Building CXX object" "$tmp/bad.out"; then
    echo "FAIL: the failed build showed the build's chatter:"
    cat "$tmp/bad.out"
    exit 1
fi
echo "ok: a failed build shows the compiler's error in full and exits $rc"
