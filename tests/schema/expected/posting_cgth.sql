CREATE OR REPLACE FUNCTION public.cgth_fs(a text)
 RETURNS integer
 LANGUAGE sql
AS $function$ SELECT sp_doc_post_cgth(a::citext, 'fs') $function$

CREATE OR REPLACE FUNCTION public.cgth_sh(a text)
 RETURNS integer
 LANGUAGE sql
AS $function$ SELECT sp_doc_post_cgth(a::citext, 'sh') $function$

CREATE OR REPLACE FUNCTION public.cgth_zf(a text)
 RETURNS integer
 LANGUAGE sql
AS $function$ SELECT sp_doc_post_cgth(a::citext, 'zf') $function$

CREATE OR REPLACE FUNCTION public.sp_doc_moves_cgth(p_djbh citext)
 RETURNS sp_doc_move[]
 LANGUAGE plpgsql
 STABLE
 SET enable_seqscan TO 'off'
 SET enable_hashjoin TO 'off'
 SET enable_mergejoin TO 'off'
 SET plan_cache_mode TO 'force_generic_plan'
AS $function$
BEGIN
  RETURN (SELECT array(SELECT ROW(1, (row_number() OVER (ORDER BY l.id))::integer, l.id, h.ckbh, h.ckmc, l.spbh,
    -1 * l.sl * coalesce(d.sntwo / nullif(d.snone, 0), 1), CASE WHEN l.sl <> 0 THEN l.je / (l.sl * coalesce(d.sntwo / nullif(d.snone, 0), 1)) END, NULL, NULL)::sp_doc_move
    FROM sp_cgjhb h JOIN sp_cgjhjlb l ON lower(l.djbh::text COLLATE "C") = lower((h.djbh)::text COLLATE "C")
    LEFT JOIN LATERAL (SELECT d.sntwo, d.snone FROM sp_sp_dwb d WHERE lower(d.spbh::text) COLLATE "C" = lower((l.spbh)::text) AND lower(d.dwmc::text) COLLATE "C" = lower((l.spdwmc)::text) LIMIT 1) d ON true
   WHERE h.djbh = p_djbh
   ORDER BY l.id));
END;
$function$

