-- Requests refused at every point where a run of the migrations may stop: after any one migration, after
-- the whole folder and after a second run of it. Before a migration grants a table or opens a bucket, they
-- are refused for want of the grant; from that migration on, by the bounds it carries with it.

insert into t.cases (caller, verb, target, body, filter, on_conflict, expect, what) values
('anon', 'insert', 'app_feedback', '{"message":"' || repeat('x', 100001) || '"}', null, null, 'refused',
 'the publishable key alone adds no feedback message of more than 100,000 characters'),
('anon', 'insert', 'app_errors', '{"kind":"error","message":"' || repeat('x', 2001) || '"}', null, null, 'refused',
 'nor an error report longer than the application sends'),
('A', 'insert', 'incoming_orders', '{"customer_name":"x","status":"imported"}', null, null, 'refused',
 'an order is not handed off as imported'),
('A', 'insert', 'incoming_orders', '{"customer_name":"x","lightblue_xml":"' || repeat('<', 8388609) || '"}', null,
 null, 'refused',
 'an order''s Light Blue XML holds at most 8 Mi characters'),
('A', 'insert', 'incoming_orders', '{"customer_name":"x","price_adjustment":"NaN"}', null, null, 'refused',
 'an order''s adjustment is a number'),
('A', 'insert', 'incoming_orders', '{"customer_name":"x","items":[{"price":1e300,"quantity":1,"line_total":1e300}]}',
 null, null, 'refused',
 'an order''s line costs no more than anyone can enter'),
('A', 'insert', 'incoming_orders',
 '{"customer_name":"x","pdf_path":"incoming-orders/C0FFEE00-0000-4000-8000-0000000000FF.pdf"}', null, null, 'refused',
 'an order names no PDF that its account did not add'),
('A', 'insert', 'incoming_orders',
 (select '[' || string_agg('{"customer_name":"x"}', ',') || ']' from generate_series(1, 11)), null, null, 'refused',
 'one request adds no more than ten orders'),
('A', 'insert', 'storage.objects', '{"bucket_id":"velmoraviewer-assets","name":"{A}/../{B}/x.jpg","owner":"{me}"}',
 null, null, 'refused',
 'an object name that climbs from A''s folder into B''s is refused'),
('A', 'insert', 'storage.objects',
 '{"bucket_id":"velmoraviewer-assets","name":"{A}/%2e%2e/{B}/x.jpg","owner":"{me}"}', null, null, 'refused',
 'and so is one that climbs with percent-encoded dots');
