-- Purchase requisitions (CS) and purchase orders (CD). An order line copies
-- a requisition line (yddh, ydid) and raises its ordered quantity ddsl; a
-- receipt line copies an order line and raises its received quantity jhsl;
-- sfone marks a source that has nothing left to execute.
SELECT sp_create_document_tables('sp_cgsqb', 'sp_cgsqjlb',
  ARRAY['partner', 'partner_terms', 'department', 'completion'],
  ARRAY['trade', 'ordered'],
  'zk double precision, jhdhrq timestamp(3)');
SELECT sp_create_document_tables('sp_cgddb', 'sp_cgddjlb',
  ARRAY['partner', 'partner_terms', 'trade_money', 'deposit', 'completion'],
  ARRAY['trade', 'source', 'received'],
  'jhdhrq timestamp(3)');

-- The list windows and the pickers read the newest headers of a kind and the
-- newest open ones.
CREATE INDEX sp_cgsqb_id ON sp_cgsqb (id DESC);
CREATE INDEX sp_cgddb_id ON sp_cgddb (id DESC);
CREATE INDEX sp_cgddjlb_yddh ON sp_cgddjlb (yddh);

-- Data clearing: each kind empties its own tables.
INSERT INTO sp_sjqkb (pxbh, qkmc, bm, px) VALUES
  ('0502', '采购申请', 'sp_cgsqb/sp_cgsqjlb', 252),
  ('0503', '采购订单', 'sp_cgddb/sp_cgddjlb', 253);
