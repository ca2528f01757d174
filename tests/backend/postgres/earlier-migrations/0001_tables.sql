-- The tables the application reads and writes under rest/v1/, with the columns and keys it sends.
-- Safe to run again: nothing that exists already is changed, but what the API roles may do, which 0002 gives
-- back.
--
-- The service grants every new table to its API roles, with row security off: a table made here would be
-- open to anyone with the publishable key until 0002 commits, and for good if 0002 never does. So each table
-- is closed to those roles, with row security on, right where it is made.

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
