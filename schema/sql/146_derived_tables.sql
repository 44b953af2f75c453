-- Tables the template's triggers keep from other tables: the barcodes of
-- the goods and the marks of documents without lines. A restore loads a
-- backup's rows with no trigger firing, then writes these anew from the
-- rows they stand for, so that they hold exactly what the triggers would
-- have written, whatever the backup held of them or whether it had them.
CREATE FUNCTION sp_rebuild_derived() RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  k record;
BEGIN
  PERFORM sp_spb_txms_rebuild();
  FOR k IN SELECT DISTINCT header_table, line_table FROM sp_doc_kinds
            WHERE family IN ('trade', 'order', 'partner_stock') AND line_table2 IS NULL
            ORDER BY header_table LOOP
    EXECUTE format('DELETE FROM %I', k.header_table || '_wmx');
    EXECUTE format('INSERT INTO %I SELECT lower(a.djbh::text COLLATE "C") FROM %I a WHERE NOT EXISTS '
                   '(SELECT FROM %I b WHERE lower(b.djbh::text COLLATE "C") = lower(a.djbh::text COLLATE "C")) '
                   'ON CONFLICT DO NOTHING', k.header_table || '_wmx', k.header_table, k.line_table);
  END LOOP;
END $$;