CREATE OR REPLACE FUNCTION public.sp_doc_post_cgth(p_djbh citext, p_action text)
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
  IF upper(left(p_djbh::text, 2)) IS DISTINCT FROM 'CT' THEN RETURN 1; END IF;
  PERFORM sp_amount_decimals();
  IF p_action = 'sh' THEN
    UPDATE sp_cgjhb h SET sfsh = 'Y'
     WHERE lower(h.djbh::text COLLATE "C") = lower((p_djbh)::text COLLATE "C") AND h.sfsh::text = 'N' AND sp_doc_state_code(h.sfsh, h.sfzf, 'sh') = 0
    RETURNING 'N', h.kdrq, h.wldwbh, h.djbh INTO v_sfsh, v_kdrq, v_partner, v_djbh;
    IF NOT FOUND THEN
      SELECT h.sfsh, h.sfzf, h.kdrq, h.wldwbh, h.djbh INTO v_sfsh, v_sfzf, v_kdrq, v_partner, v_djbh FROM sp_cgjhb h
       WHERE h.djbh = p_djbh FOR UPDATE;
      IF NOT FOUND THEN RETURN 1; END IF;
      v_code := sp_doc_state_code(v_sfsh, v_sfzf, p_action);
      IF v_code <> 0 THEN RETURN v_code; END IF;
      UPDATE sp_cgjhb SET sfsh = 'Y' WHERE djbh = p_djbh;
    END IF;
    IF EXISTS (SELECT 1 FROM sp_cgjhjlb l WHERE lower(l.djbh::text COLLATE "C") = lower((v_djbh)::text COLLATE "C")) THEN
      SELECT h.ckbh INTO v_ckbh FROM sp_cgjhb h WHERE lower(h.djbh::text COLLATE "C") = lower((v_djbh)::text COLLATE "C");
      IF coalesce(btrim(v_ckbh::text), '') = '' THEN
        RAISE EXCEPTION '出库仓库不能为空!';
      END IF;
      PERFORM 1 FROM sp_ckb c WHERE c.ckbh = v_ckbh FOR KEY SHARE;
      IF NOT FOUND THEN
        RAISE EXCEPTION '出库仓库不存在!';
      END IF;
    END IF;
    WITH x AS MATERIALIZED (SELECT l.id, CASE WHEN coalesce(l.sl, 0) < 0 THEN '必须为不能小于零的小数类型的数量!' WHEN coalesce(l.dj, 0) < 0 THEN '必须为不能小于零的小数类型的单价!' WHEN coalesce(l.je, 0) < 0 THEN '必须为不能小于零的小数类型的金额!' END AS problem FROM sp_cgjhjlb l WHERE lower(l.djbh::text COLLATE "C") = lower((v_djbh)::text COLLATE "C"))
    SELECT x.problem INTO v_problem FROM x WHERE x.problem IS NOT NULL ORDER BY x.id LIMIT 1;
    IF FOUND THEN
      RAISE EXCEPTION '%', v_problem;
    END IF;
    PERFORM 1 FROM sp_cgjhb h WHERE h.djbh IN (SELECT o.djbh FROM sp_cgjhjlb l JOIN sp_cgjhjlb o ON o.id = l.ydid AND o.djbh = l.yddh WHERE l.djbh = p_djbh AND upper(left(o.djbh::text, 2)) = 'CJ') ORDER BY h.djbh FOR UPDATE;
    PERFORM 1 FROM sp_cgjhjlb s WHERE s.id IN (SELECT o.id FROM sp_cgjhjlb l JOIN sp_cgjhjlb o ON o.id = l.ydid AND o.djbh = l.yddh WHERE l.djbh = p_djbh AND upper(left(o.djbh::text, 2)) = 'CJ') ORDER BY s.id FOR UPDATE;
    IF EXISTS (SELECT 1 FROM sp_cgjhb h WHERE h.djbh IN (SELECT o.djbh FROM sp_cgjhjlb l JOIN sp_cgjhjlb o ON o.id = l.ydid AND o.djbh = l.yddh WHERE l.djbh = p_djbh AND upper(left(o.djbh::text, 2)) = 'CJ')
                AND sp_doc_state_code(h.sfsh, h.sfzf, 'fs') <> 0) THEN
      UPDATE sp_cgjhb SET sfsh = v_sfsh WHERE djbh = p_djbh;
      RETURN 6;
    END IF;
    WITH l AS MATERIALIZED (SELECT l.id, l.spbh, l.spdwmc FROM sp_cgjhjlb l WHERE lower(l.djbh::text COLLATE "C") = lower((v_djbh)::text COLLATE "C"))
    SELECT l.spbh, l.spdwmc, g.spmc, g.spbh IS NULL INTO v_spbh, v_unit, v_spmc, v_gone
      FROM (SELECT * FROM l ORDER BY lower(l.spbh::text COLLATE "C")) l LEFT JOIN LATERAL (SELECT g.spbh, g.spmc, g.spdwmc FROM sp_spb g
                 WHERE lower(g.spbh::text) COLLATE "C" = lower((l.spbh)::text) FOR KEY SHARE) g ON true
      LEFT JOIN LATERAL (SELECT CASE WHEN coalesce(l.spdwmc::text, '') <> '' AND l.spdwmc::text IS DISTINCT FROM g.spdwmc::text
                                          AND l.spdwmc IS DISTINCT FROM g.spdwmc THEN (SELECT d.id FROM sp_sp_dwb d WHERE lower(d.spbh::text) COLLATE "C" = lower((l.spbh)::text) AND lower(d.dwmc::text) COLLATE "C" = lower((l.spdwmc)::text) LIMIT 1) IS NULL
                                     ELSE false END AS bad) d ON true
     WHERE g.spbh IS NULL OR (d.bad) ORDER BY l.id LIMIT 1;
    IF FOUND AND v_gone THEN
      RAISE EXCEPTION '商品编号为%的商品已经不存在了,不能审核!', v_spbh;
    ELSIF FOUND THEN
      RAISE EXCEPTION '商品编号为%的商品(%)没有"%"这个单位,不能审核!', v_spbh, v_spmc, v_unit;
    END IF;
    PERFORM 1 FROM sp_wldwb w WHERE w.wldwbh = v_partner FOR KEY SHARE;
    WITH l AS MATERIALIZED (SELECT l.id, l.spbh, l.spmc, l.yddh, l.ydid FROM sp_cgjhjlb l
                             WHERE lower(l.djbh::text COLLATE "C") = lower((v_djbh)::text COLLATE "C") AND (l.ydid IS NOT NULL OR coalesce(l.yddh::text, '') <> ''))
    SELECT l.spbh, coalesce((SELECT g.spmc FROM sp_spb g WHERE g.spbh = l.spbh), l.spmc),
           coalesce(o.djbh, l.yddh), o.id IS NULL, o.spbh IS DISTINCT FROM l.spbh
      INTO v_spbh, v_spmc, v_yddh, v_unlinked, v_other_goods
      FROM l LEFT JOIN sp_cgjhjlb o ON o.id = l.ydid AND o.djbh = l.yddh AND upper(left(o.djbh::text, 2)) = 'CJ'
     WHERE o.id IS NULL OR o.spbh IS DISTINCT FROM l.spbh OR coalesce((SELECT h.wldwbh FROM sp_cgjhb h WHERE h.djbh = o.djbh), '') <> coalesce(v_partner, '') ORDER BY l.id LIMIT 1;
    IF FOUND AND v_unlinked THEN
      RAISE EXCEPTION '商品编号为%的商品(%)的源单%中没有对应的商品行,不能审核!', v_spbh, v_spmc, coalesce(v_yddh, '');
    ELSIF FOUND AND v_other_goods THEN
      RAISE EXCEPTION '商品编号为%的商品(%)与源单%中对应的商品不同,不能审核!', v_spbh, v_spmc, v_yddh;
    ELSIF FOUND THEN
      RAISE EXCEPTION '商品编号为%的商品(%)的源单%是另一个往来单位的单据,不能审核!', v_spbh, v_spmc, v_yddh;
    END IF;
    PERFORM sp_doc_forward('cgth', p_djbh, v_kdrq, '采购退货', (
SELECT array(SELECT ROW(1, (row_number() OVER (ORDER BY l.id))::integer, l.id, h.ckbh, h.ckmc, l.spbh,
    -1 * l.sl * coalesce(d.sntwo / nullif(d.snone, 0), 1), CASE WHEN l.sl <> 0 THEN l.je / (l.sl * coalesce(d.sntwo / nullif(d.snone, 0), 1)) END, NULL, NULL)::sp_doc_move
    FROM sp_cgjhb h JOIN sp_cgjhjlb l ON lower(l.djbh::text COLLATE "C") = lower((h.djbh)::text COLLATE "C")
    LEFT JOIN LATERAL (SELECT d.sntwo, d.snone FROM sp_sp_dwb d WHERE lower(d.spbh::text) COLLATE "C" = lower((l.spbh)::text) AND lower(d.dwmc::text) COLLATE "C" = lower((l.spdwmc)::text) LIMIT 1) d ON true
   WHERE lower(h.djbh::text COLLATE "C") = lower((v_djbh)::text COLLATE "C")
   ORDER BY l.id)), false);
    DELETE FROM sp_doc_source_moves WHERE djbh = p_djbh;
    INSERT INTO sp_doc_source_moves (djh, djbh, line_id, q)
    SELECT 'cgth', p_djbh, o.id, sum(l.sl * sp_unit_factor(l.spbh, l.spdwmc) / sp_unit_factor(o.spbh, o.spdwmc))
      FROM sp_cgjhjlb l JOIN sp_cgjhjlb o ON o.id = l.ydid AND o.djbh = l.yddh WHERE l.djbh = p_djbh AND upper(left(o.djbh::text, 2)) = 'CJ'
     GROUP BY o.id HAVING sum(coalesce(l.sl, 0)) <> 0 ORDER BY o.id;
    PERFORM sp_doc_source_cgth(p_djbh, 1);
  ELSE
    SELECT h.sfsh, h.sfzf, h.kdrq, h.wldwbh INTO v_sfsh, v_sfzf, v_kdrq, v_partner FROM sp_cgjhb h
     WHERE h.djbh = p_djbh FOR UPDATE;
    IF NOT FOUND THEN RETURN 1; END IF;
    v_code := sp_doc_state_code(v_sfsh, v_sfzf, p_action);
    IF v_code <> 0 THEN RETURN v_code; END IF;
    PERFORM 1 FROM sp_cgjhb h WHERE h.djbh IN (SELECT o.djbh FROM sp_cgjhjlb o JOIN sp_doc_source_moves m ON m.line_id = o.id WHERE m.djbh = p_djbh) ORDER BY h.djbh FOR UPDATE;
    PERFORM 1 FROM sp_cgjhjlb o WHERE o.id IN (SELECT m.line_id FROM sp_doc_source_moves m WHERE m.djbh = p_djbh)
     ORDER BY o.id FOR UPDATE;
  IF p_action <> 'sh' AND (EXISTS (SELECT 1 FROM sp_fkdjlb l JOIN sp_fkdb v ON v.djbh = l.djbh
                                     WHERE l.dh = p_djbh AND v.sfsh = 'Y' AND coalesce(v.sfzf, 'N') <> 'Y'
                                       AND v.djbh IS DISTINCT FROM (SELECT h.cwdh FROM sp_cgjhb h WHERE h.djbh = p_djbh))
                             OR EXISTS (SELECT 1 FROM sp_fkdjl02b o WHERE o.dh = p_djbh)) THEN
    RAISE EXCEPTION '此单据已经被付款单结算了,%',
      CASE WHEN p_action = 'zf' THEN '不能作废!' ELSE '不能进行反审操作!' END;
  END IF;
  IF p_action <> 'sh' AND sp_doc_own_voucher_state('cgth', p_djbh) = 'changed' THEN
    RAISE EXCEPTION '此单据已经被付款单结算了,%',
      CASE WHEN p_action = 'zf' THEN '不能作废!' ELSE '不能进行反审操作!' END;
  END IF;
    IF p_action = 'fs' THEN
      UPDATE sp_cgjhb SET sfsh = 'N' WHERE djbh = p_djbh;
    ELSE
      UPDATE sp_cgjhb SET sfzf = 'Y' WHERE djbh = p_djbh;
    END IF;
    PERFORM sp_doc_undo(p_djbh, v_kdrq, '采购退货', sp_history_operation(p_action));
    PERFORM sp_doc_source_cgth(p_djbh, -1);
    DELETE FROM sp_doc_source_moves WHERE djbh = p_djbh;
    PERFORM sp_doc_own_voucher_undo('cgth', p_djbh);
  END IF;
  RETURN 0;
