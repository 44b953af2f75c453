-- Stock adjustments (KM): one warehouse, a reason, lines whose signed
-- quantities raise or lower its stock.
SELECT sp_create_document_tables('sp_kctzb', 'sp_kctzjlb', ARRAY['warehouse'], '{}', 'kctzyy citext');

-- Transfers (KB): lines that leave the issuing warehouse (ckbh) and enter
-- the receiving one (rkckbh).
SELECT sp_create_document_tables('sp_spdbb', 'sp_spdbjlb', ARRAY['warehouse', 'receiving_warehouse']);

-- The buttons of their list windows and entry forms, and of their detail
-- (f2) and summary (f3) reports.
SELECT sp_add_list_buttons(w) FROM unnest(ARRAY['06a9f1z', '06a8f1z']) w;
SELECT sp_add_report_buttons(w) FROM unnest(ARRAY['06a9f2z', '06a9f3z', '06a8f2z', '06a8f3z']) w;

-- Data clearing: each kind empties its own tables.
INSERT INTO sp_sjqkb (pxbh, qkmc, bm, px) VALUES
  ('0207', '商品调拨',     'sp_spdbb/sp_spdbjlb', 207),
  ('0208', '库存调整管理', 'sp_kctzb/sp_kctzjlb', 208);
