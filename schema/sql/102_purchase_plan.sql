-- The purchase-plan analysis: its buttons right after the window's own row,
-- f1 "全部&A" and "查询&F", f2 print, f3 design and restore, f4 and f5
-- export without and with pictures, f6 the grid columns.
INSERT INTO sp_xtqxb (pxbh, qxbh, qxmc, px)
SELECT w.pxbh || b.n, b.qxbh, b.qxmc, w.px + b.n::integer
  FROM (VALUES
  ('01', '04a7f1z', '查询'),
  ('02', '04a7f2z', '打印'),
  ('03', '04a7f3z', '设计'),
  ('04', '04a7f4z', '导出(无默认图)'),
  ('05', '04a7f5z', '导出(有默认图)'),
  ('06', '04a7f6z', '网格列')
  ) b (n, qxbh, qxmc)
  JOIN sp_xtqxb w ON w.qxbh = '04a7z';
