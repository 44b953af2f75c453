-- Sales returns (XT) and exchanges (XH), kept in the shipments' tables:
-- the buttons of their list windows and entry forms.
SELECT sp_add_list_buttons('05a4f1z');
SELECT sp_add_list_buttons('05a5f1z');

-- Data clearing: their numbers go by prefix, as the shipments' do.
INSERT INTO sp_sjqkb (pxbh, qkmc, bm, px) VALUES
  ('0604', '销售退货', '', 264),
  ('0605', '销售换货', '', 265);

-- The buttons of their reports: detail (f2) and summary (f3) of each.
SELECT sp_add_report_buttons(w) FROM unnest(ARRAY['05a4f2z', '05a4f3z', '05a5f2z', '05a5f3z']) w;