END;
$function$

CREATE OR REPLACE FUNCTION public.sp_doc_refusal_cgth(p_djbh citext, p_action text)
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
  IF upper(left(p_djbh::text, 2)) IS DISTINCT FROM 'CT' THEN RETURN 1; END IF;
  SELECT h.sfsh, h.sfzf, h.wldwbh, h.djbh INTO v_sfsh, v_sfzf, v_partner, v_djbh FROM sp_cgjhb h WHERE h.djbh = p_djbh;
  IF NOT FOUND THEN RETURN 1; END IF;
  v_code := sp_doc_state_code(v_sfsh, v_sfzf, p_action);
  IF v_code <> 0 THEN RETURN v_code; END IF;
  IF p_action <> 'sh' AND (EXISTS (SELECT 1 FROM sp_fkdjlb l JOIN sp_fkdb v ON v.djbh = l.djbh
                                     WHERE l.dh = p_djbh AND v.sfsh = 'Y' AND coalesce(v.sfzf, 'N') <> 'Y'
                                       AND v.djbh IS DISTINCT FROM (SELECT h.cwdh FROM sp_cgjhb h WHERE h.djbh = p_djbh))
                             OR EXISTS (SELECT 1 FROM sp_fkdjl02b o WHERE o.dh = p_djbh)) THEN
    RAISE EXCEPTION '此单据已经被付款单结算了,%',
      CASE WHEN p_action = 'zf' THEN '不能作废!' ELSE '不能进行反审操作!' END;
  END IF;
  IF p_action <> 'sh' AND sp_doc_own_voucher_state('cgth', p_djbh) = 'changed' THEN
    RAISE EXCEPTION '此单据已经被付款单结算了,%',
      CASE WHEN p_action = 'zf' THEN '不能作废!' ELSE '不能进行反审操作!' END;
  END IF;
  IF p_action = 'sh' THEN
    IF EXISTS (SELECT 1 FROM sp_cgjhjlb l WHERE lower(l.djbh::text COLLATE "C") = lower((v_djbh)::text COLLATE "C")) THEN
      SELECT h.ckbh INTO v_ckbh FROM sp_cgjhb h WHERE lower(h.djbh::text COLLATE "C") = lower((v_djbh)::text COLLATE "C");
      IF coalesce(btrim(v_ckbh::text), '') = '' THEN
        RAISE EXCEPTION '出库仓库不能为空!';
      END IF;
      PERFORM 1 FROM sp_ckb c WHERE c.ckbh = v_ckbh LIMIT 1;
      IF NOT FOUND THEN
        RAISE EXCEPTION '出库仓库不存在!';
      END IF;
    END IF;
    WITH x AS MATERIALIZED (SELECT l.id, CASE WHEN coalesce(l.sl, 0) < 0 THEN '必须为不能小于零的小数类型的数量!' WHEN coalesce(l.dj, 0) < 0 THEN '必须为不能小于零的小数类型的单价!' WHEN coalesce(l.je, 0) < 0 THEN '必须为不能小于零的小数类型的金额!' END AS problem FROM sp_cgjhjlb l WHERE lower(l.djbh::text COLLATE "C") = lower((v_djbh)::text COLLATE "C"))
    SELECT x.problem INTO v_problem FROM x WHERE x.problem IS NOT NULL ORDER BY x.id LIMIT 1;
    IF FOUND THEN
      RAISE EXCEPTION '%', v_problem;
    END IF;
    IF EXISTS (SELECT 1 FROM sp_cgjhb h WHERE h.djbh IN (SELECT o.djbh FROM sp_cgjhjlb l JOIN sp_cgjhjlb o ON o.id = l.ydid AND o.djbh = l.yddh WHERE l.djbh = p_djbh AND upper(left(o.djbh::text, 2)) = 'CJ')
                AND sp_doc_state_code(h.sfsh, h.sfzf, 'fs') <> 0) THEN
      RETURN 6;
    END IF;
    WITH l AS MATERIALIZED (SELECT l.id, l.spbh, l.spdwmc FROM sp_cgjhjlb l WHERE lower(l.djbh::text COLLATE "C") = lower((v_djbh)::text COLLATE "C"))
    SELECT l.spbh, l.spdwmc, g.spmc, g.spbh IS NULL INTO v_spbh, v_unit, v_spmc, v_gone
      FROM l LEFT JOIN LATERAL (SELECT g.spbh, g.spmc, g.spdwmc FROM sp_spb g
                 WHERE lower(g.spbh::text) COLLATE "C" = lower((l.spbh)::text) LIMIT 1) g ON true
      LEFT JOIN LATERAL (SELECT CASE WHEN coalesce(l.spdwmc::text, '') <> '' AND l.spdwmc::text IS DISTINCT FROM g.spdwmc::text
                                          AND l.spdwmc IS DISTINCT FROM g.spdwmc THEN (SELECT d.id FROM sp_sp_dwb d WHERE lower(d.spbh::text) COLLATE "C" = lower((l.spbh)::text) AND lower(d.dwmc::text) COLLATE "C" = lower((l.spdwmc)::text) LIMIT 1) IS NULL
                                     ELSE false END AS bad) d ON true
     WHERE g.spbh IS NULL OR (d.bad) ORDER BY l.id LIMIT 1;
    IF FOUND AND v_gone THEN
      RAISE EXCEPTION '商品编号为%的商品已经不存在了,不能审核!', v_spbh;
    ELSIF FOUND THEN
      RAISE EXCEPTION '商品编号为%的商品(%)没有"%"这个单位,不能审核!', v_spbh, v_spmc, v_unit;
    END IF;
    WITH l AS MATERIALIZED (SELECT l.id, l.spbh, l.spmc, l.yddh, l.ydid FROM sp_cgjhjlb l
                             WHERE lower(l.djbh::text COLLATE "C") = lower((v_djbh)::text COLLATE "C") AND (l.ydid IS NOT NULL OR coalesce(l.yddh::text, '') <> ''))
    SELECT l.spbh, coalesce((SELECT g.spmc FROM sp_spb g WHERE g.spbh = l.spbh), l.spmc),
           coalesce(o.djbh, l.yddh), o.id IS NULL, o.spbh IS DISTINCT FROM l.spbh
      INTO v_spbh, v_spmc, v_yddh, v_unlinked, v_other_goods
      FROM l LEFT JOIN sp_cgjhjlb o ON o.id = l.ydid AND o.djbh = l.yddh AND upper(left(o.djbh::text, 2)) = 'CJ'
     WHERE o.id IS NULL OR o.spbh IS DISTINCT FROM l.spbh OR coalesce((SELECT h.wldwbh FROM sp_cgjhb h WHERE h.djbh = o.djbh), '') <> coalesce(v_partner, '') ORDER BY l.id LIMIT 1;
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

CREATE OR REPLACE FUNCTION public.sp_doc_source_cgth(p_djbh citext, p_sign integer)
 RETURNS void
 LANGUAGE plpgsql
 SET enable_seqscan TO 'off'
 SET enable_hashjoin TO 'off'
 SET enable_mergejoin TO 'off'
 SET plan_cache_mode TO 'force_generic_plan'
AS $function$
BEGIN
  UPDATE sp_cgjhjlb o SET thsl = coalesce(o.thsl, 0) + p_sign * m.q FROM sp_doc_source_moves m
   WHERE m.djbh = p_djbh AND m.line_id = o.id;
  UPDATE sp_cgjhb h SET sfone = CASE WHEN p_sign > 0 THEN 'Y' ELSE 'N' END
   WHERE h.djbh IN (SELECT o.djbh FROM sp_cgjhjlb o JOIN sp_doc_source_moves m ON m.line_id = o.id WHERE m.djbh = p_djbh)
     AND (p_sign > 0) <> EXISTS (SELECT 1 FROM sp_cgjhjlb o WHERE o.djbh = h.djbh
                                    AND coalesce(o.thsl, 0) < coalesce(o.sl, 0));
END;
$function$
