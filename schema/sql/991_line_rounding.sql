-- Goods lines stored as the entry forms store them. A form rounds a line's
-- quantities, prices and amounts to the decimals of the system settings
-- (quantity sn, price dj, amount ze: 1 to 9, any other value none, 2
-- without a row) and its discount to six places, half away from zero
-- (sp_round, the client's rule), before it writes them; the server rounds
-- them so again once a statement has written them, whatever wrote them, by
-- the settings it holds, so that a document's lines, its costs and its total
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
-- triggers that round its figures once a statement has written them: a
-- function of its own, sp_line_round_<table>, naming its columns, run after
-- each statement that inserts or updates lines, over the lines it wrote. A
-- figure the form rounded already is left as it is, found so by a test in
-- doubles: x is the nearest double to a number of d decimals exactly when x
-- equals round(x * 10^d) / 10^d (the product lies within far less than
-- half a unit of that number's digits, and the division is correctly
-- rounded), unless the number has more than the 15 significant digits
-- sp_round keeps; only the lines that test finds, and of them those that
-- sp_round changes, are written again (and their own statement finds
-- nothing further). So a save of rounded lines costs a pass over the lines
-- it wrote in memory, and no write. False when the table is not there.
CREATE FUNCTION sp_line_rounding(p_table text, p_stocktake boolean)
RETURNS boolean
LANGUAGE plpgsql
AS $$
DECLARE
  v_name text := 'sp_line_round_' || p_table;
  v_found text[] := '{}';
  v_changed text[] := '{}';
  v_set text[] := '{}';
  c record;
BEGIN
  IF to_regclass(p_table) IS NULL THEN RETURN false; END IF;
  FOR c IN
    SELECT x.col, x.places FROM (VALUES
        ('sl', 1), ('dj', 2), ('je', 3), ('zk', 4),
        ('kcsl', 1), ('pdsl', 1), ('sysl', 1), ('qcsl', 1), ('rksl', 1), ('cksl', 1),
        ('qcdj', 2), ('kcdj', 2),
        ('kcje', 3), ('pdje', 3), ('syje', 3), ('qcje', 3), ('rkje', 3), ('ckje', 3))
        AS x(col, places)
     WHERE sp_has_column(p_table, x.col)
       AND (CASE WHEN p_stocktake THEN x.col NOT IN ('sl', 'je', 'zk') ELSE x.col IN ('sl', 'dj', 'je', 'zk') END)
  LOOP
    -- v[1..4]: the decimals of quantities, prices, amounts and discounts;
    -- u[1..4]: ten to their power.
    v_found := v_found || format('n.%1$I <> round(n.%1$I * u[%2$s]) / u[%2$s] OR abs(n.%1$I) * u[%2$s] >= 1e15',
                                 c.col, c.places);
    v_changed := v_changed || format('n.%1$I IS DISTINCT FROM sp_round(n.%1$I, v[%2$s])', c.col, c.places);
    v_set := v_set || format('%1$I = sp_round(n.%1$I, v[%2$s])', c.col, c.places);
  END LOOP;
  IF cardinality(v_set) = 0 THEN RETURN true; END IF;
  EXECUTE format(E'CREATE OR REPLACE FUNCTION %1$I() RETURNS trigger LANGUAGE plpgsql AS $body$\n'
                 'DECLARE\n'
                 '  v integer[] := sp_line_decimals() || 6;\n'
                 '  u double precision[] := array[10::double precision ^ v[1], 10::double precision ^ v[2],\n'
                 '                                10::double precision ^ v[3], 1e6];\n'
                 'BEGIN\n'
                 '  IF EXISTS (SELECT 1 FROM n WHERE %2$s) THEN\n'
                 '    UPDATE %3$I t SET %4$s\n'
                 '      FROM n WHERE t.id = n.id AND (%5$s);\n'
                 '  END IF;\n'
                 '  RETURN NULL;\n'
                 'END;\n'
                 '$body$',
                 v_name, array_to_string(v_found, ' OR '), p_table, array_to_string(v_set, ', '),
                 array_to_string(v_changed, ' OR '));
  EXECUTE format('CREATE TRIGGER sp_line_round_added AFTER INSERT ON %I REFERENCING NEW TABLE AS n '
                 'FOR EACH STATEMENT EXECUTE FUNCTION %I()', p_table, v_name);
  EXECUTE format('CREATE TRIGGER sp_line_round_changed AFTER UPDATE ON %I REFERENCING NEW TABLE AS n '
                 'FOR EACH STATEMENT EXECUTE FUNCTION %I()', p_table, v_name);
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
