-- Near the end of the template: the posting functions of every kind whose tables the
-- files before created (071_posting_functions.sql). A kind whose source kind's
-- tables exist gets the source part too.
SELECT sp_doc_generate(djh) FROM sp_doc_kinds ORDER BY djh;
