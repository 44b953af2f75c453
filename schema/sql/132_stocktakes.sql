-- Stocktakes (KF): the count of one warehouse, or of one goods category of
-- it. A line keeps, in the goods' stock unit, the book quantity of the stock
-- row when the line was filled, the counted quantity and the difference
-- (counted - book), each valued at the line's price, beside the stock row's
-- opening, received and issued quantities and values. The audit moves each
-- line's stored difference into the warehouse's stock, so that what moved
-- since the count stays (the client asks first when something did).
SELECT sp_create_document_tables('sp_sppdb', 'sp_sppdjlb',
  ARRAY['warehouse'],
  ARRAY['no_quantity'],
  'spflbh citext, spflmc citext',
  'kcsl double precision DEFAULT 0, pdsl double precision DEFAULT 0, sysl double precision DEFAULT 0, '
  'kcje double precision DEFAULT 0, pdje double precision DEFAULT 0, syje double precision DEFAULT 0, '
  'qcsl double precision DEFAULT 0, rksl double precision DEFAULT 0, cksl double precision DEFAULT 0, '
  'qcje double precision DEFAULT 0, rkje double precision DEFAULT 0, ckje double precision DEFAULT 0, '
  'qcdj double precision DEFAULT 0, kcdj double precision DEFAULT 0');

-- A new warehouse is closed for stocktaking until it is opened.
ALTER TABLE sp_ckb ALTER COLUMN sfpd SET DEFAULT 'N';

-- The buttons of the opening window: k1 opens and closes a warehouse, k2
-- lists them all.
SELECT sp_add_window_buttons('06b1f1z', ARRAY['k1z', 'k2z'], ARRAY['开启与关闭盘点', '全部']);
-- The buttons of the stocktake list window and its entry form.
SELECT sp_add_list_buttons('06b1f2z');
-- The buttons of the stocktake reports: detail (f3) and summary (f4).
SELECT sp_add_report_buttons(w) FROM unnest(ARRAY['06b1f3z', '06b1f4z']) w;

-- Data clearing: the stocktakes with their counter.
INSERT INTO sp_sjqkb (pxbh, qkmc, bm, px) VALUES
  ('0209', '商品盘点', 'sp_sppdb/sp_sppdjlb', 209);
