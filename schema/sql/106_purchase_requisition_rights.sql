-- The buttons of the purchase requisition list window and its entry form.
SELECT sp_add_list_buttons('04a1f1z');
