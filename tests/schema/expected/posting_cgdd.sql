CREATE OR REPLACE FUNCTION public.cgdd_fs(a text)
 RETURNS integer
 LANGUAGE sql
AS $function$ SELECT sp_doc_post_cgdd(a::citext, 'fs') $function$

CREATE OR REPLACE FUNCTION public.cgdd_sh(a text)
 RETURNS integer
 LANGUAGE sql
AS $function$ SELECT sp_doc_post_cgdd(a::citext, 'sh') $function$

CREATE OR REPLACE FUNCTION public.cgdd_zf(a text)
 RETURNS integer
 LANGUAGE sql
AS $function$ SELECT sp_doc_post_cgdd(a::citext, 'zf') $function$

CREATE OR REPLACE FUNCTION public.sp_doc_post_cgdd(p_djbh citext, p_action text)
 RETURNS integer
 LANGUAGE plpgsql
 SET enable_seqscan TO 'off'
 SET enable_hashjoin TO 'off'
 SET enable_mergejoin TO 'off'
 SET plan_cache_mode TO 'force_generic_plan'
AS $function$
DECLARE
  v_sfsh text; v_sfzf text; v_kdrq timestamp; v_code integer; v_partner citext; v_djbh citext;
  v_spbh citext; v_spmc citext; v_unit citext; v_gone boolean; v_yddh citext; v_other_goods boolean;
  v_unlinked boolean; v_ckbh citext; v_problem text; v_decimals integer;
