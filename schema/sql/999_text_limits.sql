-- Text lengths. Codes, names and flags take 100 characters, tree codes and
-- remarks 250, free descriptions 1000; columns of type text (layouts, rights
-- texts, password strings, picture addresses) take any length. Every citext
-- column of the account set's tables gets a check against its length, and
-- sp_text_limits lists the lengths so that the client's boxes take no more.
-- This file runs after every table of the template exists; a table or column
-- made later calls sp_limit_texts for itself.
CREATE TABLE sp_text_limits (
  tbl    text NOT NULL,
  col    text NOT NULL,
  maxlen integer NOT NULL,
  PRIMARY KEY (tbl, col)
);

CREATE FUNCTION sp_text_limit_rule(p_tbl text, p_col text)
RETURNS integer
LANGUAGE sql IMMUTABLE
AS $$
  SELECT CASE
    WHEN (p_tbl, p_col) IN (('sp_ryb', 'rybz'), ('sp_wldwb', 'jycp'), ('sp_wldwb', 'bz'),
                            ('sp_spb', 'spms'), ('sp_spb', 'spbz'),
                            ('sp_spgzb', 'bz'), ('sp_spgzjlb', 'bz')) THEN 1000
    WHEN p_col IN ('bz', 'bmbh', 'dqbh', 'hybh', 'flbh', 'spflbh') THEN 250
    ELSE 100
  END
$$;

-- Adds the checks of the citext columns of a table that have none yet, with
-- the rule's length or `p_maxlen` when given, and lists them.
CREATE FUNCTION sp_limit_texts(p_tbl text, p_maxlen integer DEFAULT NULL)
RETURNS void
LANGUAGE plpgsql
AS $$
DECLARE
  c record;
  n integer;
  clauses text[] := '{}';
BEGIN
  FOR c IN
    SELECT a.attname::text AS col FROM pg_attribute a
     WHERE a.attrelid = p_tbl::regclass AND a.attnum > 0 AND NOT a.attisdropped
       AND a.atttypid = 'citext'::regtype
       AND NOT EXISTS (SELECT 1 FROM sp_text_limits l WHERE l.tbl = p_tbl AND l.col = a.attname::text)
     ORDER BY a.attnum
  LOOP
    n := coalesce(p_maxlen, sp_text_limit_rule(p_tbl, c.col));
    clauses := clauses || format('ADD CONSTRAINT %I CHECK (char_length(%I::text) <= %s)',
                                 p_tbl || '_' || c.col || '_len', c.col, n);
    INSERT INTO sp_text_limits (tbl, col, maxlen) VALUES (p_tbl, c.col, n);
  END LOOP;
  IF cardinality(clauses) > 0 THEN
    EXECUTE format('ALTER TABLE %I %s', p_tbl, array_to_string(clauses, ', '));
  END IF;
END;
$$;

-- The tables of the account set; the posting kernel's own records hold only
-- values copied from documents that were checked when saved.
SELECT sp_limit_texts(t.table_name::text)
  FROM information_schema.tables t
 WHERE t.table_schema = current_schema() AND t.table_type = 'BASE TABLE'
   AND t.table_name LIKE 'sp\_%' AND t.table_name NOT LIKE 'sp\_doc\_%'
 ORDER BY t.table_name;
