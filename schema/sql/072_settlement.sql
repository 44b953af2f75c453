-- Settlement: the money a voucher (or an amount paid together with a
-- document) counts toward a document. Every writer of a document's settled
-- amount goes through sp_doc_settle_fixed (the vouchers' posting functions,
-- the offsets of an advance, a document taking its own voucher back, and
-- sp_doc_settle_all for amounts settled anew) or, for the automatic voucher
-- an audit writes, sp_doc_settle. Money settled is fixed when it is
-- settled: each amount is rounded to the amount decimals of that moment,
-- recorded where it was settled (the lines' and the voucher's jsje, see
-- 060), added to the paid amount as it stands, and taken back exactly so,
-- whatever the decimals are by then; a paid amount is never rounded again.

-- The decimals amounts are kept to: the system parameter ze (1 to 9; any
-- other value none), 2 without a row, as the client's amount format reads it.
-- A transaction reads them once and keeps them to its end, so that a
-- posting's check and the amounts it then records take the same decimals; a
-- change of the settings in the transaction itself is read anew. The read
-- takes no lock: a report or a tool that reads the decimals holds up nobody,
-- and no posting waits for a change of them.
--
-- The settled flags follow the setting in force. A change of the decimals
-- commits at once: under the setting's lock (sp_amount_decimals_key, taken
-- exclusively for the moment of its commit) it counts a new epoch of the
-- setting and marks the documents' flags as owed a judgement at the coarsest
-- decimals it moved between (sp_amount_decimals_state.pending). The
-- judgement (sp_settled_flags_catch_up) then runs after the commit in short
-- transactions of up to a thousand documents each, locking each document only
-- for its batch, until every flag is the rule's at the setting in force;
-- the system settings save runs it as soon as the change has committed, and
-- a client's login runs what a save left undone. A posting meanwhile writes
-- its documents' flags at the decimals it read; at its commit (a deferred
-- trigger on the documents whose flag the decimals can turn,
-- sp_settled_flag_committing) it takes the setting's lock shared for that
-- moment only and judges its own flags again when the setting it read is no
-- longer the one in force. So whichever commits first, no flag survives at
-- a setting that is gone: a posting that commits before the change is read
-- by the judgement, which starts after the change; one that commits after it
-- sees the change and judges its own. A transaction that reads past no
-- snapshot (repeatable read, serializable) cannot see the change: when one
-- committed since its snapshot, its commit is refused.
-- The coarsest and the finest decimals the transaction read are kept beside
-- them (sp_amount_decimals_seen): what its own postings wrote at a setting
-- it changed again is judged at its commit.
CREATE FUNCTION sp_amount_decimals_key()
RETURNS bigint
LANGUAGE sql IMMUTABLE
AS $$ SELECT hashtextextended('sp_amount_decimals', 0) $$;

-- The epoch of the amount decimals (raised by each change that commits) and
-- the coarsest decimals whose judgement of the settled flags is owed
-- (pending: null when every flag is the rule's at the setting in force).
CREATE TABLE sp_amount_decimals_state (
  id      integer PRIMARY KEY CHECK (id = 1),
  epoch   bigint NOT NULL DEFAULT 0,
  pending integer
);
INSERT INTO sp_amount_decimals_state (id, epoch, pending) VALUES (1, 0, NULL);

-- The decimals a value sz of the row ze stands for; a missing row stands for 2.
CREATE FUNCTION sp_amount_decimals_of(p_sz integer)
RETURNS integer
LANGUAGE sql IMMUTABLE
AS $$ SELECT CASE WHEN p_sz BETWEEN 1 AND 9 THEN p_sz ELSE 0 END $$;

-- Adds p_decimals to the decimals this transaction has flags at: the
-- coarsest (sd.amount_decimals_min) and the finest (sd.amount_decimals_max).
CREATE FUNCTION sp_amount_decimals_seen(p_decimals integer)
RETURNS void
LANGUAGE plpgsql
AS $$
DECLARE
  v_min text := current_setting('sd.amount_decimals_min', true);
  v_max text := current_setting('sd.amount_decimals_max', true);
BEGIN
  IF coalesce(v_min, '') = '' OR p_decimals < v_min::integer THEN
    PERFORM set_config('sd.amount_decimals_min', p_decimals::text, true);
  END IF;
  IF coalesce(v_max, '') = '' OR p_decimals > v_max::integer THEN
    PERFORM set_config('sd.amount_decimals_max', p_decimals::text, true);
  END IF;
END;
$$;

-- The setting as it stands for the statement that calls this (in read
-- committed, the setting committed when the statement began), read again
-- each time.
CREATE FUNCTION sp_amount_decimals_now()
RETURNS integer
LANGUAGE sql STABLE
AS $$ SELECT coalesce((SELECT sp_amount_decimals_of(sz) FROM sp_szb WHERE gjz = 'ze'), 2) $$;

CREATE FUNCTION sp_amount_decimals()
RETURNS integer
LANGUAGE plpgsql
AS $$
DECLARE
  v_kept text := current_setting('sd.amount_decimals', true);
BEGIN
  IF coalesce(v_kept, '') = '' THEN
    v_kept := sp_amount_decimals_now()::text;
    PERFORM set_config('sd.amount_decimals', v_kept, true);
    PERFORM sp_amount_decimals_seen(v_kept::integer);
  END IF;
  RETURN v_kept::integer;
END;
$$;

-- Marks the settled flags as owed a judgement at p_decimals or coarser and
-- counts a new epoch of the setting, under the setting's lock taken
-- exclusively to the commit (a moment: the transaction is committing).
CREATE FUNCTION sp_amount_decimals_epoch(p_decimals integer)
RETURNS void
LANGUAGE plpgsql
AS $$
BEGIN
  PERFORM pg_advisory_xact_lock(sp_amount_decimals_key());
  UPDATE sp_amount_decimals_state
     SET epoch = epoch + 1, pending = least(pending, greatest(p_decimals, 0))
   WHERE id = 1;
  IF NOT FOUND THEN
    INSERT INTO sp_amount_decimals_state (id, epoch, pending) VALUES (1, 1, greatest(p_decimals, 0));
  END IF;
END;
$$;

-- A change of the settings: the decimals are read anew at their next use;
-- a truncate, which no row trigger sees, owes a judgement of every flag one
-- unit of no decimals can turn.
CREATE FUNCTION sp_settings_changed()
RETURNS trigger
LANGUAGE plpgsql
AS $$
BEGIN
  PERFORM set_config('sd.amount_decimals', '', true);
  IF TG_OP = 'TRUNCATE' THEN
    PERFORM sp_amount_decimals_epoch(0);
  END IF;
  RETURN NULL;
END;
$$;

CREATE TRIGGER sp_szb_changed AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON sp_szb
  FOR EACH STATEMENT EXECUTE FUNCTION sp_settings_changed();

-- Whether a row event p_op of sp_szb (the new row, the old one) changes the
-- amount decimals: a row of key ze written, taken back or renamed with
-- other decimals than stood before (a missing row standing for 2).
CREATE FUNCTION sp_amount_decimals_touched(p_op text, p_new sp_szb, p_old sp_szb)
RETURNS boolean
LANGUAGE sql IMMUTABLE
AS $$
  SELECT CASE p_op
           WHEN 'INSERT' THEN p_new.gjz = 'ze' AND sp_amount_decimals_of(p_new.sz) <> 2
           WHEN 'DELETE' THEN p_old.gjz = 'ze' AND sp_amount_decimals_of(p_old.sz) <> 2
           ELSE (p_new.gjz = 'ze' OR p_old.gjz = 'ze')
                AND (p_new.gjz IS DISTINCT FROM p_old.gjz OR sp_amount_decimals_of(p_new.sz) <> sp_amount_decimals_of(p_old.sz))
         END
$$;

-- The amount decimals changed (sp_amount_decimals_touched): the decimals
-- the flags stood at before the transaction first changed them
-- (sd.amount_decimals_at: the row as it was, 2 when there was none) kept
-- for its commit. No lock: the change waits for nobody while it is written.
-- A row written with the decimals it had takes nothing.
CREATE FUNCTION sp_amount_decimals_written()
RETURNS trigger
LANGUAGE plpgsql
AS $$
BEGIN
  IF NOT sp_amount_decimals_touched(TG_OP, NEW, OLD) THEN
    RETURN NULL;
  END IF;
  IF coalesce(current_setting('sd.amount_decimals_at', true), '') = '' THEN
    PERFORM set_config('sd.amount_decimals_at',
                       CASE WHEN TG_OP = 'INSERT' THEN 2 ELSE sp_amount_decimals_of(OLD.sz) END::text, true);
  END IF;
  RETURN NULL;
END;
$$;

CREATE TRIGGER sp_szb_amount_decimals_written AFTER INSERT OR UPDATE OR DELETE ON sp_szb
  FOR EACH ROW EXECUTE FUNCTION sp_amount_decimals_written();

-- How far a document's total and paid amount are from changing its settled
-- flag with the amount decimals: none when they are equal (settled at any
-- decimals), else the lesser of their difference and the total's size. At
-- decimals c or finer, a document whose figure is one unit of c (10^-c) or
-- more has the same flag whatever the decimals: the rounded paid amount
-- stays on the same side of the rounded total, and the rounded total on the
-- same side of zero.
CREATE FUNCTION sp_settled_margin(p_total double precision, p_paid double precision)
RETURNS double precision
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$
  SELECT CASE WHEN coalesce(p_total, 0) = coalesce(p_paid, 0) THEN NULL
              ELSE least(abs(coalesce(p_total, 0) - coalesce(p_paid, 0)), abs(coalesce(p_total, 0))) END
$$;

-- The bound of the margins an index of the documents' margins keeps (the
-- flags that one unit of no decimals, with room for the rounding of
-- doubles, can change), as SQL text; a judgement at c decimals reads the
-- margins below sp_settled_margin_bound(c), which the index holds.
CREATE FUNCTION sp_settled_margin_bound(p_decimals integer)
RETURNS text
LANGUAGE sql IMMUTABLE
AS $$ SELECT format('%s::double precision', 1.5 * 10::numeric ^ (-greatest(p_decimals, 0))) $$;

