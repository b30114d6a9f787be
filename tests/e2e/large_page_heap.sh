#!/usr/bin/env bash
# A program asking for its heap on large pages starts itself again once, with the C library's
# setting added to any the caller gave and its arguments as they were; a setting the caller
# chose, a second start or a run under valgrind is left alone. Without large pages on request
# there is no restart.
set -u
probe="$2/tests/nl_heap_probe"
madvise=no
grep -q '\[madvise\]' /sys/kernel/mm/transparent_hugepage/enabled 2>/dev/null && madvise=yes
fail=0
# environment | expected setting with large pages on request | expected without
while IFS='|' read -r envs want_on want_off; do
    want=$([ "$madvise" = yes ] && echo "$want_on" || echo "$want_off")
    out="$(env -u GLIBC_TUNABLES -u NL_LARGE_PAGE_HEAP_TRIED -u LD_PRELOAD $envs "$probe" "a b" "" "--x=1" 2>/dev/null)"
    expected="$(printf 'tunables=%s\narg=[a b]\narg=[]\narg=[--x=1]' "$want")"
    if [ "$out" != "$expected" ]; then
        echo "FAIL: with '$envs': got"; echo "$out"; echo "expected"; echo "$expected"; fail=1
    fi
done <<'CASES'
|glibc.malloc.hugetlb=1|(none)
GLIBC_TUNABLES=glibc.malloc.arena_max=2|glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1|glibc.malloc.arena_max=2
GLIBC_TUNABLES=glibc.malloc.hugetlb=0|glibc.malloc.hugetlb=0|glibc.malloc.hugetlb=0
NL_LARGE_PAGE_HEAP_TRIED=1|(none)|(none)
LD_PRELOAD=/nowhere/vgpreload_core-amd64-linux.so|(none)|(none)
CASES
[ "$fail" -eq 0 ] && echo "ok: the heap asks for large pages once, keeping the caller's settings and arguments"
exit "$fail"
