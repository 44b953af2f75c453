-- The buttons of the money reports: the statements (find, print, design,
-- export without and with pictures, grid columns) and the lists, analyses
-- and deposit analyses (find and view, print, design, export, grid columns).
SELECT sp_add_report_operations(w) FROM unnest(ARRAY['07a5z', '07a9z']) w;
SELECT sp_add_window_buttons(w, ARRAY['f1z', 'f2z', 'f3z', 'f4z', 'f5z'],
                             ARRAY['查询与查看', '打印', '设计', '导出', '网格列'])
  FROM unnest(ARRAY['07a6z', '07a7z', '07a8z', '07b1z', '07b2z', '07b3z']) w;

-- The open documents of a side: by partner, date and id, the first screen of
-- the receivable and payable lists over every open document; by date, the
-- open documents of a period (the lists' first filter: this month). An open
-- document's paid amount is not its total (one that is, is settled at any
-- decimals): the indexes hold the audited, not void documents whose paid
-- amount is not their total, and the lists name that condition beside the
-- settled flag. The flag itself stands in no index, so that turning it (a
-- change of the amount decimals turns many) writes the row where it is.
CREATE INDEX sp_xschb_open ON sp_xschb (wldwbh, kdrq, id) WHERE sfsh = 'Y' AND sfzf = 'N' AND ze IS DISTINCT FROM yje;
CREATE INDEX sp_cgjhb_open ON sp_cgjhb (wldwbh, kdrq, id) WHERE sfsh = 'Y' AND sfzf = 'N' AND ze IS DISTINCT FROM yje;
CREATE INDEX sp_xschb_open_kdrq ON sp_xschb (kdrq) WHERE sfsh = 'Y' AND sfzf = 'N' AND ze IS DISTINCT FROM yje;
CREATE INDEX sp_cgjhb_open_kdrq ON sp_cgjhb (kdrq) WHERE sfsh = 'Y' AND sfzf = 'N' AND ze IS DISTINCT FROM yje;

-- The documents whose settled flag a change of the amount decimals can
-- change, by id, on each table with a settled flag (sp_settled_margin_index).
SELECT sp_settled_margin_index(t.header_table, t.paid_column)
  FROM (SELECT DISTINCT header_table, paid_column FROM sp_doc_kinds
         WHERE settled_column IS NOT NULL AND paid_column IS NOT NULL AND to_regclass(header_table) IS NOT NULL) t
 ORDER BY t.header_table;

-- The judgement at each commit of the flags a change of the decimals can
-- turn (sp_settled_commit_trigger); and room on each page of those tables
-- for a row's next version, so that turning a flag (which no index reads)
-- writes the row on its page without touching the indexes.
DO $$
DECLARE
  t text;
BEGIN
  FOR t IN SELECT DISTINCT header_table FROM sp_doc_kinds
            WHERE settled_column IS NOT NULL AND paid_column IS NOT NULL AND to_regclass(header_table) IS NOT NULL
            ORDER BY 1 LOOP
    EXECUTE format('ALTER TABLE %I SET (fillfactor = 85)', t);
  END LOOP;
END;
$$;
SELECT sp_settled_commit_trigger(t.header_table, t.settled_column, t.paid_column)
  FROM (SELECT DISTINCT header_table, settled_column, paid_column FROM sp_doc_kinds
         WHERE settled_column IS NOT NULL AND paid_column IS NOT NULL AND to_regclass(header_table) IS NOT NULL) t
 ORDER BY t.header_table;
