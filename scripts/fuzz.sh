#!/bin/sh
# Builds the fuzz harnesses (tests/fuzz) with clang under ASan/UBSan and runs each for a bounded time on a
# seed corpus from tests/data. A crash, a memory fault or undefined behaviour ends the script with an error
# and leaves the input that caused it in the build folder ("crash-*").
#
#   FUZZ_SECONDS   time per harness (default 60)
#   FUZZ_BUILD     build folder (default build-fuzz)
#   FUZZ_ONLY      run only the harnesses whose names contain this text
set -eu
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
build=${FUZZ_BUILD:-build-fuzz}
only=${FUZZ_ONLY:-}
scripts/install-deps.sh --fuzz

launcher=""
command -v ccache >/dev/null && launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DPELMO_FUZZ=ON -DPELMO_SANITIZE=ON -DPELMO_BUILD_BENCH=OFF $launcher >/dev/null
cmake --build "$build" --target fuzzers

# The seeds of each harness: the stored examples of its kind of file.
seeds() {
  d=tests/data
  case "$1" in
    slip_file|slip_customer) echo $d/slip/*/slip.txt ;;
    settings_file) echo $d/settings/*/* ;;
    address_handover|printing_order) echo $d/exchange/address-handover/* $d/exchange/transfer/* $d/exchange/address-send/* ;;
    parcel_slip|parcel_gift) echo $d/exchange/parcel/* ;;
    zipfin_result) echo $d/exchange/zipfin/* ;;
    catalogue_csv) echo $d/catalogue_csv/* $d/invoice_csv/*/* $d/export/*/* ;;
    stored_totals) echo $d/invoice_csv/*/* $d/export/*/* ;;
    archive_index) echo $d/archive/*/* ;;
    address_book|address_csv) echo $d/postal/* $d/invoice_csv/*/* ;;
    print_face) echo $d/fonts/*.seed ;;
    *) echo $d/exchange/accounting/* ;;
  esac
}

export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
failed=""
for harness in "$build"/tests/fuzz/fuzz_*; do
  [ -f "$harness" ] && [ -x "$harness" ] || continue
  name=$(basename "$harness" | sed 's/^fuzz_//')
  case "$name" in *"$only"*) ;; *) continue ;; esac
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  for f in $(seeds "$name"); do [ -f "$f" ] && cp "$f" "$corpus/seed-$(echo "$f" | tr '/' '_')"; done
  echo "== $name (${seconds}s)"
  if ! (cd "$build" && "$OLDPWD/$harness" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=0 "$OLDPWD/$corpus" 2>"$OLDPWD/$build/fuzz-$name.log"); then
    tail -40 "$build/fuzz-$name.log"
    failed="$failed $name"
  else
    grep -E "^(#[0-9]+ *DONE|Done [0-9]+ runs)" "$build/fuzz-$name.log" | tail -1 || true
  fi
done
rm -rf /dev/shm/pelmo-fuzz-* 2>/dev/null || true
if [ -n "$failed" ]; then
  echo "fuzzing found faults in:$failed"
  exit 1
fi
echo "fuzzing: no faults"
