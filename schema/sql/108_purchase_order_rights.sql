-- The buttons of the purchase order list window and its entry form. The
-- audit of an order, in the list, the entry form and the pickers that audit
-- orders, is granted by a right of its own.
SELECT sp_add_list_buttons('04a2f1z');
UPDATE sp_xtqxb SET qxbh = '90h8q4s3c' WHERE qxbh = '04a2f1k5z';