BEGIN
  IF upper(left(p_djbh::text, 2)) IS DISTINCT FROM 'CD' THEN RETURN 1; END IF;
  PERFORM sp_amount_decimals();
  IF p_action = 'sh' THEN
    UPDATE sp_cgddb h SET sfsh = 'Y'
     WHERE lower(h.djbh::text COLLATE "C") = lower((p_djbh)::text COLLATE "C") AND h.sfsh::text = 'N' AND sp_doc_state_code(h.sfsh, h.sfzf, 'sh') = 0
    RETURNING 'N', h.kdrq, h.wldwbh, h.djbh INTO v_sfsh, v_kdrq, v_partner, v_djbh;
    IF NOT FOUND THEN
      SELECT h.sfsh, h.sfzf, h.kdrq, h.wldwbh, h.djbh INTO v_sfsh, v_sfzf, v_kdrq, v_partner, v_djbh FROM sp_cgddb h
       WHERE h.djbh = p_djbh FOR UPDATE;
      IF NOT FOUND THEN RETURN 1; END IF;
      v_code := sp_doc_state_code(v_sfsh, v_sfzf, p_action);
      IF v_code <> 0 THEN RETURN v_code; END IF;
      UPDATE sp_cgddb SET sfsh = 'Y' WHERE djbh = p_djbh;
    END IF;
    PERFORM 1 FROM sp_cgsqb h WHERE h.djbh IN (SELECT o.djbh FROM sp_cgddjlb l JOIN sp_cgsqjlb o ON o.id = l.ydid AND o.djbh = l.yddh WHERE l.djbh = p_djbh AND upper(left(o.djbh::text, 2)) = 'CS') ORDER BY h.djbh FOR UPDATE;
    PERFORM 1 FROM sp_cgsqjlb s WHERE s.id IN (SELECT o.id FROM sp_cgddjlb l JOIN sp_cgsqjlb o ON o.id = l.ydid AND o.djbh = l.yddh WHERE l.djbh = p_djbh AND upper(left(o.djbh::text, 2)) = 'CS') ORDER BY s.id FOR UPDATE;
    IF EXISTS (SELECT 1 FROM sp_cgsqb h WHERE h.djbh IN (SELECT o.djbh FROM sp_cgddjlb l JOIN sp_cgsqjlb o ON o.id = l.ydid AND o.djbh = l.yddh WHERE l.djbh = p_djbh AND upper(left(o.djbh::text, 2)) = 'CS')
                AND sp_doc_state_code(h.sfsh, h.sfzf, 'fs') <> 0) THEN
      UPDATE sp_cgddb SET sfsh = v_sfsh WHERE djbh = p_djbh;
      RETURN 6;
    END IF;
    PERFORM 1 FROM sp_wldwb w WHERE w.wldwbh = v_partner FOR KEY SHARE;
    WITH l AS MATERIALIZED (SELECT l.id, l.spbh, l.spmc, l.yddh, l.ydid FROM sp_cgddjlb l
                             WHERE lower(l.djbh::text COLLATE "C") = lower((v_djbh)::text COLLATE "C") AND (l.ydid IS NOT NULL OR coalesce(l.yddh::text, '') <> ''))
    SELECT l.spbh, coalesce((SELECT g.spmc FROM sp_spb g WHERE g.spbh = l.spbh), l.spmc),
           coalesce(o.djbh, l.yddh), o.id IS NULL, o.spbh IS DISTINCT FROM l.spbh
      INTO v_spbh, v_spmc, v_yddh, v_unlinked, v_other_goods
      FROM l LEFT JOIN sp_cgsqjlb o ON o.id = l.ydid AND o.djbh = l.yddh AND upper(left(o.djbh::text, 2)) = 'CS'
     WHERE o.id IS NULL OR o.spbh IS DISTINCT FROM l.spbh ORDER BY l.id LIMIT 1;
    IF FOUND AND v_unlinked THEN
      RAISE EXCEPTION '商品编号为%的商品(%)的源单%中没有对应的商品行,不能审核!', v_spbh, v_spmc, coalesce(v_yddh, '');
    ELSIF FOUND AND v_other_goods THEN
      RAISE EXCEPTION '商品编号为%的商品(%)与源单%中对应的商品不同,不能审核!', v_spbh, v_spmc, v_yddh;
    ELSIF FOUND THEN
      RAISE EXCEPTION '商品编号为%的商品(%)的源单%是另一个往来单位的单据,不能审核!', v_spbh, v_spmc, v_yddh;
    END IF;
    DELETE FROM sp_doc_source_moves WHERE djbh = p_djbh;
    INSERT INTO sp_doc_source_moves (djh, djbh, line_id, q)
    SELECT 'cgdd', p_djbh, o.id, sum(l.sl * sp_unit_factor(l.spbh, l.spdwmc) / sp_unit_factor(o.spbh, o.spdwmc))
      FROM sp_cgddjlb l JOIN sp_cgsqjlb o ON o.id = l.ydid AND o.djbh = l.yddh WHERE l.djbh = p_djbh AND upper(left(o.djbh::text, 2)) = 'CS'
     GROUP BY o.id HAVING sum(coalesce(l.sl, 0)) <> 0 ORDER BY o.id;
    PERFORM sp_doc_source_cgdd(p_djbh, 1);
  ELSE
    SELECT h.sfsh, h.sfzf, h.kdrq, h.wldwbh INTO v_sfsh, v_sfzf, v_kdrq, v_partner FROM sp_cgddb h
     WHERE h.djbh = p_djbh FOR UPDATE;
    IF NOT FOUND THEN RETURN 1; END IF;
    v_code := sp_doc_state_code(v_sfsh, v_sfzf, p_action);
    IF v_code <> 0 THEN RETURN v_code; END IF;
    PERFORM 1 FROM sp_cgsqb h WHERE h.djbh IN (SELECT o.djbh FROM sp_cgsqjlb o JOIN sp_doc_source_moves m ON m.line_id = o.id WHERE m.djbh = p_djbh) ORDER BY h.djbh FOR UPDATE;
    PERFORM 1 FROM sp_cgsqjlb o WHERE o.id IN (SELECT m.line_id FROM sp_doc_source_moves m WHERE m.djbh = p_djbh)
     ORDER BY o.id FOR UPDATE;
  IF p_action <> 'sh' AND EXISTS (SELECT 1 FROM sp_cgddjlb l WHERE l.djbh = p_djbh AND (coalesce(l.jhsl, 0) <> 0)) THEN
    RETURN 5;
  END IF;
  IF p_action <> 'sh' THEN
    DECLARE v_advance citext;
    BEGIN
      SELECT v.djbh INTO v_advance FROM sp_fkdb v
       WHERE v.dddh = p_djbh AND v.sfsh = 'Y' AND coalesce(v.sfzf, 'N') <> 'Y'
         AND v.djbh IS DISTINCT FROM (SELECT h.cwdh FROM sp_cgddb h WHERE h.djbh = p_djbh)
       ORDER BY v.djbh LIMIT 1;
      IF FOUND THEN
        RAISE EXCEPTION '付款单%的订单号是此单据,%', v_advance,
          CASE WHEN p_action = 'zf' THEN '不能作废!' ELSE '不能进行反审操作!' END;
      END IF;
    END;
  END IF;
  IF p_action <> 'sh' AND sp_doc_own_voucher_state('cgdd', p_djbh) = 'changed' THEN
    RAISE EXCEPTION '此单据已经被付款单结算了,%',
      CASE WHEN p_action = 'zf' THEN '不能作废!' ELSE '不能进行反审操作!' END;
  END IF;
    IF p_action = 'fs' THEN
      UPDATE sp_cgddb SET sfsh = 'N' WHERE djbh = p_djbh;
    ELSE
      UPDATE sp_cgddb SET sfzf = 'Y' WHERE djbh = p_djbh;
    END IF;
    PERFORM sp_doc_source_cgdd(p_djbh, -1);
    DELETE FROM sp_doc_source_moves WHERE djbh = p_djbh;
    PERFORM sp_doc_own_voucher_undo('cgdd', p_djbh);
  END IF;
  RETURN 0;
