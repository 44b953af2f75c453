-- Advance offsets: an audited, not void advance voucher (lx the offset
-- kind's advance_type) allocated to documents of its partner by its second
-- lines (the voucher kind's line_table2, keyed by the voucher's number). Each
-- line settles its bckje, rounded to the amount decimals of its save and
-- recorded as it settled (jsje), on its document through
-- sp_doc_settle_fixed, as the voucher's own lines do at audit, and its undo
-- takes back exactly that record; the voucher keeps the amount offset
-- (ycje), whether it is used up (sfone) and who offset it last and when
-- (ckrbh, ckrxm, ckrq). Every kind comes from sp_offset_kinds and
-- sp_doc_kinds.
--
-- Lock order, that of the voucher's posting: the documents named (the kinds
-- drawn on others first, within a kind by number), then the voucher. Before
-- them an offset takes a transaction lock of its voucher's own (an advisory
-- lock on the offset kind and the number), so that two offsets of one
-- voucher never meet inside that order: the second reads the lines the
-- first wrote only once the first has ended, and locks their documents
-- before the voucher as well.

-- The statement of the documents an offset line l may name: one row (djbh,
-- wldwbh, sfsh, sfzf) for the document of l.dh of a kind voucher kind
-- p_voucher settles by lines, none for any other number.
CREATE FUNCTION sp_offset_documents_sql(p_voucher text)
RETURNS text
LANGUAGE plpgsql STABLE
AS $$
DECLARE
  s sp_doc_kinds;
  v_sql text := '';
BEGIN
  FOR s IN SELECT * FROM sp_voucher_settled_kinds(p_voucher) WHERE NOT advance LOOP
    v_sql := v_sql || CASE WHEN v_sql = '' THEN '' ELSE ' UNION ALL ' END || format(
      'SELECT d.djbh, d.wldwbh, d.sfsh, d.sfzf FROM %I d WHERE d.djbh = l.dh AND upper(left(d.djbh::text, %s)) = %L',
      s.header_table, length(s.qz), s.qz);
  END LOOP;
  IF v_sql = '' THEN RETURN 'SELECT NULL::citext, NULL::citext, NULL::citext, NULL::citext WHERE false'; END IF;
  RETURN v_sql;
END;
$$;

