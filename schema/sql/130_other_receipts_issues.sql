-- Other stock receipts (KR) and issues (KC): one warehouse, a partner with
-- its contact and terms, the partner's own number, a receipt or issue
-- category by name; signed stock lines without discount or source.
SELECT sp_create_document_tables('sp_sprkb', 'sp_sprkjlb',
  ARRAY['warehouse', 'partner', 'partner_terms', 'partner_number'], '{}', 'rklb citext');
SELECT sp_create_document_tables('sp_spckb', 'sp_spckjlb',
  ARRAY['warehouse', 'partner', 'partner_terms', 'partner_number'], '{}', 'cklb citext');

-- The buttons of the two list windows and their entry forms, and of their
-- detail (f2) and summary (f3) reports.
SELECT sp_add_list_buttons(w) FROM unnest(ARRAY['06b9f1z', '06c1f1z']) w;
SELECT sp_add_report_buttons(w) FROM unnest(ARRAY['06b9f2z', '06b9f3z', '06c1f2z', '06c1f3z']) w;

-- Data clearing: each kind empties its own tables.
INSERT INTO sp_sjqkb (pxbh, qkmc, bm, px) VALUES
  ('0205', '其它入库管理', 'sp_sprkb/sp_sprkjlb', 205),
  ('0206', '其它出库管理', 'sp_spckb/sp_spckjlb', 206);
