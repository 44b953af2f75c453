#pragma once

#include <QList>

#include "core/grid/GridColumn.h"

namespace sd::document {

// The columns the document windows share. Their fields keep the account
// set's pinyin initials, read once here:
//   goods     spbh 商品编号, spmc 名称, spgg 规格, spflbh/spflmc 分类编号/名称,
//             spdwmc 单位, sptxm 条码
//   values    sl 数量, dj 单价, zk 折扣, je 金额, bz 备注, yddh/ydid 源单单号/行
//   stocktake kcsl/kcje 库存数量/金额, pdsl/pdje 盘点数量/金额, sysl/syje 损溢,
//             qc*/rk*/ck* 期初/入库/出库, kcdj 库存单价
//   header    djbh 单据编号, kdrq 开单日期, ckmc/ckbh 仓库, wldw* 往来单位,
//             lxr_* 联系人, hsl 税率, jzfs 结帐方式, bbmc 币别, fkqx 期限,
//             zffs 支付方式, zhmc 帐户, cxyje 当时付(收)款, cwdh 财务单号,
//             ze 总额, jbr* 经办人, czy* 操作员
//   stamps    sfsh/shr*/shrq 审核, sfzf/zfr*/zfrq 作废, czrq 操作日期

// A goods line column by field, at `width`: the goods fields, sl, dj, zk,
// je, bz, yddh and the stocktake quantities and amounts; an unknown field
// has no title.
grid::GridColumn lineColumn(const QString& field, int width);
// The columns of fields at their widths, in order.
QList<grid::GridColumn> lineColumns(const QList<QPair<QString, int>>& fields);

// The audit and void stamps, the handler, the operator and the dates of the
// list's upper grid: sfsh, shrxm, sfzf, zfrxm, jbrxm, czyxm, czrq, shrq, zfrq.
QList<grid::GridColumn> stampColumns();

}  // namespace sd::document
