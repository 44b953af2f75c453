CREATE OR REPLACE FUNCTION public.sp_doc_moves_sppd(p_djbh citext)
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
    coalesce(l.sysl, 0), l.dj, NULL, NULL)::sp_doc_move
    FROM sp_sppdb h JOIN sp_sppdjlb l ON lower(l.djbh::text COLLATE "C") = lower((h.djbh)::text COLLATE "C")
   WHERE h.djbh = p_djbh
   ORDER BY l.id));
END;
$function$

CREATE OR REPLACE FUNCTION public.sp_doc_post_sppd(p_djbh citext, p_action text)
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
  IF upper(left(p_djbh::text, 2)) IS DISTINCT FROM 'KF' THEN RETURN 1; END IF;
  IF p_action = 'sh' THEN
    UPDATE sp_sppdb h SET sfsh = 'Y'
     WHERE lower(h.djbh::text COLLATE "C") = lower((p_djbh)::text COLLATE "C") AND h.sfsh::text = 'N' AND sp_doc_state_code(h.sfsh, h.sfzf, 'sh') = 0
    RETURNING 'N', h.kdrq, NULL, h.djbh INTO v_sfsh, v_kdrq, v_partner, v_djbh;
    IF NOT FOUND THEN
      SELECT h.sfsh, h.sfzf, h.kdrq, NULL, h.djbh INTO v_sfsh, v_sfzf, v_kdrq, v_partner, v_djbh FROM sp_sppdb h
       WHERE h.djbh = p_djbh FOR UPDATE;
      IF NOT FOUND THEN RETURN 1; END IF;
      v_code := sp_doc_state_code(v_sfsh, v_sfzf, p_action);
      IF v_code <> 0 THEN RETURN v_code; END IF;
      UPDATE sp_sppdb SET sfsh = 'Y' WHERE djbh = p_djbh;
    END IF;
    IF EXISTS (SELECT 1 FROM sp_sppdjlb l WHERE lower(l.djbh::text COLLATE "C") = lower((v_djbh)::text COLLATE "C")) THEN
      SELECT h.ckbh INTO v_ckbh FROM sp_sppdb h WHERE lower(h.djbh::text COLLATE "C") = lower((v_djbh)::text COLLATE "C");
      IF coalesce(btrim(v_ckbh::text), '') = '' THEN
        RAISE EXCEPTION '盘点仓库不能为空!';
      END IF;
      PERFORM 1 FROM sp_ckb c WHERE c.ckbh = v_ckbh FOR KEY SHARE;
      IF NOT FOUND THEN
        RAISE EXCEPTION '盘点仓库不存在!';
      END IF;
    END IF;
    v_decimals := sp_quantity_decimals();
    WITH x AS MATERIALIZED (SELECT l.id, CASE WHEN coalesce(l.pdsl, 0) < 0 THEN format('商品编号%s的盘点数量不能小于0!', l.spbh)
                WHEN sp_round(coalesce(l.sysl, 0), v_decimals)
                     <> sp_round(coalesce(l.pdsl, 0) - coalesce(l.kcsl, 0), v_decimals) THEN format('商品编号%s的损溢数量不等于盘点数量减去库存数量,不能审核!', l.spbh) END AS problem FROM sp_sppdjlb l WHERE lower(l.djbh::text COLLATE "C") = lower((v_djbh)::text COLLATE "C"))
    SELECT x.problem INTO v_problem FROM x WHERE x.problem IS NOT NULL ORDER BY x.id LIMIT 1;
    IF FOUND THEN
      RAISE EXCEPTION '%', v_problem;
    END IF;
    WITH l AS MATERIALIZED (SELECT l.id, l.spbh, l.spdwmc FROM sp_sppdjlb l WHERE lower(l.djbh::text COLLATE "C") = lower((v_djbh)::text COLLATE "C"))
    SELECT l.spbh, l.spdwmc, g.spmc, g.spbh IS NULL INTO v_spbh, v_unit, v_spmc, v_gone
      FROM (SELECT * FROM l ORDER BY lower(l.spbh::text COLLATE "C")) l LEFT JOIN LATERAL (SELECT g.spbh, g.spmc, g.spdwmc FROM sp_spb g
                 WHERE lower(g.spbh::text) COLLATE "C" = lower((l.spbh)::text) FOR KEY SHARE) g ON true
     WHERE g.spbh IS NULL OR (false) ORDER BY l.id LIMIT 1;
    IF FOUND AND v_gone THEN
      RAISE EXCEPTION '商品编号为%的商品已经不存在了,不能审核!', v_spbh;
    ELSIF FOUND THEN
      RAISE EXCEPTION '商品编号为%的商品(%)没有"%"这个单位,不能审核!', v_spbh, v_spmc, v_unit;
    END IF;
    PERFORM sp_doc_forward('sppd', p_djbh, v_kdrq, '商品盘点', (
SELECT array(SELECT ROW(1, (row_number() OVER (ORDER BY l.id))::integer, l.id, h.ckbh, h.ckmc, l.spbh,
    coalesce(l.sysl, 0), l.dj, NULL, NULL)::sp_doc_move
    FROM sp_sppdb h JOIN sp_sppdjlb l ON lower(l.djbh::text COLLATE "C") = lower((h.djbh)::text COLLATE "C")
   WHERE lower(h.djbh::text COLLATE "C") = lower((v_djbh)::text COLLATE "C")
   ORDER BY l.id)), false);
  ELSE
    SELECT h.sfsh, h.sfzf, h.kdrq, NULL INTO v_sfsh, v_sfzf, v_kdrq, v_partner FROM sp_sppdb h
     WHERE h.djbh = p_djbh FOR UPDATE;
    IF NOT FOUND THEN RETURN 1; END IF;
    v_code := sp_doc_state_code(v_sfsh, v_sfzf, p_action);
    IF v_code <> 0 THEN RETURN v_code; END IF;
    IF p_action = 'fs' THEN
      UPDATE sp_sppdb SET sfsh = 'N' WHERE djbh = p_djbh;
    ELSE
      UPDATE sp_sppdb SET sfzf = 'Y' WHERE djbh = p_djbh;
    END IF;
    PERFORM sp_doc_undo(p_djbh, v_kdrq, '商品盘点', sp_history_operation(p_action));
  END IF;
  RETURN 0;
