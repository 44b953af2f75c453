-- Goods lines stored as the entry forms store them. A form rounds a line's
-- quantities, prices and amounts to the decimals of the system settings
-- (quantity sn, price dj, amount ze: 1 to 9, any other value none, 2
-- without a row) and its discount to six places, half away from zero
-- (sp_round, the client's rule), before it writes them; the server rounds
-- them so again as they are written, by whatever writes them and by the
-- settings it holds, so that a document's lines, its costs and its total
-- never carry a figure the form would not have stored. The columns are those
-- the forms round: of a stocktake's lines the counted, book, difference,
-- opening, received and issued quantities with their prices and amounts; of
-- every other kind's goods lines sl, dj, je and zk. Lines naming documents
-- (vouchers) are settled by the figures their settlement records instead.

-- The decimals of quantities, prices and amounts ({sn, dj, ze}). A
-- transaction reads them once and keeps them to its end, as it keeps the
-- amount decimals; a change of the settings in the transaction itself is
-- read anew (sp_line_decimals_changed).
CREATE FUNCTION sp_line_decimals()
RETURNS integer[]
LANGUAGE plpgsql
AS $$
DECLARE
  v_kept text := current_setting('sd.line_decimals', true);
  v integer[];
BEGIN
  IF coalesce(v_kept, '') <> '' THEN
    RETURN v_kept::integer[];
  END IF;
  SELECT array[coalesce(max(p.places) FILTER (WHERE p.gjz = 'sn'), 2),
               coalesce(max(p.places) FILTER (WHERE p.gjz = 'dj'), 2),
               coalesce(max(p.places) FILTER (WHERE p.gjz = 'ze'), 2)]
    INTO v
    FROM (SELECT s.gjz, CASE WHEN s.sz BETWEEN 1 AND 9 THEN s.sz ELSE 0 END AS places
            FROM sp_szb s WHERE s.gjz IN ('sn', 'dj', 'ze')) p;
  PERFORM set_config('sd.line_decimals', v::text, true);
  RETURN v;
END;
$$;

CREATE FUNCTION sp_line_decimals_changed()
RETURNS trigger
LANGUAGE plpgsql
AS $$
BEGIN
  PERFORM set_config('sd.line_decimals', '', true);
  RETURN NULL;
END;
$$;

CREATE TRIGGER sp_szb_line_decimals AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON sp_szb
  FOR EACH STATEMENT EXECUTE FUNCTION sp_line_decimals_changed();

-- Gives goods line table p_table (a stocktake's when p_stocktake) the
-- trigger that rounds its figures as they are written: a function of its
-- own, sp_line_round_<table>, naming its columns, and a trigger before each
-- insert and each update of those columns. False when the table is not
-- there.
CREATE FUNCTION sp_line_rounding(p_table text, p_stocktake boolean)
RETURNS boolean
LANGUAGE plpgsql
AS $$
DECLARE
  v_columns text[];
  v_body text := '';
  c record;
BEGIN
  IF to_regclass(p_table) IS NULL THEN RETURN false; END IF;
  FOR c IN
    SELECT x.col, x.places FROM (VALUES
        ('sl', 'v[1]'), ('dj', 'v[2]'), ('je', 'v[3]'), ('zk', '6'),
        ('kcsl', 'v[1]'), ('pdsl', 'v[1]'), ('sysl', 'v[1]'), ('qcsl', 'v[1]'), ('rksl', 'v[1]'), ('cksl', 'v[1]'),
        ('qcdj', 'v[2]'), ('kcdj', 'v[2]'),
        ('kcje', 'v[3]'), ('pdje', 'v[3]'), ('syje', 'v[3]'), ('qcje', 'v[3]'), ('rkje', 'v[3]'), ('ckje', 'v[3]'))
        AS x(col, places)
     WHERE sp_has_column(p_table, x.col)
       AND (CASE WHEN p_stocktake THEN x.col NOT IN ('sl', 'je', 'zk') ELSE x.col IN ('sl', 'dj', 'je', 'zk') END)
  LOOP
    v_columns := v_columns || c.col;
    v_body := v_body || format(E'  NEW.%1$I := sp_round(NEW.%1$I, %2$s);\n', c.col, c.places);
  END LOOP;
  IF v_columns IS NULL THEN RETURN true; END IF;
  EXECUTE format(E'CREATE OR REPLACE FUNCTION %I() RETURNS trigger LANGUAGE plpgsql AS $body$\n'
                 'DECLARE\n'
                 '  v integer[] := sp_line_decimals();\n'
                 'BEGIN\n'
                 '%s'
                 '  RETURN NEW;\n'
                 'END;\n'
                 '$body$', 'sp_line_round_' || p_table, v_body);
  EXECUTE format('CREATE TRIGGER sp_line_round BEFORE INSERT OR UPDATE OF %s ON %I FOR EACH ROW EXECUTE FUNCTION %I()',
                 (SELECT string_agg(quote_ident(x), ', ') FROM unnest(v_columns) x), p_table,
                 'sp_line_round_' || p_table);
  RETURN true;
END;
$$;

-- Every document kind's goods lines (both line tables of an assembly); a
-- table two kinds share gets one trigger.
SELECT sp_line_rounding(t.line_table, bool_or(t.shape = 'stocktake'))
  FROM (SELECT k.line_table, k.shape FROM sp_doc_kinds k WHERE k.family <> 'voucher' AND k.line_table IS NOT NULL
        UNION ALL
        SELECT k.line_table2, k.shape FROM sp_doc_kinds k WHERE k.family <> 'voucher' AND k.line_table2 IS NOT NULL) t
 GROUP BY t.line_table
 ORDER BY t.line_table;
