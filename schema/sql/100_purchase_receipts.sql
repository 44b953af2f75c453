-- Purchase receipts (CJ); purchase returns (CT) and exchanges (CH) share the
-- tables and are told apart by the number prefix.
SELECT sp_create_document_tables('sp_cgjhb', 'sp_cgjhjlb',
  ARRAY['warehouse', 'partner', 'partner_terms', 'partner_number', 'trade_money', 'settlement',
        'completion', 'exchange_completion'],
  ARRAY['trade', 'source', 'returned']);

-- The list windows and the pickers read the newest headers of a prefix and
-- the newest open ones; the supplier's history reads by supplier.
CREATE INDEX sp_cgjhb_prefix_id ON sp_cgjhb ((left(djbh::text, 2)), id DESC);
CREATE INDEX sp_cgjhb_wldwbh ON sp_cgjhb (wldwbh, id);
CREATE INDEX sp_cgjhjlb_yddh ON sp_cgjhjlb (yddh);

-- The buttons of the receipt list window and its entry form, right after
-- the window's own row.
UPDATE sp_xtqxb SET px = px + 20 WHERE px > 960;
INSERT INTO sp_xtqxb (pxbh, qxbh, qxmc, px) VALUES
  ('02030101', '04a3f1k1z', '添加', 961),
  ('02030102', '04a3f1k2z', '修改', 962),
  ('02030103', '04a3f1k3z', '删除', 963),
  ('02030104', '04a3f1k4z', '查询与查看', 964),
  ('02030105', '04a3f1k5z', '审核', 965),
  ('02030106', '04a3f1k6z', '反审', 966),
  ('02030107', '04a3f1k7z', '作废', 967),
  ('02030108', '04a3f1k8z', '打印', 968),
  ('02030109', '04a3f1k9z', '设计', 969),
  ('02030110', '04a3f1l1z', '导出', 970),
  ('02030111', '04a3f1l2z', '导出(有图)', 971),
  ('02030112', '04a3f1l3z', '设置', 972),
  ('02030113', '04a3f1l4z', '网格列', 973);

-- Data clearing: the receipts' numbers go by prefix, the shared tables when
-- every kind of them is cleared.
INSERT INTO sp_sjqkb (pxbh, qkmc, bm, px) VALUES
  ('05',   '采购管理', '', 250),
  ('0501', '采购进货', '', 251);
