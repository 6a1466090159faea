#include "app/desktop_open.h"
#include "features/analysis/handlers.h"
#include "features/analysis/sheet_table.h"
#include "features/analysis/workbook_file.h"

namespace qingsun {

// Exports the ranking list: its text goes to the clipboard for any table program, and a real
// workbook is written to the output folder and opened with the desktop's spreadsheet program.
void exportRankingList(AppContext& context) {
    Controls& controls = context.controls;
    const SheetTable table = readSheetTable(controls, mainControl("超级列表框_排名"));
    const std::string path = controls.programDirectory() + "/导出数据.xlsx";
    // Without a written file or a program to open it, the user is told and keeps the clipboard.
    const bool opens = writeWorkbook(path, table) && desktopCanOpenFiles();
    if (!opens) controls.showMessage("此计算机还没来得及安装Excel软件！", "运行错误");
    controls.setClipboardText(sheetText(table));
    if (opens) controls.openUrl(fileUrl(path));
    controls.showMessage("没有安装完整版的OFFICE导出后没有，右键复制到表格即可", "友情提示！");
}

}  // namespace qingsun
