-- What a project's owner may change by hand between two runs of the migrations: a bucket switched to public
-- to share a file and its limits lifted, a table, a sequence and a function of their own added to the public
-- schema the way the migrations add theirs, with no grants of their own, and a function granted to the API
-- roles. The cases check that the second run made the buckets private and limited again, that the additions
-- stayed closed to the API roles and that the granted function is closed again.
update storage.buckets set public = true where id in ('velmoraviewer-assets', 'incoming-orders');

create table public.studio_notes (
    id uuid primary key default gen_random_uuid(),
    note text
);
create sequence public.studio_note_numbers;

-- A function added later that runs as its owner past row security: an owner's report of the error table.
create function public.studio_error_count() returns bigint
    language sql security definer
    as $$ select count(*) from public.app_errors $$;

-- A function opened to the API roles by hand, as the owner may do for a quick look from a browser.
create function public.studio_order_total() returns double precision
    language sql security definer
    as $$ select sum(price_adjustment) from public.incoming_orders $$;
grant execute on function public.studio_order_total() to anon, authenticated;

-- The buckets' limits lifted by hand for a large file.
update storage.buckets set file_size_limit = null, allowed_mime_types = null
where id in ('velmoraviewer-assets', 'incoming-orders');
