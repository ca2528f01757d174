-- The tables the application reads and writes under rest/v1/, with the columns and keys it sends.
-- Safe to run again: nothing that exists already is changed but the rights of the API roles, on the tables
-- (which 0002 gives back) and on the functions of the public schema (which stay closed).
--
-- What the owner creates in the public schema starts closed to the API roles from this first migration on,
-- so that whatever the owner adds while a run has stopped short of the last migration is not open either.
-- The service grants every new table, sequence and function of the schema to its API roles, and PostgreSQL
-- lets PUBLIC, and with it every API role, run each new function; the service offers the functions of the
-- public schema under rpc/, so a function the owner adds (a report, a clean-up, one that runs as its owner
-- past row security) would be open to anyone with the publishable key. These defaults cover what the role
-- that runs the migrations (the database's owner) creates; the service role keeps its own. The last one is
-- the owner's own default, not a schema's: a schema's defaults can add rights but never take away
-- PostgreSQL's.
alter default privileges in schema public revoke all on tables from anon, authenticated;
alter default privileges in schema public revoke all on sequences from anon, authenticated;
alter default privileges in schema public revoke all on functions from anon, authenticated;
alter default privileges revoke execute on functions from public;

-- Defaults change nothing that exists, so the functions already in the schema (made before this ran, or
-- granted by hand since the last run) are closed here, on every run. The application calls none of them; a
-- function meant for the API gets EXECUTE for its callers from the migration that makes it, later in the
-- folder.
revoke execute on all routines in schema public from public, anon, authenticated;

-- Each table is closed to the API roles, with row security on, right where it is made, and again on every
-- run: a table that exists already may hold the service's grants (made before the defaults above) or rights
-- given by hand, and with row security off it would be open to anyone with the publishable key until 0002
-- commits, and for good if 0002 never does.

-- One row per account, keyed by the account's id; removed with the account.
create table if not exists public.profiles (
    id uuid primary key references auth.users (id) on delete cascade,
    first_name text,
    last_name text,
    email text,
    company text
);
revoke all on table public.profiles from anon, authenticated;
alter table public.profiles enable row level security;

-- The studio's settings, catalogue and custom layouts as one JSON document: one row per account, keyed by
-- the account's id and removed with the account. It is written whole, and only over the copy the writer read:
-- the first copy by a plain insert (a duplicate key means another computer wrote it first), later ones by an
-- update filtered on the id and on "updated_at" as read, which changes nothing when another computer wrote
-- meanwhile. The date is kept to the microsecond, so the comparison is exact.
create table if not exists public.velmoraviewer_settings (
    id uuid primary key references auth.users (id) on delete cascade,
    data jsonb not null,
    updated_at timestamptz not null,
    -- Informative only: the computer's name and the application's version label.
    updated_by text
);
revoke all on table public.velmoraviewer_settings from anon, authenticated;
alter table public.velmoraviewer_settings enable row level security;

-- The release policy, one row per application ("velmoraviewer"); written by the project's owner.
create table if not exists public.app_releases (
    id text primary key,
    latest_version text,
    min_version text,
    -- False retires every installed version, so a row written without it keeps the programme open.
    beta_enabled boolean not null default true,
    download_url text,
    message text
);
revoke all on table public.app_releases from anon, authenticated;
alter table public.app_releases enable row level security;

-- Diagnostic reports; the server numbers and dates each row.
create table if not exists public.app_errors (
    id uuid primary key default gen_random_uuid(),
    created_at timestamptz not null default now(),
    kind text,
    message text,
    context text,
    app_version text,
    os_version text,
    device text
);
revoke all on table public.app_errors from anon, authenticated;
alter table public.app_errors enable row level security;

create table if not exists public.app_feedback (
    id uuid primary key default gen_random_uuid(),
    created_at timestamptz not null default now(),
    name text,
    email text,
    message text,
    app_version text
);
revoke all on table public.app_feedback from anon, authenticated;
alter table public.app_feedback enable row level security;

-- Orders handed to the studio's CRM, which picks up the "pending" ones. Each row names the account that
-- sent it: many studios share the table, and the sender is taken from the caller's token, never the body.
create table if not exists public.incoming_orders (
    id uuid primary key default gen_random_uuid(),
    created_at timestamptz not null default now(),
    user_id uuid default auth.uid() references auth.users (id) on delete set null,
    customer_name text,
    customer_email text,
    items jsonb,
    totals jsonb,
    notes text,
    price_adjustment double precision,
    lightblue_xml text,
    status text not null default 'pending',
    -- "incoming-orders/" and the order PDF's object name, when the PDF was stored.
    pdf_path text
);
revoke all on table public.incoming_orders from anon, authenticated;
alter table public.incoming_orders enable row level security;
