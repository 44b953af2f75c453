-- The buttons of the purchase requisition reports: detail (f2), summary
-- (f3) and fulfilment (f4); of the purchase order reports: daily (f2),
-- monthly (f3), detail (f4), summary (f5) and fulfilment (f6).
SELECT sp_add_report_buttons(w) FROM unnest(ARRAY['04a1f2z', '04a1f3z', '04a1f4z', '04a2f2z', '04a2f3z', '04a2f4z', '04a2f5z', '04a2f6z']) w;