-- The index of the documents' margins on each table with a settled flag:
-- the documents one unit of no decimals could change, by id, so that the
-- judgement after a change walks them in the order of the table, a batch at
-- a time, reading only the index (sp_settled_flags_near).
CREATE FUNCTION sp_settled_margin_index(p_table text, p_paid text)
RETURNS void
LANGUAGE plpgsql
AS $$
BEGIN
  EXECUTE format('CREATE INDEX IF NOT EXISTS %I ON %I (id) WHERE sp_settled_margin(ze, %I) < %s',
                 p_table || '_settled_margin', p_table, p_paid, sp_settled_margin_bound(0));
END;
$$;

-- The settled flags judged again by the settled rule at the amount
-- decimals in force, from each document's total and paid amount as they
-- are stored: only the flags change, a paid amount stays as it was
-- recorded. With p_coarsest, the flags stand at p_coarsest decimals or
-- finer, and only the documents whose margin (sp_settled_margin) is below
-- one unit of p_coarsest are read, through the index of the margins; with
-- NULL every document. The documents whose flag changes are locked first,
-- in the order the vouchers' postings lock them (kind by kind, the kinds
-- drawn on others first, within a kind by number), one statement for each
-- run of kinds of one table, all in the caller's transaction (a tool's
-- judgement; a change of the decimals owes one judged in batches after its
-- commit: sp_settled_flags_catch_up). Answers the number of flags changed.
CREATE FUNCTION sp_settled_flags_judge(p_coarsest integer DEFAULT NULL)
RETURNS integer
LANGUAGE plpgsql
AS $$
DECLARE
  s sp_doc_kinds;
  v_voucher text;
  v_decimals integer := sp_amount_decimals();
  v_kinds sp_doc_kinds[];
  v_done text[] := '{}';
  v_changed integer := 0;
BEGIN
  FOR v_voucher IN SELECT DISTINCT voucher_djh FROM sp_doc_kinds WHERE voucher_djh IS NOT NULL ORDER BY 1 LOOP
    v_kinds := '{}';
    FOR s IN SELECT * FROM sp_voucher_settled_kinds(v_voucher) LOOP
      CONTINUE WHEN s.settled_column IS NULL OR s.paid_column IS NULL OR s.djh = ANY (v_done);
      v_done := v_done || s.djh;
      IF cardinality(v_kinds) > 0
         AND ((v_kinds[1]).header_table, (v_kinds[1]).settled_column, (v_kinds[1]).paid_column)
             IS DISTINCT FROM (s.header_table, s.settled_column, s.paid_column) THEN
        v_changed := v_changed + sp_settled_flags_judge_run(v_kinds, v_decimals, p_coarsest);
        v_kinds := '{}';
      END IF;
      v_kinds := v_kinds || s;
    END LOOP;
    IF cardinality(v_kinds) > 0 THEN
      v_changed := v_changed + sp_settled_flags_judge_run(v_kinds, v_decimals, p_coarsest);
    END IF;
  END LOOP;
  RETURN v_changed;
END;
$$;

-- One statement of sp_settled_flags_judge: the documents of kinds p_kinds (a
-- run of kinds of one table with the same paid and settled columns, in the
-- lock order) whose flag is not the rule's at p_decimals, locked kind by
-- kind and by number, get the rule's flag; with p_coarsest only those whose
-- margin is below one unit of it are read. Answers the number of flags
-- changed.
CREATE FUNCTION sp_settled_flags_judge_run(p_kinds sp_doc_kinds[], p_decimals integer, p_coarsest integer)
RETURNS integer
LANGUAGE plpgsql
AS $$
DECLARE
  k sp_doc_kinds := p_kinds[1];
  -- the documents of the kinds
  v_which text := sp_voucher_kinds_sql('d.djbh', p_kinds);
  -- of those, the ones the change can reach
  v_near text := CASE WHEN p_coarsest IS NULL THEN ''
                      ELSE format(' AND sp_settled_margin(d.ze, d.%I) < %s', k.paid_column,
                                  sp_settled_margin_bound(p_coarsest)) END;
  -- the flag by the rule
  v_rule text := format('sp_settled_flag(d.ze, d.%I, $1)', k.paid_column);
  -- the lock order: kind by kind, then by number
  v_order text := CASE WHEN cardinality(p_kinds) > 1
                       THEN sp_voucher_by_kind_sql('d.djbh', p_kinds,
                                                   array(SELECT i::text FROM generate_series(1, cardinality(p_kinds)) i))
                            || ', '
                       ELSE '' END;
  v_rows integer;
