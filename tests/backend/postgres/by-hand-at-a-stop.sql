-- What the project's owner may add by hand while a run of the migrations has stopped early (before mending
-- what stopped it and running the folder again): a table of their own and a function that runs as its owner
-- past row security, made the way the migrations make theirs, with no grants of their own.
create table public.studio_log (
    id bigint generated always as identity primary key,
    line text
);

create function public.studio_order_count() returns bigint
    language sql security definer
    as $$ select count(*) from public.incoming_orders $$;
