-- The posting functions of a voucher kind (family voucher), written from the
-- catalogue rows of the kinds it settles (voucher_djh); sp_doc_generate hands
-- a voucher kind here. Like every kind's, sp_doc_post_<kind>(djbh, op)
-- returns the code of sp_doc_state_code, 1 when there is no such voucher,
-- and sp_doc_refusal_<kind>(djbh, op) answers its refusals without locks;
-- the wrappers <kind>_sh, _fs and _zf are what the client calls.
--   audit: every allocation line's document must be of a kind the voucher
--     kind settles by lines, there, audited and not void, and of the
--     voucher's partner when the voucher names one (an error names the first
--     line that is not; one query over the lines), and named by one line
--     only; an order dddh names must be one of a kind it settles in
--     advance, there, audited, not void and of the voucher's partner when
--     the voucher names one; then the lines settle
--     their bckje on their documents: each line records its bckje rounded
--     to the amount decimals (jsje), the header its rounded total (jsje) and
--     the decimals (jsxs), and
--     one UPDATE per document table raises each document by the sum of its
--     lines' recorded amounts, counted in its kind's sense, as
--     sp_doc_settle_fixed counts one amount. When dddh names an order, the
--     voucher's recorded total settles on it;
--   reverse audit and void: exactly the recorded amounts taken back, whatever
--     the amount decimals are now, without the checks (the audit made them,
--     and an audited voucher's lines do not change), and the records
--     cleared; refused while the voucher has offset lines
--     (sp_offset_refusal).
-- Whatever the action, a line naming no document of a kind settled by lines
-- raises "单据…不是可以结算的单据!" and a document that is gone "单据…已经不存在了!",
-- as sp_doc_settle_fixed does.
--
-- Lock order. A voucher comes after every document it settles: a document's
-- own posting locks the voucher its audit wrote after itself, its sources and
-- its stock, so the voucher's posting takes the documents first, then its
-- own header. The documents go kind by kind, the kinds drawn on others first
-- (a return before the shipment it draws on, the shipment before the order),
-- as the documents' own postings take them, and within a kind by number; one
-- statement locks the kinds that follow each other in one table. The
-- documents are read from the lines before the header is locked; a save
-- that changed them in between is met under the header's lock: the locks
-- taken are let go and the documents as they are now locked again from the
-- first, so that no document is ever locked after one that follows it.
-- An advance's offsets (075) lock in the same order.

-- The kinds that voucher kind p_djh settles, whose header tables are there:
-- the kinds drawn on others first, then by code.
CREATE FUNCTION sp_voucher_settled_kinds(p_djh text)
RETURNS SETOF sp_doc_kinds
LANGUAGE sql STABLE
AS $$
  WITH RECURSIVE chain (djh, depth) AS (
    SELECT djh, 0 FROM sp_doc_kinds WHERE source_djh IS NULL
    UNION ALL
    SELECT k.djh, c.depth + 1 FROM sp_doc_kinds k JOIN chain c ON k.source_djh = c.djh
  )
  SELECT k.* FROM sp_doc_kinds k JOIN chain c ON c.djh = k.djh
   WHERE k.voucher_djh = p_djh AND to_regclass(k.header_table) IS NOT NULL
   ORDER BY c.depth DESC, k.djh
$$;

-- The condition that the number in p_column is one of kind p_kinds[i], for
-- any i (kinds of one table).
CREATE FUNCTION sp_voucher_kinds_sql(p_column text, p_kinds sp_doc_kinds[])
RETURNS text
LANGUAGE sql IMMUTABLE
AS $$
  SELECT string_agg(format('upper(left(%s::text, %s)) = %L', p_column, length(u.qz), u.qz), ' OR ' ORDER BY u.ordinality)
    FROM unnest(p_kinds) WITH ORDINALITY AS u
$$;

-- p_kinds[i]'s p_values[i] for the number in p_column: a CASE expression.
CREATE FUNCTION sp_voucher_by_kind_sql(p_column text, p_kinds sp_doc_kinds[], p_values text[])
RETURNS text
LANGUAGE sql IMMUTABLE
AS $$
  SELECT 'CASE' || string_agg(format(' WHEN upper(left(%s::text, %s)) = %L THEN %s', p_column, length(u.qz), u.qz,
                                     p_values[u.ordinality]), '' ORDER BY u.ordinality) || ' END'
    FROM unnest(p_kinds) WITH ORDINALITY AS u
$$;

-- The statement locking the documents of kinds p_kinds (of one table, in
-- the lock order) whose numbers are in the text array p_numbers: kind by
-- kind, then by number.
CREATE FUNCTION sp_voucher_lock_sql(p_kinds sp_doc_kinds[], p_numbers text)
RETURNS text
LANGUAGE sql IMMUTABLE
AS $$
  SELECT format(E'    PERFORM 1 FROM %I d WHERE d.djbh = ANY (%s::citext[]) AND (%s)\n     ORDER BY %sd.djbh FOR UPDATE;\n',
                (p_kinds[1]).header_table, p_numbers, sp_voucher_kinds_sql('d.djbh', p_kinds),
                CASE WHEN cardinality(p_kinds) > 1
                     THEN sp_voucher_by_kind_sql('d.djbh', p_kinds,
                                                 array(SELECT i::text FROM generate_series(1, cardinality(p_kinds)) i))
                          || ', '
                     ELSE '' END)
$$;

-- The statement settling the lines of voucher line table p_lines whose
-- documents are of kinds p_kinds (of one table, with the same paid and
-- settled columns) on those documents: each raised by the sum of its
-- lines' recorded amounts (jsje) times v_sign, counted in its kind's sense;
-- then the check that every document named was there.
CREATE FUNCTION sp_voucher_settle_sql(p_lines text, p_kinds sp_doc_kinds[])
RETURNS text
LANGUAGE plpgsql IMMUTABLE
AS $$
DECLARE
  k sp_doc_kinds := p_kinds[1];
  v_which text := sp_voucher_kinds_sql('l.dh', p_kinds);
  v_paid text := sp_settled_paid_sql('d.' || quote_ident(k.paid_column), 's.amount');
  -- each line's kind's sense
  v_signs text := sp_voucher_by_kind_sql('l.dh', p_kinds, array(SELECT x.money_sign::text FROM unnest(p_kinds) x));
  -- the settled flag set beside the paid amount, where the table has one
  v_flag text := CASE WHEN k.settled_column IS NULL THEN ''
                      ELSE format(', %I = sp_settled_flag(d.ze, %s, v_decimals)', k.settled_column, v_paid) END;
BEGIN
  RETURN format(
    E'  WITH s AS (SELECT l.dh::citext AS dh, sum((v_sign * %1$s * coalesce(l.jsje, 0))::numeric)::double precision AS amount\n'
    '               FROM %2$I l WHERE l.djbh = p_djbh AND (%3$s) GROUP BY l.dh::citext),\n'
    '       u AS (UPDATE %4$I d SET %5$I = %6$s%7$s\n'
    '               FROM s WHERE d.djbh = s.dh RETURNING 1)\n'
    '  SELECT (SELECT count(*) FROM s), (SELECT count(*) FROM u) INTO v_named, v_rows;\n'
    '  IF v_rows <> v_named THEN\n'
    '    SELECT l.dh INTO v_dh FROM %2$I l WHERE l.djbh = p_djbh AND (%3$s)\n'
    '       AND NOT EXISTS (SELECT 1 FROM %4$I d WHERE d.djbh = l.dh) ORDER BY l.id LIMIT 1;\n'
    '    RAISE EXCEPTION ''单据%%已经不存在了!'', v_dh;\n'
    '  END IF;\n',
    v_signs, p_lines, v_which, k.header_table, k.paid_column, v_paid, v_flag);
END;
$$;

-- Writes the posting functions of voucher kind k; false when its tables are
-- not there yet.
CREATE FUNCTION sp_doc_generate_voucher(k sp_doc_kinds)
RETURNS boolean
LANGUAGE plpgsql
AS $$
DECLARE
  s sp_doc_kinds;
  v_run sp_doc_kinds[] := '{}';
  v_lined sp_doc_kinds[];
  v_table sp_doc_kinds[];
  v_docs text;
  v_orders text;
  v_locks text := '';
  v_settled text := '';
  v_prefixes text;
  v_settle text := '';
  v_advance text := '';
  v_order text := '';
  v_order_caption text;
  v_noun text;
  v_lines_check text;
  v_twice_check text;
  v_order_check text;
  v_kind_check text;
  v_total_check text;
  v_advance_type text;
  v_lock_loop text;
  v_flags text;
  v_unsettleable text;
  v_amounts text;
BEGIN
  IF to_regclass(k.header_table) IS NULL OR to_regclass(k.line_table) IS NULL THEN RETURN false; END IF;
  -- The documents the voucher's lines name, in the lines' order, and the
  -- order its dddh names, as stored (a number written again in other
  -- letters only makes the posting lock once more).
  v_docs := format('array(SELECT l.dh::text FROM %I l WHERE l.djbh = p_djbh AND l.dh IS NOT NULL ORDER BY l.id)',
                   k.line_table);
  v_orders := format('array(SELECT h.dddh::text FROM %I h WHERE h.djbh = p_djbh AND h.dddh IS NOT NULL)',
                     k.header_table);
  -- The locks: one statement per run of kinds in one table settled the
  -- same way (by lines or in advance).
  FOR s IN SELECT * FROM sp_voucher_settled_kinds(k.djh) LOOP
    IF cardinality(v_run) > 0 AND ((v_run[1]).header_table <> s.header_table OR (v_run[1]).advance <> s.advance) THEN
      v_locks := v_locks || sp_voucher_lock_sql(v_run, CASE WHEN (v_run[1]).advance THEN 'v_orders' ELSE 'v_docs' END);
      v_run := '{}';
    END IF;
    v_run := v_run || s;
    IF s.advance THEN
      v_advance := v_advance || CASE WHEN v_advance = '' THEN '' ELSE ' OR ' END || format(
        'EXISTS (SELECT 1 FROM %I d WHERE d.djbh = v_dddh AND upper(left(d.djbh::text, %s)) = %L)',
        s.header_table, length(s.qz), s.qz);
      v_order := v_order || CASE WHEN v_order = '' THEN '' ELSE ' UNION ALL ' END || format(
        'SELECT d.sfsh::text, d.sfzf::text, d.wldwbh FROM %I d WHERE d.djbh = v_dddh AND upper(left(d.djbh::text, %s)) = %L',
        s.header_table, length(s.qz), s.qz);
      v_order_caption := coalesce(v_order_caption, s.djlx);
    END IF;
  END LOOP;
  IF cardinality(v_run) > 0 THEN
    v_locks := v_locks || sp_voucher_lock_sql(v_run, CASE WHEN (v_run[1]).advance THEN 'v_orders' ELSE 'v_docs' END);
  END IF;

  -- The kinds settled by lines: per table, the look-up of a line's document
  -- for the checks, and per table and columns the settling statement.
  v_lined := array(SELECT x FROM sp_voucher_settled_kinds(k.djh) x WHERE NOT x.advance);
  v_prefixes := coalesce(sp_voucher_kinds_sql('l.dh', v_lined), 'false');
  FOR i IN 1 .. cardinality(v_lined) LOOP
    s := v_lined[i];
    IF NOT EXISTS (SELECT 1 FROM unnest(v_lined[1:i - 1]) x WHERE x.header_table = s.header_table) THEN
      v_table := array(SELECT x FROM unnest(v_lined) x WHERE x.header_table = s.header_table);
      v_settled := v_settled || CASE WHEN v_settled = '' THEN '' ELSE E'\n        UNION ALL ' END || format(
        'SELECT d.djbh, d.wldwbh, d.sfsh, d.sfzf FROM %I d WHERE d.djbh = l.dh AND (%s)',
        s.header_table, sp_voucher_kinds_sql('d.djbh', v_table));
    END IF;
    IF NOT EXISTS (SELECT 1 FROM unnest(v_lined[1:i - 1]) x WHERE x.header_table = s.header_table
                      AND x.paid_column IS NOT DISTINCT FROM s.paid_column
                      AND x.settled_column IS NOT DISTINCT FROM s.settled_column) THEN
      v_table := array(SELECT x FROM unnest(v_lined) x WHERE x.header_table = s.header_table
                          AND x.paid_column IS NOT DISTINCT FROM s.paid_column
                          AND x.settled_column IS NOT DISTINCT FROM s.settled_column);
      v_settle := v_settle || sp_voucher_settle_sql(k.line_table, v_table);
    END IF;
  END LOOP;
  IF v_settled = '' THEN
    v_settled := 'SELECT NULL::citext, NULL::citext, NULL::citext, NULL::citext WHERE false';
  END IF;
  IF v_advance = '' THEN v_advance := 'false'; END IF;
  IF v_order = '' THEN
    v_order := 'SELECT NULL::text, NULL::text, NULL::citext WHERE false';
  END IF;
  v_order_caption := coalesce(v_order_caption, '订单');
  -- The documents the lines name, as the form's refusals call them, and
  -- the voucher type (lx) of an advance.
  SELECT o.documents, o.advance_type INTO v_noun, v_advance_type FROM sp_offset_kinds o WHERE o.voucher_djh = k.djh;
  v_noun := coalesce(v_noun, '单据');

  -- What the posting would refuse, read as the voucher and the documents it
  -- settles are stored: the posting calls it under its locks, a client
  -- before it asks the operator anything. An audit checks, in this order,
  -- the documents the lines name, that no document is named twice, and the
  -- order dddh names.
  v_lines_check := format(
    E'    WITH l AS MATERIALIZED (SELECT l.id, l.dh FROM %1$I l WHERE l.djbh = p_djbh)\n'
    '    SELECT l.dh, CASE WHEN d.djbh IS NULL AND NOT coalesce(%2$s, false) THEN 1 WHEN d.djbh IS NULL THEN 2\n'
    '                      WHEN coalesce(v_partner, '''') <> '''' AND d.wldwbh IS DISTINCT FROM v_partner THEN 3\n'
    '                      ELSE 4 END INTO v_dh, v_problem\n'
    '      FROM l LEFT JOIN LATERAL (%3$s) d ON true\n'
    '     WHERE (d.djbh IS NULL OR (coalesce(v_partner, '''') <> '''' AND d.wldwbh IS DISTINCT FROM v_partner)\n'
    '            OR sp_doc_state_code(d.sfsh, d.sfzf, ''fs'') <> 0)\n'
    '     ORDER BY l.id LIMIT 1;\n'
    '    IF v_problem = 1 THEN\n'
    '      RAISE EXCEPTION ''单据%%不是%4$s结算的单据,不能审核!'', coalesce(v_dh, '''');\n'
    '    ELSIF v_problem = 2 THEN\n'
    '      RAISE EXCEPTION ''单据%%已经不存在了,不能审核!'', v_dh;\n'
    '    ELSIF v_problem = 3 THEN\n'
    '      RAISE EXCEPTION ''单据%%不是属于此往来单位的,不能审核!'', v_dh;\n'
    '    ELSIF v_problem = 4 THEN\n'
    '      RAISE EXCEPTION ''单据%%没有审核或者已经作废,不能审核!'', v_dh;\n'
    '    END IF;\n',
    k.line_table, v_prefixes, v_settled, k.djlx);
  v_twice_check := format(
    E'    SELECT l.dh INTO v_dh FROM %1$I l WHERE l.djbh = p_djbh AND coalesce(l.dh, '''') <> ''''\n'
    '     GROUP BY l.dh HAVING count(*) > 1 ORDER BY min(l.id) LIMIT 1;\n'
    '    IF FOUND THEN\n'
    '      RAISE EXCEPTION ''网格中存在%2$s%%重复,请删除后再保存!'', v_dh;\n'
    '    END IF;\n',
    k.line_table, v_noun);
  -- What the voucher is: an advance (lx its advance type) names an order
  -- or none and settles no document by lines; any other voucher names no
  -- order. Checked first.
  v_kind_check := format(
    E'    IF coalesce(v_lx, '''') = %5$L::text THEN\n'
    '      IF EXISTS (SELECT 1 FROM %2$I l WHERE l.djbh = p_djbh) THEN\n'
    '        RAISE EXCEPTION ''%1$s不能结算%3$s,请删除网格中的%3$s后再审核!'';\n'
    '      END IF;\n'
    '    ELSIF coalesce(v_dddh, '''') <> '''' THEN\n'
    '      RAISE EXCEPTION ''只有%1$s才能指定%4$s号!'';\n'
    '    END IF;\n',
    coalesce(v_advance_type, ''), k.line_table, v_noun, v_order_caption, v_advance_type);
  -- With lines, the rounded total is what they settle: the sum of their
  -- amounts each rounded; checked once the lines' documents are.
  v_total_check := format(
    E'    v_decimals := sp_amount_decimals();\n'
    '    IF EXISTS (SELECT 1 FROM %1$I l WHERE l.djbh = p_djbh HAVING count(*) > 0 AND\n'
    '               sp_round(sum(sp_round(coalesce(l.bckje, 0), v_decimals)), v_decimals)\n'
    '                 IS DISTINCT FROM sp_round(coalesce(v_ze, 0), v_decimals)) THEN\n'
    '      RAISE EXCEPTION ''总额不等于网格中各%2$s本次结算金额的合计,不能审核!'';\n'
    '    END IF;\n',
    k.line_table, v_noun);
  v_order_check := format(
    E'    IF coalesce(v_dddh, '''') <> '''' THEN\n'
    '      SELECT o.sfsh, o.sfzf, o.wldwbh INTO v_order_sfsh, v_order_sfzf, v_order_partner FROM (%1$s) o LIMIT 1;\n'
    '      IF NOT FOUND THEN\n'
    '        RAISE EXCEPTION ''%2$s中没有这个%2$s号!'';\n'
    '      ELSIF v_order_sfsh IS DISTINCT FROM ''Y'' THEN\n'
    '        RAISE EXCEPTION ''%2$s号还没有审核!'';\n'
    '      ELSIF v_order_sfzf = ''Y'' THEN\n'
    '        RAISE EXCEPTION ''%2$s号已经被作废!'';\n'
    '      ELSIF coalesce(v_partner, '''') <> '''' AND v_order_partner IS DISTINCT FROM v_partner THEN\n'
    '        RAISE EXCEPTION ''单据%%不是属于此往来单位的,不能审核!'', v_dddh;\n'
    '      END IF;\n'
    '    END IF;\n',
    v_order, v_order_caption);
  EXECUTE sp_doc_function_sql('sp_doc_refusal_' || k.djh, 'p_djbh citext, p_action text', 'integer', '', format(
    E'DECLARE\n'
    '  v_sfsh text; v_sfzf text; v_code integer; v_partner citext; v_dddh citext; v_dh citext;\n'
    '  v_problem integer; v_order_sfsh text; v_order_sfzf text; v_order_partner citext;\n'
    '  v_lx text; v_ze double precision; v_decimals integer;\n'
    'BEGIN\n'
    '%1$s'
    '  SELECT h.sfsh, h.sfzf, h.wldwbh, h.dddh, h.lx, h.ze INTO v_sfsh, v_sfzf, v_partner, v_dddh, v_lx, v_ze FROM %2$I h\n'
    '   WHERE h.djbh = p_djbh;\n'
    '  IF NOT FOUND THEN RETURN 1; END IF;\n'
    '  v_code := sp_doc_state_code(v_sfsh, v_sfzf, p_action);\n'
    '  IF v_code <> 0 THEN RETURN v_code; END IF;\n'
    '  PERFORM sp_offset_refusal(%3$L, p_djbh, p_action);\n'
    '  IF p_action = ''sh'' THEN\n'
    '%7$s%4$s%5$s%8$s%6$s'
    '  END IF;\n'
    '  RETURN 0;\n'
    'END;\n',
    sp_doc_prefix_check_sql(k), k.header_table, k.djh, v_lines_check, v_twice_check, v_order_check, v_kind_check,
    v_total_check));

  -- The posting: the documents and the order locked, then the header. When
  -- a save changed the documents in between, every lock taken is let go
  -- (the block's subtransaction rolled back) and the documents as they are
  -- now are locked afresh in the same order: locking the new ones after the
  -- header and the old ones would meet another voucher's posting that took
  -- them in order.
  v_lock_loop := format(
    E'  LOOP\n'
    '    BEGIN\n'
    '%1$s'
    '      SELECT h.sfsh, h.sfzf, h.wldwbh, h.dddh, h.ze INTO v_sfsh, v_sfzf, v_partner, v_dddh, v_ze FROM %2$I h\n'
    '       WHERE h.djbh = p_djbh FOR UPDATE;\n'
    '      IF NOT FOUND THEN RETURN 1; END IF;\n'
    '      v_now := %3$s;\n'
    '      v_now_orders := %4$s;\n'
    '      EXIT WHEN (v_now = v_docs OR v_now <@ v_docs) AND v_now_orders <@ v_orders;\n'
    '      v_docs := v_now;\n'
    '      v_orders := v_now_orders;\n'
    '      RAISE EXCEPTION USING ERRCODE = ''SD001'';\n'
    '    EXCEPTION WHEN SQLSTATE ''SD001'' THEN\n'
    '      NULL;  -- the locks let go; taken again\n'
    '    END;\n'
    '  END LOOP;\n',
    regexp_replace(v_locks, '^(.)', '  \1', 'gn'), k.header_table, v_docs, v_orders);
  -- The refusals under the locks, then the flags.
  v_flags := format(
    E'  v_code := %1$I(p_djbh, p_action);\n'
    '  IF v_code <> 0 THEN RETURN v_code; END IF;\n'
    '  IF p_action = ''sh'' THEN\n'
    '    UPDATE %2$I SET sfsh = ''Y'' WHERE djbh = p_djbh;\n'
    '  ELSIF p_action = ''fs'' THEN\n'
    '    UPDATE %2$I SET sfsh = ''N'' WHERE djbh = p_djbh;\n'
    '  ELSE\n'
    '    UPDATE %2$I SET sfzf = ''Y'' WHERE djbh = p_djbh;\n'
    '  END IF;\n',
    'sp_doc_refusal_' || k.djh, k.header_table);
  -- A reverse audit or a void of a line naming no document of a kind
  -- settled by lines.
  v_unsettleable := format(
    E'  IF p_action <> ''sh'' THEN  -- the audit refused such a line already\n'
    '    WITH l AS MATERIALIZED (SELECT l.id, l.dh FROM %1$I l WHERE l.djbh = p_djbh)\n'
    '    SELECT l.dh INTO v_dh FROM l WHERE NOT coalesce(%2$s, false) ORDER BY l.id LIMIT 1;\n'
    '    IF FOUND THEN\n'
    '      RAISE EXCEPTION ''单据%%不是可以结算的单据!'', coalesce(v_dh, '''');\n'
    '    END IF;\n'
    '  END IF;\n',
    k.line_table, v_prefixes);
  -- The amounts, at the decimals read before the first lock (see
  -- sp_amount_decimals): at an audit each line's and the total recorded as
  -- they settle now; the lines' on their documents, the total on the order; at a
  -- reverse audit or void the records taken back, then cleared.
  v_amounts := format(
    E'  IF p_action = ''sh'' THEN\n'
    '    UPDATE %3$I SET jsje = sp_round(coalesce(bckje, 0), v_decimals) WHERE djbh = p_djbh;\n'
    '    UPDATE %4$I SET jsje = sp_round(coalesce(ze, 0), v_decimals), jsxs = v_decimals WHERE djbh = p_djbh\n'
    '      RETURNING jsje INTO v_jsje;\n'
    '  ELSE\n'
    '    SELECT h.jsje INTO v_jsje FROM %4$I h WHERE h.djbh = p_djbh;\n'
    '  END IF;\n'
    '%1$s'
    '  IF coalesce(v_dddh, '''') <> '''' AND (%2$s) THEN\n'
    '    PERFORM sp_doc_settle_fixed(ARRAY[v_dddh::text], ARRAY[v_sign * coalesce(v_jsje, 0)], sp_amount_decimals_finest());\n'
    '  END IF;\n'
    '  IF p_action <> ''sh'' THEN\n'
    '    UPDATE %3$I SET jsje = NULL WHERE djbh = p_djbh;\n'
    '    UPDATE %4$I SET jsje = NULL, jsxs = NULL WHERE djbh = p_djbh;\n'
    '  END IF;\n',
    v_settle, v_advance, k.line_table, k.header_table);
  EXECUTE sp_doc_function_sql('sp_doc_post_' || k.djh, 'p_djbh citext, p_action text', 'integer', '', format(
    E'DECLARE\n'
    '  v_sfsh text; v_sfzf text; v_code integer; v_partner citext; v_dddh citext; v_ze double precision;\n'
    '  v_docs text[]; v_orders text[]; v_now text[]; v_now_orders text[];\n'
    '  v_decimals integer; v_dh citext; v_named bigint; v_rows bigint; v_jsje double precision;\n'
    '  v_sign integer := CASE WHEN p_action = ''sh'' THEN 1 ELSE -1 END;\n'
    'BEGIN\n'
    '%1$s'
    '  v_decimals := sp_amount_decimals();\n'
    '  v_docs := %2$s;\n'
    '  v_orders := %3$s;\n'
    '%4$s%5$s%6$s%7$s'
    '  RETURN 0;\n'
    'END;\n',
    sp_doc_prefix_check_sql(k), v_docs, v_orders, v_lock_loop, v_flags, v_unsettleable, v_amounts));

  IF k.posts THEN PERFORM sp_doc_generate_operations(k.djh); END IF;
  RETURN true;
END;
$$;
