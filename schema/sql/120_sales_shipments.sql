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

-- The buttons of the shipment list window and its entry form.
SELECT sp_add_list_buttons('05a3f1z');

-- Data clearing: the shipments' numbers go by prefix, the shared tables when
-- every kind of them is cleared.
INSERT INTO sp_sjqkb (pxbh, qkmc, bm, px) VALUES
  ('06',   '销售管理', '', 260),
  ('0601', '销售出货', '', 261);
