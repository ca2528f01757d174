-- The case runner. A case is one request made by one caller, run as the REST layer runs it: in the caller's
-- role ("anon", "authenticated" or "service_role") with the caller's token claims in request.jwt.claims, as
-- one statement built from the request (a read with a filter, an insert or upsert of a JSON row, an update,
-- a delete, a call of a function under rpc/). Object storage requests are the same statements on
-- storage.objects. The cases run in order, each seeing what the earlier ones wrote; the outcome of each is
-- compared with what it expects. Cases may be added and run in several rounds (after the first migration
-- alone, then after all of them); each round runs the cases not run yet.

create schema t;

-- The two signed-up accounts of the cases.
create table t.accounts (caller text primary key, id uuid not null);
insert into t.accounts
values ('A', 'a0a0a0a0-0000-4000-8000-00000000000a'),
       ('B', 'b0b0b0b0-0000-4000-8000-00000000000b');
insert into auth.users (id, email) select id, lower(caller) || '@studio.test' from t.accounts;

create table t.cases (
    n int generated always as identity primary key,
    caller text not null check (caller in ('anon', 'A', 'B', 'service')),
    verb text not null check (verb in ('read', 'insert', 'upsert', 'update', 'delete', 'call')),
    -- A table, or the function a call runs (without arguments).
    target text not null,
    -- The JSON row sent (insert, upsert; an array of rows adds them all in one statement) or the columns set
    -- (update).
    body text,
    -- The SQL condition of the rows asked for (read, update, delete); every row when null.
    filter text,
    -- The conflict columns of an upsert; the primary key when null.
    on_conflict text,
    -- "rows N" (rows read or written), "denied" (SQLSTATE 42501), "error SQLSTATE" or "refused" (denied or
    -- any error: what holds at every point of a run, where the refusal may come from a missing grant, a
    -- missing bucket or a rule).
    expect text not null check (expect ~ '^(rows \d+|denied|error [0-9A-Z]{5}|refused)$'),
    what text not null
);

create table t.results (n int primary key, got text not null, detail text);

-- Whether an outcome is the one a case expects.
create function t.holds(expect text, got text) returns boolean
    language sql immutable
    as $$ select got = expect or (expect = 'refused' and got !~ '^rows ') $$;

-- `text` with {A} and {B} replaced by the accounts' ids, {A:upper} by A's id in upper case and {me} by the
-- caller's id.
create function t.expand(text text, me uuid) returns text
    language sql stable
    as $$
        select replace(replace(replace(replace(text,
            '{A:upper}', upper((select id::text from t.accounts where caller = 'A'))),
            '{A}', (select id::text from t.accounts where caller = 'A')),
            '{B}', (select id::text from t.accounts where caller = 'B')),
            '{me}', coalesce(me::text, ''))
    $$;

create function t.primary_key(target regclass) returns text
    language sql stable
    as $$
        select string_agg(quote_ident(a.attname), ', ' order by array_position(i.indkey::int2[], a.attnum))
        from pg_index i
        join pg_attribute a on a.attrelid = i.indrelid and a.attnum = any (i.indkey::int2[])
        where i.indrelid = target and i.indisprimary
    $$;

-- The statement of a case, as the REST layer builds it: the columns are the keys of the JSON row, and an
-- upsert ("Prefer: resolution=merge-duplicates") sets every sent column of the row it collides with.
create function t.statement(c t.cases, me uuid) returns text
    language plpgsql stable
    as $$
    declare
        body json := t.expand(c.body, me)::json;
        filter text := coalesce(t.expand(c.filter, me), 'true');
        target regclass;
        columns text;
        sets text;
    begin
        if c.verb = 'call' then
            return format('select %s()', c.target::regproc);
        end if;
        target := c.target::regclass;
        if body is not null then
            select string_agg(quote_ident(k), ', '), string_agg(format('%I = excluded.%I', k, k), ', ')
            into columns, sets
            from json_object_keys(case json_typeof(body) when 'array' then body -> 0 else body end) as k;
        end if;
        case c.verb
            when 'read' then
                return format('select * from %s where %s', target, filter);
            when 'insert' then
                return format('insert into %s (%s) select %s from %s(null::%s, %L)', target, columns, columns,
                              case json_typeof(body) when 'array' then 'json_populate_recordset'
                                                     else 'json_populate_record' end,
                              target, body);
            when 'upsert' then
                return format('insert into %s (%s) select %s from json_populate_record(null::%s, %L) '
                              'on conflict (%s) do update set %s',
                              target, columns, columns, target, body,
                              coalesce(c.on_conflict, t.primary_key(target)), sets);
            when 'update' then
                return format('update %s set (%s) = (select %s from json_populate_record(null::%s, %L)) where %s',
                              target, columns, columns, target, body, filter);
            when 'delete' then
                return format('delete from %s where %s', target, filter);
        end case;
    end
    $$;

-- Runs every case not run yet in order and keeps its outcome in t.results.
create function t.run() returns void
    language plpgsql
    as $$
    declare
        c t.cases;
        me uuid;
        statement text;
        count bigint;
        got text;
        detail text;
    begin
        for c in select * from t.cases where n not in (select n from t.results) order by n loop
            select id into me from t.accounts where caller = c.caller;
            statement := t.statement(c, me);
            detail := null;
            begin
                perform set_config('request.jwt.claims',
                    case c.caller
                        when 'anon' then '{"role":"anon"}'
                        when 'service' then '{"role":"service_role"}'
                        else json_build_object('sub', me, 'role', 'authenticated')::text
                    end, true);
                execute format('set local role %I',
                    case c.caller when 'anon' then 'anon' when 'service' then 'service_role' else 'authenticated' end);
                execute statement;
                get diagnostics count = row_count;
                reset role;
                got := 'rows ' || count;
            exception when others then
                got := case when sqlstate = '42501' then 'denied' else 'error ' || sqlstate end;
                detail := sqlerrm;
            end;
            reset role;
            perform set_config('request.jwt.claims', '', true);
            insert into t.results values (c.n, got, detail);
        end loop;
    end
    $$;
