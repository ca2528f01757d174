-- What the migrations leave in a project, one line each, sorted, so that two projects compare with diff: the
-- default privileges, the rights on the schemas, tables, columns and functions they touch, the tables'
-- columns, row security, constraints, triggers and policies, and the buckets. Rows are not part of it; nor is
-- the test's own schema t.

create function pg_temp.rights(acl aclitem[]) returns text
    language sql immutable
    as $$ select coalesce((select string_agg(a::text, ' ' order by a::text) from unnest(acl) a), 'default') $$;

create function pg_temp.names(roles oid[]) returns text
    language sql stable
    as $$
        select string_agg(case r when 0 then 'public' else r::regrole::text end, ' ' order by 1) from unnest(roles) r
    $$;

with schemas(oid) as (
    select oid from pg_namespace where nspname in ('public', 'storage', 'velmoraviewer_private')
), relations(oid) as (
    select c.oid from pg_class c
    where c.relnamespace in (select oid from schemas) and c.relkind in ('r', 'S', 'v', 'm', 'p')
)
-- A line of its own for each: the text of a policy or a constraint may span several.
select regexp_replace(line, '\s*\n\s*', ' ', 'g') from (
    select format('default privileges of %s in %s on %s: %s', d.defaclrole::regrole,
                  case d.defaclnamespace when 0 then 'every schema' else d.defaclnamespace::regnamespace::text end,
                  d.defaclobjtype,
                  pg_temp.rights(d.defaclacl)) as line
    from pg_default_acl d
    union all
    select format('schema %s: %s', n.nspname, pg_temp.rights(n.nspacl))
    from pg_namespace n where n.oid in (select oid from schemas)
    union all
    select format('relation %s (%s): row security %s%s, rights %s', c.oid::regclass, c.relkind, c.relrowsecurity,
                  case when c.relforcerowsecurity then ' forced' else '' end, pg_temp.rights(c.relacl))
    from pg_class c where c.oid in (select oid from relations)
    union all
    select format('column %s.%s %s%s%s: rights %s', a.attrelid::regclass, a.attname,
                  format_type(a.atttypid, a.atttypmod), case when a.attnotnull then ' not null' else '' end,
                  coalesce(' default ' || pg_get_expr(ad.adbin, ad.adrelid), ''), pg_temp.rights(a.attacl))
    from pg_attribute a
    left join pg_attrdef ad on ad.adrelid = a.attrelid and ad.adnum = a.attnum
    where a.attrelid in (select oid from relations) and a.attnum > 0 and not a.attisdropped
    union all
    select format('constraint %s on %s: %s%s', co.conname, co.conrelid::regclass, pg_get_constraintdef(co.oid),
                  case when co.convalidated then '' else ' (not valid)' end)
    from pg_constraint co where co.conrelid in (select oid from relations)
    union all
    select format('trigger %s', pg_get_triggerdef(tg.oid))
    from pg_trigger tg where tg.tgrelid in (select oid from relations) and not tg.tgisinternal
    union all
    select format('policy %s on %s: %s %s to %s using (%s) with check (%s)', p.polname, p.polrelid::regclass,
                  case when p.polpermissive then 'permissive' else 'restrictive' end, p.polcmd,
                  pg_temp.names(p.polroles), pg_get_expr(p.polqual, p.polrelid),
                  pg_get_expr(p.polwithcheck, p.polrelid))
    from pg_policy p where p.polrelid in (select oid from relations)
    union all
    select format('function %s(%s) returns %s, security definer %s, settings %s, rights %s, body %s',
                  p.oid::regproc, pg_get_function_identity_arguments(p.oid), pg_get_function_result(p.oid),
                  p.prosecdef, p.proconfig, pg_temp.rights(p.proacl), md5(p.prosrc))
    from pg_proc p where p.pronamespace in (select oid from schemas) and p.pronamespace <> 'storage'::regnamespace
    union all
    select format('bucket %s: public %s, files up to %s, types %s', b.id, b.public, b.file_size_limit,
                  b.allowed_mime_types)
    from storage.buckets b
) lines
order by 1;
