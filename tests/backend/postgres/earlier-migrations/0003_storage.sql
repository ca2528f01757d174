-- The two storage buckets and who may do what with their objects. Object names are shared by every account
-- of a bucket, so the settings' files live under a folder named by the account's id:
-- "<user id>/frames/oak.jpg". Safe to run again.

insert into storage.buckets (id, name, public)
values ('velmoraviewer-assets', 'velmoraviewer-assets', false),
       ('incoming-orders', 'incoming-orders', false)
on conflict (id) do nothing;

-- The settings' files: a signed-in account reads, lists, uploads, replaces and removes only objects whose
-- first folder is its own id. The id's text is compared in lower case, as the service writes ids, so a
-- client that writes the id in upper case reaches the same folder.
drop policy if exists "velmoraviewer-assets: own folder" on storage.objects;
create policy "velmoraviewer-assets: own folder" on storage.objects
    for all to authenticated
    using (bucket_id = 'velmoraviewer-assets'
           and lower((storage.foldername(name))[1]) = (select auth.uid())::text)
    with check (bucket_id = 'velmoraviewer-assets'
                and lower((storage.foldername(name))[1]) = (select auth.uid())::text);

-- Order PDFs for the CRM: a signed-in account adds new objects; nobody reads, replaces or removes them
-- through the API (the CRM reads them with the service role).
drop policy if exists "incoming-orders: signed-in accounts add" on storage.objects;
create policy "incoming-orders: signed-in accounts add" on storage.objects
    for insert to authenticated
    with check (bucket_id = 'incoming-orders');
