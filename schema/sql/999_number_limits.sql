-- Number ranges. Every double precision column of the account set's tables,
-- the posting kernel's records included, holds NULL or a finite number of at
-- most sp_number_limit() in magnitude: the limit by which the client takes
-- typed and imported numbers (core/data/NumberInput.h). A NaN passes every
-- comparison of a rule, and once in a stock row every later posting keeps
-- it; an infinity is as bad; beyond the limit not even whole units are exact.
-- The kernel's records hold figures of lines and stock rows and are summed
-- back into stock by an undo, so they are held to the same range. In
-- PostgreSQL NaN sorts above every number, so one BETWEEN refuses NaN and
-- both infinities. The check of column c of table t is named t_c_range.
-- The kernel's record of movements, written at every audit, has one check of
-- all its figures instead, t_range (below): the server reads each check of a
-- table anew for every statement that writes it, and one check of the
-- greatest magnitude reads in well under half the time of seven ranges, with
-- the same figures refused.
-- This file runs after every table of the template exists; a number column
-- made later calls sp_limit_numbers for its table.
CREATE FUNCTION sp_number_limit()
RETURNS double precision
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$ SELECT 1e15::double precision $$;

-- Adds the range check of each double precision column of a table that has
-- none yet (nothing for a table whose figures have one check together).
CREATE FUNCTION sp_limit_numbers(p_tbl text)
RETURNS void
LANGUAGE plpgsql
AS $$
DECLARE
  c record;
  clauses text[] := '{}';
BEGIN
  FOR c IN
    SELECT a.attname::text AS col FROM pg_attribute a
     WHERE a.attrelid = p_tbl::regclass AND a.attnum > 0 AND NOT a.attisdropped
       AND a.atttypid = 'double precision'::regtype
       AND NOT EXISTS (SELECT 1 FROM pg_constraint k
                        WHERE k.conrelid = p_tbl::regclass
                          AND k.conname IN (p_tbl || '_' || a.attname || '_range', p_tbl || '_range'))
     ORDER BY a.attnum
  LOOP
    clauses := clauses || format('ADD CONSTRAINT %I CHECK (%I BETWEEN %L::double precision AND %L::double precision)',
                                 p_tbl || '_' || c.col || '_range', c.col,
                                 -sp_number_limit(), sp_number_limit());
  END LOOP;
  IF cardinality(clauses) > 0 THEN
    EXECUTE format('ALTER TABLE %I %s', p_tbl, array_to_string(clauses, ', '));
  END IF;
END;
$$;

-- The kernel's record of movements: one check of all its double precision
-- columns together, named t_range, the greatest magnitude among them within
-- the limit. NaN is the greatest of all, an infinity beyond the limit, and a
-- NULL column is left out, as in the checks of one column.
DO $$
BEGIN
  EXECUTE (
    SELECT format('ALTER TABLE sp_doc_moves ADD CONSTRAINT sp_doc_moves_range CHECK (greatest(%s) <= %L::double precision)',
                  string_agg(format('abs(%I)', a.attname), ', ' ORDER BY a.attnum), sp_number_limit())
      FROM pg_attribute a
     WHERE a.attrelid = 'sp_doc_moves'::regclass AND a.attnum > 0 AND NOT a.attisdropped
       AND a.atttypid = 'double precision'::regtype);
END;
$$;

SELECT sp_limit_numbers(t.table_name::text)
  FROM information_schema.tables t
 WHERE t.table_schema = current_schema() AND t.table_type = 'BASE TABLE'
   AND t.table_name LIKE 'sp\_%'
 ORDER BY t.table_name;
