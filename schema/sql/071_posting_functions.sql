-- The posting functions of a kind, written from its row of sp_doc_kinds once
-- its tables exist. Each kind gets:
--   sp_doc_moves_<kind>(djbh)   what its audit moves, per its stock shape
--   sp_doc_post_<kind>(djbh, op) the posting: lock, check the state, set the
--                               flag, move stock, write the carrying cost
--                               back, raise or lower the source lines;
--                               returns the code of sp_doc_state_code, 1 when
--                               there is no such document of the kind, 5 when
--                               a reverse audit or void meets lines a later
--                               document drew on, 6 when an audit meets a
--                               source document that is no longer audited
--                               or is void; an audit raises an error
--                               (and posts nothing) when a line names goods
--                               that are gone or a unit its goods do not have,
--                               or was copied from a source line of other
--                               goods or from a source document of another
--                               partner, or when the document has no line in
--                               a line table its kind needs one in, when
--                               a warehouse where its lines move stock is
--                               empty or names no warehouse, or when a line
--                               holds what the entry form refuses to post
--                               (a negative price, quantity or amount; a
--                               stocktake's count below zero or a
--                               difference that is not its count less the
--                               book quantity)
--   sp_doc_refusal_<kind>(djbh, op) those refusals alone, as a code or the
--                               same error, read without locks, which a
--                               client calls before it asks the operator
--                               anything; the posting makes the same checks
--                               under its locks
--   sp_doc_source_<kind>(djbh, sign) the source lines' executed quantities
--   <kind>_sh, <kind>_fs, <kind>_zf (a) the one-line wrappers the client calls
-- A kind without those procedures (posts false: its audit, reverse audit and
-- void only set or clear the stamps) gets sp_doc_post_<kind> and
-- sp_doc_refusal_<kind> alone, which the client calls for the lock, the
-- state and the flag; later documents drawing on it refuse nothing.
-- Table and column names come from sp_doc_kinds and are quoted as identifiers;
-- the bodies are static SQL, so each session plans them once.
--
-- Plans. Every statement of these functions reads the rows of one document
-- (by its number), its source lines (by id) and the dictionary rows those
-- name (by code), so its only sound plan probes indexes row by row, whatever
-- the sizes of the tables: sp_doc_index_plans turns the other plans off in
-- each function. A plan a session keeps is then the same whether it was made
-- while the account set was empty or once it holds millions of rows, and the
-- session keeps it (force_generic_plan): planning the statements again for
-- each document's number cost more than running them.
-- The goods and unit rows a line names are looked up in a LATERAL subquery
-- of their own (LIMIT 1, their codes being unique), which has no plan but
-- the probe by key: joined to the lines, a plan made while the table was
-- empty walks its whole index for every line once the table has grown.
--
-- Lock order. Every posting of every kind takes its locks in these classes,
-- one class after the other, each class in a fixed order, and never locks a
-- row of an earlier class later on; so no two postings wait on each other in
-- a circle (a return and the receipt it draws on included):
--   1. the document's own header (FOR UPDATE, or for an audit the update
--      that sets its flag), before anything is read; then, for an audit,
--      the warehouses it moves stock in (FOR KEY SHARE, by code): a
--      warehouse delete locks its row FOR UPDATE and checks the use again,
--      holding no other lock a posting takes, and key share locks never
--      wait for one another;
--   2. the headers of its source documents (FOR UPDATE, by djbh): for an
--      audit those its lines were copied from (yddh, ydid), for an undo those
--      the audit raised (sp_doc_source_moves);
--   3. those source documents' lines (FOR UPDATE, by id), the same way;
--   4. an audit's goods (FOR KEY SHARE, by spbh) and the header's partner
--      (FOR KEY SHARE): a goods or partner delete locks its row FOR UPDATE
--      and checks the use again, so either the delete waits for the posting
--      and then sees the use, or the audit waits and finds the goods gone (a
--      partner that is gone does not stop it: documents keep the partner they
--      copied); an undo needs none, its goods are named by stock rows and
--      history;
--   5. the stock rows: the missing ones created first, in the order of
--      warehouse and goods, then all locked FOR UPDATE by id
--      (sp_doc_lock_stock);
--   6. the voucher its audit wrote, which a reverse audit or void removes.
-- A voucher's posting locks the documents it settles before its own header
-- (073_voucher_posting.sql), so a voucher comes after every document.
-- Before all of them, a kind money settles, a voucher and an offset read
-- the amount decimals (sp_amount_decimals, 072), taking no lock; the
-- setting's lock is taken only at the commit of a transaction that wrote a
-- flag the decimals can turn, shared, for that moment (after every lock
-- above), and by a change of the decimals, exclusively, for the moment of
-- its commit.
-- A document save takes class 1 and the key locks of class 4 (on the goods
-- and partner it writes); a delete of goods or of a partner its row alone.

-- The settings of a generated posting function: no sequential scans, no hash
-- or merge joins, plans kept for the session (see "Plans" above).
CREATE FUNCTION sp_doc_index_plans()
RETURNS text
LANGUAGE sql IMMUTABLE
AS $$
  SELECT 'SET enable_seqscan = off SET enable_hashjoin = off SET enable_mergejoin = off '
         'SET plan_cache_mode = force_generic_plan '
$$;

-- The statement that writes the PL/pgSQL function p_name(p_params)
-- returning p_returns, with the attributes p_attributes (each followed by a
-- space) and the body p_body (its declarations and its block).
CREATE FUNCTION sp_doc_function_sql(p_name text, p_params text, p_returns text, p_attributes text, p_body text)
RETURNS text
LANGUAGE sql IMMUTABLE
AS $$
  SELECT format(E'CREATE OR REPLACE FUNCTION %I(%s) RETURNS %s LANGUAGE plpgsql %sAS $body$\n%s$body$',
                p_name, p_params, p_returns, p_attributes, p_body)
$$;

-- The first statement of a generated function of kind k: a number p_djbh
-- without the kind's prefix answers 1, no such document.
CREATE FUNCTION sp_doc_prefix_check_sql(k sp_doc_kinds)
RETURNS text
LANGUAGE sql IMMUTABLE
AS $$
  SELECT format(E'  IF upper(left(p_djbh::text, %s)) IS DISTINCT FROM %L THEN RETURN 1; END IF;\n', length(k.qz), k.qz)
$$;

-- Whether table p_table has column p_column.
CREATE FUNCTION sp_has_column(p_table text, p_column text)
RETURNS boolean
LANGUAGE sql STABLE
AS $$
  SELECT EXISTS (SELECT 1 FROM pg_attribute a
                  WHERE a.attrelid = to_regclass(p_table) AND a.attname = p_column
                    AND a.attnum > 0 AND NOT a.attisdropped)
$$;

