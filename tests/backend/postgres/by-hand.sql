-- What a project's owner may change by hand between two runs of the migrations: a bucket switched to public
-- to share a file, and a table and a sequence of their own added to the public schema the way the
-- migrations add theirs, with no grants of its own. The cases check that the second run made the buckets
-- private again and that the additions stayed closed to the API roles.
update storage.buckets set public = true where id in ('velmoraviewer-assets', 'incoming-orders');

create table public.studio_notes (
    id uuid primary key default gen_random_uuid(),
    note text
);
create sequence public.studio_note_numbers;
