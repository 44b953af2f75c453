-- The records of what money settled (jsje, see 060) that a backup of an
-- earlier layout lacks: every line of an audited, not void voucher and
-- every offset line without one records its bckje, and such a voucher its
-- total, rounded to the amount decimals (and those decimals), as the
-- postings of that layout settled them; records already there stay.
CREATE FUNCTION sp_settlement_records_fill() RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v sp_doc_kinds;
  v_decimals integer := sp_amount_decimals();
BEGIN
  FOR v IN SELECT * FROM sp_doc_kinds WHERE family = 'voucher' ORDER BY djh LOOP
    EXECUTE format('UPDATE %I l SET jsje = sp_round(coalesce(l.bckje, 0), $1) FROM %I h '
                   'WHERE h.djbh = l.djbh AND h.sfsh = ''Y'' AND coalesce(h.sfzf, ''N'') <> ''Y'' AND l.jsje IS NULL',
                   v.line_table, v.header_table) USING v_decimals;
    EXECUTE format('UPDATE %I h SET jsje = sp_round(coalesce(h.ze, 0), $1), jsxs = $1 '
                   'WHERE h.sfsh = ''Y'' AND coalesce(h.sfzf, ''N'') <> ''Y'' AND h.jsje IS NULL',
                   v.header_table) USING v_decimals;
    IF v.line_table2 IS NOT NULL THEN
      EXECUTE format('UPDATE %I l SET jsje = sp_round(coalesce(l.bckje, 0), $1) WHERE l.jsje IS NULL', v.line_table2)
        USING v_decimals;
    END IF;
  END LOOP;
END $$;

-- The settled flags a backup of a layout before 24 holds: those layouts
-- stored a document with nothing to pay unsettled, and no judgement reads
-- it again. Every document of a kind with a settled flag gets the flag the
-- settled rule gives from its total and paid amount as stored, at the
-- amount decimals in force; only a flag that is not the rule's is written,
-- and nothing else of the document.
CREATE FUNCTION sp_settled_flags_fill() RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  t record;
  v_decimals integer := sp_amount_decimals();
BEGIN
  FOR t IN SELECT header_table, settled_column, paid_column, array_agg(k ORDER BY k.djh) AS kinds
             FROM sp_doc_kinds k
            WHERE settled_column IS NOT NULL AND paid_column IS NOT NULL
            GROUP BY header_table, settled_column, paid_column
            ORDER BY header_table LOOP
    EXECUTE format('UPDATE %1$I d SET %2$I = sp_settled_flag(d.ze, d.%3$I, $1) '
                   'WHERE (%4$s) AND d.%2$I IS DISTINCT FROM sp_settled_flag(d.ze, d.%3$I, $1)',
                   t.header_table, t.settled_column, t.paid_column, sp_voucher_kinds_sql('d.djbh', t.kinds))
      USING v_decimals;
  END LOOP;
END $$;

-- Tables the template's triggers keep from other tables: the barcodes of
-- the goods and the marks of documents without lines. A restore loads a
-- backup's rows with no trigger firing, then writes these anew from the
-- rows they stand for, so that they hold exactly what the triggers would
-- have written, whatever the backup held of them or whether it had them;
-- and it fills the settlement records a backup of an earlier layout lacks,
-- and, for a backup of a layout (p_layout) before 24, judges the settled
-- flags by the rule.
CREATE FUNCTION sp_rebuild_derived(p_layout integer) RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  k record;
BEGIN
  PERFORM sp_spb_txms_rebuild();
  PERFORM sp_settlement_records_fill();
  IF p_layout < 24 THEN
    PERFORM sp_settled_flags_fill();
  END IF;
  FOR k IN SELECT DISTINCT header_table, line_table FROM sp_doc_kinds
            WHERE family IN ('trade', 'order', 'partner_stock') AND line_table2 IS NULL
            ORDER BY header_table LOOP
    EXECUTE format('DELETE FROM %I', k.header_table || '_wmx');
    EXECUTE format('INSERT INTO %I SELECT lower(a.djbh::text COLLATE "C") FROM %I a WHERE NOT EXISTS '
                   '(SELECT FROM %I b WHERE lower(b.djbh::text COLLATE "C") = lower(a.djbh::text COLLATE "C")) '
                   'ON CONFLICT DO NOTHING', k.header_table || '_wmx', k.header_table, k.line_table);
  END LOOP;
END $$;