BEGIN
  EXECUTE format('WITH l AS (SELECT d.djbh FROM %1$I d WHERE (%2$s)%3$s AND d.%4$I IS DISTINCT FROM %5$s '
                 '           ORDER BY %6$sd.djbh FOR UPDATE) '
                 'UPDATE %1$I d SET %4$I = %5$s FROM l WHERE d.djbh = l.djbh',
                 k.header_table, v_which, v_near, k.settled_column, v_rule, v_order)
    USING p_decimals;
  GET DIAGNOSTICS v_rows = ROW_COUNT;
  RETURN v_rows;
END;
$$;

-- At the commit of a transaction that changed the amount decimals, once
-- however many rows it wrote: when the setting it leaves is not the one the
-- flags stood at (sd.amount_decimals_at), a new epoch, and the flags owed a
-- judgement at the coarser of the two (sp_amount_decimals_epoch); the
-- judgement itself runs after the commit (sp_settled_flags_catch_up). A
-- setting changed only for a while and put back owes nothing: what the
-- transaction's own postings wrote meanwhile is judged at its commit with
-- their documents (sp_settled_flag_committing).
CREATE FUNCTION sp_amount_decimals_changed()
RETURNS trigger
LANGUAGE plpgsql
AS $$
DECLARE
  v_at text := current_setting('sd.amount_decimals_at', true);
  v_now integer;
BEGIN
  IF coalesce(v_at, '') = '' OR NOT sp_amount_decimals_touched(TG_OP, NEW, OLD) THEN
    RETURN NULL;
  END IF;
  PERFORM set_config('sd.amount_decimals', '', true);
  PERFORM set_config('sd.amount_decimals_at', '', true);
  v_now := sp_amount_decimals_now();
  IF v_now <> v_at::integer THEN
    PERFORM sp_amount_decimals_epoch(least(v_now, v_at::integer));
  END IF;
  RETURN NULL;
END;
$$;

CREATE CONSTRAINT TRIGGER sp_szb_amount_decimals AFTER INSERT OR UPDATE OR DELETE ON sp_szb
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION sp_amount_decimals_changed();

-- At the commit of a transaction that wrote the settled flag, the total or
-- the paid amount of a document the decimals can turn (its margin below one
-- unit of no decimals), once for each such row: the setting's lock taken
-- shared for the commit, and when the setting in force is not every
-- decimals the transaction read (sp_amount_decimals_seen), the document's
-- flag judged again at the setting in force. A transaction that read no
-- decimals leaves its flags as it wrote them. A transaction that reads past
-- no snapshot is refused when the setting changed since its snapshot.
-- TG_ARGV: the settled column and the paid column.
CREATE FUNCTION sp_settled_flag_committing()
RETURNS trigger
LANGUAGE plpgsql
AS $$
DECLARE
  v_mode text := current_setting('sd.flags_committing', true);
  v_min text;
  v_max text;
  v_now integer;
BEGIN
  IF coalesce(v_mode, '') = '' THEN
    v_min := current_setting('sd.amount_decimals_min', true);
    v_max := current_setting('sd.amount_decimals_max', true);
    IF coalesce(v_min, '') = '' THEN
      v_mode := 'kept';
    ELSE
      PERFORM pg_advisory_xact_lock_shared(sp_amount_decimals_key());
      IF current_setting('transaction_isolation') <> 'read committed' THEN
        BEGIN
          PERFORM 1 FROM sp_amount_decimals_state WHERE id = 1 FOR SHARE;
        EXCEPTION WHEN serialization_failure THEN
          RAISE EXCEPTION '金额小数位数已经被修改,请重新操作!' USING ERRCODE = 'serialization_failure';
        END;
      END IF;
      v_now := sp_amount_decimals_now();
      v_mode := CASE WHEN v_min::integer = v_now AND v_max::integer = v_now THEN 'kept' ELSE v_now::text END;
    END IF;
    PERFORM set_config('sd.flags_committing', v_mode, true);
  END IF;
  IF v_mode <> 'kept' THEN
    EXECUTE format('UPDATE %1$I d SET %2$I = sp_settled_flag(d.ze, d.%3$I, $1) WHERE d.id = $2 '
                   'AND d.%2$I IS DISTINCT FROM sp_settled_flag(d.ze, d.%3$I, $1)',
                   TG_TABLE_NAME, TG_ARGV[0], TG_ARGV[1])
      USING v_mode::integer, NEW.id;
  END IF;
  RETURN NULL;
END;
$$;

-- The trigger of sp_settled_flag_committing on a table with a settled flag
-- (p_settled) and a paid amount (p_paid); the judgement's own batches
-- (sd.judging) queue nothing.
CREATE FUNCTION sp_settled_commit_trigger(p_table text, p_settled text, p_paid text)
RETURNS void
LANGUAGE plpgsql
AS $$
BEGIN
  EXECUTE format('CREATE CONSTRAINT TRIGGER %1$I AFTER INSERT OR UPDATE OF %2$I, ze, %3$I ON %4$I '
                 'DEFERRABLE INITIALLY DEFERRED FOR EACH ROW '
                 'WHEN (sp_settled_margin(NEW.ze, NEW.%3$I) < %5$s '
                 '      AND current_setting(''sd.judging'', true) IS DISTINCT FROM ''on'') '
                 'EXECUTE FUNCTION sp_settled_flag_committing(%2$L, %3$L)',
                 p_table || '_settled_committing', p_settled, p_paid, p_table, sp_settled_margin_bound(0));
END;
$$;

-- The documents of table p_table (paid amount p_paid) within one unit of no
-- decimals after id p_after, by id, at most p_limit: the run of documents
-- one batch of the judgement reads, from the index of the margins alone.
CREATE FUNCTION sp_settled_flags_near(p_table text, p_paid text, p_after bigint, p_limit integer)
RETURNS bigint[]
LANGUAGE plpgsql
AS $$
DECLARE
  v_ids bigint[];
BEGIN
  EXECUTE format('SELECT array(SELECT d.id FROM %1$I d WHERE sp_settled_margin(d.ze, d.%2$I) < %3$s AND d.id > $1 '
                 'ORDER BY d.id LIMIT $2)',
                 p_table, p_paid, sp_settled_margin_bound(0))
    INTO v_ids USING p_after, p_limit;
  RETURN v_ids;
END;
$$;

