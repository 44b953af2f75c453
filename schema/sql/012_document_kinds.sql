-- The kinds of document, one row each, written from the program's catalogue
-- (the next part of the template). The posting kernel reads what a kind's
-- audit does from its row:
--   djh            family code: cgjh; names the functions cgjh_sh, _fs, _zf
--   qz             number prefix (and counter key): CJ
--   djlx           caption, written into the stock history: 采购进货
--   family         trade, order, partner_stock, internal_stock, voucher
--   header_table, line_table, line_table2 (assembly: the goods received;
--                  a voucher: the offsets of an advance)
--   posts          the kind has the procedures <djh>_sh, _fs and _zf;
--                  without them it is only stamped, through sp_doc_post_<djh>
--   shape          none; warehouse (every line into, sign 1, or out of,
--                  sign -1, the header's ckbh); signed (every line by its
--                  own signed quantity into ckbh); transfer (out of ckbh,
--                  into rkckbh at the cost it left with); stocktake (each
--                  line's stored difference sysl into ckbh); assembly (the
--                  lines out of ckbh, the second lines into rkckbh)
--   costing_px     row of the costing checklist (null: not listed), whose
--                  bs says whether the audit recomputes the stock cost
--   recost_default the checklist row starts ticked
--   cost_column    line column the audit writes the carrying cost into
--   source_djh     kind the lines are copied from (yddh, ydid);
--   source_column  the executed quantity of the source lines it raises;
--   source_flag    the source header's completion flag
--   voucher_djh    the voucher kind that settles the kind's documents
--   money_sign     the sign its money counts with toward the partner
--                  (-1: money flowing back, a return)
--   advance        settled in advance: by the total of a voucher whose dddh
--                  names it, not by allocation lines
--   paid_column    what settling raises (yje; an order's deposit cwyje)
--   settled_column the flag that follows the settled rule (sfcw), or null
--   line_name, line_name2 the names of the two line tables where both hold
--                  the document's lines (assembly: 出库商品, 入库商品), or null
--   lines_required a document holds a line in each of its line tables: its
--                  audit refuses one that does not
--   lines_never_negative the quantities and amounts of its lines are never
--                  below zero: its audit refuses a line that is, as its
--                  entry form does
CREATE TABLE sp_doc_kinds (
  djh            text PRIMARY KEY,
  qz             text NOT NULL UNIQUE,
  djlx           text NOT NULL,
  family         text NOT NULL,
  header_table   text NOT NULL,
  line_table     text,
  line_table2    text,
  posts          boolean NOT NULL,
  shape          text NOT NULL CHECK (shape IN ('none', 'warehouse', 'signed', 'transfer',
                                                'stocktake', 'assembly')),
  sign           integer NOT NULL DEFAULT 0,
  costing_px     integer,
  recost_default boolean NOT NULL DEFAULT false,
  cost_column    text,
  source_djh     text REFERENCES sp_doc_kinds (djh),
  source_column  text,
  source_flag    text,
  voucher_djh    text REFERENCES sp_doc_kinds (djh),
  money_sign     integer NOT NULL DEFAULT 0 CHECK (money_sign IN (-1, 0, 1)),
  advance        boolean NOT NULL DEFAULT false,
  paid_column    text,
  settled_column text,
  line_name      text,
  line_name2     text,
  lines_required boolean NOT NULL DEFAULT false,
  lines_never_negative boolean NOT NULL DEFAULT false
);

-- The offsets of a voucher kind's advances against the documents it settles
-- by lines, one row each, written from the program's catalogue beside the
-- kinds. The offset lines are the voucher kind's second lines (line_table2).
--   djh           names the undo function <djh>_fs: yscys
--   voucher_djh   the voucher kind: skd
--   caption       the offset's name, in the refusals it causes: 预收冲应收
--   advance_type  the voucher type (lx) of an advance: 预收款
--   documents     the documents the voucher kind settles, as the refusals
--                 of its audit and of an offset name them: 销售单据
--   date_caption  the caption of those documents' date in an offset's
--                 lines, as its refusals name it: 出货日期
CREATE TABLE sp_offset_kinds (
  djh           text PRIMARY KEY,
  voucher_djh   text NOT NULL UNIQUE REFERENCES sp_doc_kinds (djh),
  caption       text NOT NULL,
  advance_type  text NOT NULL,
  documents     text NOT NULL,
  date_caption  text NOT NULL
);
