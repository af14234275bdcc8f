#!/usr/bin/env bash
# Fails when tools/citygen no longer writes exactly the committed assets it generates.
set -euo pipefail
root=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
python3 "$root/tools/citygen/generate.py" "$out" >/dev/null
status=0
while IFS= read -r -d '' file; do
    rel=${file#"$out"/}
    if ! cmp -s "$file" "$root/$rel"; then
        echo "$rel differs from what tools/citygen writes; run python3 tools/citygen/generate.py and commit"
        status=1
    fi
done < <(find "$out" -type f -print0)
[ $status -eq 0 ] && echo "tools/citygen reproduces the committed assets"
exit $status
