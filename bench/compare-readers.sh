#!/usr/bin/env bash
# Whole-process comparison of RTF readers on generated notes files: rtf2text against pandoc,
# unrtf and LibreOffice, each where installed, with wall time and peak memory side by side.
#   bench/compare-readers.sh [BUILD_DIR]       (default: build)
#   COMPARE_SIZES="1 10"     sizes in MB of the generated files
#   COMPARE_TIMEOUT=300      seconds one tool may take on one file before it is stopped
#   COMPARE_TOOLS="rtf2text pandoc unrtf soffice"   which of them to run
# wall_s is elapsed time, cpu_s user plus system time (steadier on a busy machine), peak_mb the
# largest resident size of the tool's processes, text_kb the size of the text it wrote.
# Needs penmarl-gen-notes and rtf2text built in BUILD_DIR, and GNU time (/usr/bin/time).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
sizes=${COMPARE_SIZES:-1 10}
limit=${COMPARE_TIMEOUT:-300}
tools=${COMPARE_TOOLS:-rtf2text pandoc unrtf soffice}

gen=$build/bench/penmarl-gen-notes
rtf2text=$build/tools/rtf2text
if [ ! -x "$gen" ]; then
    echo "compare-readers: $gen is missing: cmake --build $build --target penmarl-gen-notes rtf2text" >&2
    exit 2
fi
if [ ! -x /usr/bin/time ]; then
    echo "compare-readers: /usr/bin/time is missing: apt-get install time" >&2
    exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
profile="-env:UserInstallation=file://$work/lo-profile"

# tool_command NAME FILE OUT: the command line that converts FILE to plain text in OUT; fails
# when the tool is not there.
tool_command() {
    local name=$1 file=$2 out=$3
    case $name in
    rtf2text) [ -x "$rtf2text" ] && echo "$rtf2text '$file' > '$out'" ;;
    pandoc) command -v pandoc >/dev/null && echo "pandoc -f rtf -t plain '$file' -o '$out'" ;;
    unrtf) command -v unrtf >/dev/null && echo "unrtf --text '$file' > '$out'" ;;
    soffice)
        command -v soffice >/dev/null &&
            echo "soffice $profile --headless --convert-to txt:Text --outdir '$work/lo' '$file' >/dev/null &&
                  mv '$work/lo/$(basename "${file%.*}").txt' '$out'" ;;
    *) return 1 ;;
    esac
}

# A fresh LibreOffice profile takes seconds to set up on first use; that is not reading.
if [[ " $tools " == *" soffice "* ]] && command -v soffice >/dev/null; then
    printf '{\\rtf1 warm up\\par}' >"$work/warmup.rtf"
    timeout "$limit" soffice "$profile" --headless --convert-to txt:Text --outdir "$work/lo" \
        "$work/warmup.rtf" >/dev/null 2>&1 || true
fi

row() { printf '%-9s %7s %9s %9s %9s %9s  %s\n' "$@"; }
row tool size_mb wall_s cpu_s peak_mb text_kb status
for size in $sizes; do
    file=$work/notes_${size}mb.rtf
    "$gen" "$size" "$file"
    for tool in $tools; do
        out=$work/$tool-$size.txt
        if ! cmd=$(tool_command "$tool" "$file" "$out"); then
            case $tool in
            rtf2text) missing="not built in $build" ;;
            pandoc | unrtf | soffice) missing="not installed" ;;
            *) missing="unknown tool" ;;
            esac
            row "$tool" "$size" - - - - "$missing"
            continue
        fi
        rm -f "$out"
        status=ok
        /usr/bin/time -v -o "$work/time" timeout "$limit" bash -c "$cmd" 2>"$work/stderr" || status="exit $?"
        [ "$status" = "exit 124" ] && status="timed out after ${limit}s"
        wall=$(sed -n 's/.*Elapsed (wall clock) time.*: //p' "$work/time" |
            awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; printf "%.2f", s }')
        cpu=$(sed -n 's/.*\(User\|System\) time (seconds): //p' "$work/time" | awk '{ s += $1 } END { printf "%.2f", s }')
        # A stopped tool's own processes were never waited for: its peak is not known.
        peak=-
        [ "$status" = ok ] &&
            peak=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time" | awk '{ printf "%.0f", $1 / 1024 }')
        text=$( [ -f "$out" ] && awk -v b="$(wc -c <"$out")" 'BEGIN { printf "%.0f", b / 1024 }' || echo -)
        row "$tool" "$size" "${wall:--}" "${cpu:--}" "${peak:--}" "$text" "$status"
    done
done
