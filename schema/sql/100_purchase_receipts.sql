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

-- The buttons of the receipt list window and its entry form.
SELECT sp_add_list_buttons('04a3f1z');

-- Data clearing: the receipts' numbers go by prefix, the shared tables when
-- every kind of them is cleared.
INSERT INTO sp_sjqkb (pxbh, qkmc, bm, px) VALUES
  ('05',   '采购管理', '', 250),
  ('0501', '采购进货', '', 251);
