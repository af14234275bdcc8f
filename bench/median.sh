# Sourced by the bench scripts.
# The median of the numbers in one column of a file (the first by default), printed with a printf
# format (%g by default), or "-" when the file has none.
median() {  # $1: file, $2: column, $3: format
  [ -s "$1" ] || { echo -; return; }
  awk -v c="${2:-1}" '{ print $c }' "$1" | sort -g | awk -v f="${3:-%g}" '{ v[NR] = $1 }
    END { printf f "\n", (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}
