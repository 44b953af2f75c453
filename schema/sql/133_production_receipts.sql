-- Production receipts (KA): finished goods delivered into one warehouse.
SELECT sp_create_document_tables('sp_scrkb', 'sp_scrkjlb', ARRAY['warehouse']);

-- The buttons of the list window and entry form, and of the detail (f2) and
-- summary (f3) reports.
SELECT sp_add_list_buttons('06a3f1z');
SELECT sp_add_report_buttons(w) FROM unnest(ARRAY['06a3f2z', '06a3f3z']) w;

INSERT INTO sp_sjqkb (pxbh, qkmc, bm, px) VALUES
  ('0220', '生产入库', 'sp_scrkb/sp_scrkjlb', 220);
