# shellcheck shell=bash disable=SC2154 # $build and $work come from the script that sources this
# Sourced by scripts/bench and scripts/order-functions: starts the benchmark
# service (the tests' fake service on 127.0.0.1) writing into $work, loads the
# addresses and homes it prints into the environment, and stops it on exit
# (removing $work). Needs $build and $work set.
service=
bench_service_cleanup() {
  if [[ -n $service ]]; then
    kill "$service" 2>/dev/null || true
    wait "$service" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap bench_service_cleanup EXIT

"$build/quarn_bench_service" "$work" &
service=$!
for _ in $(seq 300); do
  [[ -f $work/env ]] && break
  kill -0 "$service" 2>/dev/null || { echo "the benchmark service ended early" >&2; exit 1; }
  sleep 0.1
done
[[ -f $work/env ]] || { echo "the benchmark service did not start" >&2; exit 1; }
# shellcheck source=/dev/null
source "$work/env"

# Every command, ours and the references, starts through env -i with the same
# small environment, so the user's own settings change nothing and both sides
# pay the same for the start.
run_env() {
  local home=$1
  printf 'env -i PATH=/usr/bin:/bin HOME=%s ORVANECLOUD_HOME=%s QUARN_API_ENDPOINT=%s QUARN_RC_ENDPOINT=%s QUARN_CATALOG_ENDPOINT=%s IAM_ENDPOINT=%s' \
    "$home" "$home" "$BENCH_BASE" "$BENCH_BASE" "$BENCH_BASE" "$BENCH_BASE"
}
