-- The moment after the first migration alone, as a first run that stops there (a later migration that fails)
-- leaves it: the tables exist, and the service has granted them to its API roles. Nobody but the owner may
-- reach them yet.

insert into t.cases (caller, verb, target, body, filter, on_conflict, expect, what) values
('service', 'read', 'pg_class', null,
 $$relnamespace = 'public'::regnamespace and relrowsecurity and relname in
   ('profiles', 'velmoraviewer_settings', 'app_releases', 'app_errors', 'app_feedback', 'incoming_orders')$$,
 null, 'rows 6',
 'after the first migration alone, every table has row security on'),
('service', 'read', 'pg_class', null,
 $$relnamespace = 'public'::regnamespace and relname in
   ('profiles', 'velmoraviewer_settings', 'app_releases', 'app_errors', 'app_feedback', 'incoming_orders')
   and (has_table_privilege('anon', oid, 'select, insert, update, delete, truncate, references, trigger')
        or has_table_privilege('authenticated', oid, 'select, insert, update, delete, truncate, references, trigger'))$$,
 null, 'rows 0',
 'after the first migration alone, the API roles hold no right on any table, not even to add a trigger'),
('anon', 'insert', 'app_releases', '{"id":"velmoraviewer","min_version":"999","beta_enabled":false}', null, null,
 'denied',
 'after the first migration alone, the publishable key cannot plant a release row that retires every version'),
('anon', 'read', 'app_releases', null, null, null, 'denied',
 'after the first migration alone, the publishable key reads nothing'),
('A', 'insert', 'velmoraviewer_settings', '{"id":"{B}","data":{},"updated_at":"2024-05-01T00:00:00Z"}', null, null,
 'denied',
 'after the first migration alone, an account cannot write another''s settings row'),
('anon', 'insert', 'app_errors', '{"kind":"x","message":"x"}', null, null, 'denied',
 'after the first migration alone, nobody adds error reports yet');
