#pragma once

class QWidget;

namespace sd::data {
class RecordSet;
}

namespace sd::document {

// Opens the document of a report row (its number in djbh) read-only in the
// entry form of the kind its prefix names, over the report's rows: the form
// loads the document from the database and its "上一笔&F" / "下一笔&N" step
// through the rows, moving the current row. A number of no registered kind
// opens nothing. A report's row action ("查看&V").
void openRowDocument(data::RecordSet& rows, int row, QWidget* window);

}  // namespace sd::document
