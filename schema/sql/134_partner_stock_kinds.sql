-- The partner-stock kinds without a category: borrowing (KJ in, KK out),
-- lending (KD out, KE in), gifts (KZ out, KH in) and outsourced processing
-- (KQ out, KW in). One warehouse, a partner with its contact and terms;
-- stock lines without discount or source.
SELECT sp_create_document_tables(t || 'b', t || 'jlb', ARRAY['warehouse', 'partner', 'partner_terms'])
  FROM unnest(ARRAY['sp_jrd', 'sp_jrghd', 'sp_jcd', 'sp_jcghd', 'sp_zsd', 'sp_hzd', 'sp_wfjgck', 'sp_wfjgrk']) t;

-- The buttons of each list window and its entry form, and of its detail
-- (f2) and summary (f3) reports.
SELECT sp_add_list_buttons(g || 'f1z')
  FROM unnest(ARRAY['06b2', '06b3', '06b4', '06b5', '06b6', '06b7', '06a6', '06a7']) g;
SELECT sp_add_report_buttons(g || f)
  FROM unnest(ARRAY['06b2', '06b3', '06b4', '06b5', '06b6', '06b7', '06a6', '06a7']) g,
       unnest(ARRAY['f2z', 'f3z']) f;

-- Data clearing: each kind empties its own tables.
INSERT INTO sp_sjqkb (pxbh, qkmc, bm, px) VALUES
  ('0221', '外发加工出库', 'sp_wfjgckb/sp_wfjgckjlb', 221),
  ('0222', '外发加工入库', 'sp_wfjgrkb/sp_wfjgrkjlb', 222),
  ('0223', '借入单',       'sp_jrdb/sp_jrdjlb', 223),
  ('0224', '借入归还单',   'sp_jrghdb/sp_jrghdjlb', 224),
  ('0225', '借出单',       'sp_jcdb/sp_jcdjlb', 225),
  ('0226', '借出归还单',   'sp_jcghdb/sp_jcghdjlb', 226),
  ('0227', '赠送单',       'sp_zsdb/sp_zsdjlb', 227),
  ('0228', '获赠单',       'sp_hzdb/sp_hzdjlb', 228);
