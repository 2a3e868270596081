#!/usr/bin/env bash
# The Windows test phase: builds Resonaut for Windows (64-bit into build/windows-x64, 32-bit
# into build/windows-x86), then, under Wine in a private prefix, runs the plug-in's unit
# tests, asks our command-line host resonaut-host.exe what the DLL reports and compares that
# with the Linux host's answers on Resonaut.so, renders all factory programs and compares
# them sample by sample with the Linux renders, and checks what the users' DLLs export and
# import. Every test program's output is read: a 32-bit program that cannot start under
# Wine prints nothing and still exits 0.
#   scripts/test_windows.sh [LINUX_BUILD_FOLDER]     (default build/)
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
linux=$(cd "${1:-build}" && pwd) || { echo "no Linux build folder ${1:-build}" >&2; exit 2; }
linux_host=$linux/plugin/tools/vsthost/resonaut-host
linux_plugin=$linux/plugin/resonaut/Resonaut.so
for f in "$linux_host" "$linux_plugin"; do
    [ -x "$f" ] || [ -f "$f" ] || { echo "missing $f (build the Linux tree first)" >&2; exit 2; }
done

failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
phase_start=$SECONDS
phase() { # phase NAME: prints the time of the phase that ends
    echo "== $1 ($((SECONDS - phase_start)) s)"
    phase_start=$SECONDS
}

# Wine's 32-bit loader is a 32-bit Linux program: a kernel without 32-bit support (some
# virtual machines) cannot start it, and no 32-bit Windows program runs there. The 32-bit
# DLL is then built and checked, but neither it nor the 32-bit tests are run; the output
# says so.
wine64=/usr/lib/wine/wine64 wine32=/usr/lib/wine/wine
[ -x "$wine64" ] && [ -x "$wine32" ] || { echo "FAIL Wine (wine64 and wine32) is not installed: scripts/deps.sh windows"; exit 1; }
widths_run=(x64 x86)
builds=(x64 x86)
if ! "$wine32" --version >/dev/null 2>&1; then
    widths_run=(x64)
    builds=(x64 x86:dll)
    echo "SKIP x86 under Wine: this kernel does not run 32-bit programs (Wine's 32-bit loader cannot start)"
fi

# --- Build ---------------------------------------------------------------------------
if ! bash scripts/build_windows.sh "${builds[@]}" >build/windows-build.log 2>&1; then
    tail -30 build/windows-build.log
    echo "FAIL the Windows build (build/windows-build.log)"
    exit 1
fi
phase "build: both widths"

