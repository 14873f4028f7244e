/*
 * Holds the fixed table of the main window's hot areas and hands it out as a read-only span.
 * HotAreas builds one click area per entry in this order, and Skin paints a button for each entry
 * whose face is not empty. A rectangle here therefore sets both where a click lands and where its
 * button is drawn.
 */
#include "app/ui/HotAreaTable.h"

namespace kodrix {

namespace {

// Later entries lie on top. Label2 has an empty face, so it gets no button of its own. It spans x
// 123–223 and overlaps makeLabel (131–231), which lies above it. Both route to generateRequested,
// so a click anywhere from x 123 to 231 generates.
const HotAreaEntry kHotAreas[] = {
    {"closeLabel", {795, 20, 33, 32}, "关闭软件", Command::Close, "×"},
    {"minLabel", {755, 20, 33, 32}, "最小化", Command::Minimise, "—"},
    {"softaboutLabel", {651, 20, 33, 45}, "关于软件", Command::About, "关于"},
    {"useexplainLabel", {611, 20, 33, 45}, "使用说明", Command::Manual, "说明"},
    {"softsetLabel", {568, 20, 28, 45}, "软件设置", Command::Settings, "设置"},
    {"updateLabel", {480, 20, 33, 45}, "软件升级", Command::Update, "升级"},
    {"importLabel", {11, 76, 109, 32}, "导入根据模板整理好的数据", Command::Import, "导入数据"},
    {"Label2", {123, 76, 101, 32}, "导入", Command::GenerateBehind, ""},
    {"makeLabel",
     {131, 76, 101, 32},
     "生成二维码，二维码生成的是图片，保存在保存目录里，保存目录可在软件设置里进行设置",
     Command::Generate,
     "生成二维码"},
    {"clearLabel", {243, 76, 101, 32}, "清空导入的数据导入", Command::Clear, "清空数据"},
    {"deleteewmLabel", {363, 76, 101, 32}, "删除选中的那一行", Command::DeleteRecord, "删除记录"},
    {"queryewmLabel", {483, 76, 101, 32}, "查询，边输入边查询", Command::QueryRecords, "查询记录"},
    {"mubanLabel",
     {595, 76, 110, 32},
     "数据需要根据模板进行整理，整理好后方可导入，此按钮就是查看这些模板的",
     Command::Templates,
     "查看模板"},
    {"ylewmLabel",
     {723, 76, 101, 32},
     "预览生成的二维码，预览前请先选中一个样式",
     Command::PreviewCodes,
     "预览打印"},
    {"addLabel", {11, 348, 109, 32}, "增加样式", Command::AddStyle, "增加样式"},
    {"modifyLabel", {11, 380, 109, 32}, "修改样式", Command::ModifyStyle, "修改样式"},
    {"deleteysLabel", {11, 420, 109, 32}, "删除样式", Command::DeleteStyle, "删除样式"},
    {"queryysLabel", {11, 452, 109, 32}, "查询样式", Command::QueryStyles, "查询样式"},
    {"renameLabel", {11, 492, 109, 32}, "重命名样式", Command::RenameStyle, "重命名样式"},
    {"ylysLabel", {11, 532, 109, 32}, "预览样式", Command::PreviewStyle, "预览样式"},
};

} // namespace

// The array converts to a span of its full length. The array has static storage, so the span stays
// valid for the whole run.
std::span<const HotAreaEntry> hotAreaTable() {
    return kHotAreas;
}

} // namespace kodrix
