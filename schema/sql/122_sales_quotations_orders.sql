-- Sales quotations (XB) and sales orders (XD). An order line copies a
-- quotation line (yddh, ydid) and raises its ordered quantity ddsl; a
-- shipment line copies an order line and raises its shipped quantity chsl;
-- sfone marks a source that needs nothing more.
SELECT sp_create_document_tables('sp_xsbjb', 'sp_xsbjjlb',
  ARRAY['partner', 'partner_terms', 'salespersons', 'department', 'completion'],
  ARRAY['trade', 'ordered'],
  'zk double precision');
SELECT sp_create_document_tables('sp_xsddb', 'sp_xsddjlb',
  ARRAY['partner', 'partner_terms', 'partner_number', 'salespersons', 'department', 'trade_money', 'deposit',
        'completion'],
  ARRAY['trade', 'source', 'shipped']);

-- The list windows and the pickers read the newest headers of a kind and the
-- newest open ones.
CREATE INDEX sp_xsbjb_id ON sp_xsbjb (id DESC);
CREATE INDEX sp_xsddb_id ON sp_xsddb (id DESC);
CREATE INDEX sp_xsddjlb_yddh ON sp_xsddjlb (yddh);

-- The buttons of the two list windows and their entry forms.
SELECT sp_add_list_buttons('05a1f1z');
SELECT sp_add_list_buttons('05a2f1z');

-- Data clearing: each kind empties its own tables.
INSERT INTO sp_sjqkb (pxbh, qkmc, bm, px) VALUES
  ('0602', '销售报价', 'sp_xsbjb/sp_xsbjjlb', 262),
  ('0603', '销售订单', 'sp_xsddb/sp_xsddjlb', 263);