-- The documents of table p_table that the condition p_owed (SQL text on d,
-- $1 the documents, $2 the decimals) names, locked (p_lock: how, after FOR
-- UPDATE), each given its flag p_settled by the rule p_rule (SQL text) as
-- it was read when it was locked: a locked document's figures cannot
-- change, so the rule is read once and the flags written as they read.
-- Answers the documents locked.
CREATE FUNCTION sp_settled_flags_judge_locked(p_table text, p_settled text, p_owed text, p_rule text, p_ids bigint[],
                                              p_decimals integer, p_lock text, OUT ids bigint[])
LANGUAGE plpgsql
AS $$
DECLARE
  v_settled tid[];
  v_open tid[];
BEGIN
  EXECUTE format('SELECT coalesce(array_agg(l.id), ''{}''), coalesce(array_agg(l.ctid) FILTER (WHERE l.flag = ''Y''), ''{}''), '
                 'coalesce(array_agg(l.ctid) FILTER (WHERE l.flag IS DISTINCT FROM ''Y''), ''{}'') '
                 'FROM (SELECT d.id, d.ctid, %3$s AS flag FROM %1$I d WHERE %2$s FOR UPDATE%4$s) l',
                 p_table, p_owed, p_rule, p_lock)
    INTO ids, v_settled, v_open USING p_ids, p_decimals;
  EXECUTE format('UPDATE %1$I d SET %2$I = ''Y'' WHERE d.ctid = ANY ($1)', p_table, p_settled) USING v_settled;
  EXECUTE format('UPDATE %1$I d SET %2$I = ''N'' WHERE d.ctid = ANY ($1)', p_table, p_settled) USING v_open;
END;
$$;

-- One batch of the judgement of a pass begun at epoch p_epoch: of the
-- documents p_ids of table p_table (settled flag p_settled, paid amount
-- p_paid), those of the kinds p_which (SQL text on d.djbh) within one unit
-- of p_cover decimals whose flag is not the rule's at p_decimals are locked
-- and given the rule's flag, all at once (sp_settled_flags_judge_locked).
-- When another transaction holds one of them, that is given up and those
-- free are locked and judged, those held passed over and answered (with
-- p_wait, waited for; one document then). No batch waits while it holds a
-- document, so no order of locks is needed. As a posting's commit does, it
-- takes the setting's lock shared to its commit and, should another change
-- have committed since the pass began, judges what it locked again at the
-- setting in force (the pass then runs again). Committed without waiting
-- for the disk: the judgement's last commit, which does, writes them before
-- it.
CREATE FUNCTION sp_settled_flags_judge_batch(p_table text, p_settled text, p_paid text, p_which text,
                                             p_cover integer, p_ids bigint[], p_decimals integer, p_epoch bigint,
                                             p_wait boolean)
RETURNS bigint[]
LANGUAGE plpgsql
SET enable_seqscan = off SET enable_hashjoin = off SET enable_mergejoin = off
AS $$
DECLARE
  v_rule text := format('sp_settled_flag(d.ze, d.%I, $2)', p_paid);
  -- the documents of the batch owed a flag
  v_owed text := format('d.id = ANY ($1) AND sp_settled_margin(d.ze, d.%1$I) < %2$s AND (%3$s) '
                        'AND d.%4$I IS DISTINCT FROM sp_settled_flag(d.ze, d.%1$I, $2)',
                        p_paid, sp_settled_margin_bound(p_cover), p_which, p_settled);
  v_ids bigint[];
  v_rest bigint[] := '{}';
BEGIN
  PERFORM set_config('sd.judging', 'on', true);
  PERFORM set_config('synchronous_commit', 'off', true);
  IF p_wait THEN
    SELECT j.ids INTO v_ids FROM sp_settled_flags_judge_locked(p_table, p_settled, v_owed, v_rule, p_ids, p_decimals, '') j;
  ELSE
    BEGIN
      -- the whole batch at once, none of it held by another transaction
      SELECT j.ids INTO v_ids
        FROM sp_settled_flags_judge_locked(p_table, p_settled, v_owed, v_rule, p_ids, p_decimals, ' NOWAIT') j;
    EXCEPTION WHEN lock_not_available THEN
      -- one held: those free are locked, the others passed over
      SELECT j.ids INTO v_ids
        FROM sp_settled_flags_judge_locked(p_table, p_settled, v_owed, v_rule, p_ids, p_decimals, ' SKIP LOCKED') j;
      EXECUTE format('SELECT array(SELECT d.id FROM %1$I d WHERE %2$s)', p_table, v_owed)
        INTO v_rest USING p_ids, p_decimals;
    END;
  END IF;
  PERFORM pg_advisory_xact_lock_shared(sp_amount_decimals_key());
  IF (SELECT s.epoch FROM sp_amount_decimals_state s WHERE s.id = 1) IS DISTINCT FROM p_epoch THEN
    EXECUTE format('UPDATE %1$I d SET %2$I = %3$s WHERE d.id = ANY ($1) AND d.%2$I IS DISTINCT FROM %3$s',
                   p_table, p_settled, v_rule)
      USING v_ids, sp_amount_decimals_now();
  END IF;
  RETURN v_rest;
END;
$$;

-- The judgement a change of the amount decimals owes (see
-- sp_amount_decimals_state), run after the change has committed and outside
-- any transaction block (CALL sp_settled_flags_catch_up()): table by table,
-- the documents within one unit of no decimals are walked by id through the
-- index of the margins in batches of 1000 of a transaction each, and of
-- each batch those within one unit of the coarsest decimals owed whose flag
-- is not the rule's at the setting in force are given the rule's flag (a
-- document another transaction holds is taken again after the batches,
-- alone, waiting for it). Each document is read once, in the order of the
-- table. Once a whole pass is done at the setting of the epoch it began in,
-- the debt is cleared; when another change committed meanwhile, or another
-- judgement cleared a debt this pass still covers, it passes again at the
-- setting now in force. Nothing owed, it reads one row. Several may run at
-- once.
CREATE PROCEDURE sp_settled_flags_catch_up()
LANGUAGE plpgsql
AS $$
DECLARE
  v_epoch bigint;
  v_pending integer;
  v_cover integer;
  v_decimals integer;
  v_tables text[];
  v_settled text[];
  v_paid text[];
  v_which text;
  v_ids bigint[];
  v_rest bigint[];
  v_after bigint;
  v_id bigint;
  v_rows integer;
  v_batch constant integer := 1000;
