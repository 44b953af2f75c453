-- The orders the sales details list their rows in, as indexes their first
-- page walks instead of sorting every line of the period: the lines by the
-- key of their goods code (the goods detail); the documents by customer,
-- date and number (the customer and salesperson details) and by department,
-- customer and date (the department detail). Each expression is the one the
-- detail orders by (an empty value first).
CREATE INDEX sp_xschjlb_goods_order ON sp_xschjlb ((coalesce(lower(spbh::text COLLATE "C"), '')));
CREATE INDEX sp_xschb_customer_order ON sp_xschb
  ((coalesce(lower(wldwbh::text COLLATE "C"), '')), (coalesce(kdrq, '-infinity'::timestamp)),
   (coalesce(lower(djbh::text COLLATE "C"), '')));
CREATE INDEX sp_xschb_department_order ON sp_xschb
  ((coalesce(bmmc::text, '')), (coalesce(lower(wldwbh::text COLLATE "C"), '')), (coalesce(kdrq, '-infinity'::timestamp)));
