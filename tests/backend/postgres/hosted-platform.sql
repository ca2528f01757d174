-- A minimal stand-in for what the hosted service provides before any migration of ours runs: its API roles,
-- its accounts table and auth.uid(), and its storage tables. Test only; the migrations must not depend on
-- anything here that a real service would not have.

-- The REST layer switches into one of these per request ("set local role"), after putting the caller's
-- token claims into the setting request.jwt.claims. Roles belong to the server, not to one database, so a
-- second project on the same server finds them made.
do $$
begin
    if not exists (select from pg_roles where rolname = 'anon') then
        create role anon nologin noinherit;
        create role authenticated nologin noinherit;
        create role service_role nologin noinherit bypassrls;
    end if;
end
$$;

-- The service grants every table of the public schema to its API roles and leaves the rest to row security.
grant usage on schema public to anon, authenticated, service_role;
alter default privileges in schema public grant all on tables to anon, authenticated, service_role;
alter default privileges in schema public grant all on sequences to anon, authenticated, service_role;
alter default privileges in schema public grant all on functions to anon, authenticated, service_role;

create schema auth;
grant usage on schema auth to anon, authenticated, service_role;

create table auth.users (
    id uuid primary key default gen_random_uuid(),
    email text unique
);
grant all on auth.users to service_role;

-- The signed-in account's id: the "sub" claim of the request's token; null for the publishable key alone.
create function auth.uid() returns uuid
    language sql stable
    as $$ select (nullif(current_setting('request.jwt.claims', true), '')::jsonb ->> 'sub')::uuid $$;

create schema storage;
grant usage on schema storage to anon, authenticated, service_role;

-- A bucket's limits hold for uploads through the service: the largest file in bytes and the content types
-- taken (either null: no limit).
create table storage.buckets (
    id text primary key,
    name text not null unique,
    public boolean not null default false,
    file_size_limit bigint,
    allowed_mime_types text[]
);

-- One row per stored object; the bytes live elsewhere. Names are unique within a bucket, whoever wrote them.
create table storage.objects (
    id uuid primary key default gen_random_uuid(),
    bucket_id text not null references storage.buckets (id),
    name text not null,
    owner uuid,
    created_at timestamptz not null default now(),
    updated_at timestamptz not null default now(),
    unique (bucket_id, name)
);
alter table storage.objects enable row level security;
grant select, insert, update, delete on storage.objects to anon, authenticated, service_role;
grant select on storage.buckets to anon, authenticated, service_role;

-- The folders of an object name: every "/"-separated part but the last.
create function storage.foldername(name text) returns text[]
    language sql immutable
    as $$ select (string_to_array(name, '/'))[1:cardinality(string_to_array(name, '/')) - 1] $$;
