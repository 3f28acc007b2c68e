#!/bin/sh
# Checks that the folders of src/ form a tree: a file of one folder including a header of another is an
# edge between the two folders ("app/slip -> app/common"), and no chain of edges may lead back to where it
# started (no folder uses one that uses it). Sub-folders count as folders of their own: app/slip and
# app/shell are two, as are print/forms and print/pdf.
#
#   scripts/check-folders.sh           fails, naming the folders of a loop, when there is one
#   scripts/check-folders.sh --list    also prints every edge, "from -> to (number of includes)"
#
# Run by ctest as "check_folders". When it fails, move what both folders need below both of them.
set -eu
cd "$(dirname "$0")/../src"

# One line per include of another folder's header: "from to".
includes=$(grep -rE --include='*.h' --include='*.cpp' '^#include "[^"]+/[^"/]+"' . |
    sed -E 's|^\./(.*)/[^/:]*:#include "(.*)/[^/"]*".*$|\1 \2|' |
    awk '$1 != $2')

if [ "${1:-}" = "--list" ]; then
    printf '%s\n' "$includes" | sort | uniq -c | awk '{ printf "%s -> %s (%d)\n", $2, $3, $1 }'
fi

# tsort orders the folders so that every edge points forward, and names the folders of a loop when there
# is none.
edges=$(printf '%s\n' "$includes" | sort -u)
if ! loop=$(printf '%s\n' "$edges" | tsort 2>&1 >/dev/null) || [ -n "$loop" ]; then
    echo "check-folders: the folders of src/ use each other in a loop (scripts/check-folders.sh --list):" >&2
    printf '%s\n' "$loop" | sed -n 's/^tsort: \([^:]*\)$/  \1/p' >&2
    exit 1
fi
echo "check-folders: $(printf '%s\n' "$edges" | wc -l) edges between the folders of src/, no loop"
