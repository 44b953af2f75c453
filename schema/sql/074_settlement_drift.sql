-- The documents whose settled amount is not what the vouchers settle on
-- them: the check that every posting of money keeps.
--   A document of a kind a voucher kind settles by lines: its paid column
--   (yje) against the sum of the allocation lines naming it of the audited,
--   not void vouchers of that kind, and of the offset lines naming it (the
--   voucher kind's second line table: an advance allocated later, which
--   settles while its lines are there), each line's bckje rounded and
--   counted in the document's sense (its money sign), as sp_doc_settle
--   counts it.
--   A kind settled in advance (an order): its paid column (cwyje) against
--   the totals of the audited, not void vouchers whose dddh names it, in
--   the order's sense.
-- Both sides are compared rounded to the amount decimals.
-- Beside them, the lines that settle on nothing: an allocation line of an
-- audited, not void voucher or an offset line whose number is no document
-- of a kind the voucher kind settles by lines (gone, or of another kind),
-- one row per number and line table: its number, the line table, no stored
-- amount (null) and the sum of the lines' rounded bckje.
-- Every kind comes from the catalogue; a kind whose tables are not there is
-- left out.
CREATE FUNCTION sp_settlement_drift()
RETURNS TABLE (djbh citext, paid_column text, stored double precision, settled double precision)
LANGUAGE plpgsql STABLE
AS $$
DECLARE
  k sp_doc_kinds;
  v sp_doc_kinds;
  v_decimals integer := sp_amount_decimals();
  v_amounts text;
BEGIN
  FOR k IN SELECT * FROM sp_doc_kinds s WHERE s.voucher_djh IS NOT NULL AND s.paid_column IS NOT NULL ORDER BY s.djh LOOP
    SELECT * INTO v FROM sp_doc_kinds s WHERE s.djh = k.voucher_djh;
    IF to_regclass(k.header_table) IS NULL OR to_regclass(v.header_table) IS NULL THEN CONTINUE; END IF;
    IF k.advance THEN
      v_amounts := format(
        'SELECT h.dddh AS dh, sp_round(%s * coalesce(h.ze, 0), $1) AS amount FROM %I h '
        'WHERE h.sfsh = ''Y'' AND coalesce(h.sfzf, ''N'') <> ''Y'' AND coalesce(h.dddh, '''') <> ''''',
        k.money_sign, v.header_table);
    ELSE
      IF to_regclass(v.line_table) IS NULL THEN CONTINUE; END IF;
      v_amounts := format(
        'SELECT l.dh, sp_round(%s * coalesce(l.bckje, 0), $1) AS amount FROM %I l JOIN %I h ON h.djbh = l.djbh '
        'WHERE h.sfsh = ''Y'' AND coalesce(h.sfzf, ''N'') <> ''Y''',
        k.money_sign, v.line_table, v.header_table);
      IF v.line_table2 IS NOT NULL AND to_regclass(v.line_table2) IS NOT NULL THEN
        v_amounts := v_amounts || format(
          ' UNION ALL SELECT o.dh, sp_round(%s * coalesce(o.bckje, 0), $1) FROM %I o', k.money_sign, v.line_table2);
      END IF;
    END IF;
    RETURN QUERY EXECUTE format(
      'SELECT d.djbh, %L::text, coalesce(d.%I, 0)::double precision, coalesce(s.total, 0)::double precision '
      'FROM %I d LEFT JOIN (SELECT a.dh, sum(a.amount) AS total FROM (%s) a GROUP BY a.dh) s ON s.dh = d.djbh '
      'WHERE upper(left(d.djbh::text, %s)) = %L '
      '  AND sp_round(sp_round(coalesce(d.%I, 0), $1) - sp_round(coalesce(s.total, 0), $1), $1) <> 0 '
      'ORDER BY d.djbh',
      k.paid_column, k.paid_column, k.header_table, v_amounts, length(k.qz), k.qz, k.paid_column)
      USING v_decimals;
  END LOOP;
  FOR v IN SELECT * FROM sp_doc_kinds s WHERE s.family = 'voucher' ORDER BY s.djh LOOP
    IF to_regclass(v.header_table) IS NULL OR to_regclass(v.line_table) IS NULL THEN CONTINUE; END IF;
    v_amounts := format(
      'SELECT l.dh, %1$L::text AS line_table, sp_round(coalesce(l.bckje, 0), $1) AS amount '
      'FROM %1$I l JOIN %2$I h ON h.djbh = l.djbh WHERE h.sfsh = ''Y'' AND coalesce(h.sfzf, ''N'') <> ''Y''',
      v.line_table, v.header_table);
    IF v.line_table2 IS NOT NULL AND to_regclass(v.line_table2) IS NOT NULL THEN
      v_amounts := v_amounts || format(
        ' UNION ALL SELECT l.dh, %1$L::text, sp_round(coalesce(l.bckje, 0), $1) FROM %1$I l', v.line_table2);
    END IF;
    RETURN QUERY EXECUTE format(
      'SELECT l.dh::citext, l.line_table, NULL::double precision, sp_round(sum(l.amount), $1)::double precision '
      'FROM (%1$s) l WHERE NOT EXISTS (%2$s) GROUP BY l.dh::citext, l.line_table ORDER BY 2, 1',
      v_amounts, sp_offset_documents_sql(v.djh))
      USING v_decimals;
  END LOOP;
END;
$$;
