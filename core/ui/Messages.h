#pragma once

#include <QString>
#include <exception>
#include <memory>

namespace sd::ui {

enum class MessageKind { Information, Warning, Question };

// The buttons of a question and the answer given.
enum class Answer { Yes, No, Ok, Cancel };
enum class Buttons { YesNo, YesNoCancel, OkCancel };

// Messages and questions are titled "信息框"; a question whether to
// overwrite an existing file is titled "确认框".
inline const QString kInformationTitle = QStringLiteral("信息框");
inline const QString kQuestionTitle = QStringLiteral("确认框");
// What a window says when the database did not answer as it should.
inline const QString kConnectionLost = QStringLiteral("出现错误,可能是数据库连接中断引起的!");
inline const QString kSaveFailed = QStringLiteral("保存数据时出现错误!");
// What a list says when it could not be read.
inline const QString kListReadFailed = QStringLiteral("查询过程中出现错误!");
// What a picker says when nothing is chosen.
inline const QString kNothingChosen = QStringLiteral("没有选中数据!");

// Every message box and question of the program goes through one service,
// so that tests can put a script of expected texts and answers in its place.
class MessageService {
 public:
  virtual ~MessageService() = default;
  virtual void show(MessageKind kind, const QString& title, const QString& text) = 0;
  virtual Answer ask(const QString& title, const QString& text, Buttons buttons,
                     Answer defaultAnswer) = 0;
};

// The service in use; message boxes on screen unless another was installed.
MessageService& messageService();
// Installs a service and returns the one it replaces.
std::unique_ptr<MessageService> installMessageService(std::unique_ptr<MessageService> service);

// Information box titled "信息框".
void information(const QString& text);
// Warning box titled "信息框".
void warning(const QString& text);
// Information box with the message of a failed operation ("保存数据时出现错误!")
// and, on the next line, what failed (db::operatorText: for a database error
// its cause in Chinese).
void failure(const QString& text, const std::exception& cause);
// What a window says when the database failed it: `text` (its fixed
// sentence), or, when the server refused a right, the sentence that names
// the object (db::operatorText).
QString databaseFailureText(const QString& text, const std::exception& cause);
// Information box with databaseFailureText.
void databaseFailure(const QString& text, const std::exception& cause);
// A question, titled "信息框" unless the caller names another title (the
// overwrite questions name kQuestionTitle).
Answer question(const QString& text, Buttons buttons = Buttons::YesNo, Answer defaultAnswer = Answer::Yes,
                const QString& title = kInformationTitle);
// A Yes/No question, titled as question(): true for Yes.
bool confirm(const QString& text, Answer defaultAnswer = Answer::Yes, const QString& title = kInformationTitle);
// A Yes/No question titled "信息框", Yes by default: true for Yes.
bool confirmInformation(const QString& text);

}  // namespace sd::ui
