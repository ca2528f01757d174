#!/usr/bin/env bash
# Proves the hosted deployment's access rules on a throw-away PostgreSQL: starts a private server (a folder
# of its own under /tmp, a unix socket there and no TCP listener, so it never meets another server) and sets
# up projects on it, each a database with a stand-in for what the hosted service provides:
# - one per point where a first run may stop (after each migration but the last): the cases that hold at
#   every such point, then what the owner adds by hand meanwhile, the whole folder, and the cases that the
#   additions stayed closed;
# - one that runs the folder whole and then again: both runs leave the same state, and the cases of every
#   point hold after each;
# - one that runs the earlier folder (earlier-migrations/, as projects applied it) and then this one: it ends
#   in the state of a fresh project;
# - one that runs the folder twice with an owner's changes by hand between the runs (the second must run
#   unchanged, and undo or withstand those changes), then all the cases of what each caller may do, and
#   those that CASES_PROGRAM, when given, prints (the application's own order rows at each bound).
# Prints each case's outcome and each difference of state. Exits 0 when every case holds and no state
# differs, 1 when one does not or a file fails to load, and 77 (skipped) only when no PostgreSQL server can
# be started here. As root, the server runs as the "postgres" user (or "nobody"), since PostgreSQL refuses to
# run as root.
set -euo pipefail
# The server outlives a run that is killed outright (a test runner's time-out), and must not keep the files
# this script was handed open meanwhile (a lock its caller holds): every one beyond the standard three, and
# bash's own script file, is closed first.
for fd in /proc/$$/fd/*; do
  fd=${fd##*/}
  if [ "$fd" -gt 2 ] && [ "$fd" -ne 255 ]; then eval "exec $fd>&-" 2>/dev/null || true; fi
done
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
migrations=$(cd "${1:?usage: run-test.sh MIGRATIONS_FOLDER [CASES_PROGRAM]}" && pwd)
cases_program=${2:+$(realpath "$2")}

skip() {
  echo "SKIPPED: $*"
  exit 77
}

bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
[ -n "$bin" ] && [ -x "$bin/initdb" ] ||
  skip "no PostgreSQL server is installed (the package postgresql; scripts/install-deps.sh installs it)"

work=$(mktemp -d /tmp/corvane-postgres.XXXXXX)
as_server=()
if [ "$(id -u)" -eq 0 ]; then
  server_user=postgres
  id -u "$server_user" >/dev/null 2>&1 || server_user=nobody
  chown "$server_user" "$work"
  as_server=(runuser -u "$server_user" --)
fi
# The server's tools read their working folder, which may be one the server's user cannot enter.
cd "$work"

