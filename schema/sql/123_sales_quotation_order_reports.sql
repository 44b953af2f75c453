-- The buttons of the sales quotation reports: detail (f2) and summary (f3);
-- of the sales order reports: daily (f2), monthly (f3), detail (f4),
-- summary (f5) and fulfilment (f6).
SELECT sp_add_report_buttons(w)
  FROM unnest(ARRAY['05a1f2z', '05a1f3z', '05a2f2z', '05a2f3z', '05a2f4z', '05a2f5z', '05a2f6z']) w;