-- The condition on a line l of kind k that says a later document drew on
-- it: an executed quantity other than zero in a column that a kind copying
-- from k raises. Null when no such column is there, and for a kind that is
-- only stamped (a requisition, a quotation): it moved nothing the later
-- documents' postings rely on, so it may be reversed, changed and deleted
-- while they keep their source links.
CREATE FUNCTION sp_doc_drawn_sql(k sp_doc_kinds)
RETURNS text
LANGUAGE sql STABLE
AS $$
  SELECT string_agg(format('coalesce(l.%I, 0) <> 0', c.source_column), ' OR ' ORDER BY c.source_column)
    FROM (SELECT DISTINCT d.source_column FROM sp_doc_kinds d
           WHERE d.source_djh = k.djh AND d.source_column IS NOT NULL) c
   WHERE k.posts AND k.line_table IS NOT NULL AND sp_has_column(k.line_table, c.source_column)
$$;

-- Whether a later document drew on document p_djbh of kind p_djh; the
-- client asks before it lets the document be changed or deleted.
CREATE FUNCTION sp_doc_drawn_on(p_djh text, p_djbh text)
RETURNS boolean
LANGUAGE plpgsql STABLE
AS $$
DECLARE
  k sp_doc_kinds;
  v_cond text;
  v_found boolean;
BEGIN
  SELECT * INTO k FROM sp_doc_kinds WHERE djh = p_djh;
  IF NOT FOUND THEN RETURN false; END IF;
  v_cond := sp_doc_drawn_sql(k);
  IF v_cond IS NULL OR to_regclass(k.line_table) IS NULL THEN RETURN false; END IF;
  EXECUTE format('SELECT EXISTS (SELECT 1 FROM %I l WHERE l.djbh = $1 AND (%s))', k.line_table, v_cond)
     INTO v_found USING p_djbh::citext;
  RETURN v_found;
END;
$$;

-- The condition that the code columns p_columns of the row aliased p_alias
-- equal the expressions p_values case-blind, written on the columns' lower
-- keys (the code lowered as the case-blind comparison lowers it, compared
-- byte by byte: sp_spb_lower_key, sp_sp_dwb_lower_key). It is that
-- comparison, and a probe by it lowers each value once instead of both codes
-- at every step down the case-blind index, which is most of a look-up's
-- time.
CREATE FUNCTION sp_lower_key_sql(p_alias text, p_columns text[], p_values text[])
RETURNS text
LANGUAGE sql IMMUTABLE
AS $$
  SELECT string_agg(format('lower(%I.%I::text) COLLATE "C" = lower((%s)::text)', p_alias, c, v), ' AND ')
    FROM unnest(p_columns, p_values) AS x(c, v)
$$;

