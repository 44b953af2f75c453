-- Purchase returns (CT) and exchanges (CH), kept in the receipts' tables:
-- the buttons of their list windows and entry forms.
SELECT sp_add_list_buttons('04a4f1z');
SELECT sp_add_list_buttons('04a5f1z');

-- Data clearing: their numbers go by prefix, as the receipts' do.
INSERT INTO sp_sjqkb (pxbh, qkmc, bm, px) VALUES
  ('0504', '采购退货', '', 254),
  ('0505', '采购换货', '', 255);

-- The buttons of the return reports: detail (f2) and summary (f3).
SELECT sp_add_report_buttons(w) FROM unnest(ARRAY['04a4f2z', '04a4f3z']) w;
