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
--
-- Since anyone may add them, each text column holds at most what the application sends, bounded here, with
-- the grant, so that no run leaves the grant without its bounds. It cuts a report's message to 500 and its
-- context to 4,000 characters as a reader counts them; one such character may be several code points (a
-- letter and its accents, an emoji of several), so the columns take four times as many. Its other fields are
-- short: a kind, its version label, the system's name, the computer's host name, a person's name and e-mail
-- address. A feedback message is what a person typed. NOT VALID: the rows already stored are not checked,
-- new ones are.
do $$
declare
    bound record;
begin
    for bound in
        select * from (values
            ('app_errors', 'kind', 64),
            ('app_errors', 'message', 2000),
            ('app_errors', 'context', 16000),
            ('app_errors', 'app_version', 100),
            ('app_errors', 'os_version', 200),
            ('app_errors', 'device', 255),
            ('app_feedback', 'name', 1000),
            ('app_feedback', 'email', 320),
            ('app_feedback', 'message', 100000),
            ('app_feedback', 'app_version', 100)
        ) as b (table_name, column_name, most)
    loop
        execute format('alter table public.%1$I drop constraint if exists %2$I, '
                       'add constraint %2$I check (char_length(%3$I) <= %4$s) not valid',
                       bound.table_name, bound.table_name || '_' || bound.column_name || '_length',
                       bound.column_name, bound.most);
    end loop;
end
$$;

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

-- What an account adds is bounded here, with the grant, so that no run leaves the grant without its bounds.
-- The bounds are restrictive policies, not constraints: they hold for what the API roles add and never stand
-- in the way of the CRM, which changes orders stored before they existed.

-- An order reaches the CRM as "pending"; what the CRM sets later (with the service role) is its own affair.
drop policy if exists "incoming_orders: handed off as pending" on public.incoming_orders;
create policy "incoming_orders: handed off as pending" on public.incoming_orders
    as restrictive
    for insert to authenticated
    with check (status = 'pending');

-- An order holds what the application sends, with room to spare. The customer's name and e-mail address and
-- the order's notes are what a person typed (as a feedback row's name, address and message). The Light Blue
-- XML and the cart lines grow with the order: up to 8 Mi characters each, more than a whole hand-off the
-- stand-in takes (8 MiB) may hold. The amounts are numbers within what the application lets anyone enter: a
-- price and the adjustment at most 10^12 either way and a quantity at most 10^6, so a line's total is at most
-- 10^18. The totals add up the lines (the application writes a line in some 90 characters at the least, so
-- 8 Mi of them are fewer than 10^5) and the adjustment, and net and tax part the sum at the studio's tax rate;
-- at any rate above -99% they stay within 10^25. A float column takes "NaN" and "Infinity", which are no
-- amounts at all. The lines and the totals are measured as the text this database writes back for them (a
-- space after each ":" and ",", numbers with the digits they were sent with), and their amounts compared as
-- the decimals they store: the application checks an order the same way, on the text it sends, before it
-- sends it.
drop policy if exists "incoming_orders: as the application sends them" on public.incoming_orders;
create policy "incoming_orders: as the application sends them" on public.incoming_orders
    as restrictive
    for insert to authenticated
    with check (
        coalesce(char_length(customer_name) <= 1000, true)
        and coalesce(char_length(customer_email) <= 320, true)
        and coalesce(char_length(notes) <= 100000, true)
        and coalesce(char_length(lightblue_xml) <= 8388608, true)
        and coalesce(price_adjustment between -1e12 and 1e12, true)
        -- The cart lines: a list of objects whose price, quantity and line total, where given, are such numbers.
        and case jsonb_typeof(items)
            when 'array' then
                char_length(items::text) <= 8388608
                and not jsonb_path_exists(items,
                    'lax $[*] ? (@.type() != "object"
                        || exists(@.price) && !(@.price.type() == "number" && @.price.abs() <= 1e12)
                        || exists(@.quantity) && !(@.quantity.type() == "number" && @.quantity.abs() <= 1e6)
                        || exists(@.line_total)
                           && !(@.line_total.type() == "number" && @.line_total.abs() <= 1e18))')
            else items is null
        end
        -- The totals: an object of five amounts, where given such numbers, and a currency code.
        and case jsonb_typeof(totals)
            when 'object' then
                char_length(totals::text) <= 1000
                and not jsonb_path_exists(totals,
                    'lax $.keyvalue() ? (@.key like_regex "^(items|adjustment|net|vat|gross)$"
                        && !(@.value.type() == "number" && @.value.abs() <= 1e25))')
            else totals is null
        end);

-- The checks below run functions of a schema of their own, which the API does not offer under rpc/ and no
-- API role may use by name. A policy runs its function as the role whose request it checks, so that role
-- may EXECUTE it; a trigger's function needs no grant.
create schema if not exists velmoraviewer_private;
revoke all on schema velmoraviewer_private from public, anon, authenticated;

-- An order names as its PDF only one the same account added to "incoming-orders": the bucket is shared by
-- every account, and an order naming another account's PDF would hand that PDF to the wrong studio's order.
-- Nobody may read the bucket through the API, so the function looks as the owner does, past row security:
-- it tells only whether the calling account added an object of that name.
create or replace function velmoraviewer_private.added_order_pdf(path text) returns boolean
    language sql stable security definer
    set search_path = ''
    as $$
        select starts_with(path, 'incoming-orders/') and exists (
            select 1 from storage.objects o
            where o.bucket_id = 'incoming-orders' and o.name = substr(path, char_length('incoming-orders/') + 1)
              and o.owner = (select auth.uid()))
    $$;
revoke all on function velmoraviewer_private.added_order_pdf(text) from public, anon, authenticated;
grant execute on function velmoraviewer_private.added_order_pdf(text) to authenticated;

drop policy if exists "incoming_orders: naming a PDF the account added" on public.incoming_orders;
create policy "incoming_orders: naming a PDF the account added" on public.incoming_orders
    as restrictive
    for insert to authenticated
    with check (pdf_path is null or velmoraviewer_private.added_order_pdf(pdf_path));

-- The application hands off one order a request. One request of the API roles adds at most ten, so that a
-- single statement cannot fill the table with thousands of rows: one that adds more fails whole
-- (program_limit_exceeded, which the REST layer answers 413). Counting needs every row of the statement, so
-- the check runs once they are added. The owner and the CRM are not held to it.
create or replace function velmoraviewer_private.orders_added_at_once() returns trigger
    language plpgsql
    set search_path = ''
    as $$
    begin
        if current_user in ('anon', 'authenticated') and (select count(*) from added) > 10 then
            raise exception 'one request adds at most 10 orders' using errcode = 'program_limit_exceeded';
        end if;
        return null;
    end
    $$;
revoke all on function velmoraviewer_private.orders_added_at_once() from public, anon, authenticated;

drop trigger if exists incoming_orders_added_at_once on public.incoming_orders;
create trigger incoming_orders_added_at_once
    after insert on public.incoming_orders
    referencing new table as added
    for each statement execute function velmoraviewer_private.orders_added_at_once();
