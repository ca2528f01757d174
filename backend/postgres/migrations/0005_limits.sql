-- Object names are plain names, in every bucket: no control character, no backslash, no percent escape, and
-- no part that is empty, "." or "..", also once the name's look-alike characters are read as the characters
-- they stand for (a full-width dot as a dot, a full-width solidus as a solidus). A name that some layer
-- decodes or normalises again could otherwise still climb out of the folder it starts with. The application's
-- names are an account folder, a folder of its own and the file's name, which passes unless it holds such
-- characters. Restrictive, so it holds beside whatever the other policies allow. Safe to run again; every run
-- leaves the same state.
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
