-- What a later change by hand must not open up. Safe to run again; every run leaves the same state.

-- Both buckets stay private. A public bucket's objects are served to anyone who asks, past every policy on
-- storage.objects, so a bucket switched to public by hand (to share one file quickly) would hand out every
-- studio's files and every order PDF; running the migrations again makes it private again.
insert into storage.buckets (id, name, public)
values ('velmoraviewer-assets', 'velmoraviewer-assets', false),
       ('incoming-orders', 'incoming-orders', false)
on conflict (id) do update set public = false;

-- The service grants every new table, sequence and function of the public schema to its API roles, so a
-- table added later (by hand, or by a migration that forgets its grants) would be open to anyone with the
-- publishable key until someone noticed. From here on they start closed to those roles: each migration
-- grants what its callers need, as 0002 does for the tables that exist. The service's grants on functions go
-- too; PostgreSQL's own default, which lets PUBLIC run every new function, is taken away in 0005. These
-- defaults cover what the role that runs the migrations (the database's owner) creates; the service role
-- keeps its own.
alter default privileges in schema public revoke all on tables from anon, authenticated;
alter default privileges in schema public revoke all on sequences from anon, authenticated;
alter default privileges in schema public revoke all on functions from anon, authenticated;

-- Object names with a "." or ".." part are refused on upload and on rename, in every bucket: the policies
-- compare the first folder of a name, and a name such as "<own id>/../<other id>/x" would pass that
-- comparison while naming a place in another account's folder wherever the name is resolved as a path. The
-- application never writes such names. Restrictive, so it holds beside whatever the other policies allow.
drop policy if exists "objects: no dot segments on upload" on storage.objects;
create policy "objects: no dot segments on upload" on storage.objects
    as restrictive
    for insert to public
    with check (not (string_to_array(name, '/') && array['.', '..']));

drop policy if exists "objects: no dot segments on rename" on storage.objects;
create policy "objects: no dot segments on rename" on storage.objects
    as restrictive
    for update to public
    using (true)
    with check (not (string_to_array(name, '/') && array['.', '..']));
