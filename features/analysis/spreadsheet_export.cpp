#include "features/analysis/handlers.h"
#include "ui/sheet_table.h"
#include "ui/workbook_file.h"

namespace qingsun {

// Exports the ranking list: its text goes to the clipboard for any table program, and a real
// workbook is written to the output folder and opened with the desktop's spreadsheet program.
void exportRankingList(AppContext& context) {
    Controls& controls = context.controls;
    const SheetTable table = readSheetTable(controls, mainControl("超级列表框_排名"));
    const std::string path = controls.programDirectory() + "/导出数据.xlsx";
    // A file that could not be written is an error, with its reason; the clipboard still holds
    // the list. A written one that no program here opens is no error: it is named, so it can be
    // found by hand.
    const FileWrite written = writeWorkbook(path, table);
    const bool opens = written && controls.canOpenFiles();
    if (!written)
        controls.showMessage("导出文件没能写入：" + written.error, "运行错误", MessageIcon::Error);
    else if (!opens)
        controls.showMessage("此计算机还没来得及安装Excel软件！\n导出的文件在：" + path, "信息：", MessageIcon::Information);
    controls.setClipboardText(sheetText(table));
    if (opens) controls.openFile(path);
    controls.showMessage("没有安装完整版的OFFICE导出后没有，右键复制到表格即可", "友情提示！");
}

}  // namespace qingsun