BEGIN
  SELECT array_agg(t.header_table ORDER BY t.header_table), array_agg(t.settled_column ORDER BY t.header_table),
         array_agg(t.paid_column ORDER BY t.header_table)
    INTO v_tables, v_settled, v_paid
    FROM (SELECT DISTINCT header_table, settled_column, paid_column FROM sp_doc_kinds
           WHERE voucher_djh IS NOT NULL AND settled_column IS NOT NULL AND paid_column IS NOT NULL
             AND to_regclass(header_table) IS NOT NULL) t;
  LOOP
    SELECT s.epoch, s.pending INTO v_epoch, v_pending FROM sp_amount_decimals_state s WHERE s.id = 1;
    v_cover := least(v_cover, v_pending);
    EXIT WHEN v_cover IS NULL;
    v_decimals := sp_amount_decimals_now();
    FOR i IN 1 .. coalesce(cardinality(v_tables), 0) LOOP
      -- the kinds a voucher settles whose documents the table holds
      v_which := sp_voucher_kinds_sql('d.djbh', array(SELECT k FROM sp_doc_kinds k
                                                      WHERE k.header_table = v_tables[i] AND k.voucher_djh IS NOT NULL
                                                        AND k.settled_column = v_settled[i]
                                                        AND k.paid_column = v_paid[i]
                                                      ORDER BY k.djh));
      v_rest := '{}';
      v_after := NULL;
      LOOP
        v_ids := sp_settled_flags_near(v_tables[i], v_paid[i], coalesce(v_after, -9223372036854775808), v_batch);
        EXIT WHEN cardinality(v_ids) = 0;
        v_after := v_ids[cardinality(v_ids)];
        v_rest := v_rest || sp_settled_flags_judge_batch(v_tables[i], v_settled[i], v_paid[i], v_which, v_cover,
                                                         v_ids, v_decimals, v_epoch, false);
        COMMIT;
      END LOOP;
      FOREACH v_id IN ARRAY v_rest LOOP
        PERFORM sp_settled_flags_judge_batch(v_tables[i], v_settled[i], v_paid[i], v_which, v_cover, ARRAY[v_id],
                                             v_decimals, v_epoch, true);
        COMMIT;
      END LOOP;
    END LOOP;
    UPDATE sp_amount_decimals_state SET pending = NULL WHERE id = 1 AND epoch = v_epoch;
    GET DIAGNOSTICS v_rows = ROW_COUNT;
    IF v_rows = 1 THEN v_cover := NULL; END IF;
    COMMIT;
  END LOOP;
END;
$$;

-- The settled rule: a document with a total of 0 or more is settled ("Y")
-- when its paid amount reaches the total, one with a negative total when the
-- paid amount is at or below it; both compared rounded to p_decimals.
CREATE FUNCTION sp_settled_flag(p_total double precision, p_paid double precision, p_decimals integer)
RETURNS text
LANGUAGE sql IMMUTABLE
AS $$
  SELECT CASE WHEN sp_round(coalesce(p_total, 0), p_decimals) >= 0
              THEN CASE WHEN sp_round(coalesce(p_paid, 0), p_decimals) >= sp_round(coalesce(p_total, 0), p_decimals)
                        THEN 'Y' ELSE 'N' END
              ELSE CASE WHEN sp_round(coalesce(p_paid, 0), p_decimals) <= sp_round(coalesce(p_total, 0), p_decimals)
                        THEN 'Y' ELSE 'N' END
         END
$$;

-- The sum of two settled figures as a decimal sum: each taken with the
-- digits a double carries (15), added exactly, so that amounts added and
-- taken back in any order leave what they started from, with no rounding
-- to any number of decimals.
CREATE FUNCTION sp_settled_sum(p_a double precision, p_b double precision)
RETURNS double precision
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$ SELECT (coalesce(p_a, 0)::numeric + coalesce(p_b, 0)::numeric)::double precision $$;

-- The paid amount after a settlement, as SQL text: the paid amount before
-- (p_paid) and the amount settled (p_amount, a fixed figure), summed by
-- sp_settled_sum. Every statement that settles writes it: sp_doc_settle,
-- sp_doc_settle_fixed and the vouchers' generated posting functions.
CREATE FUNCTION sp_settled_paid_sql(p_paid text, p_amount text)
RETURNS text
LANGUAGE sql IMMUTABLE
AS $$ SELECT format('sp_settled_sum(%s, %s)', p_paid, p_amount) $$;

-- The kind of document number p_djbh among those a voucher settles (the
-- longest prefix that names one); an error for any other number.
CREATE FUNCTION sp_settled_kind(p_djbh text)
RETURNS sp_doc_kinds
LANGUAGE plpgsql STABLE
AS $$
DECLARE
  k sp_doc_kinds;
BEGIN
  SELECT * INTO k FROM sp_doc_kinds
   WHERE upper(left(p_djbh, length(qz))) = upper(qz) AND voucher_djh IS NOT NULL
   ORDER BY length(qz) DESC LIMIT 1;
  IF NOT FOUND OR k.paid_column IS NULL THEN
    RAISE EXCEPTION '单据%不是可以结算的单据!', p_djbh;
  END IF;
  RETURN k;
END;
$$;