END;
$function$

CREATE OR REPLACE FUNCTION public.sp_doc_refusal_sppd(p_djbh citext, p_action text)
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
  IF upper(left(p_djbh::text, 2)) IS DISTINCT FROM 'KF' THEN RETURN 1; END IF;
  SELECT h.sfsh, h.sfzf, NULL, h.djbh INTO v_sfsh, v_sfzf, v_partner, v_djbh FROM sp_sppdb h WHERE h.djbh = p_djbh;
  IF NOT FOUND THEN RETURN 1; END IF;
  v_code := sp_doc_state_code(v_sfsh, v_sfzf, p_action);
  IF v_code <> 0 THEN RETURN v_code; END IF;
  IF p_action = 'sh' THEN
    IF EXISTS (SELECT 1 FROM sp_sppdjlb l WHERE lower(l.djbh::text COLLATE "C") = lower((v_djbh)::text COLLATE "C")) THEN
      SELECT h.ckbh INTO v_ckbh FROM sp_sppdb h WHERE lower(h.djbh::text COLLATE "C") = lower((v_djbh)::text COLLATE "C");
      IF coalesce(btrim(v_ckbh::text), '') = '' THEN
        RAISE EXCEPTION '盘点仓库不能为空!';
      END IF;
      PERFORM 1 FROM sp_ckb c WHERE c.ckbh = v_ckbh LIMIT 1;
      IF NOT FOUND THEN
        RAISE EXCEPTION '盘点仓库不存在!';
      END IF;
    END IF;
    v_decimals := sp_quantity_decimals();
    WITH x AS MATERIALIZED (SELECT l.id, CASE WHEN coalesce(l.pdsl, 0) < 0 THEN format('商品编号%s的盘点数量不能小于0!', l.spbh)
                WHEN sp_round(coalesce(l.sysl, 0), v_decimals)
                     <> sp_round(coalesce(l.pdsl, 0) - coalesce(l.kcsl, 0), v_decimals) THEN format('商品编号%s的损溢数量不等于盘点数量减去库存数量,不能审核!', l.spbh) END AS problem FROM sp_sppdjlb l WHERE lower(l.djbh::text COLLATE "C") = lower((v_djbh)::text COLLATE "C"))
    SELECT x.problem INTO v_problem FROM x WHERE x.problem IS NOT NULL ORDER BY x.id LIMIT 1;
    IF FOUND THEN
      RAISE EXCEPTION '%', v_problem;
    END IF;
    WITH l AS MATERIALIZED (SELECT l.id, l.spbh, l.spdwmc FROM sp_sppdjlb l WHERE lower(l.djbh::text COLLATE "C") = lower((v_djbh)::text COLLATE "C"))
    SELECT l.spbh, l.spdwmc, g.spmc, g.spbh IS NULL INTO v_spbh, v_unit, v_spmc, v_gone
      FROM l LEFT JOIN LATERAL (SELECT g.spbh, g.spmc, g.spdwmc FROM sp_spb g
                 WHERE lower(g.spbh::text) COLLATE "C" = lower((l.spbh)::text) LIMIT 1) g ON true
     WHERE g.spbh IS NULL OR (false) ORDER BY l.id LIMIT 1;
    IF FOUND AND v_gone THEN
      RAISE EXCEPTION '商品编号为%的商品已经不存在了,不能审核!', v_spbh;
    ELSIF FOUND THEN
      RAISE EXCEPTION '商品编号为%的商品(%)没有"%"这个单位,不能审核!', v_spbh, v_spmc, v_unit;
    END IF;
  END IF;
  RETURN 0;
END;
$function$

CREATE OR REPLACE FUNCTION public.sppd_fs(a text)
 RETURNS integer
 LANGUAGE sql
AS $function$ SELECT sp_doc_post_sppd(a::citext, 'fs') $function$

CREATE OR REPLACE FUNCTION public.sppd_sh(a text)
 RETURNS integer
 LANGUAGE sql
AS $function$ SELECT sp_doc_post_sppd(a::citext, 'sh') $function$

CREATE OR REPLACE FUNCTION public.sppd_zf(a text)
 RETURNS integer
 LANGUAGE sql
AS $function$ SELECT sp_doc_post_sppd(a::citext, 'zf') $function$