END;
$function$

CREATE OR REPLACE FUNCTION public.sp_doc_refusal_cgdd(p_djbh citext, p_action text)
 RETURNS integer
 LANGUAGE plpgsql
 SET enable_seqscan TO 'off'
 SET enable_hashjoin TO 'off'
 SET enable_mergejoin TO 'off'
 SET plan_cache_mode TO 'force_generic_plan'
AS $function$
DECLARE
  v_sfsh text; v_sfzf text; v_code integer; v_partner citext; v_djbh citext;
  v_spbh citext; v_spmc citext; v_unit citext; v_gone boolean; v_yddh citext; v_other_goods boolean;
  v_unlinked boolean; v_ckbh citext; v_problem text; v_decimals integer;
BEGIN
  IF upper(left(p_djbh::text, 2)) IS DISTINCT FROM 'CD' THEN RETURN 1; END IF;
  SELECT h.sfsh, h.sfzf, h.wldwbh, h.djbh INTO v_sfsh, v_sfzf, v_partner, v_djbh FROM sp_cgddb h WHERE h.djbh = p_djbh;
  IF NOT FOUND THEN RETURN 1; END IF;
  v_code := sp_doc_state_code(v_sfsh, v_sfzf, p_action);
  IF v_code <> 0 THEN RETURN v_code; END IF;
  IF p_action <> 'sh' AND EXISTS (SELECT 1 FROM sp_cgddjlb l WHERE l.djbh = p_djbh AND (coalesce(l.jhsl, 0) <> 0)) THEN
    RETURN 5;
  END IF;
  IF p_action <> 'sh' THEN
    DECLARE v_advance citext;
    BEGIN
      SELECT v.djbh INTO v_advance FROM sp_fkdb v
       WHERE v.dddh = p_djbh AND v.sfsh = 'Y' AND coalesce(v.sfzf, 'N') <> 'Y'
         AND v.djbh IS DISTINCT FROM (SELECT h.cwdh FROM sp_cgddb h WHERE h.djbh = p_djbh)
       ORDER BY v.djbh LIMIT 1;
      IF FOUND THEN
        RAISE EXCEPTION '付款单%的订单号是此单据,%', v_advance,
          CASE WHEN p_action = 'zf' THEN '不能作废!' ELSE '不能进行反审操作!' END;
      END IF;
    END;
  END IF;
  IF p_action <> 'sh' AND sp_doc_own_voucher_state('cgdd', p_djbh) = 'changed' THEN
    RAISE EXCEPTION '此单据已经被付款单结算了,%',
      CASE WHEN p_action = 'zf' THEN '不能作废!' ELSE '不能进行反审操作!' END;
  END IF;
  IF p_action = 'sh' THEN
    IF EXISTS (SELECT 1 FROM sp_cgsqb h WHERE h.djbh IN (SELECT o.djbh FROM sp_cgddjlb l JOIN sp_cgsqjlb o ON o.id = l.ydid AND o.djbh = l.yddh WHERE l.djbh = p_djbh AND upper(left(o.djbh::text, 2)) = 'CS')
                AND sp_doc_state_code(h.sfsh, h.sfzf, 'fs') <> 0) THEN
      RETURN 6;
    END IF;
    WITH l AS MATERIALIZED (SELECT l.id, l.spbh, l.spmc, l.yddh, l.ydid FROM sp_cgddjlb l
                             WHERE lower(l.djbh::text COLLATE "C") = lower((v_djbh)::text COLLATE "C") AND (l.ydid IS NOT NULL OR coalesce(l.yddh::text, '') <> ''))
    SELECT l.spbh, coalesce((SELECT g.spmc FROM sp_spb g WHERE g.spbh = l.spbh), l.spmc),
           coalesce(o.djbh, l.yddh), o.id IS NULL, o.spbh IS DISTINCT FROM l.spbh
      INTO v_spbh, v_spmc, v_yddh, v_unlinked, v_other_goods
      FROM l LEFT JOIN sp_cgsqjlb o ON o.id = l.ydid AND o.djbh = l.yddh AND upper(left(o.djbh::text, 2)) = 'CS'
     WHERE o.id IS NULL OR o.spbh IS DISTINCT FROM l.spbh ORDER BY l.id LIMIT 1;
    IF FOUND AND v_unlinked THEN
      RAISE EXCEPTION '商品编号为%的商品(%)的源单%中没有对应的商品行,不能审核!', v_spbh, v_spmc, coalesce(v_yddh, '');
    ELSIF FOUND AND v_other_goods THEN
      RAISE EXCEPTION '商品编号为%的商品(%)与源单%中对应的商品不同,不能审核!', v_spbh, v_spmc, v_yddh;
    ELSIF FOUND THEN
      RAISE EXCEPTION '商品编号为%的商品(%)的源单%是另一个往来单位的单据,不能审核!', v_spbh, v_spmc, v_yddh;
    END IF;
  END IF;
  RETURN 0;
END;
$function$

CREATE OR REPLACE FUNCTION public.sp_doc_source_cgdd(p_djbh citext, p_sign integer)
 RETURNS void
 LANGUAGE plpgsql
 SET enable_seqscan TO 'off'
 SET enable_hashjoin TO 'off'
 SET enable_mergejoin TO 'off'
 SET plan_cache_mode TO 'force_generic_plan'
AS $function$
BEGIN
  UPDATE sp_cgsqjlb o SET ddsl = coalesce(o.ddsl, 0) + p_sign * m.q FROM sp_doc_source_moves m
   WHERE m.djbh = p_djbh AND m.line_id = o.id;
  UPDATE sp_cgsqb h SET sfone = CASE WHEN p_sign > 0 THEN 'Y' ELSE 'N' END
   WHERE h.djbh IN (SELECT o.djbh FROM sp_cgsqjlb o JOIN sp_doc_source_moves m ON m.line_id = o.id WHERE m.djbh = p_djbh)
     AND (p_sign > 0) <> EXISTS (SELECT 1 FROM sp_cgsqjlb o WHERE o.djbh = h.djbh
                                    AND coalesce(o.ddsl, 0) < coalesce(o.sl, 0));
END;
$function$
