-- The stock windows: stock query, cost analysis, stock alarm and history.

-- Goods codes are grouped, joined and ordered by a key that reads the code
-- byte by byte with its ASCII letters in lower case (the Chinese collation
-- of citext costs several times as much on a million stock rows). Two codes
-- with the same key are the same citext code, so the key of the goods is
-- unique as their code is.
CREATE UNIQUE INDEX sp_spb_code_key ON sp_spb ((lower(spbh::text COLLATE "C")));
-- Stock summed per goods item from the index alone. The quantity in it
-- keeps an audit from updating a stock row in place: audits measured about
-- a sixth slower with it, the stock alarm over a million stock rows three
-- times faster.
CREATE INDEX sp_spkcb_code_key ON sp_spkcb ((lower(spbh::text COLLATE "C"))) INCLUDE (spbh, kcsl);
-- The stock rows of each warehouse in code order: the first rows of the
-- stock query by warehouse and of the cost analysis are read from it.
CREATE INDEX sp_spkcb_warehouse_code_key
    ON sp_spkcb ((lower(ckbh::text COLLATE "C")), (lower(spbh::text COLLATE "C")));

-- The cost analysis values a million stock rows by the costing method; the
-- method only reads a setting, so the server may read the rows in parallel.
ALTER FUNCTION sp_costing_method() PARALLEL SAFE;

-- The buttons of the four windows, right after each window's own row: f1
-- "全部&A" and "查询&F", f2 print, f3 design and restore, f4 and f5 export
-- without and with pictures, then the window's own buttons, last the grid
-- columns.
INSERT INTO sp_xtqxb (pxbh, qxbh, qxmc, px)
SELECT w.pxbh || b.n, b.qxbh, b.qxmc, w.px + b.n::integer
  FROM (VALUES
  ('06c2z', '01', '06c2f1z', '查询'),
  ('06c2z', '02', '06c2f2z', '打印'),
  ('06c2z', '03', '06c2f3z', '设计'),
  ('06c2z', '04', '06c2f4z', '导出(无默认图)'),
  ('06c2z', '05', '06c2f5z', '导出(有默认图)'),
  ('06c2z', '06', '06c2f6z', '网格列'),
  ('06c3z', '01', '06c3f1z', '查询'),
  ('06c3z', '02', '06c3f2z', '打印'),
  ('06c3z', '03', '06c3f3z', '设计'),
  ('06c3z', '04', '06c3f4z', '导出(无默认图)'),
  ('06c3z', '05', '06c3f5z', '导出(有默认图)'),
  ('06c3z', '06', '06c3f6z', '网格列'),
  ('06c4z', '01', '06c4f1z', '查询'),
  ('06c4z', '02', '06c4f2z', '打印'),
  ('06c4z', '03', '06c4f3z', '设计'),
  ('06c4z', '04', '06c4f4z', '导出(无默认图)'),
  ('06c4z', '05', '06c4f5z', '导出(有默认图)'),
  ('06c4z', '06', '06c4f6z', '网格列'),
  ('06c5z', '01', '06c5f1z', '查询'),
  ('06c5z', '02', '06c5f2z', '打印'),
  ('06c5z', '03', '06c5f3z', '设计'),
  ('06c5z', '04', '06c5f4z', '导出(无默认图)'),
  ('06c5z', '05', '06c5f5z', '导出(有默认图)'),
  ('06c5z', '06', '06c5f6z', '批量删除'),
  ('06c5z', '07', '06c5f7z', '网格列')
  ) b (window_code, n, qxbh, qxmc)
  JOIN sp_xtqxb w ON w.qxbh = b.window_code;