-- The condition that the number of the row aliased p_alias has the key of
-- the document number p_number (ASCII letters in lower case, compared byte
-- by byte), written on the key every header and line table has an index on
-- (sp_create_document_tables): one probe lowers p_number once, where a step
-- down the case-blind index of the numbers lowers both numbers at every key
-- it passes. Two numbers with the same key are equal case-blind too; a
-- number that differs from p_number by the case of a letter outside ASCII
-- has another key, so p_number is a number as stored (a header's), whose
-- lines carry it as it is.
CREATE FUNCTION sp_doc_number_key_sql(p_alias text, p_number text)
RETURNS text
LANGUAGE sql IMMUTABLE
AS $$
  SELECT format('lower(%I.djbh::text COLLATE "C") = lower((%s)::text COLLATE "C")', p_alias, p_number)
$$;

-- The statement that lists what an audit of a document of kind k moves, of
-- the header that p_header (a condition on the header h) finds; its lines
-- are those with the header's number (sp_doc_number_key_sql).
CREATE FUNCTION sp_doc_moves_sql(k sp_doc_kinds, p_header text)
RETURNS text
LANGUAGE plpgsql STABLE
AS $$
DECLARE
  -- stock units of a line l whose unit row is d
  v_units text := 'l.sl * coalesce(d.sntwo / nullif(d.snone, 0), 1)';
  -- the unit row d of a line l
  v_unit_key text := sp_lower_key_sql('d', ARRAY['spbh', 'dwmc'], ARRAY['l.spbh', 'l.spdwmc']);
  v_from text;
  -- what an incoming line's goods left with, read from its source line
  v_back text := 'NULL';
  s sp_doc_kinds;
BEGIN
  IF k.shape = 'warehouse' AND k.sign > 0 AND k.source_djh IS NOT NULL THEN
    SELECT * INTO s FROM sp_doc_kinds WHERE djh = k.source_djh;
    IF s.cost_column IS NOT NULL AND sp_has_column(k.line_table, 'ydid')
       AND sp_has_column(s.line_table, s.cost_column) THEN
      v_back := format('(SELECT o.%I FROM %I o WHERE o.id = l.ydid)', s.cost_column, s.line_table);
    END IF;
  END IF;
  v_from := format(E'\n    FROM %I h JOIN %I l ON %s\n'
                   '    LEFT JOIN LATERAL (SELECT d.sntwo, d.snone FROM sp_sp_dwb d WHERE %s LIMIT 1) d ON true\n'
                   '   WHERE %s', k.header_table, k.line_table, sp_doc_number_key_sql('l', 'h.djbh'), v_unit_key,
                   p_header);
  CASE k.shape
  WHEN 'warehouse', 'signed' THEN
    RETURN format(
      E'SELECT array(SELECT ROW(1, (row_number() OVER (ORDER BY l.id))::integer, l.id, h.ckbh, h.ckmc, l.spbh,\n'
      '    %s * %s, CASE WHEN l.sl <> 0 THEN l.je / (%s) END, NULL, %s)::sp_doc_move%s\n'
      '   ORDER BY l.id)',
      CASE WHEN k.shape = 'signed' THEN 1 ELSE k.sign END, v_units, v_units, v_back, v_from);
  WHEN 'transfer' THEN
    RETURN format(
      E'WITH x AS (SELECT (row_number() OVER (ORDER BY l.id))::integer AS o, l.id, h.ckbh, h.ckmc,\n'
      '    h.rkckbh, h.rkckmc, l.spbh, %s AS qq%s)\n'
      '  SELECT array(SELECT ROW(1, x.o, x.id, x.ckbh, x.ckmc, x.spbh, -x.qq, NULL, NULL, NULL)::sp_doc_move FROM x\n'
      '  UNION ALL SELECT ROW(2, x.o, x.id, x.rkckbh, x.rkckmc, x.spbh, x.qq, NULL, x.o, NULL)::sp_doc_move FROM x)',
      v_units, v_from);
  WHEN 'stocktake' THEN
    -- The difference each line stores (counted - book, in stock units), as
    -- the document and its reports show it: what moved in the warehouse
    -- since the count stays.
    RETURN format(
      E'SELECT array(SELECT ROW(1, (row_number() OVER (ORDER BY l.id))::integer, l.id, h.ckbh, h.ckmc, l.spbh,\n'
      '    coalesce(l.sysl, 0), l.dj, NULL, NULL)::sp_doc_move\n'
      '    FROM %I h JOIN %I l ON %s\n'
      '   WHERE %s\n'
      '   ORDER BY l.id)', k.header_table, k.line_table, sp_doc_number_key_sql('l', 'h.djbh'), p_header);
  WHEN 'assembly' THEN
    RETURN format(
      E'SELECT array(SELECT ROW(1, (row_number() OVER (ORDER BY l.id))::integer, l.id, h.ckbh, h.ckmc, l.spbh,\n'
      '    -(%s), NULL, NULL, NULL)::sp_doc_move%s\n'
      '  UNION ALL SELECT ROW(2, (row_number() OVER (ORDER BY l.id))::integer, l.id, h.rkckbh, h.rkckmc, l.spbh,\n'
      '    %s, CASE WHEN l.sl <> 0 THEN l.je / (%s) END, NULL, NULL)::sp_doc_move\n'
      '    FROM %I h JOIN %I l ON %s\n'
      '    LEFT JOIN LATERAL (SELECT d.sntwo, d.snone FROM sp_sp_dwb d WHERE %s LIMIT 1) d ON true\n'
      '   WHERE %s)',
      v_units, v_from, v_units, v_units, k.header_table, k.line_table2, sp_doc_number_key_sql('l', 'h.djbh'),
      v_unit_key, p_header);
  ELSE
    RETURN NULL;
  END CASE;
END;
$$;

-- The goods lines of a document of kind k (id, spbh, spdwmc), over both its
-- line tables: those with the number v_djbh, the header's as stored
-- (sp_doc_number_key_sql). Null for a kind that moves no stock.
CREATE FUNCTION sp_doc_goods_lines_sql(k sp_doc_kinds)
RETURNS text
LANGUAGE plpgsql STABLE
AS $$
DECLARE
  v_lines text;
BEGIN
  IF k.shape = 'none' OR k.line_table IS NULL THEN RETURN NULL; END IF;
  v_lines := format('SELECT l.id, l.spbh, l.spdwmc FROM %I l WHERE %s', k.line_table,
                    sp_doc_number_key_sql('l', 'v_djbh'));
  IF k.line_table2 IS NOT NULL THEN
    v_lines := v_lines || format(' UNION ALL SELECT l.id, l.spbh, l.spdwmc FROM %I l WHERE %s',
                                 k.line_table2, sp_doc_number_key_sql('l', 'v_djbh'));
  END IF;
  RETURN v_lines;
END;
$$;

-- The statements of an audit of a document of kind k that refuse a line
-- naming goods that are gone or, where the shape converts units, a unit that
-- is neither the goods' stock unit (an empty unit stands for it) nor one of
-- its units in sp_sp_dwb. Null for a kind that moves no stock. With p_lock
-- (the posting) the same statement locks the goods the lines name FOR KEY
-- SHARE, one line after the other in the order of the goods' codes, so the
-- lines and the goods are read once for both; without it (the refusal a
-- client reads first) it locks nothing.
CREATE FUNCTION sp_doc_goods_check_sql(k sp_doc_kinds, p_lock boolean)
RETURNS text
LANGUAGE plpgsql STABLE
AS $$
DECLARE
  v_lines text := sp_doc_goods_lines_sql(k);
  v_bad_unit text := 'false';
  v_units text := '';
BEGIN
  IF v_lines IS NULL THEN RETURN NULL; END IF;
  IF k.shape <> 'stocktake' THEN
    -- The unit row is probed by its key for each line, never gathered whole
    -- (as a NOT EXISTS would be, into a hash of every unit; a subquery with
    -- a LIMIT is never hashed), and only for a line in a unit other than its
    -- goods' own: the probe sits in a CASE on the line and the goods, which
    -- runs it only then (a column under a condition of its own would be
    -- worked out first). The units are compared as bytes before they are
    -- compared case-blind.
    v_bad_unit := 'd.bad';
    v_units := format(E'      LEFT JOIN LATERAL (SELECT CASE WHEN coalesce(l.spdwmc::text, '''') <> '''' AND l.spdwmc::text IS DISTINCT FROM g.spdwmc::text\n'
                      '                                          AND l.spdwmc IS DISTINCT FROM g.spdwmc THEN (SELECT d.id FROM sp_sp_dwb d WHERE %s LIMIT 1) IS NULL\n'
                      '                                     ELSE false END AS bad) d ON true\n',
                      sp_lower_key_sql('d', ARRAY['spbh', 'dwmc'], ARRAY['l.spbh', 'l.spdwmc']));
  END IF;
  -- The lines are read by the document's number first (the CTE), then
  -- checked: ordered by id before they are read, the lines would be walked
  -- in the order of the line table's primary key, all of them when the
  -- document is sound. The sort by id reads every line before the first
  -- one is answered, so every goods row is locked, a sound document or not.
  -- The goods are locked in the order of their code keys (ASCII letters in
  -- lower case, compared byte by byte), as a document save locks them. Key
  -- share locks never wait for one another, and what waits for them (a goods
  -- delete) locks one goods row, so any fixed order serves; this one sorts
  -- without lowering a code at every step of the sort. Goods and units are
  -- probed by their lower keys (sp_lower_key_sql); a goods row changed
  -- meanwhile is locked only if its code still matches.
  RETURN format(
    E'    WITH l AS MATERIALIZED (%s)\n'
    '    SELECT l.spbh, l.spdwmc, g.spmc, g.spbh IS NULL INTO v_spbh, v_unit, v_spmc, v_gone\n'
    '      FROM %s\n'
    '%s'
    '     WHERE g.spbh IS NULL OR (%s) ORDER BY l.id LIMIT 1;\n'
    '    IF FOUND AND v_gone THEN\n'
    '      RAISE EXCEPTION ''商品编号为%%的商品已经不存在了,不能审核!'', v_spbh;\n'
    '    ELSIF FOUND THEN\n'
    '      RAISE EXCEPTION ''商品编号为%%的商品(%%)没有"%%"这个单位,不能审核!'', v_spbh, v_spmc, v_unit;\n'
    '    END IF;\n',
    v_lines,
    format(CASE WHEN p_lock
      THEN E'(SELECT * FROM l ORDER BY lower(l.spbh::text COLLATE "C")) l LEFT JOIN LATERAL (SELECT g.spbh, g.spmc, g.spdwmc FROM sp_spb g\n'
           '                 WHERE %s FOR KEY SHARE) g ON true'
      ELSE E'l LEFT JOIN LATERAL (SELECT g.spbh, g.spmc, g.spdwmc FROM sp_spb g\n'
           '                 WHERE %s LIMIT 1) g ON true' END,
      sp_lower_key_sql('g', ARRAY['spbh'], ARRAY['l.spbh'])),
    v_units, v_bad_unit);
END;
$$;

-- The statements of an audit of a document of kind k that refuse it without
-- a line in one of its line tables, where the kind needs a line in each
-- (lines_required), naming the table that has none; null for other kinds.
CREATE FUNCTION sp_doc_required_lines_sql(k sp_doc_kinds)
RETURNS text
LANGUAGE sql STABLE
AS $$
  SELECT string_agg(format(E'    IF NOT EXISTS (SELECT 1 FROM %I l WHERE l.djbh = p_djbh) THEN\n'
                           '      RAISE EXCEPTION %L;\n'
                           '    END IF;\n', t.line_table, '没有' || coalesce(t.line_name, '明细') || ',不能审核!'),
                    '' ORDER BY t.o)
    FROM (VALUES (1, k.line_table, k.line_name), (2, k.line_table2, k.line_name2)) AS t(o, line_table, line_name)
   WHERE k.lines_required AND t.line_table IS NOT NULL
$$;

-- The statements of an audit of a document of kind k that refuse it when a
-- warehouse its lines move stock in is empty (its code null, empty or only
-- blanks) or names no warehouse (no row of sp_ckb has that code, compared
-- case-blind as codes are), as the entry form refuses to save it
-- ("入库仓库不能为空!", "入库仓库不存在!"), naming the warehouse as the form
-- does: the header's warehouse ckbh by the way the lines move (in, out,
-- adjusted, counted; a transfer's and an assembly's issuing one), the
-- receiving warehouse rkckbh of a transfer and of an assembly. A document
-- without lines on that side moves nothing there and is let be. The header
-- and its lines are those with the number v_djbh, the header's as stored
-- (sp_doc_number_key_sql). With p_lock (the posting) the warehouse found is
-- locked FOR KEY SHARE until the posting ends: a warehouse delete locks its
-- row FOR UPDATE and checks the use again, so either the delete waits and
-- then sees the stock the posting wrote, or the posting waits and finds the
-- warehouse gone. Null for a kind that moves no stock.
CREATE FUNCTION sp_doc_warehouse_check_sql(k sp_doc_kinds, p_lock boolean)
RETURNS text
LANGUAGE sql STABLE
AS $$
  SELECT string_agg(format(E'    IF EXISTS (SELECT 1 FROM %1$I l WHERE %2$s) THEN\n'
                           '      SELECT h.%3$I INTO v_ckbh FROM %4$I h WHERE %5$s;\n'
                           '      IF coalesce(btrim(v_ckbh::text), '''') = '''' THEN\n'
                           '        RAISE EXCEPTION %6$L;\n'
                           '      END IF;\n'
                           '      PERFORM 1 FROM sp_ckb c WHERE c.ckbh = v_ckbh%7$s;\n'
                           '      IF NOT FOUND THEN\n'
                           '        RAISE EXCEPTION %8$L;\n'
                           '      END IF;\n'
                           '    END IF;\n',
                           w.line_table, sp_doc_number_key_sql('l', 'v_djbh'), w.code, k.header_table,
                           sp_doc_number_key_sql('h', 'v_djbh'), w.caption || '不能为空!',
                           CASE WHEN p_lock THEN ' FOR KEY SHARE' ELSE ' LIMIT 1' END, w.caption || '不存在!'),
                    '' ORDER BY w.o)
    FROM (VALUES (1, 'ckbh', k.line_table,
                  CASE k.shape WHEN 'signed' THEN '调整仓库' WHEN 'stocktake' THEN '盘点仓库'
                               WHEN 'warehouse' THEN CASE WHEN k.sign > 0 THEN '入库仓库' ELSE '出库仓库' END
                               ELSE '出库仓库' END),
                 (2, 'rkckbh', CASE k.shape WHEN 'transfer' THEN k.line_table WHEN 'assembly' THEN k.line_table2 END,
                  '入库仓库')) AS w(o, code, line_table, caption)
   WHERE k.shape <> 'none' AND w.line_table IS NOT NULL
