-- Who may do what with the tables. Callers come through the REST layer as one of three roles: "anon" (the
-- publishable key alone), "authenticated" (a signed-in account's token; auth.uid() is its id) and
-- "service_role" (the project's secret key, for its owner and the CRM; it bypasses row security).
--
-- Privileges decide which commands a role may run, policies decide which rows. The hosted service grants
-- every new table to its API roles, so each table first loses everything and then gets back only what its
-- callers need: a command without a privilege is refused outright (code 42501), even where a policy
-- would allow it. Safe to run again.

revoke all on table public.profiles, public.velmoraviewer_settings, public.app_releases, public.app_errors,
    public.app_feedback, public.incoming_orders from anon, authenticated;
grant all on table public.profiles, public.velmoraviewer_settings, public.app_releases, public.app_errors,
    public.app_feedback, public.incoming_orders to service_role;

alter table public.profiles enable row level security;
alter table public.velmoraviewer_settings enable row level security;
alter table public.app_releases enable row level security;
alter table public.app_errors enable row level security;
alter table public.app_feedback enable row level security;
alter table public.incoming_orders enable row level security;

-- Profiles and settings: a signed-in account reads, adds and changes only the row keyed by its own id. The
-- application writes its profile with an upsert on "id", its settings with an insert or a filtered update;
-- a write onto another account's row fails (42501) or changes nothing. Nobody deletes through the API: rows
-- go with their account.
grant select, insert, update on table public.profiles, public.velmoraviewer_settings to authenticated;

drop policy if exists "profiles: own row" on public.profiles;
create policy "profiles: own row" on public.profiles
    for all to authenticated
    using (id = (select auth.uid()))
    with check (id = (select auth.uid()));

drop policy if exists "velmoraviewer_settings: own row" on public.velmoraviewer_settings;
create policy "velmoraviewer_settings: own row" on public.velmoraviewer_settings
    for all to authenticated
    using (id = (select auth.uid()))
    with check (id = (select auth.uid()));

-- Releases: anyone with the publishable key reads; only the owner (service role) writes.
grant select on table public.app_releases to anon, authenticated;

drop policy if exists "app_releases: anyone reads" on public.app_releases;
create policy "app_releases: anyone reads" on public.app_releases
    for select to anon, authenticated
    using (true);

-- Error reports and feedback: anyone with the publishable key adds rows; nobody reads, changes or deletes
-- them through the API. Only the columns the application sends may be given: the server sets "id" and
-- "created_at".
grant insert (kind, message, context, app_version, os_version, device)
    on table public.app_errors to anon, authenticated;
grant insert (name, email, message, app_version)
    on table public.app_feedback to anon, authenticated;

drop policy if exists "app_errors: anyone adds" on public.app_errors;
create policy "app_errors: anyone adds" on public.app_errors
    for insert to anon, authenticated
    with check (true);

drop policy if exists "app_feedback: anyone adds" on public.app_feedback;
create policy "app_feedback: anyone adds" on public.app_feedback
    for insert to anon, authenticated
    with check (true);

-- Orders for the CRM: a signed-in account adds rows, which carry its id; nobody reads, changes or deletes
-- them through the API (the CRM reads them with the service role).
grant insert (customer_name, customer_email, items, totals, notes, price_adjustment, lightblue_xml, status,
    pdf_path) on table public.incoming_orders to authenticated;

drop policy if exists "incoming_orders: signed-in accounts add their own" on public.incoming_orders;
create policy "incoming_orders: signed-in accounts add their own" on public.incoming_orders
    for insert to authenticated
    with check (user_id = (select auth.uid()));