stop() {
  "${as_server[@]}" "$bin/pg_ctl" -D "$work/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap stop EXIT
# A run killed outright, past its trap, still stops its server.
(while kill -0 $$ 2>/dev/null; do sleep 2; done && stop) </dev/null >/dev/null 2>&1 &

"${as_server[@]}" "$bin/initdb" -D "$work/data" -U postgres -A trust -E UTF8 --locale=C --no-sync \
  >"$work/initdb.log" 2>&1 || skip "initdb failed: $(tail -n 5 "$work/initdb.log")"
"${as_server[@]}" "$bin/pg_ctl" -D "$work/data" -l "$work/server.log" -w -t 60 \
  -o "-c listen_addresses='' -k $work -c fsync=off -c full_page_writes=off -c shared_buffers=16MB" \
  start >/dev/null || skip "the PostgreSQL server did not start: $(tail -n 5 "$work/server.log" 2>/dev/null)"

# Notices ("already exists, skipping") would bury the outcome.
export PGOPTIONS="-c client_min_messages=warning"
psql=("$bin/psql" -q -h "$work" -U postgres -v ON_ERROR_STOP=1 --no-psqlrc)
failed=0

# A new project named $1: its own database with the service's stand-in.
project() {
  "${psql[@]}" -d postgres -c "create database $1"
  "${psql[@]}" -d "$1" -f "$here/hosted-platform.sql"
}

# Applies the migrations $2… to project $1, each in one transaction, as the deployment applies them.
apply_migrations() {
  local db=$1
  shift
  for file in "$@"; do
    "${psql[@]}" -d "$db" --single-transaction -f "$file"
  done
}

# Runs the cases added by the files $2… in project $1 (loading the case runner first when it is not there).
run_cases() {
  local db=$1
  shift
  local files=()
  "${psql[@]}" -d "$db" -At -c "select 1 from pg_namespace where nspname = 't'" | grep -q 1 ||
    files+=(-f "$here/harness.sql")
  for file in "$@"; do files+=(-f "$file"); done
  "${psql[@]}" -d "$db" "${files[@]}" -c 'select t.run()' >/dev/null
}

# Prints each outcome of project $1's cases, labelled $2, and counts those not as expected.
report() {
  "${psql[@]}" -d "$1" -A -t -F ' ' -v label="[$2]" <<'SQL'
    select :'label', case when t.holds(c.expect, r.got) then 'ok  ' else 'FAIL' end, c.n, c.caller, c.verb,
           c.target, '-', c.what,
           case when not t.holds(c.expect, r.got) then format('(expected %s, got %s%s)', c.expect, r.got,
                                                              coalesce(': ' || r.detail, '')) end
    from t.cases c join t.results r using (n) order by c.n
SQL
  local cases not_held
  cases=$("${psql[@]}" -d "$1" -A -t -c 'select count(*) from t.results')
  not_held=$("${psql[@]}" -d "$1" -A -t -c \
    'select count(*) from t.cases c join t.results r using (n) where not t.holds(c.expect, r.got)')
  echo "[$2] $cases cases, $not_held not as expected"
  failed=$((failed + not_held))
}

# The state project $1 is in, written to the file $2.
state() { "${psql[@]}" -d "$1" -At -f "$here/state.sql" >"$2"; }

# Counts a difference between the states in the files $1 and $2, labelled $3, and prints it.
same_state() {
  if diff -u "$1" "$2" >"$work/state.diff"; then
    echo "[$3] the same state, $(wc -l <"$1") lines"
  else
    echo "[$3] FAIL: the states differ:"
    cat "$work/state.diff"
    failed=$((failed + 1))
  fi
}

all=("$migrations"/*.sql)
for ((last = 1; last < ${#all[@]}; last++)); do
  db=stop_$last
  label="a run that stopped after $(basename "${all[last - 1]}")"
  project "$db"
  apply_migrations "$db" "${all[@]:0:last}"
  at_the_stop=("$here/at-every-stop.sql")
  [ "$last" -eq 1 ] && at_the_stop+=("$here/after-first-migration.sql")
  run_cases "$db" "${at_the_stop[@]}"
  "${psql[@]}" -d "$db" -f "$here/by-hand-at-a-stop.sql"
  apply_migrations "$db" "${all[@]}"
  run_cases "$db" "$here/after-a-stop.sql"
  report "$db" "$label"
done

project twice
apply_migrations twice "${all[@]}"
state twice "$work/first-run.state"
run_cases twice "$here/at-every-stop.sql"
apply_migrations twice "${all[@]}"
state twice "$work/second-run.state"
run_cases twice "$here/at-every-stop.sql"
report twice "the whole folder, then a second run of it"
same_state "$work/first-run.state" "$work/second-run.state" "a second run of the whole folder"

project earlier
apply_migrations earlier "$here"/earlier-migrations/*.sql
apply_migrations earlier "${all[@]}"
state earlier "$work/earlier.state"
same_state "$work/first-run.state" "$work/earlier.state" "the earlier folder, then this one"

project folder
apply_migrations folder "${all[@]}"
"${psql[@]}" -d folder -f "$here/by-hand.sql"
apply_migrations folder "${all[@]}"
more_cases=()
if [ -n "$cases_program" ]; then
  "$cases_program" >"$work/program-cases.sql"
  more_cases+=("$work/program-cases.sql")
fi
run_cases folder "$here/cases.sql" "${more_cases[@]}"
report folder "the whole folder twice, changed by hand between the runs"

echo "$failed not as expected"
[ "$failed" -eq 0 ]
