#!/usr/bin/env bash
# Proves the hosted deployment's access rules on a throw-away PostgreSQL: starts a private server (a folder
# of its own under /tmp, a unix socket there and no TCP listener, so it never meets another server), loads
# a stand-in for what the hosted service provides, then the first migration alone and the cases of that
# moment (a first run that stops there must leave nothing open), then the migrations twice with an owner's
# changes by hand between the two runs (they must run again unchanged, and undo or withstand those
# changes), then runs the cases and prints each outcome. Exits 0 when every case holds, 1 when one does
# not or a file fails to load, and 77 (skipped) only when no PostgreSQL server can be started here.
# As root, the server runs as the "postgres" user (or "nobody"), since PostgreSQL refuses to run as root.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
migrations=$(cd "${1:?usage: run-test.sh MIGRATIONS_FOLDER}" && pwd)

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

"${as_server[@]}" "$bin/initdb" -D "$work/data" -U postgres -A trust -E UTF8 --locale=C --no-sync \
  >"$work/initdb.log" 2>&1 || skip "initdb failed: $(tail -n 5 "$work/initdb.log")"
"${as_server[@]}" "$bin/pg_ctl" -D "$work/data" -l "$work/server.log" -w -t 60 \
  -o "-c listen_addresses='' -k $work -c fsync=off -c full_page_writes=off -c shared_buffers=16MB" \
  start >/dev/null || skip "the PostgreSQL server did not start: $(tail -n 5 "$work/server.log" 2>/dev/null)"

# Notices ("already exists, skipping") would bury the outcome.
export PGOPTIONS="-c client_min_messages=warning"
psql=("$bin/psql" -q -h "$work" -U postgres -d postgres -v ON_ERROR_STOP=1 --no-psqlrc)

apply_migrations() {
  for file in "$@"; do
    # Each migration in one transaction, as the deployment applies them.
    "${psql[@]}" --single-transaction -f "$file"
  done
}

all=("$migrations"/*.sql)
"${psql[@]}" -f "$here/hosted-platform.sql"
apply_migrations "${all[0]}"
"${psql[@]}" -f "$here/harness.sql" -f "$here/after-first-migration.sql" -c 'select t.run()' >/dev/null
apply_migrations "${all[@]}"
"${psql[@]}" -f "$here/by-hand.sql"
apply_migrations "${all[@]}"
"${psql[@]}" -f "$here/cases.sql" -c 'select t.run()' >/dev/null

"${psql[@]}" -A -t -F ' ' -c "
  select case when r.got = c.expect then 'ok  ' else 'FAIL' end, c.n, c.caller, c.verb, c.target, '-', c.what,
         case when r.got <> c.expect then format('(expected %s, got %s%s)', c.expect, r.got,
                                                 coalesce(': ' || r.detail, '')) end
  from t.cases c join t.results r using (n) order by c.n"
failed=$("${psql[@]}" -A -t -c 'select count(*) from t.cases c join t.results r using (n) where r.got <> c.expect')
cases=$("${psql[@]}" -A -t -c 'select count(*) from t.results')
echo "$cases cases, $failed not as expected"
[ "$failed" -eq 0 ]
