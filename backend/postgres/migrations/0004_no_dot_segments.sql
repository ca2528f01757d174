-- Object names with a "." or ".." part are refused on upload and on rename, in every bucket. Safe to run
-- again; every run leaves the same state.
--
-- The policies compare the first folder of a name, and a name such as "<own id>/../<other id>/x" would pass
-- that comparison while naming a place in another account's folder wherever the name is resolved as a path.
-- The application never writes such names. Restrictive, so it holds beside whatever the other policies
-- allow.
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
