-- The documents whose settled amount is not what the vouchers settle on
-- them: the check that every posting of money keeps. It compares the
-- figures recorded when the money was settled (jsje, see 060), never
-- amounts rounded again, so its answer is the same whatever the amount
-- decimals are now.
--   A document of a kind a voucher kind settles by lines: its paid column
--   (yje) against the sum of what the allocation lines naming it of the
--   audited, not void vouchers of that kind settled, and of what the offset
--   lines naming it settled (the voucher kind's second line table: an
--   advance allocated later, which settles while its lines are there), each
--   counted in the document's sense (its money sign).
--   A kind settled in advance (an order): its paid column (cwyje) against
--   what the audited, not void vouchers whose dddh names it settled, in the
--   order's sense.
-- Both sides are compared as decimal sums, to the finest amount decimals
-- (9).
-- Beside them, the lines that settle on nothing: an allocation line of an
-- audited, not void voucher or an offset line whose number is no document
-- of a kind the voucher kind settles by lines (gone, or of another kind),
-- one row per number and line table: its number, the line table, no stored
-- amount (null) and the sum of what the lines settled.
-- And the vouchers that are not what their audit accepts, one row each:
--   an allocation or offset line naming a document of a kind it settles that
--   is not audited or is void: its number, 'sfsh', no stored amount, the
--   sum of what the lines settled;
--   an audited advance (lx its voucher kind's advance type) with allocation
--   lines: the voucher, '<line table>', no stored amount, the lines' sum;
--   an audited voucher without the record of its total or of its decimals,
--   whose recorded total is not its total rounded to its recorded decimals,
--   with a line whose record is not its bckje rounded to them, or with lines
--   whose records do not make its recorded total: the voucher, 'ze', its
--   total, what its lines settled (without lines, its recorded total);
--   an audited advance naming an order (dddh) that is not there, not
--   audited or void: the voucher, 'dddh', its total, no settled amount.
-- An order's deposit counts only its audited advances.
-- Every kind comes from the catalogue; a kind whose tables are not there is
-- left out.
CREATE FUNCTION sp_settlement_drift()
RETURNS TABLE (djbh citext, paid_column text, stored double precision, settled double precision)
LANGUAGE plpgsql STABLE
AS $$
DECLARE
  k sp_doc_kinds;
  v sp_doc_kinds;
  v_amounts text;
  v_advance text;
  v_orders text;
BEGIN
  FOR k IN SELECT * FROM sp_doc_kinds s WHERE s.voucher_djh IS NOT NULL AND s.paid_column IS NOT NULL ORDER BY s.djh LOOP
    SELECT * INTO v FROM sp_doc_kinds s WHERE s.djh = k.voucher_djh;
    IF to_regclass(k.header_table) IS NULL OR to_regclass(v.header_table) IS NULL THEN CONTINUE; END IF;
    IF k.advance THEN
      SELECT o.advance_type INTO v_advance FROM sp_offset_kinds o WHERE o.voucher_djh = v.djh;
      v_amounts := format(
        'SELECT h.dddh AS dh, (%s * coalesce(h.jsje, 0))::numeric AS amount FROM %I h '
        'WHERE h.sfsh = ''Y'' AND coalesce(h.sfzf, ''N'') <> ''Y'' AND coalesce(h.dddh, '''') <> ''''%s',
        k.money_sign, v.header_table,
        CASE WHEN v_advance IS NULL THEN '' ELSE format(' AND coalesce(h.lx, '''') = %L', v_advance) END);
    ELSE
      IF to_regclass(v.line_table) IS NULL THEN CONTINUE; END IF;
      v_amounts := format(
        'SELECT l.dh, (%s * coalesce(l.jsje, 0))::numeric AS amount FROM %I l JOIN %I h ON h.djbh = l.djbh '
        'WHERE h.sfsh = ''Y'' AND coalesce(h.sfzf, ''N'') <> ''Y''',
        k.money_sign, v.line_table, v.header_table);
      IF v.line_table2 IS NOT NULL AND to_regclass(v.line_table2) IS NOT NULL THEN
        v_amounts := v_amounts || format(
          ' UNION ALL SELECT o.dh, (%s * coalesce(o.jsje, 0))::numeric FROM %I o', k.money_sign, v.line_table2);
      END IF;
    END IF;
    RETURN QUERY EXECUTE format(
      'SELECT d.djbh, %L::text, coalesce(d.%I, 0)::double precision, coalesce(s.total, 0)::double precision '
      'FROM %I d LEFT JOIN (SELECT a.dh, sum(a.amount) AS total FROM (%s) a GROUP BY a.dh) s ON s.dh = d.djbh '
      'WHERE upper(left(d.djbh::text, %s)) = %L '
      '  AND round(coalesce(d.%I, 0)::numeric - coalesce(s.total, 0), 9) <> 0 '
      'ORDER BY d.djbh',
      k.paid_column, k.paid_column, k.header_table, v_amounts, length(k.qz), k.qz, k.paid_column);
  END LOOP;
  FOR v IN SELECT * FROM sp_doc_kinds s WHERE s.family = 'voucher' ORDER BY s.djh LOOP
    IF to_regclass(v.header_table) IS NULL OR to_regclass(v.line_table) IS NULL THEN CONTINUE; END IF;
    v_amounts := format(
      'SELECT l.dh, %1$L::text AS line_table, coalesce(l.jsje, 0)::numeric AS amount '
      'FROM %1$I l JOIN %2$I h ON h.djbh = l.djbh WHERE h.sfsh = ''Y'' AND coalesce(h.sfzf, ''N'') <> ''Y''',
      v.line_table, v.header_table);
    IF v.line_table2 IS NOT NULL AND to_regclass(v.line_table2) IS NOT NULL THEN
      v_amounts := v_amounts || format(
        ' UNION ALL SELECT l.dh, %1$L::text, coalesce(l.jsje, 0)::numeric FROM %1$I l', v.line_table2);
    END IF;
    RETURN QUERY EXECUTE format(
      'SELECT l.dh::citext, l.line_table, NULL::double precision, sum(l.amount)::double precision '
      'FROM (%1$s) l WHERE NOT EXISTS (%2$s) GROUP BY l.dh::citext, l.line_table ORDER BY 2, 1',
      v_amounts, sp_offset_documents_sql(v.djh));
    -- Lines on documents that are not audited or are void.
    FOR k IN SELECT * FROM sp_doc_kinds s WHERE s.voucher_djh = v.djh AND NOT s.advance
                AND to_regclass(s.header_table) IS NOT NULL ORDER BY s.djh LOOP
      RETURN QUERY EXECUTE format(
        'SELECT l.dh::citext, ''sfsh''::text, NULL::double precision, sum(l.amount)::double precision '
        'FROM (%1$s) l JOIN %2$I d ON d.djbh = l.dh AND upper(left(d.djbh::text, %3$s)) = %4$L '
        'WHERE NOT (d.sfsh = ''Y'' AND coalesce(d.sfzf, ''N'') <> ''Y'') GROUP BY l.dh::citext ORDER BY 1',
        v_amounts, k.header_table, length(k.qz), k.qz);
    END LOOP;
    SELECT o.advance_type INTO v_advance FROM sp_offset_kinds o WHERE o.voucher_djh = v.djh;
    -- Advances with lines, and other vouchers that are not what their audit
    -- recorded.
    RETURN QUERY EXECUTE format(
      'SELECT h.djbh, CASE WHEN coalesce(h.lx, '''') = $1 AND count(l.id) > 0 THEN %2$L ELSE ''ze'' END::text, '
      '       CASE WHEN coalesce(h.lx, '''') = $1 AND count(l.id) > 0 THEN NULL ELSE coalesce(h.ze, 0) END::double precision, '
      '       CASE WHEN count(l.id) > 0 THEN sum(coalesce(l.jsje, 0)::numeric) ELSE h.jsje END::double precision '
      'FROM %1$I h LEFT JOIN %2$I l ON l.djbh = h.djbh WHERE h.sfsh = ''Y'' AND coalesce(h.sfzf, ''N'') <> ''Y'' '
      'GROUP BY h.djbh, h.lx, h.ze, h.jsje, h.jsxs '
      'HAVING (coalesce(h.lx, '''') = $1 AND count(l.id) > 0) OR h.jsje IS NULL OR h.jsxs IS NULL '
      '    OR h.jsje IS DISTINCT FROM sp_round(coalesce(h.ze, 0), h.jsxs) '
      '    OR bool_or(l.id IS NOT NULL AND l.jsje IS DISTINCT FROM sp_round(coalesce(l.bckje, 0), h.jsxs)) '
      '    OR (count(l.id) > 0 AND round(sum(coalesce(l.jsje, 0)::numeric) - h.jsje::numeric, 9) <> 0) '
      'ORDER BY 1',
      v.header_table, v.line_table)
      USING v_advance;
    -- Advances naming no order that stands.
    SELECT string_agg(format('EXISTS (SELECT 1 FROM %I d WHERE d.djbh = h.dddh AND upper(left(d.djbh::text, %s)) = %L '
                             'AND d.sfsh = ''Y'' AND coalesce(d.sfzf, ''N'') <> ''Y'')',
                             s.header_table, length(s.qz), s.qz), ' OR ')
      INTO v_orders FROM sp_doc_kinds s WHERE s.voucher_djh = v.djh AND s.advance AND to_regclass(s.header_table) IS NOT NULL;
    RETURN QUERY EXECUTE format(
      'SELECT h.djbh, ''dddh''::text, coalesce(h.ze, 0)::double precision, NULL::double precision FROM %I h '
      'WHERE h.sfsh = ''Y'' AND coalesce(h.sfzf, ''N'') <> ''Y'' AND coalesce(h.lx, '''') = $1 '
      '  AND coalesce(h.dddh, '''') <> '''' AND NOT (%s) ORDER BY 1',
      v.header_table, coalesce(v_orders, 'false'))
      USING v_advance;
  END LOOP;
END;
$$;