$$;

-- The statements of an audit of a document of kind k that refuse a line the
-- entry form refuses to post, with the form's words, the first such line of
-- each line table in the order of the lines: of a kind whose lines are never
-- negative (lines_never_negative) a quantity or an amount below zero; of
-- every kind but a stocktake a price below zero; of a stocktake a counted
-- quantity below zero, or a difference (sysl) other than the counted
-- quantity less the book one, both rounded to the quantity decimals (which
-- the form wrote it as). An amount is taken as the line holds it: the
-- operator may type one over the quantity times the discount times the
-- price, and the stock's cost follows it. The lines are those with the
-- number v_djbh, read by it first (the CTE) and only then ordered, as the
-- goods check reads them. Null for a kind that moves no stock.
CREATE FUNCTION sp_doc_line_values_check_sql(k sp_doc_kinds)
RETURNS text
LANGUAGE plpgsql STABLE
AS $$
DECLARE
  v_sql text := '';
  v_table text;
  v_problem text;
BEGIN
  IF k.shape = 'none' THEN RETURN NULL; END IF;
  FOREACH v_table IN ARRAY array_remove(ARRAY[k.line_table, k.line_table2], NULL) LOOP
    IF k.shape = 'stocktake' THEN
      v_problem := format(
        E'CASE WHEN coalesce(l.pdsl, 0) < 0 THEN format(%L, l.spbh)\n'
        '                WHEN sp_round(coalesce(l.sysl, 0), v_decimals)\n'
        '                     <> sp_round(coalesce(l.pdsl, 0) - coalesce(l.kcsl, 0), v_decimals) THEN format(%L, l.spbh) END',
        '商品编号%s的盘点数量不能小于0!', '商品编号%s的损溢数量不等于盘点数量减去库存数量,不能审核!');
    ELSE
      v_problem := 'CASE';
      IF k.lines_never_negative THEN
        v_problem := v_problem || format(' WHEN coalesce(l.sl, 0) < 0 THEN %L', '必须为不能小于零的小数类型的数量!');
      END IF;
      IF sp_has_column(v_table, 'dj') THEN
        v_problem := v_problem || format(' WHEN coalesce(l.dj, 0) < 0 THEN %L', '必须为不能小于零的小数类型的单价!');
      END IF;
      IF k.lines_never_negative THEN
        v_problem := v_problem || format(' WHEN coalesce(l.je, 0) < 0 THEN %L', '必须为不能小于零的小数类型的金额!');
      END IF;
      CONTINUE WHEN v_problem = 'CASE';
      v_problem := v_problem || ' END';
    END IF;
    v_sql := v_sql || format(
      E'    WITH x AS MATERIALIZED (SELECT l.id, %1$s AS problem FROM %2$I l WHERE %3$s)\n'
      '    SELECT x.problem INTO v_problem FROM x WHERE x.problem IS NOT NULL ORDER BY x.id LIMIT 1;\n'
      '    IF FOUND THEN\n'
      '      RAISE EXCEPTION ''%%'', v_problem;\n'
      '    END IF;\n',
      v_problem, v_table, sp_doc_number_key_sql('l', 'v_djbh'));
  END LOOP;
  IF v_sql = '' THEN RETURN NULL; END IF;
  IF k.shape = 'stocktake' THEN
    v_sql := E'    v_decimals := sp_quantity_decimals();\n' || v_sql;
  END IF;
  RETURN v_sql;
END;
$$;

