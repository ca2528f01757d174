-- Limits on what callers with the publishable key or a signed-in account may store, and functions that start
-- closed. Safe to run again; every run leaves the same state. Rows stored before it ran are kept as they are.

-- PostgreSQL lets PUBLIC, and with it every API role, run each new function, and the service offers the
-- functions of the public schema under rpc/: a function the owner adds later (a report, a clean-up, one that
-- runs as its owner past row security) would be open to anyone with the publishable key. From here on the
-- functions the owner creates start closed to PUBLIC too; one meant for the API grants its callers EXECUTE.
-- This default is the owner's own, not a schema's: a schema's defaults can add rights but never take away
-- PostgreSQL's.
alter default privileges revoke execute on functions from public;

-- Error reports and feedback may be added by anyone, so each text column holds at most what the application
-- sends. It cuts a report's message to 500 and its context to 4,000 characters as a reader counts them; one
-- such character may be several code points (a letter and its accents, an emoji of several), so the columns
-- take four times as many. Its other fields are short: a kind, its version label, the system's name, the
-- computer's host name, a person's name and e-mail address. A feedback message is what a person typed. NOT
-- VALID: the rows already stored are not checked, new ones are.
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

-- An order reaches the CRM as "pending"; what the CRM sets later (with the service role) is its own affair.
drop policy if exists "incoming_orders: handed off as pending" on public.incoming_orders;
create policy "incoming_orders: handed off as pending" on public.incoming_orders
    as restrictive
    for insert to authenticated
    with check (status = 'pending');

-- Each bucket takes files of the size and the content types the application uploads: the settings' pictures,
-- music and branding (a PDF slide among them; a file of another kind goes as application/octet-stream), and
-- the order PDFs.
insert into storage.buckets (id, name, public, file_size_limit, allowed_mime_types)
values ('velmoraviewer-assets', 'velmoraviewer-assets', false, 268435456,
        array['image/jpeg', 'image/png', 'application/pdf', 'audio/mp4', 'audio/mpeg', 'audio/wav', 'audio/aiff',
              'application/octet-stream']),
       ('incoming-orders', 'incoming-orders', false, 67108864, array['application/pdf'])
on conflict (id) do update set public = false, file_size_limit = excluded.file_size_limit,
    allowed_mime_types = excluded.allowed_mime_types;

-- Object names are plain names, in every bucket: no control character, no backslash, no percent escape, and
-- no part that is empty, "." or "..", also once the name's look-alike characters are read as the characters
-- they stand for (a full-width dot as a dot, a full-width solidus as a solidus). A name that some layer
-- decodes or normalises again could otherwise still climb out of the folder it starts with. The application's
-- names are an account folder, a folder of its own and the file's name, which passes unless it holds such
-- characters. Restrictive, so it holds beside whatever the other policies allow.
drop policy if exists "objects: plain names on upload" on storage.objects;
create policy "objects: plain names on upload" on storage.objects
    as restrictive
    for insert to public
    with check (name !~ '[\u0001-\u001f\u007f-\u009f]'
                and strpos(normalize(name, NFKC), '\') = 0
                and normalize(name, NFKC) !~ '%[0-9A-Fa-f]{2}'
                and not (string_to_array(normalize(name, NFKC), '/') && array['', '.', '..']));

drop policy if exists "objects: plain names on rename" on storage.objects;
create policy "objects: plain names on rename" on storage.objects
    as restrictive
    for update to public
    using (true)
    with check (name !~ '[\u0001-\u001f\u007f-\u009f]'
                and strpos(normalize(name, NFKC), '\') = 0
                and normalize(name, NFKC) !~ '%[0-9A-Fa-f]{2}'
                and not (string_to_array(normalize(name, NFKC), '/') && array['', '.', '..']));
