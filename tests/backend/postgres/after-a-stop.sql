-- Once the folder has run whole after a run that stopped early, what the owner added meanwhile
-- (by-hand-at-a-stop.sql) is closed to the API roles.
insert into t.cases (caller, verb, target, body, filter, on_conflict, expect, what) values
('anon', 'call', 'studio_order_count', null, null, null, 'denied',
 'a function the owner made while the run had stopped is closed to the publishable key'),
('A', 'call', 'studio_order_count', null, null, null, 'denied',
 'and to signed-in accounts'),
('service', 'call', 'studio_order_count', null, null, null, 'rows 1',
 'the owner''s service role still runs it'),
('anon', 'read', 'studio_log', null, null, null, 'denied',
 'a table the owner made while the run had stopped is closed to the publishable key'),
('A', 'insert', 'studio_log', '{"line":"x"}', null, null, 'denied',
 'and to signed-in accounts');
