-- Purchase returns (CT) and exchanges (CH), kept in the receipts' tables:
-- the buttons of their list windows and entry forms.
SELECT sp_add_list_buttons('04a4f1z');
SELECT sp_add_list_buttons('04a5f1z');

-- Data clearing: their numbers go by prefix, as the receipts' do.
INSERT INTO sp_sjqkb (pxbh, qkmc, bm, px) VALUES
  ('0504', '采购退货', '', 254),
  ('0505', '采购换货', '', 255);

-- The buttons of the return and exchange reports, detail (f2) and summary
-- (f3), and of the statistics of receipts, returns and exchanges: daily,
-- monthly, detail and summary.
SELECT sp_add_report_buttons(w)
  FROM unnest(ARRAY['04a4f2z', '04a4f3z', '04a5f2z', '04a5f3z', '04a6f1z', '04a6f2z', '04a6f3z', '04a6f4z']) w;

-- The price analysis and the goods price history: one right per operation.
SELECT sp_add_report_operations(w) FROM unnest(ARRAY['04a8z', '04a9z']) w;