-- Takes the offset's own lock of voucher p_djbh, then locks the documents
-- its offset lines name and those of p_dhs (a save's new lines), then the
-- voucher; the lines are read again under the voucher's lock, and when a
-- document was named since (written by something other than an offset)
-- every lock but the offset's own is let go and all are taken again in
-- order. Answers the voucher as locked; present false when there is no
-- such voucher.
CREATE FUNCTION sp_offset_lock(p_offset text, p_djbh citext, p_dhs text[],
                               OUT present boolean, OUT lx text, OUT sfsh text, OUT sfzf text,
                               OUT wldwbh text, OUT ze double precision)
LANGUAGE plpgsql
AS $$
DECLARE
  v sp_doc_kinds;
  s sp_doc_kinds;
  v_docs text[] := coalesce(p_dhs, '{}');
  v_named text[];
  v_now text[];
  v_rows integer;
BEGIN
  SELECT k.* INTO v FROM sp_doc_kinds k JOIN sp_offset_kinds o ON o.voucher_djh = k.djh WHERE o.djh = p_offset;
  IF NOT FOUND THEN RAISE EXCEPTION '没有这种冲款: %', p_offset; END IF;
  present := false;
  IF upper(left(p_djbh::text, length(v.qz))) IS DISTINCT FROM v.qz THEN RETURN; END IF;
  PERFORM pg_advisory_xact_lock(hashtextextended('sp_offset ' || p_offset || ' ' || upper(p_djbh::text), 0));
  EXECUTE format('SELECT array(SELECT l.dh::text FROM %I l WHERE l.djbh = $1 AND l.dh IS NOT NULL)', v.line_table2)
    INTO v_named USING p_djbh;
  LOOP
    BEGIN
      FOR s IN SELECT * FROM sp_voucher_settled_kinds(v.djh) WHERE NOT advance LOOP
        EXECUTE format('SELECT 1 FROM %I d WHERE d.djbh = ANY ($1::citext[]) AND upper(left(d.djbh::text, %s)) = %L '
                       'ORDER BY d.djbh FOR UPDATE', s.header_table, length(s.qz), s.qz)
          USING v_docs || v_named;
      END LOOP;
      EXECUTE format('SELECT h.lx, h.sfsh, h.sfzf, h.wldwbh, h.ze FROM %I h WHERE h.djbh = $1 FOR UPDATE', v.header_table)
        INTO lx, sfsh, sfzf, wldwbh, ze USING p_djbh;
      GET DIAGNOSTICS v_rows = ROW_COUNT;
      IF v_rows = 0 THEN RETURN; END IF;
      EXECUTE format('SELECT array(SELECT l.dh::text FROM %I l WHERE l.djbh = $1 AND l.dh IS NOT NULL)', v.line_table2)
        INTO v_now USING p_djbh;
      EXIT WHEN v_now <@ (v_docs || v_named);
      -- Lines named since: the locks let go, and taken again in order over
      -- the documents as they are named now.
      v_named := v_now;
      RAISE EXCEPTION USING ERRCODE = 'SD001';
    EXCEPTION WHEN SQLSTATE 'SD001' THEN
      NULL;
    END;
  END LOOP;
  present := true;
END;
$$;

-- Takes back what the offset lines of voucher p_djbh, as stored, settled on
-- their documents (their jsje; a document no longer there is left out),
-- whatever the amount decimals are now; the lines and
-- the voucher stay as they are. Locks as sp_offset_lock, with the documents
-- of p_dhs. 0, or 1 when there is no such voucher. The undo function
-- <offset>_fs of each offset kind calls it.
CREATE FUNCTION sp_offset_undo(p_offset text, p_djbh citext, p_dhs text[] DEFAULT '{}')
RETURNS integer
LANGUAGE plpgsql
AS $$
DECLARE
  v sp_doc_kinds;
  v_dhs text[];
  v_amounts double precision[];
BEGIN
  PERFORM sp_amount_decimals();  -- before the first lock
  IF NOT (sp_offset_lock(p_offset, p_djbh, p_dhs)).present THEN RETURN 1; END IF;
  SELECT k.* INTO v FROM sp_doc_kinds k JOIN sp_offset_kinds o ON o.voucher_djh = k.djh WHERE o.djh = p_offset;
  EXECUTE format('SELECT array_agg(l.dh::text ORDER BY l.id), array_agg(-coalesce(l.jsje, 0) ORDER BY l.id) '
                 'FROM %I l WHERE l.djbh = $1 AND EXISTS (%s)', v.line_table2, sp_offset_documents_sql(v.djh))
    INTO v_dhs, v_amounts USING p_djbh;
  IF v_dhs IS NOT NULL THEN PERFORM sp_doc_settle_fixed(v_dhs, v_amounts, sp_amount_decimals_finest()); END IF;
  RETURN 0;
END;
$$;

-- Whether JSON value p reads as a number: a finite number within the
-- columns' range (sp_number_limit), or a string holding one, as the offset
-- lines' amounts are read; a value that is null or missing reads as 0 and
-- counts as one.
CREATE FUNCTION sp_json_is_number(p jsonb)
RETURNS boolean
LANGUAGE plpgsql IMMUTABLE
AS $$
DECLARE
  v double precision;
BEGIN
  IF p IS NULL OR jsonb_typeof(p) = 'null' THEN RETURN true; END IF;
  IF jsonb_typeof(p) NOT IN ('number', 'string') THEN RETURN false; END IF;
  v := (p #>> '{}')::double precision;
  RETURN v NOT IN ('NaN'::double precision, 'Infinity'::double precision, '-Infinity'::double precision)
         AND abs(v) <= sp_number_limit();
EXCEPTION WHEN data_exception THEN
  RETURN false;
END;
$$;

-- Whether JSON value p reads as a date of an offset line: a text holding a
-- finite date and time; a value that is null or missing counts as one (the
-- line keeps no date).
CREATE FUNCTION sp_json_is_timestamp(p jsonb)
RETURNS boolean
LANGUAGE plpgsql STABLE
AS $$
BEGIN
  IF p IS NULL OR jsonb_typeof(p) = 'null' THEN RETURN true; END IF;
  IF jsonb_typeof(p) <> 'string' THEN RETURN false; END IF;
  RETURN isfinite((p #>> '{}')::timestamp(3));
EXCEPTION WHEN data_exception THEN
  RETURN false;
END;
$$;

-- Writes the offset of voucher p_djbh anew: p_lines (a JSON array of lines
-- dh, rq, ze, yje, wje, bckje, hsje, bz, in their order) become its offset
-- lines, an empty array deletes the offset. Under the locks of
-- sp_offset_lock: the voucher must be there (else 1), audited and not void
-- (else sp_doc_state_code's 3 or 4) and an advance; then what the stored
-- lines settled is taken back, the lines are replaced, and each line's
-- document, of the voucher's partner when it names one, audited and not
-- void, gets the line's bckje rounded to the amount decimals, which the
-- line records (jsje). Each line's amounts are kept rounded to the amount
-- decimals, as the offset form rounds them. A line whose number is no document of a
-- kind the voucher kind settles by lines (gone, or of another kind), a
-- number on two lines, a date that is none (sp_json_is_timestamp), an
-- amount that is no number (sp_json_is_number),
-- and a sum of the lines' bckje (each rounded) beyond the voucher's
-- rounded total (below zero or above the total for a total of 0 or more;
-- above zero or below it for a negative total) are refused.
-- The voucher's ycje becomes the sum of what the lines settled;
-- sfone "Y" when there are lines and that sum is the rounded total; the
-- offset stamp the operator p_czybh, p_czyxm and the server time. Saving the
-- same lines twice leaves every document as after the first save. Raises
-- an error naming the first line refused; the caller rolls back. Lines
-- that are no array of objects are refused as the save's failure, in the
-- offset form's words.
CREATE FUNCTION sp_offset_save(p_offset text, p_djbh citext, p_lines jsonb, p_czybh text, p_czyxm text)
RETURNS integer
LANGUAGE plpgsql
AS $$
DECLARE
  o sp_offset_kinds;
  v sp_doc_kinds;
  h record;
  v_code integer;
  v_dhs text[];
  v_amounts double precision[];
  v_dh text;
  v_caption text;
  v_problem integer;
  v_rows integer;
  v_decimals integer := sp_amount_decimals();
  v_sum double precision;
  v_total double precision;
BEGIN
  SELECT * INTO o FROM sp_offset_kinds WHERE djh = p_offset;
  SELECT * INTO v FROM sp_doc_kinds WHERE djh = o.voucher_djh;
  IF p_lines IS NOT NULL AND (jsonb_typeof(p_lines) <> 'array'
                              OR EXISTS (SELECT 1 FROM jsonb_array_elements(p_lines) e WHERE jsonb_typeof(e) <> 'object')) THEN
    RAISE EXCEPTION '%', '保存' || o.caption || '记录时出现错误!';
  END IF;
  v_dhs := array(SELECT e->>'dh' FROM jsonb_array_elements(coalesce(p_lines, '[]'::jsonb)) e
                  WHERE coalesce(e->>'dh', '') <> '');
  h := sp_offset_lock(p_offset, p_djbh, v_dhs);
  IF NOT h.present THEN RETURN 1; END IF;
  v_code := sp_doc_state_code(h.sfsh, h.sfzf, 'fs');
  IF v_code <> 0 THEN RETURN v_code; END IF;
  IF h.lx IS DISTINCT FROM o.advance_type THEN
    RAISE EXCEPTION '单据%不是%,不能冲款!', p_djbh, o.advance_type;
  END IF;
  SELECT min(x.dh) INTO v_dh FROM (SELECT u.dh::citext AS dh FROM unnest(v_dhs) AS u(dh) GROUP BY 1
                                    HAVING count(*) > 1) x;
  IF v_dh IS NOT NULL THEN
    RAISE EXCEPTION '%', '网格中存在' || o.documents || v_dh || '重复,请删除后再保存!';
  END IF;
  IF EXISTS (SELECT 1 FROM jsonb_array_elements(coalesce(p_lines, '[]'::jsonb)) e
              WHERE NOT sp_json_is_timestamp(e -> 'rq')) THEN
    RAISE EXCEPTION '%', '网格中的' || o.date_caption || '不能为空!';
  END IF;
  -- The first line, in order, with an amount that is no number, and that
  -- amount's name, in the order of the grid's columns.
  SELECT coalesce(x.e->>'dh', ''), c.caption INTO v_dh, v_caption
    FROM jsonb_array_elements(coalesce(p_lines, '[]'::jsonb)) WITH ORDINALITY AS x(e, n)
   CROSS JOIN (VALUES (1, 'ze', '金额'), (2, 'yje', '金额'), (3, 'wje', '金额'), (4, 'bckje', '本次冲款金额'),
                      (5, 'hsje', '还剩金额')) AS c(pos, field, caption)
   WHERE NOT sp_json_is_number(x.e -> c.field)
   ORDER BY x.n, c.pos LIMIT 1;
  IF v_caption IS NOT NULL THEN
    RAISE EXCEPTION '%', '网格中' || o.documents || v_dh || '的' || v_caption || '不是数字,不能冲款!';
  END IF;
  -- The sum offset against the advance's total, both rounded.
  SELECT sp_round(coalesce(sum(sp_round(coalesce((e->>'bckje')::double precision, 0), v_decimals)), 0), v_decimals)
    INTO v_sum FROM jsonb_array_elements(coalesce(p_lines, '[]'::jsonb)) e;
  v_total := sp_round(coalesce(h.ze, 0), v_decimals);
  IF v_total >= 0 AND v_sum < 0 THEN
    RAISE EXCEPTION '本次冲款金额不能小于零!';
  ELSIF v_total >= 0 AND v_sum > v_total THEN
    RAISE EXCEPTION '本次冲款金额不能大于%总额!', o.advance_type;
  ELSIF v_total < 0 AND v_sum > 0 THEN
    RAISE EXCEPTION '本次冲款金额不能大于零!';
  ELSIF v_total < 0 AND v_sum < v_total THEN
    RAISE EXCEPTION '本次冲款金额不能小于%总额!', o.advance_type;
  END IF;

  PERFORM sp_offset_undo(p_offset, p_djbh, v_dhs);
  EXECUTE format('DELETE FROM %I WHERE djbh = $1', v.line_table2) USING p_djbh;
  EXECUTE format(
    'INSERT INTO %I (djbh, dh, rq, ze, yje, wje, bckje, hsje, bz, jsje) '
    'SELECT $1, r.dh, r.rq, sp_round(coalesce(r.ze, 0), $3), sp_round(coalesce(r.yje, 0), $3), '
    '       sp_round(coalesce(r.wje, 0), $3), sp_round(coalesce(r.bckje, 0), $3), sp_round(coalesce(r.hsje, 0), $3), '
    '       r.bz, sp_round(coalesce(r.bckje, 0), $3) '
    'FROM ROWS FROM (jsonb_to_recordset($2) AS (dh text, rq timestamp(3), ze double precision, yje double precision, '
    '                wje double precision, bckje double precision, hsje double precision, bz text)) '
    '     WITH ORDINALITY AS r(dh, rq, ze, yje, wje, bckje, hsje, bz, n) '
    'ORDER BY r.n', v.line_table2)
    USING p_djbh, coalesce(p_lines, '[]'::jsonb), v_decimals;

  EXECUTE format(
    'SELECT l.dh::text, CASE WHEN d.djbh IS NULL AND NOT coalesce(%3$s, false) THEN 1 WHEN d.djbh IS NULL THEN 2 '
    '                        WHEN coalesce($2, '''') <> '''' AND d.wldwbh IS DISTINCT FROM $2 THEN 3 ELSE 4 END '
    'FROM %1$I l LEFT JOIN LATERAL (%2$s) d ON true WHERE l.djbh = $1 '
    '  AND (d.djbh IS NULL OR (coalesce($2, '''') <> '''' AND d.wldwbh IS DISTINCT FROM $2) '
    '       OR sp_doc_state_code(d.sfsh, d.sfzf, ''fs'') <> 0) '
    'ORDER BY l.id LIMIT 1', v.line_table2, sp_offset_documents_sql(v.djh),
    coalesce(sp_voucher_kinds_sql('l.dh', array(SELECT x FROM sp_voucher_settled_kinds(v.djh) x WHERE NOT x.advance)),
             'false'))
    INTO v_dh, v_problem USING p_djbh, h.wldwbh::citext;
  IF v_problem = 1 THEN
    RAISE EXCEPTION '单据%不是%结算的单据,不能冲款!', coalesce(v_dh, ''), v.djlx;
  ELSIF v_problem = 2 THEN
    RAISE EXCEPTION '单据%已经不存在了,不能冲款!', v_dh;
  ELSIF v_problem = 3 THEN
    RAISE EXCEPTION '单据%不是属于此往来单位的,不能冲款!', v_dh;
  ELSIF v_problem = 4 THEN
    RAISE EXCEPTION '单据%没有审核或者已经作废,不能冲款!', v_dh;
  END IF;

  EXECUTE format('SELECT array_agg(l.dh::text ORDER BY l.id), array_agg(coalesce(l.jsje, 0) ORDER BY l.id) '
                 'FROM %I l WHERE l.djbh = $1 AND EXISTS (%s)', v.line_table2, sp_offset_documents_sql(v.djh))
    INTO v_dhs, v_amounts USING p_djbh;
  IF v_dhs IS NOT NULL THEN PERFORM sp_doc_settle_fixed(v_dhs, v_amounts); END IF;

  EXECUTE format(
    'UPDATE %I h SET ycje = s.total, '
    '  sfone = CASE WHEN s.lines > 0 AND s.total = sp_round(coalesce(h.ze, 0), $2) THEN ''Y'' ELSE ''N'' END, '
    '  ckrbh = $3, ckrxm = $4, ckrq = clock_timestamp()::timestamp(3) '
    'FROM (SELECT count(*) AS lines, coalesce(sum(coalesce(l.jsje, 0)::numeric), 0)::double precision AS total '
    '      FROM %I l WHERE l.djbh = $1) s '
    'WHERE h.djbh = $1', v.header_table, v.line_table2)
    USING p_djbh, v_decimals, p_czybh, p_czyxm;
  GET DIAGNOSTICS v_rows = ROW_COUNT;
  IF v_rows <> 1 THEN RAISE EXCEPTION '单据%已经不存在了!', p_djbh; END IF;
  RETURN 0;
END;
$$;

-- The refusal of a reverse audit or void (p_action fs, zf) of voucher
-- p_djbh of kind p_voucher while it has offset lines: the offset is deleted
-- first. The voucher kinds' generated refusal functions call it.
CREATE FUNCTION sp_offset_refusal(p_voucher text, p_djbh citext, p_action text)
RETURNS void
LANGUAGE plpgsql STABLE
AS $$
DECLARE
  o sp_offset_kinds;
  v_table text;
  v_offset boolean;
BEGIN
  IF p_action NOT IN ('fs', 'zf') THEN RETURN; END IF;
  SELECT * INTO o FROM sp_offset_kinds WHERE voucher_djh = p_voucher;
  IF NOT FOUND THEN RETURN; END IF;
  SELECT line_table2 INTO v_table FROM sp_doc_kinds WHERE djh = p_voucher;
  EXECUTE format('SELECT EXISTS (SELECT 1 FROM %I l WHERE l.djbh = $1)', v_table) INTO v_offset USING p_djbh;
  IF v_offset THEN
    RAISE EXCEPTION '此单据已经在%冲了单据,请先到%界面删除掉再操作!', o.caption, o.caption;
  END IF;
END;
$$;

-- The undo function of every offset kind: <djh>_fs(djbh), sp_offset_undo.
DO $$
DECLARE
  o sp_offset_kinds;
BEGIN
  FOR o IN SELECT * FROM sp_offset_kinds ORDER BY djh LOOP
    EXECUTE format('CREATE FUNCTION %I(p_djbh citext) RETURNS integer LANGUAGE sql '
                   'AS $f$ SELECT sp_offset_undo(%L, p_djbh) $f$', o.djh || '_fs', o.djh);
  END LOOP;
END;
$$;
