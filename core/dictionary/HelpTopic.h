#pragma once

#include <QString>

namespace sd::dictionary {

// The help page of a topic ("基础信息\财务\支付方式.htm"): the file of that
// path under the program folder's "help/".
QString helpFile(const QString& topic);
// Opens the topic's page with the desktop's viewer; without the file (or a
// viewer) the message "没有找到帮助文件!".
void openHelpTopic(const QString& topic);

}  // namespace sd::dictionary
