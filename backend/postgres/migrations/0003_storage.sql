-- The two storage buckets: private, and taking files of the size and the content types the application
-- uploads. Who may do what with their objects comes last (0006), after the rules on object names, so that a
-- run that stops before it leaves the buckets closed to the API roles rather than open without those rules.
-- Safe to run again; every run leaves the same state.
--
-- A public bucket's objects are served to anyone who asks, past every policy on storage.objects, so a bucket
-- switched to public by hand (to share one file quickly) would hand out every studio's files and every order
-- PDF; running the migrations again makes it private, and limited, again. The settings' bucket takes their
-- pictures, music and branding (a PDF slide among them; a file of another kind goes as
-- application/octet-stream), the order bucket the order PDFs.
insert into storage.buckets (id, name, public, file_size_limit, allowed_mime_types)
values ('velmoraviewer-assets', 'velmoraviewer-assets', false, 268435456,
        array['image/jpeg', 'image/png', 'application/pdf', 'audio/mp4', 'audio/mpeg', 'audio/wav', 'audio/aiff',
              'application/octet-stream']),
       ('incoming-orders', 'incoming-orders', false, 67108864, array['application/pdf'])
on conflict (id) do update set public = false, file_size_limit = excluded.file_size_limit,
    allowed_mime_types = excluded.allowed_mime_types;
