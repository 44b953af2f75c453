-- Sales shipments (XC); sales returns (XT) and exchanges (XH) share the
-- tables and are told apart by the number prefix. A shipment line copies a
-- sales order line (yddh, ydid); returns and exchanges raise its returned
-- and exchanged quantities; the audit writes the issue cost per stock unit
-- (cbj).
SELECT sp_create_document_tables('sp_xschb', 'sp_xschjlb',
  ARRAY['warehouse', 'partner', 'partner_terms', 'partner_number', 'salespersons', 'department', 'trade_money',
        'settlement', 'completion', 'exchange_completion'],
  ARRAY['trade', 'source', 'returned', 'cost']);

-- The list windows and the pickers read the newest headers of a prefix and
-- the newest open ones; the customer's history reads by customer.
CREATE INDEX sp_xschb_prefix_id ON sp_xschb ((left(djbh::text, 2)), id DESC);
CREATE INDEX sp_xschb_wldwbh ON sp_xschb (wldwbh, id);
CREATE INDEX sp_xschjlb_yddh ON sp_xschjlb (yddh);

-- The buttons of the shipment list window and its entry form, right after
-- the window's own row.
UPDATE sp_xtqxb SET px = px + 20 WHERE px > (SELECT px FROM sp_xtqxb WHERE qxbh = '05a3f1z');
INSERT INTO sp_xtqxb (pxbh, qxbh, qxmc, px)
SELECT v.pxbh, v.qxbh, v.qxmc, w.px + v.n
FROM (VALUES
  ('03030101', '05a3f1k1z', '添加', 1),
  ('03030102', '05a3f1k2z', '修改', 2),
  ('03030103', '05a3f1k3z', '删除', 3),
  ('03030104', '05a3f1k4z', '查询与查看', 4),
  ('03030105', '05a3f1k5z', '审核', 5),
  ('03030106', '05a3f1k6z', '反审', 6),
  ('03030107', '05a3f1k7z', '作废', 7),
  ('03030108', '05a3f1k8z', '打印', 8),
  ('03030109', '05a3f1k9z', '设计', 9),
  ('03030110', '05a3f1l1z', '导出', 10),
  ('03030111', '05a3f1l2z', '导出(有图)', 11),
  ('03030112', '05a3f1l3z', '设置', 12),
  ('03030113', '05a3f1l4z', '网格列', 13)) AS v (pxbh, qxbh, qxmc, n)
CROSS JOIN (SELECT px FROM sp_xtqxb WHERE qxbh = '05a3f1z') AS w;

-- Data clearing: the shipments' numbers go by prefix, the shared tables when
-- every kind of them is cleared.
INSERT INTO sp_sjqkb (pxbh, qkmc, bm, px) VALUES
  ('06',   '销售管理', '', 260),
  ('0601', '销售出货', '', 261);
