-- Functions that start closed. Safe to run again; every run leaves the same state.

-- PostgreSQL lets PUBLIC, and with it every API role, run each new function, and the service offers the
-- functions of the public schema under rpc/: a function the owner adds later (a report, a clean-up, one that
-- runs as its owner past row security) would be open to anyone with the publishable key. From here on the
-- functions the owner creates start closed to PUBLIC too; one meant for the API grants its callers EXECUTE.
-- This default is the owner's own, not a schema's: a schema's defaults can add rights but never take away
-- PostgreSQL's.
alter default privileges revoke execute on functions from public;