# --- A private Wine prefix -----------------------------------------------------------
export WINEDEBUG=-all WINEPREFIX=$root/build/windows-wine
export WINEDLLOVERRIDES="mscoree,mshtml=" # no Mono or Gecko installer prompts
trap '[ -d "$WINEPREFIX" ] && WINEPREFIX=$WINEPREFIX /usr/lib/wine/wineserver -k 2>/dev/null' EXIT
# A prefix made before wine32 was there cannot run 32-bit programs: it is made again.
prefix_ready=$WINEPREFIX/drive_c/windows/syswow64/kernel32.dll
[ ${#widths_run[@]} -eq 2 ] || prefix_ready=$WINEPREFIX/drive_c/windows/system32/kernel32.dll
if [ ! -f "$prefix_ready" ]; then
    rm -rf "$WINEPREFIX"
    "$wine64" wineboot -i >/dev/null 2>&1
fi
"$wine64" cmd /c exit >/dev/null 2>&1 # starts the prefix's server once for all that follows
phase "wine prefix"

# --- Unit tests, through CTest under Wine ----------------------------------------------
# The test programs scripts/build_windows.sh builds, each one CTest test under Wine. Every
# program must say that it passed its tests; its exit code alone proves nothing.
unit='^(sonaro_common_tests|resonaut_platform_tests|resonaut_platform_gui_tests|resonaut_vst2_tests|resonaut_runtime_tests|resonaut_registry_tests|resonaut_params_tests|resonaut_synth_tests|resonaut_shell_tests|resonaut_gui_tests|resonaut_effect_tests|resonaut_vsthost_tests)$'
for width in "${widths_run[@]}"; do
    dir=build/windows-$width
    log=$dir/unit-tests.log
    # Verbose: the programs' own output, each line led by its test's number.
    ctest --test-dir "$dir" -R "$unit" -j2 --timeout 600 -V >"$log" 2>&1
    tests=$(ctest --test-dir "$dir" -R "$unit" -N | sed -n 's/^ *Test *#\([0-9]*\): \(.*\)$/\1 \2/p')
    [ "$(wc -l <<<"$tests")" -eq 12 ] || fail "$width: $(wc -l <<<"$tests") unit test programs registered, not 12"
    passed=0
    while read -r number program; do
        summary=$(tr -d '\r' <"$log" | grep -E "^$number: \[  (PASSED|FAILED)  \] [0-9]+ test")
        count=$(sed -n 's/.*\[  PASSED  \] \([0-9]*\) test.*/\1/p' <<<"$summary" | head -1)
        if grep -q "FAILED" <<<"$summary" || [ -z "$count" ] || [ "$count" -eq 0 ]; then
            fail "$width $program: $(tr '\n' ' ' <<<"${summary:-no test output}")"
        else
            passed=$((passed + count))
        fi
    done <<<"$tests"
    echo "$width: $(wc -l <<<"$tests") unit test programs under Wine, $passed tests passed (log: $log)"
done
phase "unit tests under Wine"

# --- The DLL in our command-line host, against the Linux plug-in ------------------------
work=build/windows-compare
rm -rf "$work" && mkdir -p "$work/linux"
# The Linux host gets a private config folder (the plug-in's preference store).
linux_run() { HOME=$root/$work/linux XDG_CONFIG_HOME=$root/$work/linux/.config "$linux_host" "$@"; }
for command in info params programs chunk-roundtrip; do
    linux_run "$command" "$linux_plugin" >"$work/linux/$command.txt" 2>&1 ||
        fail "linux $command: exit $?"
done
programs=$(grep -c "^program [0-9]*:" "$work/linux/programs.txt")
[ "$programs" -eq 19 ] || fail "the Linux plug-in lists $programs programs, not 19"
export -f linux_run
export root work linux_host linux_plugin
seq 0 $((programs - 1)) | xargs -P 2 -I{} bash -c 'linux_run render "$linux_plugin" --program {} \
    --noise 1 --out "$work/linux/program{}.wav" >/dev/null 2>&1' || fail "linux renders"

for width in "${widths_run[@]}"; do
    wine=$wine64
    [ "$width" = x86 ] && wine=$wine32
    dir=build/windows-$width
    host=$dir/plugin/tools/vsthost/resonaut-host.exe
    dll=$dir/plugin/resonaut/release/Resonaut.dll
    out=$work/$width
    mkdir -p "$out"
    for command in info params programs chunk-roundtrip; do
        "$wine" "$host" "$command" "$dll" 2>&1 | tr -d '\r' >"$out/$command.txt"
        # Everything but the line naming the file (Resonaut.so there, Resonaut.dll here).
        if ! diff -q <(grep -v '^file: ' "$work/linux/$command.txt") \
                     <(grep -v '^file: ' "$out/$command.txt") >/dev/null; then
            fail "$width $command differs from Linux:"
            diff "$work/linux/$command.txt" "$out/$command.txt" | head -10
        fi
    done
    [ -s "$out/info.txt" ] || fail "$width: resonaut-host.exe printed nothing"
    for ((p = 0; p < programs; p++)); do
        echo "$p"
    done | xargs -P 2 -I{} "$wine" "$host" render "$dll" --program {} --noise 1 \
        --out "$out/program{}.wav" >/dev/null 2>&1
    python3 - "$work/linux" "$out" "$programs" "$width" <<'PY' || failures=$((failures + 1))
import struct, sys, math
linux, windows, count, width = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]

def samples(path):
    data = open(path, "rb").read()
    at, found = 12, None
    while at + 8 <= len(data):
        tag, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
        if tag == b"data":
            found = data[at + 8:at + 8 + size]
            break
        at += 8 + size + (size & 1)
    return struct.unpack("<%df" % (len(found) // 4), found)

bad, worst, identical = 0, 0.0, 0
for p in range(count):
    try:
        a, b = samples(f"{linux}/program{p}.wav"), samples(f"{windows}/program{p}.wav")
    except Exception as error:
        print(f"FAIL {width} program {p}: no render ({error})")
        bad += 1
        continue
    if len(a) != len(b) or not a:
        print(f"FAIL {width} program {p}: {len(b)} samples, Linux {len(a)}")
        bad += 1
        continue
    diff = max(abs(x - y) for x, y in zip(a, b))
    identical += diff == 0
    worst = max(worst, diff)
    if not diff <= 1e-6:  # -120 dBFS
        print(f"FAIL {width} program {p}: differs by {diff:g} ({20 * math.log10(diff):.1f} dBFS)")
        bad += 1
level = "identical" if worst == 0 else f"within {20 * math.log10(worst):.1f} dBFS"
print(f"{width}: {count - bad} of {count} renders match Linux ({identical} bit-identical, worst {level})")
sys.exit(1 if bad else 0)
PY
done
phase "resonaut-host.exe against Linux"

# --- What the users' DLLs export and import ----------------------------------------------
system_dlls="ADVAPI32.dll COMDLG32.dll GDI32.dll GDIPLUS.dll KERNEL32.dll MSVCRT.dll SHELL32.dll USER32.dll"
for width in x64 x86; do
    objdump=x86_64-w64-mingw32-objdump
    [ "$width" = x86 ] && objdump=i686-w64-mingw32-objdump
    dll=build/windows-$width/plugin/resonaut/release/Resonaut.dll
    dump=$("$objdump" -p "$dll")
    exports=$(awk '/\[Ordinal\/Name Pointer\] Table/ { on = 1; next } on && /^\t\[/ { print $NF; next } on { exit }' <<<"$dump" | sort | tr '\n' ' ')
    [ "$exports" = "VSTPluginMain main " ] || fail "$width exports: $exports"
    for name in $(sed -n 's/^\tDLL Name: //p' <<<"$dump"); do
        grep -qiw -- "$name" <<<"$system_dlls" || fail "$width imports $name, not a system DLL"
    done
    if "$objdump" -h "$dll" | grep -qE "\.debug_"; then fail "$width Resonaut.dll is not stripped"; fi
    echo "$width: Resonaut.dll exports $exports; imports $(sed -n 's/^\tDLL Name: //p' <<<"$dump" | tr '\n' ' ')"
done
phase "exports and imports"

if [ "$failures" -ne 0 ]; then
    echo "Windows tests: $failures failure(s)"
    exit 1
fi
echo "Windows tests: all passed"
