-- The buttons of the purchase order list window and its entry form.
SELECT sp_add_list_buttons('04a2f1z');