-- Writes sp_doc_stamp_<djh>(p_djbh, p_action, p_czybh, p_czyxm, p_time) for
-- kind k: the stamps an operation leaves on the header once its posting
-- passed, answering the time of the stamps (p_time, or without it the
-- server's clock as it stamps), or NULL when no one header was stamped. An
-- audit (sh) marks it audited by p_czybh, p_czyxm at that time, a reverse
-- audit (fs) clears the audit's stamps, a void (zf) marks it void so. The header is found by its number's key (ASCII letters
-- in lower case, compared byte by byte), which every header table has a
-- unique index on, and only then case-blind: a number that differs from the
-- stored one by the case of a letter outside ASCII has another key. The
-- plans are made by key, once a session (sp_doc_index_plans).
CREATE FUNCTION sp_doc_generate_stamps(k sp_doc_kinds)
RETURNS void
LANGUAGE plpgsql
AS $$
DECLARE
  v_body text := '';
  v_action text;
  v_set text;
BEGIN
  FOREACH v_action IN ARRAY ARRAY['sh', 'fs', 'zf'] LOOP
    v_set := CASE v_action
               WHEN 'sh' THEN 'sfsh = ''Y'', shrbh = p_czybh, shrxm = p_czyxm, shrq = v_time'
               WHEN 'fs' THEN 'sfsh = ''N'', shrbh = '''', shrxm = '''', shrq = NULL'
               ELSE 'sfzf = ''Y'', zfrbh = p_czybh, zfrxm = p_czyxm, zfrq = v_time' END;
    v_body := v_body || format(
      E'  %1$s p_action = %2$L THEN\n'
      '    UPDATE %3$I h SET %4$s WHERE lower(h.djbh::text COLLATE "C") = lower(p_djbh COLLATE "C");\n'
      '    GET DIAGNOSTICS v_rows = ROW_COUNT;\n'
      '    IF v_rows = 0 THEN\n'
      '      UPDATE %3$I h SET %4$s WHERE h.djbh = p_djbh::citext;\n'
      '      GET DIAGNOSTICS v_rows = ROW_COUNT;\n'
      '    END IF;\n',
      CASE WHEN v_body = '' THEN 'IF' ELSE 'ELSIF' END, v_action, k.header_table, v_set);
  END LOOP;
  EXECUTE sp_doc_function_sql('sp_doc_stamp_' || k.djh,
                              'p_djbh text, p_action text, p_czybh text, p_czyxm text, p_time timestamp',
                              'timestamp', sp_doc_index_plans(), format(
    E'DECLARE\n'
    '  v_rows integer := 0;\n'
    '  v_time timestamp(3) := coalesce(p_time, clock_timestamp());\n'
    'BEGIN\n'
    '%s'
    '  END IF;\n'
    '  RETURN CASE WHEN v_rows = 1 THEN v_time END;\n'
    'END;\n', v_body));
END;
$$;

-- The three operations of a kind that posts, <djh>_sh, _fs and _zf, each
-- calling the kind's generated sp_doc_post_<djh> with its action.
CREATE FUNCTION sp_doc_generate_operations(p_djh text)
RETURNS void
LANGUAGE plpgsql
AS $$
DECLARE
  v_action text;
BEGIN
  FOREACH v_action IN ARRAY ARRAY['sh', 'fs', 'zf'] LOOP
    EXECUTE format('CREATE OR REPLACE FUNCTION %I(a text) RETURNS integer LANGUAGE sql '
                   'AS $body$ SELECT %I(a::citext, %L) $body$', p_djh || '_' || v_action, 'sp_doc_post_' || p_djh,
                   v_action);
  END LOOP;
END;
$$;

-- Writes the posting functions of kind p_djh and the stamps of its header
-- (sp_doc_generate_stamps); false when its tables are not there yet, and
-- nothing is written. A voucher kind's are written by
-- sp_doc_generate_voucher (073_voucher_posting.sql). A kind a voucher settles
-- gets its settlement function too (sp_doc_generate_settle, 072), and one
-- with an amount paid with it its automatic voucher's (sp_doc_generate_auto_voucher, 076).
CREATE FUNCTION sp_doc_generate(p_djh text)
RETURNS boolean
LANGUAGE plpgsql
AS $$
DECLARE
  k sp_doc_kinds;
  s sp_doc_kinds;
  v_stock boolean;
  v_source boolean := false;
  v_has_partner boolean;
  v_forward text := '';
  v_undo text := '';
  v_lock_sh text := '';
  v_check_sh text := '';
  v_recheck_sh text := '';
  v_post_sh text := '';
  v_lock_undo text := '';
  v_src_join text;
  v_src_docs text;
  v_src_check text := '';
  v_drawn text;
  v_settled text := '';
  v_partner_col text;
  v sp_doc_kinds;
  v_prefix_check text;
  -- the variables the audit's checks write, in the refusal and the posting
  v_check_vars text := E'  v_spbh citext; v_spmc citext; v_unit citext; v_gone boolean; v_yddh citext; v_other_goods boolean;\n'
                        '  v_unlinked boolean; v_ckbh citext; v_problem text; v_decimals integer;\n';
  v_audit text;
  v_reverse text;
BEGIN
  SELECT * INTO k FROM sp_doc_kinds WHERE djh = p_djh;
  IF NOT FOUND THEN RETURN false; END IF;
  IF k.family = 'voucher' THEN
    IF NOT sp_doc_generate_voucher(k) THEN RETURN false; END IF;
    PERFORM sp_doc_generate_stamps(k);
    RETURN true;
  END IF;
  IF to_regclass(k.header_table) IS NULL
     OR (k.line_table IS NOT NULL AND to_regclass(k.line_table) IS NULL)
     OR (k.line_table2 IS NOT NULL AND to_regclass(k.line_table2) IS NULL) THEN
    RETURN false;
  END IF;
  v_stock := k.shape <> 'none';
  v_has_partner := sp_has_column(k.header_table, 'wldwbh');
  v_partner_col := CASE WHEN v_has_partner THEN 'h.wldwbh' ELSE 'NULL' END;
  v_prefix_check := sp_doc_prefix_check_sql(k);

  IF v_stock THEN
    EXECUTE sp_doc_function_sql('sp_doc_moves_' || k.djh, 'p_djbh citext', 'sp_doc_move[]',
                                'STABLE ' || sp_doc_index_plans(),
                                format(E'BEGIN\n  RETURN (%s);\nEND;\n', sp_doc_moves_sql(k, 'h.djbh = p_djbh')));
    -- The posting lists the moves by the same statement as
    -- sp_doc_moves_<kind>, in the call itself, of the header it has found
    -- (v_djbh, its number as stored); the shapes whose moves have a second
    -- pass (sp_doc_moves_sql) say so.
    v_forward := format(E'    PERFORM sp_doc_forward(%L, p_djbh, v_kdrq, %L, (\n%s), %s);\n',
                        k.djh, k.djlx, sp_doc_moves_sql(k, sp_doc_number_key_sql('h', 'v_djbh')),
                        CASE WHEN k.shape IN ('transfer', 'assembly') THEN 'true' ELSE 'false' END);
    v_undo := format(E'    PERFORM sp_doc_undo(p_djbh, v_kdrq, %L, sp_history_operation(p_action));\n', k.djlx);
    IF k.cost_column IS NOT NULL AND sp_has_column(k.line_table, k.cost_column) THEN
      v_forward := v_forward || format(
        E'    UPDATE %I l SET %I = d.cbj FROM sp_doc_moves d\n'
        '     WHERE lower(d.djbh::text) COLLATE "C" = lower(p_djbh::text) AND d.line_id = l.id AND l.djbh = p_djbh;\n',
        k.line_table, k.cost_column);
    END IF;
  END IF;

  -- The source lines, once the source kind's tables are there too.
  IF k.source_djh IS NOT NULL THEN
    SELECT * INTO s FROM sp_doc_kinds WHERE djh = k.source_djh;
    v_source := to_regclass(s.header_table) IS NOT NULL AND to_regclass(s.line_table) IS NOT NULL
                AND sp_has_column(k.line_table, 'ydid') AND sp_has_column(s.line_table, k.source_column);
  END IF;
  IF v_source THEN
    -- The source lines an audit raises: those the lines were copied from.
    v_src_join := format('FROM %I l JOIN %I o ON o.id = l.ydid AND o.djbh = l.yddh '
                         'WHERE l.djbh = p_djbh AND upper(left(o.djbh::text, %s)) = %L',
                         k.line_table, s.line_table, length(s.qz), s.qz);
    -- The source documents the recorded source lines belong to.
    v_src_docs := format('SELECT o.djbh FROM %I o JOIN sp_doc_source_moves m ON m.line_id = o.id '
                         'WHERE m.djbh = p_djbh', s.line_table);
    v_lock_sh := format(
      E'    PERFORM 1 FROM %I h WHERE h.djbh IN (SELECT o.djbh %s) ORDER BY h.djbh FOR UPDATE;\n'
      '    PERFORM 1 FROM %I s WHERE s.id IN (SELECT o.id %s) ORDER BY s.id FOR UPDATE;\n',
      s.header_table, v_src_join, s.line_table, v_src_join);
    -- The source documents must still stand: audited and not void. The
    -- posting, which has set the flag already, puts it back first.
    v_check_sh := format(
      E'    IF EXISTS (SELECT 1 FROM %I h WHERE h.djbh IN (SELECT o.djbh %s)\n'
      '                AND sp_doc_state_code(h.sfsh, h.sfzf, ''fs'') <> 0) THEN\n'
      '%%s'
      '      RETURN 6;\n'
      '    END IF;\n',
      s.header_table, v_src_join);
    v_recheck_sh := format(v_check_sh, format(E'      UPDATE %I SET sfsh = v_sfsh WHERE djbh = p_djbh;\n', k.header_table));
    v_check_sh := format(v_check_sh, '');
    -- A line is copied from a source line of the same goods. A line drawn
    -- on a trade (a return or an exchange of a receipt or a shipment) is
    -- drawn on a trade with the same partner where both kinds name one (no
    -- partner on either side counts as the same): it takes back part of
    -- what was traded with that partner. Lines drawn on an order or a
    -- requisition may come from another partner's, the pickers append them
    -- to a document of any partner. The warehouse may differ, the goods
    -- being returned or exchanged where they are now. Anything else (a
    -- header changed after the lines were copied, a line copied from another
    -- document) is refused, naming the first such line's goods and its
    -- source document.
    -- A line that names a source line (ydid) or a source document (yddh)
    -- names a line of its source document of the source kind; one that does
    -- not (a line of another document, one that is gone, a document of
    -- another kind, a source document without its line) is refused, naming
    -- the line's goods and the source document it names. The linked lines
    -- are read by the document's number first (the CTE), then checked in
    -- the order of their ids (as the goods check reads its lines).
    v_src_check := format(
      E'    WITH l AS MATERIALIZED (SELECT l.id, l.spbh, l.spmc, l.yddh, l.ydid FROM %1$I l\n'
      '                             WHERE %6$s AND (l.ydid IS NOT NULL OR coalesce(l.yddh::text, '''') <> ''''))\n'
      '    SELECT l.spbh, coalesce((SELECT g.spmc FROM sp_spb g WHERE g.spbh = l.spbh), l.spmc),\n'
      '           coalesce(o.djbh, l.yddh), o.id IS NULL, o.spbh IS DISTINCT FROM l.spbh\n'
      '      INTO v_spbh, v_spmc, v_yddh, v_unlinked, v_other_goods\n'
      '      FROM l LEFT JOIN %2$I o ON o.id = l.ydid AND o.djbh = l.yddh AND upper(left(o.djbh::text, %3$s)) = %4$L\n'
      '     WHERE o.id IS NULL OR o.spbh IS DISTINCT FROM l.spbh%5$s ORDER BY l.id LIMIT 1;\n'
      '    IF FOUND AND v_unlinked THEN\n'
      '      RAISE EXCEPTION ''商品编号为%%的商品(%%)的源单%%中没有对应的商品行,不能审核!'', v_spbh, v_spmc, coalesce(v_yddh, '''');\n'
      '    ELSIF FOUND AND v_other_goods THEN\n'
      '      RAISE EXCEPTION ''商品编号为%%的商品(%%)与源单%%中对应的商品不同,不能审核!'', v_spbh, v_spmc, v_yddh;\n'
      '    ELSIF FOUND THEN\n'
      '      RAISE EXCEPTION ''商品编号为%%的商品(%%)的源单%%是另一个往来单位的单据,不能审核!'', v_spbh, v_spmc, v_yddh;\n'
      '    END IF;\n',
      k.line_table, s.line_table, length(s.qz), s.qz,
      CASE WHEN v_has_partner AND s.family = 'trade' AND sp_has_column(s.header_table, 'wldwbh') THEN
        format(' OR coalesce((SELECT h.wldwbh FROM %I h WHERE h.djbh = o.djbh), '''') '
               '<> coalesce(v_partner, '''')', s.header_table)
      ELSE '' END, sp_doc_number_key_sql('l', 'v_djbh'));
    v_lock_undo := format(
      E'    PERFORM 1 FROM %I h WHERE h.djbh IN (%s) ORDER BY h.djbh FOR UPDATE;\n'
      '    PERFORM 1 FROM %I o WHERE o.id IN (SELECT m.line_id FROM sp_doc_source_moves m WHERE m.djbh = p_djbh)\n'
      '     ORDER BY o.id FOR UPDATE;\n',
      s.header_table, v_src_docs, s.line_table);
    -- Raises (p_sign 1) or lowers (-1) the recorded source lines, and sets
    -- or clears the source headers' completion flag; the posting holds the
    -- locks of both already.
    EXECUTE sp_doc_function_sql('sp_doc_source_' || k.djh, 'p_djbh citext, p_sign integer', 'void',
                                sp_doc_index_plans(), format(
      E'BEGIN\n'
      '  UPDATE %1$I o SET %2$I = coalesce(o.%2$I, 0) + p_sign * m.q FROM sp_doc_source_moves m\n'
      '   WHERE m.djbh = p_djbh AND m.line_id = o.id;\n'
      -- raised: complete when no line has anything left; lowered: no longer
      '  UPDATE %3$I h SET %4$I = CASE WHEN p_sign > 0 THEN ''Y'' ELSE ''N'' END\n'
      '   WHERE h.djbh IN (%5$s)\n'
      '     AND (p_sign > 0) <> EXISTS (SELECT 1 FROM %1$I o WHERE o.djbh = h.djbh\n'
      '                                    AND coalesce(o.%2$I, 0) < coalesce(o.sl, 0));\n'
      'END;\n',
      s.line_table, k.source_column, s.header_table, k.source_flag, v_src_docs));
    v_forward := v_forward || format(
      E'    DELETE FROM sp_doc_source_moves WHERE djbh = p_djbh;\n'
      '    INSERT INTO sp_doc_source_moves (djh, djbh, line_id, q)\n'
      '    SELECT %L, p_djbh, o.id, sum(l.sl * sp_unit_factor(l.spbh, l.spdwmc) / sp_unit_factor(o.spbh, o.spdwmc))\n'
      '      %s\n'
      '     GROUP BY o.id HAVING sum(coalesce(l.sl, 0)) <> 0 ORDER BY o.id;\n'
      '    PERFORM %I(p_djbh, 1);\n',
      k.djh, v_src_join, 'sp_doc_source_' || k.djh);
    v_undo := v_undo || format(
      E'    PERFORM %I(p_djbh, -1);\n    DELETE FROM sp_doc_source_moves WHERE djbh = p_djbh;\n',
      'sp_doc_source_' || k.djh);
  END IF;

  -- The goods and the partner an audit names; its checks: the goods' units,
  -- then the lines' links to their source lines.
  -- The posting runs the same checks under its locks, the goods locked by
  -- their check.
  -- A document without the lines its kind needs is refused first, then one
  -- without a warehouse its lines move stock in.
  v_post_sh := coalesce(sp_doc_required_lines_sql(k), '') || coalesce(sp_doc_warehouse_check_sql(k, true), '')
               || coalesce(sp_doc_line_values_check_sql(k), '')
               || v_lock_sh || v_recheck_sh || coalesce(sp_doc_goods_check_sql(k, true), '');
  v_check_sh := coalesce(sp_doc_required_lines_sql(k), '') || coalesce(sp_doc_warehouse_check_sql(k, false), '')
                || coalesce(sp_doc_line_values_check_sql(k), '')
                || v_check_sh || coalesce(sp_doc_goods_check_sql(k, false), '') || v_src_check;
  IF v_has_partner THEN
    v_post_sh := v_post_sh || E'    PERFORM 1 FROM sp_wldwb w WHERE w.wldwbh = v_partner FOR KEY SHARE;\n';
  END IF;
  v_post_sh := v_post_sh || v_src_check;

  -- A document later documents drew on (an executed quantity on one of its
  -- lines) is neither reversed nor voided.
  v_drawn := sp_doc_drawn_sql(k);
  v_drawn := CASE WHEN v_drawn IS NULL THEN ''
             ELSE format(E'  IF p_action <> ''sh'' AND EXISTS (SELECT 1 FROM %I l WHERE l.djbh = p_djbh AND (%s)) THEN\n'
                         '    RETURN 5;\n'
                         '  END IF;\n', k.line_table, v_drawn) END;

  -- A document that money settles (an audited, not void voucher's
  -- allocation line other than the voucher its own audit wrote, or any
  -- offset line of an advance) is neither reversed nor voided: the voucher
  -- or the offset is undone first.
  IF k.voucher_djh IS NOT NULL AND NOT k.advance THEN
    SELECT * INTO v FROM sp_doc_kinds WHERE djh = k.voucher_djh;
    IF to_regclass(v.header_table) IS NOT NULL AND to_regclass(v.line_table) IS NOT NULL
       AND to_regclass(v.line_table2) IS NOT NULL AND sp_has_column(k.header_table, 'cwdh') THEN
      v_settled := format(
        E'  IF p_action <> ''sh'' AND (EXISTS (SELECT 1 FROM %1$I l JOIN %2$I v ON v.djbh = l.djbh\n'
        '                                     WHERE l.dh = p_djbh AND v.sfsh = ''Y'' AND coalesce(v.sfzf, ''N'') <> ''Y''\n'
        '                                       AND v.djbh IS DISTINCT FROM (SELECT h.cwdh FROM %3$I h WHERE h.djbh = p_djbh))\n'
        '                             OR EXISTS (SELECT 1 FROM %4$I o WHERE o.dh = p_djbh)) THEN\n'
        '    RAISE EXCEPTION ''此单据已经被%5$s结算了,%%'',\n'
        '      CASE WHEN p_action = ''zf'' THEN ''不能作废!'' ELSE ''不能进行反审操作!'' END;\n'
        '  END IF;\n',
        v.line_table, v.header_table, k.header_table, v.line_table2, v.djlx);
    END IF;
  END IF;
  -- An order settled in advance is neither reversed nor voided while an
  -- audited, not void voucher other than its own (cwdh) names it as its
  -- order: the deposit it raised would count on nothing.
  IF k.voucher_djh IS NOT NULL AND k.advance THEN
    SELECT * INTO v FROM sp_doc_kinds WHERE djh = k.voucher_djh;
    IF to_regclass(v.header_table) IS NOT NULL AND sp_has_column(v.header_table, 'dddh') THEN
      v_settled := v_settled || format(
        E'  IF p_action <> ''sh'' THEN\n'
        '    DECLARE v_advance citext;\n'
        '    BEGIN\n'
        '      SELECT v.djbh INTO v_advance FROM %1$I v\n'
        '       WHERE v.dddh = p_djbh AND v.sfsh = ''Y'' AND coalesce(v.sfzf, ''N'') <> ''Y''%2$s\n'
        '       ORDER BY v.djbh LIMIT 1;\n'
        '      IF FOUND THEN\n'
        '        RAISE EXCEPTION ''%3$s%%的订单号是此单据,%%'', v_advance,\n'
        '          CASE WHEN p_action = ''zf'' THEN ''不能作废!'' ELSE ''不能进行反审操作!'' END;\n'
        '      END IF;\n'
        '    END;\n'
        '  END IF;\n',
        v.header_table,
        CASE WHEN sp_has_column(k.header_table, 'cwdh')
             THEN format(E'\n         AND v.djbh IS DISTINCT FROM (SELECT h.cwdh FROM %I h WHERE h.djbh = p_djbh)', k.header_table)
             ELSE '' END,
        v.djlx);
    END IF;
  END IF;
  -- The voucher the document's audit wrote (cwdh) goes with the document's
  -- reverse audit or void, taken back by what its audit recorded, unless it
  -- was changed since (edited, audited apart, settling more): audited, the
  -- document is settled by it like by any other voucher; saved, it is kept
  -- holding the payment (sp_doc_own_voucher_undo).
  IF k.voucher_djh IS NOT NULL AND sp_has_column(k.header_table, 'cwdh') THEN
    SELECT * INTO v FROM sp_doc_kinds WHERE djh = k.voucher_djh;
    IF to_regclass(v.header_table) IS NOT NULL AND to_regclass(v.line_table) IS NOT NULL THEN
      v_settled := v_settled || format(
        E'  IF p_action <> ''sh'' AND sp_doc_own_voucher_state(%1$L, p_djbh) = ''changed'' THEN\n'
        '    RAISE EXCEPTION ''此单据已经被%2$s结算了,%%'',\n'
        '      CASE WHEN p_action = ''zf'' THEN ''不能作废!'' ELSE ''不能进行反审操作!'' END;\n'
        '  END IF;\n',
        k.djh, v.djlx);
      v_undo := v_undo || format(E'    PERFORM sp_doc_own_voucher_undo(%L, p_djbh);\n', k.djh);
    END IF;
  END IF;
  v_drawn := v_drawn || v_settled;

  -- What the posting would refuse, read as the document and its sources are
  -- stored: a client reads it before it asks the operator anything (without
  -- locks, so the answer may be out of date by the time the posting runs,
  -- which makes the same checks under its locks).
  EXECUTE sp_doc_function_sql('sp_doc_refusal_' || k.djh, 'p_djbh citext, p_action text', 'integer',
                              sp_doc_index_plans(), format(
    E'DECLARE\n'
    '  v_sfsh text; v_sfzf text; v_code integer; v_partner citext; v_djbh citext;\n'
    '%1$s'
    'BEGIN\n'
    '%2$s'
    '  SELECT h.sfsh, h.sfzf, %3$s, h.djbh INTO v_sfsh, v_sfzf, v_partner, v_djbh FROM %4$I h WHERE h.djbh = p_djbh;\n'
    '  IF NOT FOUND THEN RETURN 1; END IF;\n'
    '  v_code := sp_doc_state_code(v_sfsh, v_sfzf, p_action);\n'
    '  IF v_code <> 0 THEN RETURN v_code; END IF;\n'
    '%5$s'
    '  IF p_action = ''sh'' THEN\n'
    '%6$s'
    '  END IF;\n'
    '  RETURN 0;\n'
    'END;\n',
    v_check_vars, v_prefix_check, v_partner_col, k.header_table, v_drawn, v_check_sh));

  -- The posting. An audit of a document saved and not void (its flag 'N'
  -- exactly, as a save writes it) locks the header and sets the flag in one
  -- statement; in any other state the header is locked and read, and the
  -- flag set once the state allows it. What the audit may still refuse
  -- raises an error, but for a source document that no longer stands, which
  -- puts the flag back as it was before it answers.
  -- The one statement finds the header by its number's key
  -- (sp_doc_number_key_sql); a number given that differs from the stored one
  -- by the case of a letter outside ASCII misses it and is found by the
  -- case-blind look-up that follows. Either way v_djbh is the number as
  -- stored, by which the statements after it find the lines.
  v_audit := format(
    E'    UPDATE %1$I h SET sfsh = ''Y''\n'
    '     WHERE %5$s AND h.sfsh::text = ''N'' AND sp_doc_state_code(h.sfsh, h.sfzf, ''sh'') = 0\n'
    '    RETURNING ''N'', h.kdrq, %2$s, h.djbh INTO v_sfsh, v_kdrq, v_partner, v_djbh;\n'
    '    IF NOT FOUND THEN\n'
    '      SELECT h.sfsh, h.sfzf, h.kdrq, %2$s, h.djbh INTO v_sfsh, v_sfzf, v_kdrq, v_partner, v_djbh FROM %1$I h\n'
    '       WHERE h.djbh = p_djbh FOR UPDATE;\n'
    '      IF NOT FOUND THEN RETURN 1; END IF;\n'
    '      v_code := sp_doc_state_code(v_sfsh, v_sfzf, p_action);\n'
    '      IF v_code <> 0 THEN RETURN v_code; END IF;\n'
    '      UPDATE %1$I SET sfsh = ''Y'' WHERE djbh = p_djbh;\n'
    '    END IF;\n'
    '%3$s'
    '%4$s',
    k.header_table, v_partner_col, v_post_sh, v_forward, sp_doc_number_key_sql('h', 'p_djbh'));
  -- A reverse audit or a void: the header locked and read, the sources
  -- locked, refused while later documents or money stand on the document,
  -- then the flag and the stock taken back.
  v_reverse := format(
    E'    SELECT h.sfsh, h.sfzf, h.kdrq, %1$s INTO v_sfsh, v_sfzf, v_kdrq, v_partner FROM %2$I h\n'
    '     WHERE h.djbh = p_djbh FOR UPDATE;\n'
    '    IF NOT FOUND THEN RETURN 1; END IF;\n'
    '    v_code := sp_doc_state_code(v_sfsh, v_sfzf, p_action);\n'
    '    IF v_code <> 0 THEN RETURN v_code; END IF;\n'
    '%3$s%4$s'
    '    IF p_action = ''fs'' THEN\n'
    '      UPDATE %2$I SET sfsh = ''N'' WHERE djbh = p_djbh;\n'
    '    ELSE\n'
    '      UPDATE %2$I SET sfzf = ''Y'' WHERE djbh = p_djbh;\n'
    '    END IF;\n'
    '%5$s',
    v_partner_col, k.header_table, v_lock_undo, v_drawn, v_undo);
  EXECUTE sp_doc_function_sql('sp_doc_post_' || k.djh, 'p_djbh citext, p_action text', 'integer',
                              sp_doc_index_plans(), format(
    E'DECLARE\n'
    '  v_sfsh text; v_sfzf text; v_kdrq timestamp; v_code integer; v_partner citext; v_djbh citext;\n'
    '%1$s'
    'BEGIN\n'
    '%2$s'
    '%5$s'
    '  IF p_action = ''sh'' THEN\n'
    '%3$s'
    '  ELSE\n'
    '%4$s'
    '  END IF;\n'
    '  RETURN 0;\n'
    'END;\n',
    v_check_vars, v_prefix_check, v_audit, v_reverse,
    -- A kind money settles reads the amount decimals before its first lock:
    -- its audit settles what was paid with it, its undo takes its own
    -- voucher back (sp_amount_decimals).
    CASE WHEN k.voucher_djh IS NOT NULL THEN E'  PERFORM sp_amount_decimals();\n' ELSE '' END));

  IF k.posts THEN PERFORM sp_doc_generate_operations(k.djh); END IF;
  PERFORM sp_doc_generate_stamps(k);
  PERFORM sp_doc_generate_settle(k);
  PERFORM sp_doc_generate_auto_voucher(k);
  RETURN true;
END;
$$;
