-- The automatic voucher of an audit: the voucher a document's audit writes
-- for the amount paid (or received) together with it (its cxyje), written
-- and settled on the server in the posting's transaction, in one call.
--
-- sp_doc_auto_voucher_<kind>(p_djbh, p_type, p_audited, p_czybh, p_czyxm,
-- p_time, p_counter, p_caption, p_prefix, p_width), called by the audit once
-- the kind's posting function has locked and audited document p_djbh:
--   - the amounts are rounded to the amount decimals the transaction reads
--     (sp_amount_decimals, which the posting has read before its first
--     lock), whatever decimals the client holds: the document's cxyje
--     rounded is the amount; 0 writes nothing and answers '';
--   - audited, the document must be one a voucher of this kind settles,
--     audited, not void and linked to no voucher yet;
--   - the number is drawn after every read and check, from counter
--     p_counter of sp_lsh (caption p_caption, numbers p_prefix, the audit's
--     date as yymmdd and a serial of at least p_width digits,
--     sp_draw_number), so that the counter row stays locked only over the
--     voucher's own writes and the commit that follows; a number that
--     cannot be drawn raises 生成编号时出现错误! (the audit is not kept);
--   - the voucher's header in the voucher kind's table: type p_type (lx),
--     written by p_czybh, p_czyxm at p_time, audited by them when
--     p_audited, its total the amount times the kind's money sign, djlx
--     自动生成, yddh the document, dddh the document for an order settled in
--     advance (which has no allocation line), the document's partner,
--     contact, payment and currency columns copied; for any other kind one
--     allocation line naming the document with its total, its paid amount
--     before, what was open, the amount and what stays open, each rounded;
--   - audited, it settles the amount on the document and links it as
--     sp_doc_settle_<kind> does (sp_settled_link_sql), recording what it
--     settles as it writes the voucher (the total in the header's jsje with
--     the amount decimals in jsxs, the line's amount in its jsje);
--     unaudited, it only links the document (cwdh), and the voucher's own
--     audit settles it later.
-- Answers the voucher's number.

-- The document's columns an automatic voucher copies.
CREATE FUNCTION sp_auto_voucher_copied()
RETURNS text[]
LANGUAGE sql IMMUTABLE
AS $$
  SELECT ARRAY['wldwbh', 'wldwmc', 'dz', 'yb', 'shouji', 'zk', 'dh', 'cz', 'lxr_bh', 'lxr_xm', 'lxr_bm',
               'lxr_lxdh', 'lxr_shouji', 'zffs', 'zhmc', 'bbmc']
$$;

-- Writes sp_doc_auto_voucher_<kind> for kind k, a kind a voucher settles
-- whose documents carry an amount paid with them (cxyje) and a link (cwdh).
-- False when k is no such kind or its or its voucher kind's tables are not
-- there yet.
CREATE FUNCTION sp_doc_generate_auto_voucher(k sp_doc_kinds)
RETURNS boolean
LANGUAGE plpgsql
AS $$
DECLARE
  v sp_doc_kinds;
  v_copied text[];
  v_line text := '';
BEGIN
  IF k.voucher_djh IS NULL OR k.paid_column IS NULL THEN RETURN false; END IF;
  SELECT * INTO v FROM sp_doc_kinds WHERE djh = k.voucher_djh;
  IF NOT FOUND OR to_regclass(k.header_table) IS NULL OR to_regclass(v.header_table) IS NULL
     OR to_regclass(v.line_table) IS NULL
     OR NOT sp_has_column(k.header_table, 'cxyje') OR NOT sp_has_column(k.header_table, 'cwdh') THEN
    RETURN false;
  END IF;
  v_copied := array(SELECT c FROM unnest(sp_auto_voucher_copied()) WITH ORDINALITY AS u(c, n)
                     WHERE sp_has_column(k.header_table, c) AND sp_has_column(v.header_table, c) ORDER BY n);
  IF NOT k.advance THEN
    v_line := format(
      E'  INSERT INTO %1$I (djbh, dh, rq, ze, yje, wje, bckje, hsje, bz, jsje)\n'
      '  VALUES (v_number, p_djbh, v_doc.kdrq, v_total, v_before, v_open, v_amount,\n'
      '          sp_round(v_open - v_amount, v_decimals), '''', CASE WHEN p_audited THEN v_amount END);\n',
      v.line_table);
  END IF;
  EXECUTE sp_doc_function_sql(
    'sp_doc_auto_voucher_' || k.djh,
    'p_djbh text, p_type text, p_audited boolean, p_czybh text, p_czyxm text, p_time timestamp, '
    'p_counter text, p_caption text, p_prefix text, p_width integer',
    'text', sp_doc_index_plans(), format(
    E'DECLARE\n'
    '  v_decimals integer := sp_amount_decimals();\n'
    '  v_sign constant double precision := %1$s;\n'
    '  v_time timestamp(3) := coalesce(p_time, clock_timestamp());\n'
    '  v_doc record;\n'
    '  v_amount double precision;\n'
    '  v_total double precision;\n'
    '  v_before double precision;\n'
    '  v_open double precision;\n'
    '  v_number text;\n'
    '  v_rows integer;\n'
    'BEGIN\n'
    '  SELECT d.cxyje, d.ze, d.%3$I, d.kdrq, d.sfsh, d.sfzf, coalesce(d.cwdh, '''') AS cwdh%4$s\n'
    '    INTO v_doc FROM %2$I d WHERE d.djbh = p_djbh::citext FOR UPDATE;\n'
    '  IF NOT FOUND THEN\n'
    '    RAISE EXCEPTION ''单据%%已经不存在了!'', p_djbh;\n'
    '  END IF;\n'
    '  IF sp_round(coalesce(v_doc.cxyje, 0), v_decimals) = 0 THEN\n'
    '    RETURN '''';\n'
    '  END IF;\n'
    '  v_amount := sp_round(v_sign * sp_round(v_doc.cxyje, v_decimals), v_decimals);\n'
    '  v_total := sp_round(v_sign * coalesce(v_doc.ze, 0), v_decimals);\n'
    '  v_before := sp_round(v_sign * coalesce(v_doc.%3$I, 0), v_decimals);\n'
    '  v_open := sp_round(v_total - v_before, v_decimals);\n'
    -- Audited, the voucher settles the document: a document of this kind,
    -- audited and not void, checked before the number is drawn.
    '  IF p_audited THEN\n'
    '    IF (sp_settled_kind(p_djbh)).djh IS DISTINCT FROM %11$L THEN\n'
    '      RAISE EXCEPTION ''单据%%不是可以结算的单据!'', p_djbh;\n'
    '    END IF;\n'
    '    IF v_doc.sfsh IS DISTINCT FROM ''Y'' OR v_doc.sfzf = ''Y'' THEN\n'
    '      RAISE EXCEPTION ''单据%%没有审核或者已经作废,不能结算!'', p_djbh;\n'
    '    END IF;\n'
    '  END IF;\n'
    -- From the draw to the commit the counter row is locked: only the
    -- voucher's own rows and the document's record are written after it.
    '  v_number := sp_draw_number(p_counter, p_caption, p_prefix, to_char(v_time, ''YYMMDD''), p_width, %5$L, ''djbh'');\n'
    '  IF v_number IS NULL THEN\n'
    '    RAISE EXCEPTION ''生成编号时出现错误!'';\n'
    '  END IF;\n'
    '  IF p_audited AND v_doc.cwdh <> '''' THEN\n'
    '    RAISE EXCEPTION ''单据%%已经有自动生成的单据了,不能再链接单据%%!'', p_djbh, v_number;\n'
    '  END IF;\n'
    -- Audited, what it settles is recorded as it is written: its total in
    -- jsje at the amount decimals (jsxs), its allocation line's rounded
    -- amount in the line's jsje.
    '  INSERT INTO %5$I (djbh, kdrq, czrq, jbrbh, jbrxm, ysdh, czybh, czyxm, sfsh, shrbh, shrxm, shrq, sfzf,\n'
    '                    lx, ze, dddh, djlx, yddh, jsje, jsxs%6$s)\n'
    '  VALUES (v_number, v_time::date, v_time, '''', '''', '''', p_czybh, p_czyxm,\n'
    '          CASE WHEN p_audited THEN ''Y'' ELSE ''N'' END, CASE WHEN p_audited THEN p_czybh ELSE '''' END,\n'
    '          CASE WHEN p_audited THEN p_czyxm ELSE '''' END, CASE WHEN p_audited THEN v_time END, ''N'',\n'
    '          p_type, v_amount, %7$s, ''自动生成'', p_djbh, CASE WHEN p_audited THEN v_amount END,\n'
    '          CASE WHEN p_audited THEN v_decimals END%8$s);\n'
    '%9$s'
    '  IF p_audited THEN\n'
    '%10$s'
    '  ELSE\n'
    '    UPDATE %2$I SET cwdh = v_number WHERE djbh = p_djbh::citext;\n'
    '    GET DIAGNOSTICS v_rows = ROW_COUNT;\n'
    '    IF v_rows <> 1 THEN\n'
    '      RAISE EXCEPTION ''单据%%已经不存在了!'', p_djbh;\n'
    '    END IF;\n'
    '  END IF;\n'
    '  RETURN v_number;\n'
    'END;\n',
    k.money_sign, k.header_table, k.paid_column,
    (SELECT coalesce(string_agg(', d.' || quote_ident(c), '' ORDER BY n), '')
       FROM unnest(v_copied) WITH ORDINALITY AS u(c, n)),
    v.header_table,
    (SELECT coalesce(string_agg(', ' || quote_ident(c), '' ORDER BY n), '')
       FROM unnest(v_copied) WITH ORDINALITY AS u(c, n)),
    CASE WHEN k.advance THEN 'p_djbh' ELSE '''''' END,
    (SELECT coalesce(string_agg(', v_doc.' || quote_ident(c), '' ORDER BY n), '')
       FROM unnest(v_copied) WITH ORDINALITY AS u(c, n)),
    v_line,
    sp_settled_link_sql(k, 'v_amount', 'v_number'),
    k.djh));
  RETURN true;
END;
$$;