-- Settles on document p_djbh what its own automatic voucher p_link settles
-- and links the document to it (cwdh), as the document's audit does once it
-- has written that voucher: p_amount, counted as the voucher counts it (a
-- return's refund negative), raises the document's kind's paid column (yje)
-- by the amount times the kind's money sign, its settled flag (sfcw)
-- following the settled rule; an order settled in advance its deposit
-- received (cwyje). What it settles is recorded as settled: each line's
-- rounded bckje in the line's jsje, the total in the voucher's jsje and the
-- amount decimals in its jsxs.
-- Only what such a voucher settles is taken: the document audited, not void
-- and linked to no voucher yet; the voucher of the kind that settles it,
-- written by an audit (djlx 自动生成) of this document (yddh), audited and
-- not void, naming this document only (every allocation line names it and
-- it has no offset lines; an order's advance names it in dddh and has no
-- lines, any other voucher names no order), and p_amount, rounded, what the
-- voucher settles (the sum of its lines' rounded bckje; an advance's rounded
-- total). Anything else raises an error, as does a number of no kind a
-- voucher settles and a document that is not there. The document is locked,
-- then the voucher, in the order of the documents' postings.
-- Each kind has its own function, sp_doc_settle_<kind>, written by
-- sp_doc_generate_settle with its tables' names in its statements, so that a
-- session plans them once; the audit calls its kind's function, and
-- sp_doc_settle hands any number to the function of its kind.
CREATE FUNCTION sp_doc_settle(p_djbh text, p_amount double precision, p_link text DEFAULT NULL)
RETURNS void
LANGUAGE plpgsql
AS $$
DECLARE
  k sp_doc_kinds := sp_settled_kind(p_djbh);
BEGIN
  IF to_regprocedure(format('%I(text, double precision, text)', 'sp_doc_settle_' || k.djh)) IS NULL THEN
    RAISE EXCEPTION '单据%不是可以结算的单据!', p_djbh;
  END IF;
  EXECUTE format('SELECT %I($1, $2, $3)', 'sp_doc_settle_' || k.djh) USING p_djbh, p_amount, p_link;
END;
$$;

-- The statements, as PL/pgSQL text, that record on document p_djbh of kind
-- k what its automatic voucher (named by the expression p_link) settles:
-- the amount p_settles (an expression, counted as the voucher counts it)
-- times the kind's money sign added to its paid column, its settled flag
-- where it has one following at v_decimals, and its link (cwdh); a
-- document that is not there raises an error. The function that takes
-- them declares v_sign, v_decimals and v_rows. sp_doc_settle_<kind> and
-- the audit's automatic voucher (sp_doc_auto_voucher_<kind>) both record
-- with it.
CREATE FUNCTION sp_settled_link_sql(k sp_doc_kinds, p_settles text, p_link text)
RETURNS text
LANGUAGE sql IMMUTABLE
AS $$
  SELECT format(
    E'  UPDATE %1$I d SET %2$I = %3$s%4$s, cwdh = %5$s WHERE d.djbh = p_djbh::citext;\n'
    '  GET DIAGNOSTICS v_rows = ROW_COUNT;\n'
    '  IF v_rows <> 1 THEN\n'
    '    RAISE EXCEPTION ''单据%%已经不存在了!'', p_djbh;\n'
    '  END IF;\n',
    k.header_table, k.paid_column, sp_settled_paid_sql('d.' || quote_ident(k.paid_column), 'v_sign * ' || p_settles),
    CASE WHEN k.settled_column IS NULL THEN ''
         ELSE format(', %I = sp_settled_flag(d.ze, %s, v_decimals)', k.settled_column,
                     sp_settled_paid_sql('d.' || quote_ident(k.paid_column), 'v_sign * ' || p_settles)) END,
    p_link)
$$;

-- Writes sp_doc_settle_<kind>(p_djbh, p_amount, p_link) for kind k, a kind
-- a voucher settles: sp_doc_settle's work for numbers of that kind, a
-- number of any other kind refused as one no voucher settles. False when k
-- is no such kind or its or its voucher kind's tables are not there yet.
CREATE FUNCTION sp_doc_generate_settle(k sp_doc_kinds)
RETURNS boolean
LANGUAGE plpgsql
AS $$
DECLARE
  v sp_doc_kinds;
  -- the pieces of the function's body, in its order
  v_declare text;
  v_document text;
  v_voucher text;
  v_beyond text;
  v_settles text;
  v_record text;
BEGIN
  IF k.voucher_djh IS NULL OR k.paid_column IS NULL THEN RETURN false; END IF;
  SELECT * INTO v FROM sp_doc_kinds WHERE djh = k.voucher_djh;
  IF NOT FOUND OR to_regclass(k.header_table) IS NULL OR to_regclass(v.header_table) IS NULL
     OR to_regclass(v.line_table) IS NULL OR (v.line_table2 IS NOT NULL AND to_regclass(v.line_table2) IS NULL) THEN
    RETURN false;
  END IF;
  v_declare := format(
    E'DECLARE\n'
    '  v_doc record;\n'
    '  v_voucher record;\n'
    '  v_decimals integer := sp_amount_decimals();\n'
    '  v_sign constant double precision := %s;\n'
    '  v_beyond boolean;\n'
    '  v_settles double precision;\n'
    '  v_rows integer;\n',
    k.money_sign);
  -- The document: of this kind, there, audited and not void, and linked to
  -- no voucher yet (a link is written once, by the audit that wrote the
  -- voucher: a document linked to a voucher takes no other, nor the same
  -- one twice).
  v_document := format(
    E'BEGIN\n'
    '  IF (sp_settled_kind(p_djbh)).djh IS DISTINCT FROM %1$L THEN\n'
    '    RAISE EXCEPTION ''单据%%不是可以结算的单据!'', p_djbh;\n'
    '  END IF;\n'
    '  SELECT d.sfsh, d.sfzf, coalesce(d.cwdh, '''') AS cwdh INTO v_doc FROM %2$I d WHERE d.djbh = p_djbh::citext FOR UPDATE;\n'
    '  GET DIAGNOSTICS v_rows = ROW_COUNT;\n'
    '  IF v_rows <> 1 THEN\n'
    '    RAISE EXCEPTION ''单据%%已经不存在了!'', p_djbh;\n'
    '  END IF;\n'
    '  IF v_doc.sfsh IS DISTINCT FROM ''Y'' OR v_doc.sfzf = ''Y'' THEN\n'
    '    RAISE EXCEPTION ''单据%%没有审核或者已经作废,不能结算!'', p_djbh;\n'
    '  END IF;\n'
    '  IF coalesce(p_link, '''') = '''' THEN\n'
    '    RAISE EXCEPTION ''单据%%只能由它自动生成的%%结算!'', p_djbh, %3$L;\n'
    '  END IF;\n'
    '  IF v_doc.cwdh <> '''' THEN\n'
    '    RAISE EXCEPTION ''单据%%已经有自动生成的单据了,不能再链接单据%%!'', p_djbh, p_link;\n'
    '  END IF;\n',
    k.djh, k.header_table, v.djlx);
  -- The voucher: this document's automatic one, audited and not void.
  v_voucher := format(
    E'  SELECT h.sfsh, h.sfzf, h.djlx, h.yddh, h.dddh, h.ze INTO v_voucher FROM %1$I h WHERE h.djbh = p_link::citext FOR UPDATE;\n'
    '  GET DIAGNOSTICS v_rows = ROW_COUNT;\n'
    '  IF v_rows <> 1 OR v_voucher.djlx IS DISTINCT FROM ''自动生成'' OR v_voucher.yddh IS DISTINCT FROM p_djbh::citext THEN\n'
    '    RAISE EXCEPTION ''%%不是单据%%自动生成的,不能结算此单据!'', %2$L || p_link, p_djbh;\n'
    '  END IF;\n'
    '  IF v_voucher.sfsh IS DISTINCT FROM ''Y'' OR v_voucher.sfzf = ''Y'' THEN\n'
    '    RAISE EXCEPTION ''%%没有审核或者已经作废,不能结算此单据!'', %2$L || p_link;\n'
    '  END IF;\n',
    v.header_table, v.djlx);
  -- It settles this document only: an advance has no allocation lines and
  -- names this order, any other voucher's lines all name this document and
  -- it names no order; neither has offset lines.
  v_beyond := format(
    E'  v_beyond := EXISTS (SELECT 1 FROM %1$I l WHERE l.djbh = p_link::citext AND (%2$s OR l.dh IS DISTINCT FROM p_djbh::citext))%3$s;\n'
    '  IF v_beyond OR %4$s THEN\n'
    '    RAISE EXCEPTION ''%%还结算了其它单据,不能结算此单据!'', %5$L || p_link;\n'
    '  END IF;\n',
    v.line_table,
    CASE WHEN k.advance THEN 'true' ELSE 'false' END,
    CASE WHEN v.line_table2 IS NULL THEN ''
         ELSE format(' OR EXISTS (SELECT 1 FROM %I o WHERE o.djbh = p_link::citext)', v.line_table2) END,
    CASE WHEN k.advance THEN 'v_voucher.dddh IS DISTINCT FROM p_djbh::citext' ELSE 'coalesce(v_voucher.dddh, '''') <> ''''' END,
    v.djlx);
  -- What it settles, each line recording its part as it goes (an error
  -- below takes the records back with everything else): an advance its
  -- rounded total, any other voucher the sum of its lines' rounded amounts;
  -- which must be the amount the audit paid.
  v_settles := CASE WHEN k.advance THEN E'  v_settles := sp_round(coalesce(v_voucher.ze, 0), v_decimals);\n'
                    ELSE format(E'  WITH u AS (UPDATE %I l SET jsje = sp_round(coalesce(l.bckje, 0), v_decimals)\n'
                                '              WHERE l.djbh = p_link::citext RETURNING l.jsje)\n'
                                '  SELECT sp_round(sum(u.jsje), v_decimals) INTO v_settles FROM u;\n', v.line_table) END
               || format(
    E'  IF v_settles IS DISTINCT FROM sp_round(coalesce(p_amount, 0), v_decimals) THEN\n'
    '    RAISE EXCEPTION ''结算金额%%不等于%%的金额,不能结算此单据!'',\n'
    '      sp_round(coalesce(p_amount, 0), v_decimals), %L || p_link;\n'
    '  END IF;\n',
    v.djlx);
  -- The records: the voucher's of its total, the document's paid amount,
  -- its settled flag where it has one, and its link.
  v_record := format(
    E'  UPDATE %1$I h SET jsje = v_settles, jsxs = v_decimals WHERE h.djbh = p_link::citext;\n'
    '  GET DIAGNOSTICS v_rows = ROW_COUNT;\n'
    '  IF v_rows <> 1 THEN\n'
    '    RAISE EXCEPTION ''单据%%已经不存在了!'', p_link;\n'
    '  END IF;\n'
    '%2$s'
    'END;\n',
    v.header_table, sp_settled_link_sql(k, 'v_settles', 'p_link'));
  EXECUTE sp_doc_function_sql('sp_doc_settle_' || k.djh, 'p_djbh text, p_amount double precision, p_link text',
                              'void', sp_doc_index_plans(),
                              v_declare || v_document || v_voucher || v_beyond || v_settles || v_record);
  RETURN true;
END;
$$;

-- The finest decimals a setting fixes amounts at: rounding there leaves
-- every figure any setting fixed as it was.
CREATE FUNCTION sp_amount_decimals_finest()
RETURNS integer
LANGUAGE sql IMMUTABLE
AS $$ SELECT 9 $$;

-- Settles the fixed figures p_amounts[i] on document p_djbhs[i] for every
-- i, in one statement per kind: every document of a kind named gets the sum
-- of its amounts, counted in its kind's sense (times its money sign) on its
-- paid column, its settled flag following, as sp_doc_settle writes one
-- amount; a negative amount takes back. Each amount is first rounded to
-- p_decimals, the decimals it was fixed at (by default the amount decimals
-- in force): a figure fixed at them stays exactly as it is, and an amount
-- handed over with more decimals than a setting fixes is stored as that
-- setting rounds it, never unrounded. A caller that takes back figures
-- recorded at some earlier setting passes sp_amount_decimals_finest(),
-- which leaves every figure any setting fixed as it was. Raises
-- sp_doc_settle's errors for a number of no kind a voucher settles and for
-- a document that is not there, and an error naming the document of an
-- amount that is no number. The caller holds the documents' locks and
-- answers for the amounts: what it settles anew rounded to the amount
-- decimals and recorded where it settles, what it takes back the figure
-- recorded then.
CREATE FUNCTION sp_doc_settle_fixed(p_djbhs text[], p_amounts double precision[], p_decimals integer DEFAULT NULL)
RETURNS void
LANGUAGE plpgsql
AS $$
DECLARE
  k sp_doc_kinds;
  v_decimals integer := sp_amount_decimals();
  v_fixed integer := least(greatest(coalesce(p_decimals, v_decimals), 0), sp_amount_decimals_finest());
  v_paid text;
  v_djbh text;
  v_named text;
  v_count integer;
  v_rows integer;
BEGIN
  SELECT u.dh INTO v_djbh FROM unnest(p_djbhs) AS u(dh)
   WHERE NOT EXISTS (SELECT 1 FROM sp_doc_kinds s WHERE s.voucher_djh IS NOT NULL AND s.paid_column IS NOT NULL
                        AND upper(left(coalesce(u.dh, ''), length(s.qz))) = upper(s.qz))
   LIMIT 1;
  IF FOUND THEN
    RAISE EXCEPTION '单据%不是可以结算的单据!', coalesce(v_djbh, '');
  END IF;
  -- An amount that is no number a paid amount can hold (NaN, an infinity,
  -- beyond the columns' range, see sp_number_limit) is refused by name.
  SELECT u.dh INTO v_djbh FROM unnest(p_djbhs, p_amounts) AS u(dh, amount)
   WHERE u.amount IS NOT NULL AND NOT abs(u.amount) <= sp_number_limit()
   LIMIT 1;
  IF FOUND THEN
    RAISE EXCEPTION '单据%的结算金额不是数字,不能结算!', coalesce(v_djbh, '');
  END IF;
  -- The kinds named, each updated once; a document that is not there shows
  -- in the count of rows.
  FOR k IN SELECT * FROM sp_doc_kinds s WHERE s.voucher_djh IS NOT NULL AND s.paid_column IS NOT NULL
              AND EXISTS (SELECT 1 FROM unnest(p_djbhs) AS u(dh) WHERE upper(left(u.dh, length(s.qz))) = upper(s.qz))
            ORDER BY s.djh LOOP
    SELECT count(DISTINCT u.dh::citext) INTO v_count FROM unnest(p_djbhs) AS u(dh)
     WHERE upper(left(u.dh, length(k.qz))) = upper(k.qz);
    v_named := format('SELECT u.dh::citext AS dh, sum(($3 * sp_round(coalesce(u.amount, 0), $5))::numeric)::double precision AS amount '
                      'FROM unnest($1::text[], $4::double precision[]) AS u(dh, amount) '
                      'WHERE upper(left(u.dh, %s)) = %L GROUP BY u.dh::citext', length(k.qz), upper(k.qz));
    v_paid := sp_settled_paid_sql('d.' || quote_ident(k.paid_column), 's.amount');
    EXECUTE format('UPDATE %I d SET %I = %s%s FROM (%s) s WHERE d.djbh = s.dh',
                   k.header_table, k.paid_column, v_paid,
                   CASE WHEN k.settled_column IS NULL THEN ''
                        ELSE format(', %I = sp_settled_flag(d.ze, %s, $2)', k.settled_column, v_paid) END,
                   v_named)
      USING p_djbhs, v_decimals, k.money_sign, p_amounts, v_fixed;
    GET DIAGNOSTICS v_rows = ROW_COUNT;
    IF v_rows <> v_count THEN
      EXECUTE format('SELECT s.dh::text FROM (%s) s WHERE NOT EXISTS (SELECT 1 FROM %I d WHERE d.djbh = s.dh) LIMIT 1',
                     v_named, k.header_table)
        INTO v_djbh USING p_djbhs, v_decimals, k.money_sign, p_amounts, v_fixed;
      RAISE EXCEPTION '单据%已经不存在了!', v_djbh;
    END IF;
  END LOOP;
END;
$$;

-- Settles amounts anew: p_amounts[i], rounded to the amount decimals, on
-- document p_djbhs[i], as sp_doc_settle_fixed settles them. The caller
-- records the rounded amounts where they settle when it will take them back.
CREATE FUNCTION sp_doc_settle_all(p_djbhs text[], p_amounts double precision[])
RETURNS void
LANGUAGE plpgsql
AS $$
DECLARE
  v_decimals integer := sp_amount_decimals();
BEGIN
  PERFORM sp_doc_settle_fixed(p_djbhs, array(SELECT sp_round(coalesce(u.a, 0), v_decimals)
                                               FROM unnest(p_amounts) WITH ORDINALITY AS u(a, n) ORDER BY u.n));
END;
$$;

-- The voucher a document's audit wrote (its cwdh) as it stands now:
--   'none'    no link, or the voucher is gone;
--   'void'    the voucher is void (its void took its amounts back);
--   'saved'   not audited and as it was written: it settles nothing;
--   'edited'  not audited and changed since it was written (see 'changed'):
--             it settles nothing, and it is the operator's record now;
--   'own'     audited and as it was written: the automatic voucher (djlx
--             自动生成) of this document (yddh), settling this document only
--             (every allocation line names it; an order's advance names it
--             in dddh and has no lines), with nothing offset against it,
--             whether it was audited with the document or later;
--   'changed' audited otherwise: edited (its djlx then says so), or
--             settling other documents too.
-- p_kind is the document's kind.
CREATE FUNCTION sp_doc_own_voucher_state(p_kind text, p_djbh citext)
RETURNS text
LANGUAGE plpgsql STABLE
AS $$
DECLARE
  k sp_doc_kinds;
  v sp_doc_kinds;
  v_cwdh citext;
  h record;
  v_beyond boolean;
  v_written boolean;
BEGIN
  SELECT * INTO k FROM sp_doc_kinds WHERE djh = p_kind;
  SELECT * INTO v FROM sp_doc_kinds WHERE djh = k.voucher_djh;
  IF NOT FOUND OR NOT sp_has_column(k.header_table, 'cwdh') THEN RETURN 'none'; END IF;
  EXECUTE format('SELECT cwdh FROM %I WHERE djbh = $1', k.header_table) INTO v_cwdh USING p_djbh;
  IF coalesce(v_cwdh, '') = '' THEN RETURN 'none'; END IF;
  EXECUTE format('SELECT sfsh, sfzf, djlx, yddh, dddh FROM %I WHERE djbh = $1', v.header_table)
    INTO h USING v_cwdh;
  IF h IS NULL THEN RETURN 'none'; END IF;
  IF h.sfzf = 'Y' THEN RETURN 'void'; END IF;
  EXECUTE format('SELECT EXISTS (SELECT 1 FROM %I l WHERE l.djbh = $1 AND (%s OR l.dh IS DISTINCT FROM $2))%s',
                 v.line_table, CASE WHEN k.advance THEN 'true' ELSE 'false' END,
                 CASE WHEN v.line_table2 IS NULL THEN ''
                      ELSE format(' OR EXISTS (SELECT 1 FROM %I o WHERE o.djbh = $1)', v.line_table2) END)
    INTO v_beyond USING v_cwdh, p_djbh;
  v_written := NOT (v_beyond OR h.djlx IS DISTINCT FROM '自动生成' OR h.yddh IS DISTINCT FROM p_djbh
                    OR (CASE WHEN k.advance THEN h.dddh IS DISTINCT FROM p_djbh ELSE coalesce(h.dddh, '') <> '' END));
  IF h.sfsh IS DISTINCT FROM 'Y' THEN
    RETURN CASE WHEN v_written THEN 'saved' ELSE 'edited' END;
  END IF;
  RETURN CASE WHEN v_written THEN 'own' ELSE 'changed' END;
END;
$$;

-- What a document's reverse audit or void does to the voucher its audit
-- wrote, under the document's lock: a voucher audited as it was written is
-- taken back by what its audit settled (its lines' jsje, an order's advance
-- its jsje) and deleted; a saved one is deleted; an edited one (not
-- audited) is left to the operator with its lines: it holds the payment
-- made with the document from then on, so the document's amount paid with
-- it (cxyje) is cleared and its next audit writes no voucher for it, and
-- the voucher's audit then meets the document as any voucher's does; a
-- void or gone one takes nothing back; in every case the link goes.
-- A changed voucher is refused before (the document's refusal says it is
-- settled). The voucher is locked after the document, as a voucher's own
-- posting and a save of it (which locks no document) take them.
CREATE FUNCTION sp_doc_own_voucher_undo(p_kind text, p_djbh citext)
RETURNS void
LANGUAGE plpgsql
AS $$
DECLARE
  k sp_doc_kinds;
  v sp_doc_kinds;
  v_cwdh citext;
  v_state text;
  v_amount double precision := 0;
  v_rows integer;
BEGIN
  SELECT * INTO k FROM sp_doc_kinds WHERE djh = p_kind;
  SELECT * INTO v FROM sp_doc_kinds WHERE djh = k.voucher_djh;
  IF NOT FOUND OR NOT sp_has_column(k.header_table, 'cwdh') THEN RETURN; END IF;
  EXECUTE format('SELECT cwdh FROM %I WHERE djbh = $1', k.header_table) INTO v_cwdh USING p_djbh;
  IF coalesce(v_cwdh, '') = '' THEN RETURN; END IF;
  EXECUTE format('SELECT 1 FROM %I WHERE djbh = $1 FOR UPDATE', v.header_table) USING v_cwdh;
  v_state := sp_doc_own_voucher_state(p_kind, p_djbh);
  IF v_state = 'changed' THEN
    RAISE EXCEPTION '此单据已经被%结算了,不能进行反审操作!', v.djlx;
  END IF;
  IF v_state = 'own' THEN
    IF k.advance THEN
      EXECUTE format('SELECT coalesce(jsje, 0) FROM %I WHERE djbh = $1', v.header_table) INTO v_amount USING v_cwdh;
    ELSE
      EXECUTE format('SELECT coalesce(sum(coalesce(jsje, 0)::numeric), 0)::double precision FROM %I WHERE djbh = $1',
                     v.line_table)
        INTO v_amount USING v_cwdh;
    END IF;
  END IF;
  IF v_state IN ('own', 'saved') THEN
    EXECUTE format('DELETE FROM %I WHERE djbh = $1', v.line_table) USING v_cwdh;
    EXECUTE format('DELETE FROM %I WHERE djbh = $1', v.header_table) USING v_cwdh;
    GET DIAGNOSTICS v_rows = ROW_COUNT;
    IF v_rows <> 1 THEN RAISE EXCEPTION '单据%已经不存在了!', v_cwdh; END IF;
  END IF;
  IF v_amount <> 0 THEN
    PERFORM sp_doc_settle_fixed(ARRAY[p_djbh::text], ARRAY[-v_amount], sp_amount_decimals_finest());
  END IF;
  EXECUTE format('UPDATE %I SET cwdh = ''''%s WHERE djbh = $1', k.header_table,
                 CASE WHEN v_state = 'edited' AND sp_has_column(k.header_table, 'cxyje') THEN ', cxyje = 0' ELSE '' END)
    USING p_djbh;
  GET DIAGNOSTICS v_rows = ROW_COUNT;
  IF v_rows <> 1 THEN RAISE EXCEPTION '单据%已经不存在了!', p_djbh; END IF;
END;
$$;
