-- The posting functions of a voucher kind (family voucher), written from the
-- catalogue rows of the kinds it settles (voucher_djh); sp_doc_generate hands
-- a voucher kind here. Like every kind's, sp_doc_post_<kind>(djbh, op)
-- returns the code of sp_doc_state_code, 1 when there is no such voucher,
-- and sp_doc_refusal_<kind>(djbh, op) answers its refusals without locks;
-- the wrappers <kind>_sh, _fs and _zf are what the client calls.
--   audit: every allocation line's document must be of a kind the voucher
--     kind settles by lines, there, audited and not void, and of the
--     voucher's partner when the voucher names one (an error names the first
--     line that is not); then each line settles its bckje on its document
--     (sp_doc_settle_all, one statement per kind) and, when dddh names a
--     document of a kind it settles in
--     advance (an order) that is there, the voucher's total settles on it;
--     an order of another partner than the voucher's refuses the audit;
--   reverse audit and void: the same amounts taken back, without the checks
--     (the audit made them, and an audited voucher's lines do not change);
--     refused while the voucher has offset lines (sp_offset_refusal).
--
-- Lock order. A voucher comes after every document it settles: a document's
-- own posting locks the voucher its audit wrote after itself, its sources and
-- its stock, so the voucher's posting takes the documents first, then its
-- own header. The documents go kind by kind, the kinds drawn on others first
-- (a return before the shipment it draws on, the shipment before the order),
-- as the documents' own postings take them, and within a kind by number. The
-- documents are read from the lines before the header is locked; a save
-- that changed them in between is met under the header's lock, and the
-- documents it added are locked too.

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

-- Writes the posting functions of voucher kind k; false when its tables are
-- not there yet.
CREATE FUNCTION sp_doc_generate_voucher(k sp_doc_kinds)
RETURNS boolean
LANGUAGE plpgsql
AS $$
DECLARE
  s sp_doc_kinds;
  v_docs text;
  v_locks text := '';
  v_settled text := '';
  v_prefixes text := '';
  v_advance text := '';
  v_foreign text := '';
BEGIN
  IF to_regclass(k.header_table) IS NULL OR to_regclass(k.line_table) IS NULL THEN RETURN false; END IF;
  -- The documents the voucher names: its lines' and its dddh.
  v_docs := format('array(SELECT l.dh FROM %I l WHERE l.djbh = p_djbh AND l.dh IS NOT NULL '
                   'UNION SELECT h.dddh FROM %I h WHERE h.djbh = p_djbh AND h.dddh IS NOT NULL)',
                   k.line_table, k.header_table);
  FOR s IN SELECT * FROM sp_voucher_settled_kinds(k.djh) LOOP
    v_locks := v_locks || format(
      E'    PERFORM 1 FROM %I d WHERE d.djbh = ANY (v_docs) AND upper(left(d.djbh::text, %s)) = %L\n'
      '     ORDER BY d.djbh FOR UPDATE;\n',
      s.header_table, length(s.qz), s.qz);
    IF s.advance THEN
      v_advance := v_advance || CASE WHEN v_advance = '' THEN '' ELSE ' OR ' END || format(
        'EXISTS (SELECT 1 FROM %I d WHERE d.djbh = v_dddh AND upper(left(d.djbh::text, %s)) = %L)',
        s.header_table, length(s.qz), s.qz);
      v_foreign := v_foreign || CASE WHEN v_foreign = '' THEN '' ELSE ' OR ' END || format(
        'EXISTS (SELECT 1 FROM %I d WHERE d.djbh = v_dddh AND upper(left(d.djbh::text, %s)) = %L '
        'AND d.wldwbh IS DISTINCT FROM v_partner)',
        s.header_table, length(s.qz), s.qz);
    ELSE
      v_settled := v_settled || CASE WHEN v_settled = '' THEN '' ELSE E'\n        UNION ALL ' END || format(
        'SELECT d.djbh, d.wldwbh, d.sfsh, d.sfzf FROM %I d WHERE d.djbh = l.dh AND upper(left(d.djbh::text, %s)) = %L',
        s.header_table, length(s.qz), s.qz);
      v_prefixes := v_prefixes || CASE WHEN v_prefixes = '' THEN '' ELSE ' OR ' END || format(
        'upper(left(l.dh::text, %s)) = %L', length(s.qz), s.qz);
    END IF;
  END LOOP;
  IF v_settled = '' THEN
    v_settled := 'SELECT NULL::citext, NULL::citext, NULL::citext, NULL::citext WHERE false';
    v_prefixes := 'false';
  END IF;
  IF v_advance = '' THEN v_advance := 'false'; END IF;
  IF v_foreign = '' THEN v_foreign := 'false'; END IF;

  -- What the posting would refuse, read as the voucher and the documents it
  -- settles are stored: the posting calls it under its locks, a client
  -- before it asks the operator anything.
  EXECUTE format(
    E'CREATE OR REPLACE FUNCTION %I(p_djbh citext, p_action text) RETURNS integer LANGUAGE plpgsql '
    'AS $body$\n'
    'DECLARE\n'
    '  v_sfsh text; v_sfzf text; v_code integer; v_partner citext; v_dddh citext; v_dh citext;\n'
    '  v_problem integer;\n'
    'BEGIN\n'
    '  IF upper(left(p_djbh::text, %s)) IS DISTINCT FROM %L THEN RETURN 1; END IF;\n'
    '  SELECT h.sfsh, h.sfzf, h.wldwbh, h.dddh INTO v_sfsh, v_sfzf, v_partner, v_dddh FROM %I h\n'
    '   WHERE h.djbh = p_djbh;\n'
    '  IF NOT FOUND THEN RETURN 1; END IF;\n'
    '  v_code := sp_doc_state_code(v_sfsh, v_sfzf, p_action);\n'
    '  IF v_code <> 0 THEN RETURN v_code; END IF;\n'
    '  PERFORM sp_offset_refusal(%L, p_djbh, p_action);\n'
    '  IF p_action = ''sh'' THEN\n'
    '    SELECT l.dh, CASE WHEN d.djbh IS NULL AND NOT coalesce(%s, false) THEN 1 WHEN d.djbh IS NULL THEN 2\n'
    '                      WHEN coalesce(v_partner, '''') <> '''' AND d.wldwbh IS DISTINCT FROM v_partner THEN 3\n'
    '                      ELSE 4 END INTO v_dh, v_problem\n'
    '      FROM %I l LEFT JOIN LATERAL (%s) d ON true\n'
    '     WHERE l.djbh = p_djbh\n'
    '       AND (d.djbh IS NULL OR (coalesce(v_partner, '''') <> '''' AND d.wldwbh IS DISTINCT FROM v_partner)\n'
    '            OR sp_doc_state_code(d.sfsh, d.sfzf, ''fs'') <> 0)\n'
    '     ORDER BY l.id LIMIT 1;\n'
    '    IF v_problem = 1 THEN\n'
    '      RAISE EXCEPTION ''单据%%不是%s结算的单据,不能审核!'', coalesce(v_dh, '''');\n'
    '    ELSIF v_problem = 2 THEN\n'
    '      RAISE EXCEPTION ''单据%%已经不存在了,不能审核!'', v_dh;\n'
    '    ELSIF v_problem = 3 THEN\n'
    '      RAISE EXCEPTION ''单据%%不是属于此往来单位的,不能审核!'', v_dh;\n'
    '    ELSIF v_problem = 4 THEN\n'
    '      RAISE EXCEPTION ''单据%%没有审核或者已经作废,不能审核!'', v_dh;\n'
    '    END IF;\n'
    '    IF coalesce(v_dddh, '''') <> '''' AND coalesce(v_partner, '''') <> '''' AND (%s) THEN\n'
    '      RAISE EXCEPTION ''单据%%不是属于此往来单位的,不能审核!'', v_dddh;\n'
    '    END IF;\n'
    '  END IF;\n'
    '  RETURN 0;\n'
    'END;\n'
    '$body$',
    'sp_doc_refusal_' || k.djh, length(k.qz), k.qz, k.header_table, k.djh, v_prefixes, k.line_table, v_settled,
    k.djlx,
    v_foreign);

  EXECUTE format(
    E'CREATE OR REPLACE FUNCTION %I(p_djbh citext, p_action text) RETURNS integer LANGUAGE plpgsql '
    'AS $body$\n'
    'DECLARE\n'
    '  v_sfsh text; v_sfzf text; v_code integer; v_partner citext; v_dddh citext; v_ze double precision;\n'
    '  v_docs citext[]; v_dhs text[]; v_amounts double precision[];\n'
    '  v_sign integer := CASE WHEN p_action = ''sh'' THEN 1 ELSE -1 END;\n'
    'BEGIN\n'
    '  IF upper(left(p_djbh::text, %s)) IS DISTINCT FROM %L THEN RETURN 1; END IF;\n'
    '  v_docs := %s;\n'
    '  LOOP\n'
    '%s'
    '    SELECT h.sfsh, h.sfzf, h.wldwbh, h.dddh, h.ze INTO v_sfsh, v_sfzf, v_partner, v_dddh, v_ze FROM %I h\n'
    '     WHERE h.djbh = p_djbh FOR UPDATE;\n'
    '    IF NOT FOUND THEN RETURN 1; END IF;\n'
    '    EXIT WHEN %s <@ v_docs;\n'
    '    v_docs := v_docs || %s;\n'
    '  END LOOP;\n'
    '  v_code := %I(p_djbh, p_action);\n'
    '  IF v_code <> 0 THEN RETURN v_code; END IF;\n'
    '  IF p_action = ''sh'' THEN\n'
    '    UPDATE %I SET sfsh = ''Y'' WHERE djbh = p_djbh;\n'
    '  ELSIF p_action = ''fs'' THEN\n'
    '    UPDATE %I SET sfsh = ''N'' WHERE djbh = p_djbh;\n'
    '  ELSE\n'
    '    UPDATE %I SET sfzf = ''Y'' WHERE djbh = p_djbh;\n'
    '  END IF;\n'
    '  SELECT array_agg(l.dh::text ORDER BY l.id), array_agg(v_sign * coalesce(l.bckje, 0) ORDER BY l.id)\n'
    '    INTO v_dhs, v_amounts FROM %I l WHERE l.djbh = p_djbh;\n'
    '  IF v_dhs IS NOT NULL THEN PERFORM sp_doc_settle_all(v_dhs, v_amounts); END IF;\n'
    '  IF coalesce(v_dddh, '''') <> '''' AND (%s) THEN\n'
    '    PERFORM sp_doc_settle(v_dddh, v_sign * coalesce(v_ze, 0));\n'
    '  END IF;\n'
    '  RETURN 0;\n'
    'END;\n'
    '$body$',
    'sp_doc_post_' || k.djh, length(k.qz), k.qz, v_docs, v_locks, k.header_table, v_docs, v_docs,
    'sp_doc_refusal_' || k.djh,
    k.header_table, k.header_table, k.header_table, k.line_table, v_advance);

  IF k.posts THEN PERFORM sp_doc_generate_operations(k.djh); END IF;
  RETURN true;
END;
$$;
