#!/usr/bin/env bash
# Compares every result of the results digest (bench_methods_digest) between
# two revisions: builds the tool at both (bench preset, in worktrees of their
# own under $WORK_DIR, kept so that the next run rebuilds only what changed),
# dumps both with --dump (PARTS processes per method line) and prints per
# (method line, result name) how many results differ, how many newly fail or
# newly succeed, the largest relative difference and a few examples.
#
# Usage: bench/compare-results.sh OLD NEW [FILTER]
#   OLD, NEW     git revisions; "." is the working tree this script is in,
#                as it is now (uncommitted changes included, built in its
#                own build/bench)
#   FILTER       only the method lines whose name contains it
# Environment:
#   JOBS=N           parallel builds and dumps (default 4)
#   PARTS=N          processes per method line, each over every N-th
#                    series, so that the long lines spread too (default 4)
#   DRIVER_ARGS=...  more options for the tool, e.g. "--random" or
#                    "--random=7 --random-count=300" or "--no-checks"
#   KEEP=1           keep the dumps (their folder is printed)
#   WORK_DIR=PATH    worktrees and dumps (default a folder of this checkout's
#                    own under /tmp/qd-compare-results)
#   EXAMPLES=N       examples per result name (default 3)
# Exit status: 0 when nothing differs, 1 when something does, 2 on error.
set -euo pipefail

if [ $# -lt 2 ]; then
    sed -n '2,24p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
fi
OLD=$1
NEW=$2
FILTER=${3:-}
JOBS=${JOBS:-4}
DRIVER_ARGS=${DRIVER_ARGS:-}
EXAMPLES=${EXAMPLES:-3}
PARTS=${PARTS:-4}
HERE=$(cd "$(dirname "$0")/.." && pwd)
REPO=$(git -C "$HERE" rev-parse --show-toplevel)
# One folder per checkout that runs the script, so that runs from several
# worktrees do not share (and break) each other's trees and dumps.
WORK_DIR=${WORK_DIR:-/tmp/qd-compare-results/$(basename "$REPO")-$(printf '%s' "$REPO" | cksum | cut -d' ' -f1)}
mkdir -p "$WORK_DIR"

# build SLOT REV: prints the path of the tool built at REV.
build() {
    local slot=$1 rev=$2 tree
    if [ "$rev" = "." ]; then
        tree=$REPO
    else
        local sha
        sha=$(git -C "$REPO" rev-parse --verify --quiet "$rev^{commit}") || {
            echo "compare-results: no revision $rev" >&2
            exit 2
        }
        tree=$WORK_DIR/tree-$slot
        if [ ! -e "$tree/.git" ]; then
            git -C "$REPO" worktree add --detach -f "$tree" "$sha" >&2
        else
            git -C "$tree" checkout --detach -q -f "$sha" >&2
        fi
    fi
    (
        cd "$tree"
        [ -f build/bench/build.ninja ] || cmake --preset bench >&2
        cmake --build --preset bench -j "$JOBS" --target bench_methods_digest >&2
    )
    echo "$tree/build/bench/bench/methods/bench_methods_digest"
}

# dump TOOL DIR: one dump file per method line of the tool, named after it.
dump() {
    local tool=$1 dir=$2
    rm -rf "$dir"
    mkdir -p "$dir"
    local filterArg=()
    [ -n "$FILTER" ] && filterArg=("--filter=$FILTER")
    # shellcheck disable=SC2086
    "$tool" --list "${filterArg[@]}" $DRIVER_ARGS >"$dir/lines"
    # shellcheck disable=SC2086
    awk -v parts="$PARTS" '{for (p = 0; p < parts; ++p) print $1, p "/" parts, $2 "_" $3 "." p}' "$dir/lines" |
        xargs -P "$JOBS" -n 3 sh -c '"$0" --dump --line="$1" --part="$2" '"$DRIVER_ARGS"' >"'"$dir"'/$3.dump"' "$tool"
}

# Same revision twice: build once and reuse the tool. A revision and "." may
# both name the same commit, but "." may carry changes: built separately.
oldSha=$OLD
newSha=$NEW
[ "$OLD" != "." ] && oldSha=$(git -C "$REPO" rev-parse --verify --quiet "$OLD^{commit}" || echo "$OLD")
[ "$NEW" != "." ] && newSha=$(git -C "$REPO" rev-parse --verify --quiet "$NEW^{commit}" || echo "$NEW")
echo "building $OLD ($oldSha)" >&2
oldTool=$(build old "$OLD")
if [ "$oldSha" = "$newSha" ]; then
    newTool=$oldTool
else
    echo "building $NEW ($newSha)" >&2
    newTool=$(build new "$NEW")
fi

DUMPS=$WORK_DIR/dumps
echo "dumping $OLD" >&2
dump "$oldTool" "$DUMPS/old"
echo "dumping $NEW" >&2
dump "$newTool" "$DUMPS/new"

status=0
python3 "$HERE/bench/compare_dumps.py" --examples "$EXAMPLES" "$DUMPS/old" "$DUMPS/new" || status=$?
if [ "${KEEP:-0}" = "1" ]; then
    echo "dumps kept in $DUMPS/old and $DUMPS/new" >&2
else
    rm -rf "$DUMPS"
fi
exit "$status"
