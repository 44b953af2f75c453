-- Objects of the server's maintenance database: the list of account sets and
-- the routine that ends the connections to one of them. Safe to run again.
-- The script runs as one transaction; its lock makes a second run (another
-- program starting on the same new server) wait until the first has committed,
-- so that it finds the objects made rather than makes them a second time.
SELECT pg_advisory_xact_lock(hashtextextended('stockdesk master objects', 0));

CREATE EXTENSION IF NOT EXISTS citext;

CREATE TABLE IF NOT EXISTS tvl_sp_ztglb (
  sjkmc citext NOT NULL CONSTRAINT "PK_tvl_sp_ztglb" PRIMARY KEY,
  ztmc citext,
  yycx citext,
  bbh citext,
  bz citext,
  bf_bs citext,
  bf_sj timestamp(3),
  bf_rq citext,
  bf_lj citext,
  bf_bz citext,
  ys_bs citext,
  ys_sj timestamp(3),
  ys_rq citext,
  ys_bz citext
);

-- Ends every other connection to the database `p_name`; returns how many.
-- A loop, not a WHERE clause, so that only the listed connections are ever
-- ended: the planner may evaluate the conditions of a WHERE in any order.
CREATE OR REPLACE FUNCTION tvlcn_killspid(p_name text)
RETURNS integer
LANGUAGE plpgsql
AS $$
DECLARE
  r record;
  n integer := 0;
BEGIN
  FOR r IN SELECT a.pid FROM pg_stat_activity a
            WHERE a.datname = p_name AND a.pid <> pg_backend_pid() LOOP
    IF pg_terminate_backend(r.pid) THEN
      n := n + 1;
    END IF;
  END LOOP;
  RETURN n;
END;
$$;

-- Only the administrator ends connections; a client login may not.
REVOKE ALL ON FUNCTION tvlcn_killspid(text) FROM PUBLIC;

-- The restores under way, one row each: written before a restore makes its
-- new set and removed once the restore has ended, however it ended. `pid`
-- and `backend_start` name the superuser's session doing the restore (or
-- putting its set back): a row whose session has ended is a restore whose
-- manager stopped, and the manager's next start brings its set back as the
-- row says. Only a superuser's session counts, found by its process id and
-- start, which no client's session can pass for. `replaced` is the name the
-- set being replaced takes while the new one takes its place, `swapped`
-- says that the new one has taken it.
CREATE TABLE IF NOT EXISTS sd_restore_marks (
  id integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  sjkmc text NOT NULL,
  restoring text NOT NULL,
  replaced text NOT NULL,
  swapped boolean NOT NULL DEFAULT false,
  started timestamp(3) NOT NULL DEFAULT clock_timestamp()
);
ALTER TABLE sd_restore_marks ADD COLUMN IF NOT EXISTS pid integer;
ALTER TABLE sd_restore_marks ADD COLUMN IF NOT EXISTS backend_start timestamptz;
-- A restore whose set another session brought back (another manager, or a
-- manager's next start) keeps its row for the manager that ran it, which
-- may still be waiting to connect again: `ended` says when, `swapped` which
-- set stands under the name and `existed` whether one does. That manager
-- removes the row once it has read it; a start removes the rows ended long
-- ago.
ALTER TABLE sd_restore_marks ADD COLUMN IF NOT EXISTS ended timestamp(3);
ALTER TABLE sd_restore_marks ADD COLUMN IF NOT EXISTS existed boolean;
REVOKE ALL ON TABLE sd_restore_marks FROM PUBLIC;

-- The creations under way, one row each: written before a creation makes its
-- database under the name `creating` (closed to everyone but superusers),
-- and removed in the transaction that gives that database the name `sjkmc`,
-- opens it to the clients and lists it. `pid` and `backend_start` name the
-- superuser's session doing the creation: a row whose session has ended is
-- a creation whose manager stopped, and the manager's next start drops the
-- database `creating` and the row.
CREATE TABLE IF NOT EXISTS sd_creation_marks (
  id integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  sjkmc text NOT NULL,
  ztmc text NOT NULL,
  creating text NOT NULL UNIQUE,
  started timestamp(3) NOT NULL DEFAULT clock_timestamp(),
  pid integer,
  backend_start timestamptz
);
REVOKE ALL ON TABLE sd_creation_marks FROM PUBLIC;

-- The clients' login's current password, for the server's administrator to
-- read again in the manager. No role but a superuser reads it: the table
-- grants nothing to anyone. `verifier` is the login's password verifier when
-- the password was kept; another one in pg_authid means the password was
-- changed elsewhere since, and the kept one is no longer shown.
CREATE TABLE IF NOT EXISTS sd_client_password (
  one boolean PRIMARY KEY DEFAULT true CHECK (one),
  password text NOT NULL,
  verifier text NOT NULL,
  set_at timestamp(3) NOT NULL DEFAULT clock_timestamp()
);
REVOKE ALL ON sd_client_password FROM PUBLIC;
